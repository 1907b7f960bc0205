// The document of real database files, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "Comun.h"
#include "ado/Connection.h"
#include "clsMD5.h"
#include "clsXml3.h"
#include "com/Ptr.h"
#include "dbbuild/DbBuild.h"

namespace fs = std::filesystem;
using namespace Ordoxa3;
using namespace prueba;

namespace {

// Each test gets a fresh folder holding UNO.mdb and DOS.mdb, built without a password from the
// fixture SQL, and a new clsXml3. The document is written into that folder under the name held in
// doc.
class BaseReal : public ::testing::Test {
protected:
    void SetUp() override {
        Construye("UNO.mdb", "", FIXTURE_UNO);
        Construye("DOS.mdb", "", FIXTURE_DOS);
        xml = com::Ptr<_clsXml3>::attach(new clsXml3());
    }
    // Builds one database file in the test folder from a single SQL script. When the build fails,
    // the builder's error text is printed with the failed assertion.
    void Construye(const std::string& nombre, const std::string& clave, const char* sql) {
        std::string error;
        ASSERT_TRUE(dbbuild::BuildDatabase((dir.dir() / nombre).string(), clave, {sql}, error)) << error;
    }
    Carpeta dir;
    com::Ptr<_clsXml3> xml;
    // Declared after dir because its initializer reads dir.path(). Members are initialized in
    // declaration order, so moving it above dir would read a folder not yet made.
    T_XML doc{dir.path(), "BSQZ80051231235959.xml", "S05"};
    std::string titulo = "Solicitudes 2005 - TARVEL - 80";
};

// The exact text expected from UNO and DOS, one line per element, each ending in CRLF. The
// identification values appear exactly as given: "A<1" is not escaped and "&amp;" is not escaped
// again. The empty table VACIA still counts in TABLAS NUMERO='2' but has no REGISTROS element.
// Booleans appear as Verdadero/Falso, decimals use a comma and dates are day/month/year.
const char16_t kEsperado[] =
    u"<?xml version='1.0'?>\r\n"
    u"<!-- Solicitudes 2005 - TARVEL - 80 -->\r\n"
    u"<ENTIDAD>\r\n"
    u"<IDENTIFICACION>\r\n"
    u"<NIF>A<1</NIF>\r\n"
    u"<RAZON_SOCIAL>Cía &amp; Co</RAZON_SOCIAL>\r\n"
    u"</IDENTIFICACION>\r\n"
    u"<BASES NUMERO='2'>\r\n"
    u"<BASE NOMBRE=\"UNO\">\r\n"
    u"<TABLAS NUMERO='2'>\r\n"
    u"<TABLA NOMBRE=\"TBBSDAGE\">\r\n"
    u"<REGISTROS NUMERO='3'>\r\n"
    u"<REGISTRO NOMBRE='1'>\r\n"
    u"<CAMPOS NUMERO='6'>\r\n"
    u"<CMP ID='ACTIVO' IMP='S' PRC='S'>Verdadero</CMP>\r\n"
    u"<CMP ID='BIMPORTE' IMP='S' PRC='S'>1234,5</CMP>\r\n"
    u"<CMP ID='CUENTA' IMP='S' PRC='S'>7</CMP>\r\n"
    u"<CMP ID='DAGENIF' IMP='S' PRC='S'>A1</CMP>\r\n"
    u"<CMP ID='FECHA' IMP='S' PRC='S'>31/12/2005</CMP>\r\n"
    u"<CMP ID='ZNOTA' IMP='S' PRC='S'>a&amp;lt;b&amp;c</CMP>\r\n"
    u"</CAMPOS>\r\n"
    u"</REGISTRO>\r\n"
    u"<REGISTRO NOMBRE='2'>\r\n"
    u"<CAMPOS NUMERO='6'>\r\n"
    u"<CMP ID='ACTIVO' IMP='S' PRC='S'>Falso</CMP>\r\n"
    u"<CMP ID='BIMPORTE' IMP='S' PRC='S'>0,25</CMP>\r\n"
    u"<CMP ID='CUENTA' IMP='S' PRC='S'>-3</CMP>\r\n"
    u"<CMP ID='DAGENIF' IMP='S' PRC='S'>B2</CMP>\r\n"
    u"<CMP ID='FECHA' IMP='S' PRC='S'>02/01/2005 10:20:30</CMP>\r\n"
    u"<CMP ID='ZNOTA' IMP='S' PRC='S'>&amp;lt;</CMP>\r\n"
    u"</CAMPOS>\r\n"
    u"</REGISTRO>\r\n"
    u"<REGISTRO NOMBRE='3'>\r\n"
    u"<CAMPOS NUMERO='6'>\r\n"
    u"<CMP ID='ACTIVO' IMP='S' PRC='S'></CMP>\r\n"
    u"<CMP ID='BIMPORTE' IMP='S' PRC='S'></CMP>\r\n"
    u"<CMP ID='CUENTA' IMP='S' PRC='S'></CMP>\r\n"
    u"<CMP ID='DAGENIF' IMP='S' PRC='S'>C3</CMP>\r\n"
    u"<CMP ID='FECHA' IMP='S' PRC='S'></CMP>\r\n"
    u"<CMP ID='ZNOTA' IMP='S' PRC='S'>Cía &quot;Uno&quot; y l'Ñandú €</CMP>\r\n"
    u"</CAMPOS>\r\n"
    u"</REGISTRO>\r\n"
    u"</REGISTROS>\r\n"
    u"</TABLA>\r\n"
    u"<TABLA NOMBRE=\"VACIA\">\r\n"
    u"</TABLA>\r\n"
    u"</TABLAS>\r\n"
    u"</BASE>\r\n"
    u"<BASE NOMBRE=\"DOS\">\r\n"
    u"<TABLAS NUMERO='1'>\r\n"
    u"<TABLA NOMBRE=\"Obliga\">\r\n"
    u"<REGISTROS NUMERO='1'>\r\n"
    u"<REGISTRO NOMBRE='1'>\r\n"
    u"<CAMPOS NUMERO='1'>\r\n"
    u"<CMP ID='CAMPO' IMP='S' PRC='S'>sí</CMP>\r\n"
    u"</CAMPOS>\r\n"
    u"</REGISTRO>\r\n"
    u"</REGISTROS>\r\n"
    u"</TABLA>\r\n"
    u"</TABLAS>\r\n"
    u"</BASE>\r\n"
    u"</BASES>\r\n"
    u"</ENTIDAD>\r\n";

}  // namespace

