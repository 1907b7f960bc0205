/*
 * Tests the settings-file helpers against files written as raw bytes, so each test controls the
 * exact encoding (Windows-1252) and the CR LF line ends. Lee_Parametros fills the program's
 * globals from the [Parametros], [Importa], [Exporta] and [Informe] sections. Lee_Ini and
 * Escribe_Ini read and write single keys, and Cabe_En_Ini tells whether a value can be stored at
 * all. Fichero_Ini and Base_Sys_Ubicada derive paths. The expectations show how missing keys and
 * files read, how names get their extension, and that writes that do not fit leave the file
 * unchanged.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "shell/ModIni.h"
#include "shell/ModUtil.h"
#include "shell/ModVar.h"
#include "system/Codepage.h"

namespace {

// The same key both enciphers the password written below and is handed to Lee_Parametros, so the
// stored password can be read back.
const QString kClaveCifrado = QStringLiteral("Q7#zK2!mW");

// Writes bytes as given, with no conversion, so non-ASCII bytes reach the file exactly.
void escribe(const QString& ruta, const std::string& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Empty when the file is missing, like the unwritten case it is compared with.
std::string lee(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

class Ajustes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        ini = tmp.filePath("QZ8005.ini");
    }
    QTemporaryDir tmp;
    QString ini;
};

}  // namespace

TEST_F(Ajustes, LeeParametrosFillsEveryGlobal) {
    // The enciphered password is converted to Windows-1252 bytes, the form the file holds.
    // Lee_Parametros must then give back the plain "Contraseña1".
    const std::string clave = sys::Utf8ToCp1252(Cifra_Descifra(kClaveCifrado, "Contraseña1", 1).toStdString());
    escribe(ini,
            "[Parametros]\r\n"
            "NETCONFIG=R\r\n"
            "UBICA=  /srv/qz8005/datos/  \r\n"
            "EXTENBAS=MDB\r\n"
            "BASQZ=BASQZ05\r\n"
            "BASAX=BASAX05\r\n"
            "BASSYS=SYSTEM.MDW\r\n"
            "BASPWD=" +
                clave +
                "\r\n"
                "UBIDISK=/srv/qz8005/datos/DISK/\r\n"
                "[Importa]\r\n"
                "RUTA=/media/usb/Bizkaia A\xF1o/\r\n"
                "[Exporta]\r\n"
                "BASEXP=EXPORTA\r\n"
                "UBIEXP=/srv/qz8005/datos/DISK/\r\n"
                "UBITMP=/tmp/qz8005/\r\n"
                "NOMBREXML=QZ80\r\n"
                "EXTENXMLC=ZIP\r\n"
                "[Informe]\r\n"
                "UBIRPT=/srv/qz8005/informes/\r\n"
                "RPT1=QZ80A.RPT\r\n"
                "RPT2=QZ80B.RPT\r\n");

    // The expectations trace the derivations: UBICA loses its surrounding spaces, and BASQZ
    // "BASQZ05" plus "." plus EXTENBAS gives "BASQZ05.MDB" (the same for BASAX and BASEXP). BASSYS
    // keeps its own extension, and byte \xF1 in RUTA reads as "ñ".
    Lee_Parametros(kClaveCifrado, ini);
    EXPECT_EQ(gsFicheroIni, ini);
    EXPECT_EQ(gsNetConfig, "R");
    EXPECT_EQ(gsUbica, "/srv/qz8005/datos/");
    EXPECT_EQ(gsExtenBas, "MDB");
    EXPECT_EQ(gsBaseDatos, "BASQZ05.MDB");
    EXPECT_EQ(gsBaseAux, "BASAX05.MDB");
    EXPECT_EQ(gsBaseSys, "SYSTEM.MDW");
    EXPECT_EQ(gsClave, "Contraseña1");
    EXPECT_EQ(gsRutaImporta, "/media/usb/Bizkaia Año/");
    EXPECT_EQ(gsBaseExporta, "EXPORTA.MDB");
    EXPECT_EQ(gsUbiExporta, "/srv/qz8005/datos/DISK/");
    EXPECT_EQ(gsUbiTemporal, "/tmp/qz8005/");
    EXPECT_EQ(gsNombreXml, "QZ80");
    EXPECT_EQ(gsExtenXmlC, "ZIP");
    EXPECT_EQ(gsUbiInforme, "/srv/qz8005/informes/");
    EXPECT_EQ(gsInforme1, "QZ80A.RPT");
    EXPECT_EQ(gsInforme2, "QZ80B.RPT");
}

TEST_F(Ajustes, MissingKeysAndFilesReadEmpty) {
    // No BASQZ key, so the database name is just "." plus the extension, and an empty RPT2 reads
    // empty.
    escribe(ini, "[Parametros]\r\nEXTENBAS=MDB\r\nBASAX=BASAX05\r\n[Informe]\r\nRPT2=\r\n");
    Lee_Parametros(kClaveCifrado, ini);
    EXPECT_EQ(gsNetConfig, "");
    EXPECT_EQ(gsBaseDatos, ".MDB");
    EXPECT_EQ(gsBaseAux, "BASAX05.MDB");
    EXPECT_EQ(gsClave, "");
    EXPECT_EQ(gsRutaImporta, "");
    EXPECT_EQ(gsInforme2, "");

    // With no file every key reads empty, so names shrink to "." and reading never creates the
    // file.
    Lee_Parametros(kClaveCifrado, tmp.filePath("no-existe.ini"));
    EXPECT_EQ(gsExtenBas, "");
    EXPECT_EQ(gsBaseDatos, ".");
    EXPECT_EQ(gsBaseExporta, ".");
    EXPECT_FALSE(QFile::exists(tmp.filePath("no-existe.ini")));
}

TEST_F(Ajustes, TheNextPassReadsWhatTheFirstRunWrote) {
    escribe(ini, "[Parametros]\r\nEXTENBAS=MDB\r\nUBICA=/local/\r\n");
    Lee_Parametros(kClaveCifrado, ini);
    EXPECT_EQ(gsNetConfig, "");
    // The writes land in the file that the next Lee_Parametros reads. BASQZ is still absent, so
    // gsBaseDatos stays ".MDB".
    EXPECT_TRUE(Escribe_Ini("Parametros", "NETCONFIG", "R", ini));
    EXPECT_TRUE(Escribe_Ini("Parametros", "UBICA", "/red/", ini));
    Lee_Parametros(kClaveCifrado, ini);
    EXPECT_EQ(gsNetConfig, "R");
    EXPECT_EQ(gsUbica, "/red/");
    EXPECT_EQ(gsBaseDatos, ".MDB");
}

TEST_F(Ajustes, LeeIniAndEscribeIni) {
    EXPECT_EQ(Lee_Ini("Parametros", "UBICA", ini), "");
    EXPECT_TRUE(Escribe_Ini("Parametros", "UBICA", "/datos/Año/", ini));
    EXPECT_TRUE(Escribe_Ini("Exporta", "UBIEXP", "/datos/Año/DISK/", ini));
    // Section and key match without regard to case. The stored value is replaced under the names
    // first written, and the new [Exporta] section was appended.
    EXPECT_TRUE(Escribe_Ini("parametros", "ubica", "/otra/", ini));
    // Windows-1252 bytes in the file, CR LF lines
    EXPECT_EQ(lee(ini), "[Parametros]\r\nUBICA=/otra/\r\n[Exporta]\r\nUBIEXP=/datos/A\xF1o/DISK/\r\n");
    EXPECT_EQ(Lee_Ini("EXPORTA", "ubiexp", ini), "/datos/Año/DISK/");

    // whole, up to a path's length in the file's bytes (one byte for an "ñ")
    for (const QString& largo : {QString(300, 'x'), QString(kLargoIni, QChar(0xF1))}) {
        EXPECT_TRUE(Escribe_Ini("Parametros", "LARGO", largo, ini));
        EXPECT_EQ(Lee_Ini("Parametros", "LARGO", ini), largo);
    }
    // a longer value is refused, not stored to be read back cut
    const std::string antes = lee(ini);
    // One byte over the limit returns false and leaves every byte of the file as it was.
    EXPECT_FALSE(Escribe_Ini("Parametros", "LARGO", QString(kLargoIni + 1, 'x'), ini));
    EXPECT_EQ(lee(ini), antes);
    // one the settings file cannot hold as given
    EXPECT_TRUE(Cabe_En_Ini("/datos/Año/€/"));
    for (const QString& valor :
         {QString("/a\nb/"), QString("/a\rb/"), QString::fromUtf8("/łódź/"), QString(kLargoIni + 1, 'x')})
        EXPECT_FALSE(Cabe_En_Ini(valor)) << valor.toStdString();

    // a file that cannot be written
    EXPECT_FALSE(Escribe_Ini("Parametros", "UBICA", "/x/", tmp.filePath("no-existe/QZ8005.ini")));
}

TEST(Fichero_Ini, BesideTheProgram) {
    EXPECT_TRUE(Fichero_Ini().endsWith("/QZ8005.ini"));
}

// Sets gsUbica directly, without reading a settings file.
TEST(Base_Sys_Ubicada, NoneAFullPathOrBesideTheData) {
    gsUbica = "/datos/BASES/";
    struct Caso {
        const char* bassys;
        const char* esperado;
    };
    // An empty BASSYS gives an empty path. A path with folders is kept as is, and a bare name is
    // joined to gsUbica.
    for (const Caso& c :
         {Caso{"", ""}, Caso{"/red/SYSTEM.MDW", "/red/SYSTEM.MDW"}, Caso{"SYSTEM.MDW", "/datos/BASES/SYSTEM.MDW"}}) {
        gsBaseSys = c.bassys;
        EXPECT_EQ(Base_Sys_Ubicada(), c.esperado) << c.bassys;
    }
}
