#pragma once
// A program folder laid out by the installation in a temporary folder, with a
// component registry of its own that holds the real data access library and
// the scripted message service.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <ostream>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "com/Runtime.h"
#include "shell/MensajeSimple.h"
#include "shell/ModIni.h"
#include "shell/ModUtil.h"
#include "shell/ModVar.h"
#include "shell/Programa.h"
#include "support/GuionMensajes.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class Instalado : public ::testing::Test {
protected:
    struct Aviso {
        QString titulo, texto;
        QMessageBox::Icon icono;
    };

    void SetUp() override;
    void TearDown() override;

    static void RegistraLib();
    // Lays out a program folder with the installation tool, as for the test's own.
    static bool Instala(const QString& psCarpeta);

    // The settings as a first run leaves them: the data are local.
    void Local() { ASSERT_TRUE(Escribe_Ini("Parametros", "NETCONFIG", "L", instalacion.ficheroIni)); }

    ado::ConnectionPtr Abre() const {
        auto cn = ado::Connection::Create();
        ado::ConnectionParams datos;
        datos.dataSource = base.toStdString();
        datos.password = contrasena.toStdString();
        cn->Open(datos);
        return cn;
    }

    void Ejecuta(const std::string& sql, const std::vector<ado::Variant>& valores = {}) const {
        auto cn = Abre();
        cn->Execute(sql, valores);
        cn->Close();
    }

    // The first column of every row.
    std::vector<ado::Variant> Columna(const std::string& sql, const std::vector<ado::Variant>& valores = {}) const {
        auto cn = Abre();
        auto rs = cn->Execute(sql, valores);
        std::vector<ado::Variant> filas;
        for (; !rs->Eof(); rs->MoveNext()) filas.push_back(rs->Fields()[0].Value());
        rs->Close();
        cn->Close();
        return filas;
    }

    // Three project rows left in use by a program that ended inside its aid lines.
    void Proyectos_En_Uso() const {
        for (int i = 1; i <= 3; ++i)
            Ejecuta(
                "INSERT INTO TBBS80PR (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZACCI, BSQZBLOQUEO) VALUES (?, ?, ?, ?, 1)",
                {ado::Variant(" 12345678"), ado::Variant("0"), ado::Variant(i), ado::Variant(i == 1 ? "T" : "C")});
    }

    std::vector<bool> Banderas() const {
        std::vector<bool> b;
        for (const ado::Variant& v : Columna("SELECT BSQZBLOQUEO FROM TBBS80PR ORDER BY BSQZIDPRO"))
            b.push_back(v.AsBool());
        return b;
    }

    static QByteArray Huella(const QString& fichero) {
        QFile f(fichero);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                                           : QByteArray();
    }

    bool registraLib = true;
    bool registraGuion = true;

    QTemporaryDir tmp;
    QString carpeta;
    Instalacion instalacion;
    QString clave;
    QString contrasena;
    QString base;
    std::vector<Aviso> avisos;
    std::vector<int> fines;
    MensajeSimple previoMensaje;
    FinPrograma previoFin;
};