// Generar_XML writes doc.Nombre in the folder, and the file must equal the UTF-16LE bytes of
// kEsperado. The hash must be the MD5 of the appendix followed by the bases section of that same
// text.
TEST_F(BaseReal, DocumentBytes) {
    T_Identificacion id{{"NIF", "A<1"}, {"RAZON_SOCIAL", "Cía &amp; Co"}};
    T_Bases_Array bases{{dir.path(), "UNO", "mdb", ""}, {dir.path(), "DOS", "mdb", ""}};
    ASSERT_TRUE(xml->Generar_XML(id, bases, doc, titulo));
    EXPECT_EQ(Utf16LE(kEsperado), Lee(dir.dir() / doc.Nombre));

    std::string apendice = "K9z";
    auto md5 = com::Ptr<_clsMD5>::attach(new clsMD5());
    EXPECT_EQ(md5->DigestStrToHexStr(apendice + SeccionBases(DeUtf16LE(Utf16LE(kEsperado)))),
              xml->Obten_Hash_En_XML(apendice, bases, doc));
}

// A password containing a semicolon still opens the database. A wrong password, a missing password
// or a missing file makes both methods raise a non-zero error.
TEST_F(BaseReal, PasswordAndFailuresToOpen) {
    Construye("CLAVE.mdb", "cl;ave", FIXTURE_DOS);
    T_Identificacion id;
    T_Bases_Array conClave{{dir.path(), "CLAVE", "mdb", "cl;ave"}};
    ASSERT_TRUE(xml->Generar_XML(id, conClave, doc, titulo));
    EXPECT_NE(std::string::npos, DeUtf16LE(Lee(dir.dir() / doc.Nombre)).find("<BASE NOMBRE=\"CLAVE\">"));
    // The file is removed so that the final check can show that no failing call leaves a document
    // behind.
    fs::remove(dir.dir() / doc.Nombre);

    // T_Bases is taken by value, so malo is a copy. The lambdas below capture it through bases and
    // print its name and password when a check fails.
    for (T_Bases malo : {T_Bases{dir.path(), "CLAVE", "mdb", "otra"}, T_Bases{dir.path(), "CLAVE", "mdb", ""},
                         T_Bases{dir.path(), "FALTA", "mdb", ""}}) {
        T_Bases_Array bases{malo};
        EXPECT_NE(0, ErrorDe([&] { xml->Generar_XML(id, bases, doc, titulo); })) << malo.Nombre << malo.PassWord;
        std::string ap = "K9z";
        EXPECT_NE(0, ErrorDe([&] { xml->Obten_Hash_En_XML(ap, bases, doc); }));
    }
    EXPECT_FALSE(fs::exists(dir.dir() / doc.Nombre));
    EXPECT_FALSE(fs::exists(dir.dir() / "FALTA.mdb"));  // opening never creates it
}

