/*
 * A test fixture on top of ImportaFixture for the export. SetUp registers Ordoxa3 and the zip
 * component, creates goRQ05, loads the entity and a decoy into the application database, builds
 * the export template and sets the export globals. The globals are set so that the archive name,
 * document name and sending folder match what the pipeline derives. Helpers read the document
 * back, list a folder and flatten the recorded messages. TearDown releases goRQ05 and restores the
 * seams.
 */
#pragma once
// An application database holding one entity in the twelve exported tables
// and a decoy with the same NIF, the export template, the data library, Ordoxa3
// and the zip component registered, and the export settings in the globals.
#include <QDir>
#include <QFile>
#include <QWidget>

#include <string>
#include <vector>

#include "export/ModExporta.h"
#include "support/ImportaFixture.h"

namespace qztest {

// The entity ' 12345678' / '0' in the twelve tables, and a decoy with the same
// NIF and discriminant '1' in all of them.
inline std::string Filas_Entidad(const std::string& discri, const std::string& razon) {
    // The key shared by every row, NIF with its leading blank; discri "0" gives "' 12345678',
    // '0'".
    const std::string k = "' 12345678', '" + discri + "'";
    // Several values carry &, <, >, quotes, typographic quotes and €, characters the document's
    // field escaping has to handle.
    return "INSERT INTO TBBSDAGE (DAGEFJ, DAGENIF, DAGEDISCRI, DAGERAZSOCIAL, DAGEDEPARTAMENTO, DAGEDOMSOCIAL,"
           " DAGEMUNSOCIAL, DAGECPOSSOCIAL, DAGEEMAILSOCIAL) VALUES ('A', " +
           k + ", '" + razon +
           "', 'COMPRAS', 'Calle <Mayor> & 1', '48020', '48001', 'a&b@x.eus');\n"
           "INSERT INTO TBBSCNAE VALUES ('A', " +
           k +
           ", '28', 'Fabricación', 1);\n"
           "INSERT INTO TBBSCUBA VALUES ('A', " +
           k +
           ", 1, '2095', '0001', '11', '1111111111', 0, 1);\n"
           "INSERT INTO TBBSDOCU VALUES ('A', " +
           k +
           ", '01', 1);\n"
           "INSERT INTO TBBSREPR VALUES ('A', " +
           k +
           ", '11111111', 'H', 'ANE ’ZUBIETA’', '01');\n"
           "INSERT INTO TBBSPECO (PECOFJ, PECONIF, PECODISCRI, PECODNI, PECOLETRA, PECONOMBRE)"
           " VALUES ('A', " +
           k +
           ", '11111111', 'H', 'ANE \"ZUBI\" <&>');\n"
           "INSERT INTO TBBS80CB (BSQZNIF, BSQZDISCRI) VALUES (" +
           k +
           ");\n"
           "INSERT INTO TBBS80PR (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZACCI) VALUES (" +
           k +
           ", 1, 'T');\n"
           "INSERT INTO TBBS80DT (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZDNI, BSQZDNILTR, BSQZNOMBRE,"
           " BSQZAPELLIDO1, BSQZFECINI) VALUES (" +
           k +
           ", 1, 1, '22222222', 'J', 'JON € &', 'O''NEIL', "
           "'2005-03-05 00:00:00');\n"
           "INSERT INTO TBBS80DC (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZDNI, BSQZNOMBRE)"
           " VALUES (" +
           k +
           ", 3, 1, '33333333', 'MIREN');\n"
           "INSERT INTO TBBS80DCC (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZSITMEJ, BSQZTICOM, BSQZIDCOM)"
           " VALUES (" +
           k + ", 3, 1, 'A', 'S', 1);\n";
}

// The decoy also has a line-I worker; the entity has none.
inline const char* kSenuelo =
    "INSERT INTO TBBS80DI (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZDNI) VALUES (' 12345678', '1', 2, 1, "
    "'44444444');\n";

class ExportaFixture : public qztest::ImportaFixture {
protected:
    // The base SetUp runs first, because base_, dir_ and gsClave come from it.
    void SetUp() override {
        ImportaFixture::SetUp();
        ASSERT_EQ(com::S_OK, com::RegisterServer(ORDOXA3_LIB));
        ASSERT_EQ(com::S_OK, com::RegisterServer(COMPRESOR_ZIP));
        ASSERT_EQ(com::S_OK, com::CreateInstance(QZ8005LIB::CLSID_QZRQ05, goRQ05));
        // In SQL the '' in the entity's name stands for one quote. The entity rows come first,
        // then the decoy rows, then the decoy's line-I worker.
        const std::string filas =
            Filas_Entidad("0", "TALLERES \"Z\" & <HIJOS> ’€'' S.L.") + Filas_Entidad("1", "SEÑUELO") + kSenuelo;
        auto cn = Connect(base_, gsClave);
        // Each statement runs alone, cut at ";\n", and the next one starts two characters past the
        // cut. Text after the last ";\n" would be skipped, so every statement ends with one.
        for (std::string::size_type desde = 0, fin; (fin = filas.find(";\n", desde)) != std::string::npos;
             desde = fin + 2)
            cn->Execute(filas.substr(desde, fin - desde));
        cn->Close();

        gsExtenBas = "MDB";
        gsBaseExporta = "BASEXP.MDB";
        gsUbiExporta = dir_ + "BASES/DISK/";
        gsUbiTemporal = dir_ + "BASES/TEMP/";
        gsUbiInforme = dir_ + "INFORMES/";
        gsExtenXmlC = "S05";
        ASSERT_TRUE(QDir().mkpath(gsUbiExporta));
        Build(gsUbiExporta + gsBaseExporta, qzdata::exportTemplateSql());
        gsNIF = " 12345678";
        gsDiscri = "0";
        gsRazon = "TALLERES";
        gsDepartamento = "COMPRAS";
        gsFechaHoraExp = "05/03/2005 09:07:41";
        // This is Nombre_Envio of gsFechaHoraExp plus the extension. "05/03/2005 09:07:41" gives
        // yymmddhhmiss 050305090741, which is then prefixed by BSQZ80.
        gsFicheroEnvio = "BSQZ80050305090741.S05";
        gsUbicacionEnvio = Ubicacion_Envio(gsUbica, gsRazon, gsDepartamento, gsNIF, gsDiscri);
        // A value the pipeline cannot produce, so a test can see whether gsHash was replaced.
        gsHash = "ANTERIOR";
    }

