/*
 * A test fixture for the import code. Each case gets a temporary folder with its own component
 * registry, the data library and scripted message service registered there, and goADO and
 * goMensaje created from them. It also builds an encrypted application database at gsUbica +
 * gsBaseDatos. Build, Fichero and Exec make the files a test works on; Filas, Cuenta and Volcado
 * read the application database back through base_ and gsClave. TearDown resets the globals,
 * releasing the shared objects, before the registry variable goes.
 */
#pragma once
// Databases built from the delivered SQL in a temporary folder, the data
// library registered in a registry of the test's own with the scripted message
// service of the shell's tests, and the shared objects made from them.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "ado/Catalog.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "com/Runtime.h"
#include "dbbuild/DbBuild.h"
#include "mensajes/ServicioMensajes.h"
#include "qzdata/DataSql.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "support/Globales.h"
#include "support/GuionMensajes.h"
#include "support/Pruebas.h"

namespace qztest {

struct Mensaje {
    QString titulo;
    QString texto;
    int tipo;
    int botones;
};

// One entity with rows in the six tables: key ' 12345678' / '0'.
inline const char* kEntidad = R"sql(
INSERT INTO TBBSDAGE (DAGEFJ, DAGEFJE, DAGENIF, DAGEDISCRI, DAGEDISMC, DAGENREF, DAGERAZSOCIAL,
    DAGEDEPARTAMENTO, DAGEDOMSOCIAL, DAGEMUNSOCIAL, DAGECPOSSOCIAL, DAGEDATOSCOR)
VALUES ('A', 'SA', ' 12345678', '0', '01', 7, 'TALLERES ZUBIETA, S.A.', '', 'Calle Mayor, 1', '48020', '48001', 1);
INSERT INTO TBBSREPR VALUES ('A', ' 12345678', '0', '11111111', 'H', 'ANE ZUBIETA', '01');
INSERT INTO TBBSREPR VALUES ('A', ' 12345678', '0', '22222222', 'J', 'JON ZUBIETA', '02');
INSERT INTO TBBSCNAE VALUES ('A', ' 12345678', '0', '28', 'Fabricación de productos metálicos', 1);
INSERT INTO TBBSCUBA VALUES ('A', ' 12345678', '0', 1, '2095', '0001', '11', '1111111111', 0, 1);
INSERT INTO TBBSCUBA VALUES ('A', ' 12345678', '0', 2, '3035', '0002', '22', '2222222222', 0, 0);
INSERT INTO TBBSDOCU VALUES ('A', ' 12345678', '0', '01', 1);
INSERT INTO TBBSPECO (PECOFJ, PECONIF, PECODISCRI, PECODNI, PECOLETRA, PECONOMBRE)
    VALUES ('A', ' 12345678', '0', '11111111', 'H', 'ANE ZUBIETA');
)sql";

// A second entity: key '09876543Z' / '2', no letter.
inline const char* kOtraEntidad = R"sql(
INSERT INTO TBBSDAGE (DAGEFJ, DAGENIF, DAGEDISCRI, DAGERAZSOCIAL) VALUES ('', '09876543Z', '2', 'PEIO OTXOA');
INSERT INTO TBBSREPR VALUES ('', '09876543Z', '2', '09876543', 'Z', 'PEIO OTXOA', '01');
INSERT INTO TBBSCUBA VALUES ('', '09876543Z', '2', 1, '0049', '0003', '33', '3333333333', 0, 1);
INSERT INTO TBBSPECO (PECOFJ, PECONIF, PECODISCRI, PECONOMBRE) VALUES ('', '09876543Z', '2', 'PEIO OTXOA');
)sql";

class ImportaFixture : public ::testing::Test {
protected:
    // The globals are reset first, so an earlier case's values do not leak in. The registry
    // variable is set before any registration, so the servers land in this case's own registry
    // file. The guion state is cleared so calls and answers of an earlier case are not seen.
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        Reinicia_Globales();
        dir_ = tmp_.path() + "/";
        setenv("QZ_COM_REGISTRY", QFile::encodeName(dir_ + "components.reg").constData(), 1);
        ASSERT_EQ(com::S_OK, com::RegisterServer(QZ8005LIB_FILE));
        ASSERT_TRUE(guion::Registra());
        guion::Reinicia();
        ASSERT_EQ(com::S_OK, com::CreateInstance(QZ8005LIB::CLSID_QZADO05, goADO));
        ASSERT_EQ(com::S_OK, com::CreateInstance(CLSID_ServicioMensajes, goMensaje));