// The section that the hash was computed over is the one written, unless a
// database changed or other databases are asked for: then they are read anew.
TEST_F(BaseReal, DocumentAfterTheHashHoldsTheDatabasesAsTheyAre) {
    T_Identificacion id{{"NIF", "A<1"}, {"RAZON_SOCIAL", "Cía &amp; Co"}};
    T_Bases_Array bases{{dir.path(), "UNO", "mdb", ""}, {dir.path(), "DOS", "mdb", ""}};
    std::string apendice = "K9z";
    // The hash is taken first, so the next document may reuse the section the hash was computed
    // over. It must still match kEsperado byte for byte.
    const std::string hash = xml->Obten_Hash_En_XML(apendice, bases, doc);
    ASSERT_TRUE(xml->Generar_XML(id, bases, doc, titulo));
    EXPECT_EQ(Utf16LE(kEsperado), Lee(dir.dir() / doc.Nombre));
    ASSERT_TRUE(xml->Generar_XML(id, bases, doc, titulo));  // read again
    EXPECT_EQ(Utf16LE(kEsperado), Lee(dir.dir() / doc.Nombre));

    // Two generations in between do not change the hash while the databases stay the same.
    EXPECT_EQ(hash, xml->Obten_Hash_En_XML(apendice, bases, doc));
    {
        // DOS.mdb is changed directly through ADO. Neither clsXml3 method is told about this.
        auto cn = ado::Connection::Create();
        ado::ConnectionParams p;
        p.dataSource = (dir.dir() / "DOS.mdb").string();
        cn->Open(p);
        cn->Execute("UPDATE Obliga SET CAMPO = 'no'");
        cn->Close();
    }
    // The new document must show the changed value, so the section is read anew. Its digest then
    // no longer equals the earlier hash.
    ASSERT_TRUE(xml->Generar_XML(id, bases, doc, titulo));
    const std::string texto = DeUtf16LE(Lee(dir.dir() / doc.Nombre));
    EXPECT_NE(std::string::npos, texto.find("<CMP ID='CAMPO' IMP='S' PRC='S'>no</CMP>")) << texto;
    auto md5 = com::Ptr<_clsMD5>::attach(new clsMD5());
    EXPECT_NE(hash, md5->DigestStrToHexStr(apendice + SeccionBases(texto)));

    // After a fresh hash over both databases, asking for only UNO must give a document with one
    // base.
    xml->Obten_Hash_En_XML(apendice, bases, doc);
    T_Bases_Array una{{dir.path(), "UNO", "mdb", ""}};
    ASSERT_TRUE(xml->Generar_XML(id, una, doc, titulo));
    EXPECT_NE(std::string::npos, DeUtf16LE(Lee(dir.dir() / doc.Nombre)).find("<BASES NUMERO='1'>"));
}