    // Each seam is reset with an empty function, restoring the real one before the next test.
    void TearDown() override {
        goRQ05.reset();
        Cambia_Disquete_Listo({});
        Cambia_Copia_Disquete({});
        Cambia_Caja_Plana({});
        Cambia_Paso_Envio({});
        ImportaFixture::TearDown();
    }

    QString Copia() const { return gsUbiTemporal + gsBaseExporta; }
    // The first 18 characters of gsFicheroEnvio plus ".xml", the same name Trabajo expects.
    QString Xml() const { return gsUbiTemporal + "BSQZ80050305090741.xml"; }

    // The document as text.
    QString Documento() const {
        QFile f(Xml());
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray b = f.readAll();
        // Drops the first two bytes and reads the rest as 16-bit code units. An odd trailing byte
        // is ignored, and the result is empty when the file cannot be opened.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + 2), (b.size() - 2) / 2);
    }

    std::vector<std::string> Mensajes_Texto() const {
        std::vector<std::string> out;
        for (const qztest::Mensaje& m : Mensajes())
            out.push_back(m.titulo.toStdString() + "|" + m.texto.toStdString() + "|" + std::to_string(m.tipo));
        return out;
    }

    static void Escribe(const QString& ruta, const QByteArray& datos = "x") {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
        f.write(datos);
    }

    static QStringList Lista(const QString& carpeta) {
        // Hidden files are listed too, so leftover hidden copies show up. Folders are left out,
        // and the names are sorted.
        return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    const std::string kFallo = "Exportar Solicitud|No se ha podido completar la exportación.|0";
    // The working folder of a finished pipeline: the export copy, the archive and the document.
    static QStringList Trabajo() { return {gsBaseExporta, gsFicheroEnvio, gsFicheroEnvio.left(18) + ".xml"}; }
};

}  // namespace qztest