        ASSERT_TRUE(QDir().mkpath(dir_ + "BASES"));
        gsUbica = dir_ + "BASES/";
        gsBaseDatos = "BASQZ.MDB";
        gsClave = "cl;a've";
        giIdioma = 1;
        gsIdioma = "C";
        // The application database is built from the delivered SQL with the key gsClave, which
        // holds a semicolon and a quote. base_ keeps its path for the readers below.
        base_ = Build(gsUbica + gsBaseDatos, qzdata::applicationSql(), {}, gsClave);
    }

    void TearDown() override {
        Reinicia_Globales();
        unsetenv("QZ_COM_REGISTRY");
    }

    static std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

    // A database file from SQL files and an SQL text run after them.
    QString Build(const QString& path, std::vector<std::string> sql, const std::string& extra = {},
                  const QString& key = {}) {
        // Each extra text goes to a new numbered file, extra1.sql, extra2.sql and so on. It is
        // appended after the given files, so it runs last, against the tables they created.
        if (!extra.empty()) {
            const QString file = dir_ + QStringLiteral("extra%1.sql").arg(++extras_);
            QFile f(file);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(extra.data(), static_cast<qint64>(extra.size()));
            f.close();
            sql.push_back(Local(file));
        }
        std::string error;
        // A failed build is reported but does not stop the case, and the path is returned either
        // way.
        EXPECT_TRUE(dbbuild::BuildDatabase(Local(path), key.toStdString(), sql, error)) << error;
        return path;
    }

    // A general-data file holding the entity tables and the given rows.
    QString Fichero(const QString& name, const std::string& rows) {
        // No key is passed, so general-data files are built as plain, unencrypted files.
        return Build(dir_ + name, qzdata::generalDataSql(), rows);
    }

    static ado::ConnectionPtr Connect(const QString& path, const QString& key = {}) {
        auto cn = ado::Connection::Create();
        ado::ConnectionParams p;
        p.dataSource = Local(path);
        p.password = key.toStdString();
        cn->Open(p);
        return cn;
    }

    static void Exec(const QString& path, const std::string& sql, const std::vector<ado::Variant>& params = {},
                     const QString& key = {}) {
        // The returned connection is a temporary, dropped at the end of the statement, and the
        // statement's result is not kept.
        Connect(path, key)->Execute(sql, params);
    }

    // The rows of a query on the application database, one text per row.
    std::vector<std::string> Filas(const std::string& sql, const std::vector<ado::Variant>& params = {}) const {
        std::vector<std::string> out;
        auto rs = Connect(base_, gsClave)->Execute(sql, params);
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string fila;
            for (int i = 0; i < rs->Fields().Count(); ++i) {
                const ado::Variant v = rs->Fields()[i].Value();
                // Columns are joined with '|' and Null shows as <null>. A row of three values with
                // Null in the middle reads x|<null>|y, with x and y as ado::ToText gives them.
                fila += (i ? "|" : "") + (v.IsNull() ? std::string("<null>") : ado::ToText(v));
            }
            out.push_back(fila);
        }
        return out;
    }

    long Cuenta(const std::string& sql, const std::vector<ado::Variant>& params = {}) const {
        // Only the first field of the first row is read, so the query is meant to give one value,
        // such as a COUNT(*).
        return Connect(base_, gsClave)->Execute(sql, params)->Fields()[0].Value().AsLong();
    }

    // Every table of the application database, row by row with the values' kinds.
    std::string Volcado() const {
        auto cn = Connect(base_, gsClave);
        std::string out;
        for (const ado::TableInfo& t : ado::Catalog(cn).Tables()) {
            // Only entries of type TABLE are dumped. Each value is written as its kind's number, a
            // colon and its text, so a change of kind with the same text still shows.
            if (t.Type != "TABLE") continue;
            out += "[" + t.Name + "]\n";
            auto rs = cn->Execute("SELECT * FROM " + t.Name);
            for (; !rs->Eof(); rs->MoveNext()) {
                for (int i = 0; i < rs->Fields().Count(); ++i) {
                    const ado::Variant v = rs->Fields()[i].Value();
                    out += std::to_string(static_cast<int>(v.Type())) + ":" + ado::ToText(v) + "|";
                }
                out += "\n";
            }
        }
        return out;
    }

    // The messages shown so far.
    static std::vector<Mensaje> Mensajes() {
        std::vector<Mensaje> out;
        for (const guion::Llamada& l : guion::Llamadas())
            out.push_back({QString::fromStdString(l.titulo), QString::fromStdString(l.mensaje), l.tipo, l.botones});
        return out;
    }

    // Owns the case's folder, which is removed with its databases and registry file when the
    // fixture goes. dir_ is its path ending in '/'.
    QTemporaryDir tmp_;
    QString dir_;
    QString base_;
    // Counts the extra SQL files, so each Build call writes a new one.
    int extras_ = 0;
};

}  // namespace qztest
