#pragma once
// Application databases built from the delivered SQL in a temporary folder,
// with the sample entities put in as the import would put them.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>

#include <string>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "dbbuild/DbBuild.h"
#include "qzdata/DataSql.h"

namespace fixture {

inline const std::string kClave = "Cl@ve-2005";

// The six tables of an entity's general data.
inline const char* const kTablasEntidad[6] = {"TBBSDAGE", "TBBSREPR", "TBBSCNAE", "TBBSCUBA", "TBBSDOCU", "TBBSPECO"};

// The columns of a table of an attached database, by name, for copying
// between databases ("a, b, c").
inline std::string Columnas(const ado::ConnectionPtr& cn, const std::string& tabla) {
    auto rs = cn->Execute("SELECT * FROM " + tabla + " WHERE 0");
    std::string columnas;
    for (long i = 0; i < rs->Fields().Count(); ++i)
        columnas += (i ? ", " : "") + rs->Fields()[static_cast<int>(i)].Name();
    rs->Close();
    return columnas;
}

inline ado::ConnectionPtr Abre(const std::string& path) {
    ado::ConnectionParams p;
    p.dataSource = path;
    p.password = kClave;
    auto cn = ado::Connection::Create();
    cn->Open(p);
    return cn;
}

// An empty application database (enciphered with kClave) in the folder.
inline std::string BaseVacia(const QTemporaryDir& dir, const std::string& name = "BASQZ.MDB") {
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    std::string error;
    EXPECT_TRUE(dbbuild::BuildDatabase(path, kClave, qzdata::applicationSql(), error)) << error;
    return path;
}

// The entities of the sample general-data file, every table of them, and a
// free project row for each of their three aid lines, copied over an open
// connection.
inline void ImportaMuestra(const QTemporaryDir& dir, const ado::ConnectionPtr& cn) {
    const std::string muestra = dir.filePath(QStringLiteral("MUESTRA.MDB")).toStdString();
    std::string error;
    if (!std::filesystem::exists(muestra)) {
        ASSERT_TRUE(dbbuild::BuildDatabase(muestra, {}, qzdata::sampleSql(), error)) << error;
    }
    {
        ado::ScopedAttach src(cn, muestra, "src");
        for (const char* tabla : kTablasEntidad) {
            const std::string columnas = Columnas(cn, std::string("src.") + tabla);
            cn->Execute(std::string("INSERT INTO ") + tabla + " (" + columnas + ") SELECT " + columnas + " FROM src." +
                        tabla);
        }
    }
    const char* const acciones[3] = {"T", "I", "C"};
    for (int n = 1; n <= 3; ++n)
        cn->Execute(
            "INSERT INTO TBBS80PR (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZACCI, BSQZBLOQUEO)"
            " SELECT DAGENIF, DAGEDISCRI, ?, ?, 0 FROM TBBSDAGE",
            {ado::Variant(n), ado::Variant(acciones[n - 1])});
}

// The same into the application database at base, enciphered with kClave.
inline void ImportaMuestra(const QTemporaryDir& dir, const std::string& base) {
    auto cn = Abre(base);
    ImportaMuestra(dir, cn);
    cn->Close();
}

// BSQZBLOQUEO of one project row as stored: 1, 0, or -1 for Null, -2 when there is no row.
inline int Bloqueo(const std::string& base, const std::string& nif, const std::string& discri, int proyecto) {
    auto cn = Abre(base);
    auto rs = cn->Execute("SELECT BSQZBLOQUEO FROM TBBS80PR WHERE BSQZNIF = ? AND BSQZDISCRI = ? AND BSQZIDPRO = ?",
                          {ado::Variant(nif), ado::Variant(discri), ado::Variant(proyecto)});
    int answer = -2;
    if (!rs->Eof()) {
        const ado::Variant v = rs->Fields()[0].Value();
        answer = v.IsNull() ? -1 : (v.AsBool() ? 1 : 0);
    }
    rs->Close();
    cn->Close();
    return answer;
}

inline void Ejecuta(const std::string& base, const std::string& sql, const std::vector<ado::Variant>& params = {}) {
    auto cn = Abre(base);
    cn->Execute(sql, params);
    cn->Close();
}

}  // namespace fixture
