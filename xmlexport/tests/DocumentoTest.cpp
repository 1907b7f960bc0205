/*
 * Tests the document writer and the hash without real databases. LectorFalso gives clsXml3 a
 * loader that serves in-memory Database values by file path and records every path asked for, so
 * the tests can count reads. Free functions are checked first: the one-pass text conversion, the
 * escaping order, the exact lines and the UTF-16LE bytes. The Generar fixture then checks
 * Generar_XML and Obten_Hash_En_XML for array order, the old file kept on failure, counter
 * overflow, the hash as the MD5 of appendix plus databases section, and the reuse of a hashed
 * section while the database file is unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "Comun.h"
#include "Document.h"
#include "Text.h"
#include "clsMD5.h"
#include "clsXml3.h"
#include "com/Ptr.h"

namespace fs = std::filesystem;
using namespace Ordoxa3;
using namespace prueba;

namespace {

// Stands in for the database reader: the content of each path, and every
// path asked for.
struct LectorFalso {
    std::map<std::string, Database> bases;
    std::vector<std::string> pedidas;
    // The key is the path clsXml3 builds, folder plus name plus "." plus extension; the password
    // is ignored.
    DatabaseLoader lector() {
        return [this](const std::string& ruta, const std::string& nombre, const std::string&) {
            pedidas.push_back(ruta);
            auto it = bases.find(ruta);
            // An unknown path raises com::Error, whose number the tests expect to come out of
            // Generar_XML unchanged.
            if (it == bases.end()) throw com::Error(-2147467259, "No se encuentra la base");
            Database b = it->second;
            // The name comes from the array, whatever the stored value holds.
            b.Name = nombre;
            return b;
        };
    }
};

com::Ptr<clsXml3> NuevoXml(LectorFalso& falso) {
    return com::Ptr<clsXml3>::attach(new clsXml3(falso.lector()));
}

// The folder must end in a separator, as clsXml3 joins it to the name directly.
T_Bases Bd(const std::string& carpeta, const std::string& nombre) {
    return {carpeta, nombre, "mdb", ""};
}

}  // namespace

// The one pass that makes the section's bytes and the hashed bytes gives what
// the document's conversion and the digest's give, whatever the text holds.
TEST(Texto, OnePassGivesTheDocumentsAndTheDigestsBytes) {
    const std::string casos[] = {
        "",
        "<CMP ID='A' IMP='S' PRC='S'>plain ASCII, long enough to cross words</CMP>\r\n",
        "Ñandú € ’ ‰ Œ Ÿ ˜",           // Latin-1 and the code page's own 0x80..0x9F
        "\xC2\x81 \xC2\x90 \xC2\x85",  // C1 controls: two stand for themselves
        "ĳ 漢 \xF0\x9F\x98\x80 x",     // outside the code page; beyond 16 bits
        "a\xFF"
        "b\xC3"
        "(c\xE2\x82"
        "d\xED\xA0\x80"
        "e\xF4\x90\x80\x80",  // bytes that are not UTF-8
        std::string("nul\0inside", 11),
    };
    for (const std::string& c : casos) {
        // Both outputs start non-empty, so the check is that the function appends rather than
        // replaces.
        std::string utf16 = "previo", esperado16 = "previo";
        std::vector<std::uint8_t> cp{7}, esperadoCp{7};
        text::AppendUtf16LEAndCp1252(utf16, cp, c);
        text::AppendUtf16LE(esperado16, c);
        // The expected code-page bytes are those of the text after invalid UTF-8 is replaced, one
        // byte per UTF-16 unit.
        text::AppendCp1252PerUnit(esperadoCp, text::ValidUtf8(c));
        EXPECT_EQ(utf16, esperado16) << c;
        EXPECT_EQ(cp, esperadoCp) << c;
    }
}

TEST(Codifica, EscapesInTheFixedOrder) {
    // "<" and ">" are escaped before "&", and "&" before the double quote. So "a<b&c" becomes
    // "a&lt;b&c" and then "a&amp;lt;b&amp;c", while the apostrophe and non-ASCII text stay as they
    // are.
    struct {
        const char* entrada;
        const char* salida;
    } casos[] = {
        {"a<b&c", "a&amp;lt;b&amp;c"},
        {"&lt;", "&amp;lt;"},
        {"x>y", "x&amp;gt;y"},
        {"di \"no\"", "di &quot;no&quot;"},
        {"it's", "it's"},
        {"&quot;", "&amp;quot;"},
        {"", ""},
        {"Ñandú €", "Ñandú €"},
    };
    for (const auto& c : casos) EXPECT_EQ(c.salida, Codifica_XML(c.entrada)) << c.entrada;
}

TEST(Documento, LinesOfTheFormat) {
    DatabaseList bases{
        {"EXPORTA",
         {{"TBBSDAGE",
           {{{"DAGENIF", "A<1"}, {"DAGERAZ", "Cía \"Uno\" & 'Dos'"}, {"NULO", ""}},
            {{"DAGENIF", "B2"}, {"DAGERAZ", "&lt;"}, {"NULO", "3,5"}}}},
          {"VACIA", {}}}},
        {"OTRA", {}},
    };
    // Identification values are written as given, unescaped, while field values go through
    // Codifica_XML.
    T_Identificacion id{{"NIF", "A<1"}, {"RAZON_SOCIAL", "Cía &amp; Co"}};
    // Records are numbered from 1. A table without rows has no REGISTROS block, a database without
    // tables has TABLAS NUMERO='0', and an empty value gives an empty CMP.
    const std::string esperado =
        "<?xml version='1.0'?>\r\n"
        "<!-- Solicitudes 2005 - TARVEL - 80 -->\r\n"
        "<ENTIDAD>\r\n"
        "<IDENTIFICACION>\r\n"
        "<NIF>A<1</NIF>\r\n"
        "<RAZON_SOCIAL>Cía &amp; Co</RAZON_SOCIAL>\r\n"
        "</IDENTIFICACION>\r\n"
        "<BASES NUMERO='2'>\r\n"
        "<BASE NOMBRE=\"EXPORTA\">\r\n"
        "<TABLAS NUMERO='2'>\r\n"
        "<TABLA NOMBRE=\"TBBSDAGE\">\r\n"
        "<REGISTROS NUMERO='2'>\r\n"
        "<REGISTRO NOMBRE='1'>\r\n"
        "<CAMPOS NUMERO='3'>\r\n"
        "<CMP ID='DAGENIF' IMP='S' PRC='S'>A&amp;lt;1</CMP>\r\n"
        "<CMP ID='DAGERAZ' IMP='S' PRC='S'>Cía &quot;Uno&quot; &amp; 'Dos'</CMP>\r\n"
        "<CMP ID='NULO' IMP='S' PRC='S'></CMP>\r\n"
        "</CAMPOS>\r\n"
        "</REGISTRO>\r\n"
        "<REGISTRO NOMBRE='2'>\r\n"
        "<CAMPOS NUMERO='3'>\r\n"
        "<CMP ID='DAGENIF' IMP='S' PRC='S'>B2</CMP>\r\n"
        "<CMP ID='DAGERAZ' IMP='S' PRC='S'>&amp;lt;</CMP>\r\n"
        "<CMP ID='NULO' IMP='S' PRC='S'>3,5</CMP>\r\n"
        "</CAMPOS>\r\n"
        "</REGISTRO>\r\n"
        "</REGISTROS>\r\n"
        "</TABLA>\r\n"
        "<TABLA NOMBRE=\"VACIA\">\r\n"
        "</TABLA>\r\n"
        "</TABLAS>\r\n"
        "</BASE>\r\n"
        "<BASE NOMBRE=\"OTRA\">\r\n"
        "<TABLAS NUMERO='0'>\r\n"
        "</TABLAS>\r\n"
        "</BASE>\r\n"
        "</BASES>\r\n"
        "</ENTIDAD>\r\n";
    EXPECT_EQ(esperado, DocumentText(id, "Solicitudes 2005 - TARVEL - 80", bases));

    // No identification pairs: the two block lines follow each other.
    const std::string vacio = DocumentText({}, "t", {});
    EXPECT_NE(std::string::npos, vacio.find("<IDENTIFICACION>\r\n</IDENTIFICACION>\r\n<BASES NUMERO='0'>\r\n"));
}

TEST(Documento, BytesAreUtf16LittleEndianWithMark) {
    // Four UTF-8 bytes become a surrogate pair. Below, "a\xE9" and "b" are separate literals so
    // that the hex escape does not take in the b.
    EXPECT_EQ(Utf16LE(u"<?a\u00F1\u20AC\U0001F600\r\n"), DocumentBytes("<?añ€\xF0\x9F\x98\x80\r\n"));
    // A byte that is not UTF-8 is written as U+FFFD.
    EXPECT_EQ(Utf16LE(u"a\uFFFDb"), DocumentBytes("a\xE9"
                                                  "b"));
}

class Generar : public ::testing::Test {
protected:
    void SetUp() override {
        // UNO has one table with one row, C = x; DOS has one table without rows.
        falso.bases[dir.path() + "UNO.mdb"] = {"", {{"T1", {{{"C", "x"}}}}}};
        falso.bases[dir.path() + "DOS.mdb"] = {"", {{"T2", {}}}};
        xml = NuevoXml(falso);
        doc = {dir.path(), "BSQZ80051231235959.xml", "S05"};
    }
    std::string Ruta() const { return doc.Ubica + doc.Nombre; }

    Carpeta dir;
    LectorFalso falso;
    com::Ptr<clsXml3> xml;
    T_XML doc;
    T_Identificacion id{{"NIF", "A1"}};
    std::string titulo = "Solicitudes 2005 - TARVEL - 80";
};

TEST_F(Generar, WritesEveryDatabaseInArrayOrderAndReplacesTheFile) {
    Escribe(Ruta(), "antes");
    T_Bases_Array bases{Bd(dir.path(), "DOS"), Bd(dir.path(), "UNO")};
    EXPECT_TRUE(xml->Generar_XML(id, bases, doc, titulo));
    // Each database is read once, in array order, not in name order.
    EXPECT_EQ((std::vector<std::string>{dir.path() + "DOS.mdb", dir.path() + "UNO.mdb"}), falso.pedidas);
    const std::string bytes = Lee(Ruta());
    // The mark FF FE comes first, then "<" and "?" each followed by a zero byte.
    EXPECT_EQ(std::string("\xFF\xFE<\0?\0", 6), bytes.substr(0, 6));
    // The last 24 bytes are the 12 units of "</ENTIDAD>\r\n", so the old "antes" content is
    // replaced, not appended to.
    EXPECT_EQ(Utf16LE(u"</ENTIDAD>\r\n").substr(2), bytes.substr(bytes.size() - 24));
    const std::string texto = DeUtf16LE(bytes);
    EXPECT_LT(texto.find("<BASE NOMBRE=\"DOS\">"), texto.find("<BASE NOMBRE=\"UNO\">"));
    // Only one entry remains, so no temporary file is left beside the document.
    EXPECT_EQ(1u, std::distance(fs::directory_iterator(dir.dir()), fs::directory_iterator{}));
}

TEST_F(Generar, EmptyArrayReadsAndWritesNothing) {
    T_Bases_Array vacio;
    EXPECT_FALSE(xml->Generar_XML(id, vacio, doc, titulo));
    std::string apendice = "XYZ";
    EXPECT_EQ("", xml->Obten_Hash_En_XML(apendice, vacio, doc));
    // Neither call reads a database or creates the document.
    EXPECT_TRUE(falso.pedidas.empty());
    EXPECT_FALSE(fs::exists(Ruta()));
}

TEST_F(Generar, AFailureSavesNothingAndKeepsTheOldFile) {
    Escribe(Ruta(), "antes");
    T_Bases_Array bases{Bd(dir.path(), "UNO"), Bd(dir.path(), "FALTA")};
    // UNO is read and FALTA fails; the loader's error comes out with its own number, and the old
    // content stays whole.
    EXPECT_EQ(-2147467259, ErrorDe([&] { xml->Generar_XML(id, bases, doc, titulo); }));
    EXPECT_EQ("antes", Lee(Ruta()));

    // The document file cannot be saved: a folder that is missing, a name
    // that is a folder. Nothing is left behind.
    T_Bases_Array una{Bd(dir.path(), "UNO")};
    T_XML falta{dir.path() + "no/", "X.xml", "S05"};
    EXPECT_NE(0, ErrorDe([&] { xml->Generar_XML(id, una, falta, titulo); }));
    fs::create_directory(dir.dir() / "carpeta.xml");
    T_XML carpeta{dir.path(), "carpeta.xml", "S05"};
    EXPECT_NE(0, ErrorDe([&] { xml->Generar_XML(id, una, carpeta, titulo); }));
    // Only the document and the folder carpeta.xml remain.
    EXPECT_EQ(2u, std::distance(fs::directory_iterator(dir.dir()), fs::directory_iterator{}));
    EXPECT_EQ("antes", Lee(Ruta()));
}

TEST_F(Generar, SixteenBitCountersOverflow) {
    T_Bases_Array una{Bd(dir.path(), "UNO")};
    auto cuenta = [&](T_Identificacion& ident) { return ErrorDe([&] { xml->Generar_XML(ident, una, doc, titulo); }); };
    // 32766 pairs are written; with one more, error 6 is raised.
    T_Identificacion muchos(32766, {"X", "1"});
    EXPECT_EQ(0, cuenta(muchos));
    muchos.emplace_back("X", "1");
    EXPECT_EQ(6, cuenta(muchos));

    // Rows of one table: 32,765 are written, one more overflows.
    Table filas{"T", std::vector<FieldList>(32765, FieldList{{"C", "v"}})};
    falso.bases[dir.path() + "FILAS.mdb"] = {"", {filas}};
    T_Bases_Array bf{Bd(dir.path(), "FILAS")};
    std::string ap = "XYZ";
    EXPECT_EQ(0, ErrorDe([&] { xml->Generar_XML(id, bf, doc, titulo); }));
    EXPECT_NE(std::string::npos, DeUtf16LE(Lee(Ruta())).find("<REGISTRO NOMBRE='32765'>\r\n"));
    filas.Rows.push_back(FieldList{{"C", "v"}});
    falso.bases[dir.path() + "FILAS.mdb"] = {"", {filas}};
    // The file is removed so that the next checks show an overflowing call creates no document.
    fs::remove(Ruta());
    EXPECT_EQ(6, ErrorDe([&] { xml->Generar_XML(id, bf, doc, titulo); }));
    // The hash walks the same counters and overflows the same way.
    EXPECT_EQ(6, ErrorDe([&] { xml->Obten_Hash_En_XML(ap, bf, doc); }));
    EXPECT_FALSE(fs::exists(Ruta()));

    // Tables of one database, columns of one table, databases.
    falso.bases[dir.path() + "TABLAS.mdb"] = {"", std::vector<Table>(32767, Table{"T", {}})};
    T_Bases_Array bt{Bd(dir.path(), "TABLAS")};
    EXPECT_EQ(6, ErrorDe([&] { xml->Generar_XML(id, bt, doc, titulo); }));
    falso.bases[dir.path() + "COLS.mdb"] = {"", {Table{"T", {FieldList(32767, Field{"C", ""})}}}};
    T_Bases_Array bc{Bd(dir.path(), "COLS")};
    EXPECT_EQ(6, ErrorDe([&] { xml->Generar_XML(id, bc, doc, titulo); }));
    T_Bases_Array muchas(32767, Bd(dir.path(), "DOS"));
    EXPECT_EQ(6, ErrorDe([&] { xml->Generar_XML(id, muchas, doc, titulo); }));
    EXPECT_FALSE(fs::exists(Ruta()));
}

TEST_F(Generar, HashIsTheDigestOfAppendixAndTheDocumentsDatabaseSection) {
    // The value has non-ASCII and markup characters, so the escaped and encoded text is what gets
    // hashed.
    falso.bases[dir.path() + "UNO.mdb"] = {"", {{"T1", {{{"C", "añ€ <&> \"q\""}, {"D", ""}}}}, {"T2", {}}}};
    T_Bases_Array bases{Bd(dir.path(), "UNO"), Bd(dir.path(), "DOS")};
    std::string apendice = "K9z";
    const std::string hash = xml->Obten_Hash_En_XML(apendice, bases, doc);
    // No database file exists here, so the hash keeps no section and this call reads the databases
    // again.
    ASSERT_TRUE(xml->Generar_XML(id, bases, doc, titulo));
    const std::string seccion = SeccionBases(DeUtf16LE(Lee(Ruta())));
    ASSERT_FALSE(seccion.empty());
    auto md5 = com::Ptr<_clsMD5>::attach(new clsMD5());
    // The hash is the MD5 of the appendix followed by the section's text.
    EXPECT_EQ(md5->DigestStrToHexStr(apendice + seccion), hash);

    // Another identification and title give another document with the same section.
    T_Identificacion otra{{"NIF", "B2"}, {"HASH", hash}};
    std::string otroTitulo = "Otro";
    ASSERT_TRUE(xml->Generar_XML(otra, bases, doc, otroTitulo));
    // Identification and title lie outside the section, which stays the same byte for byte.
    EXPECT_EQ(seccion, SeccionBases(DeUtf16LE(Lee(Ruta()))));
    EXPECT_EQ(hash, xml->Obten_Hash_En_XML(apendice, bases, doc));
    // Another value changes it.
    falso.bases[dir.path() + "DOS.mdb"] = {"", {{"T2", {{{"C", "1"}}}}}};
    // Only the database content changed, and the hash follows it.
    EXPECT_NE(hash, xml->Obten_Hash_En_XML(apendice, bases, doc));
}

// A section of many blocks, each row its own text, is digested in the order
// it is written, whatever the blocks' turns on the digest's thread.
TEST_F(Generar, TheHashOfALongSectionIsTheDigestOfItInOrder) {
    Table filas{"T", {}};
    // Each row has a byte that is not UTF-8, written as U+FFFD, and a second value from 0 to 49
    // characters long.
    for (int i = 0; i < 20000; ++i)
        filas.Rows.push_back({{"C", "fila " + std::to_string(i) + " añ€\xFF"}, {"D", std::string(i % 50, 'x')}});
    falso.bases[dir.path() + "LARGA.mdb"] = {"", {filas}};
    T_Bases_Array bases{Bd(dir.path(), "LARGA")};
    std::string apendice = "V05";
    const std::string hash = xml->Obten_Hash_En_XML(apendice, bases, doc);
    ASSERT_TRUE(xml->Generar_XML(id, bases, doc, titulo));
    const std::string seccion = SeccionBases(DeUtf16LE(Lee(Ruta())));
    // 20 << 16 is 1,310,720 bytes, so the section spans many blocks.
    ASSERT_GT(seccion.size(), 20u << 16);
    auto md5 = com::Ptr<_clsMD5>::attach(new clsMD5());
    EXPECT_EQ(md5->DigestStrToHexStr(apendice + seccion), hash);
}

// After the hash, the document is written from the section that the hash read,
// once, while the database files are as they were; a file that changed is
// read again.
TEST_F(Generar, TheDocumentAfterTheHashSparesASecondRead) {
    // A real file makes its stamps exist; without it the hash would keep nothing.
    Escribe(dir.dir() / "UNO.mdb", "fichero");
    T_Bases_Array bases{Bd(dir.path(), "UNO")};
    std::string apendice = "K9z";
    const std::string hash = xml->Obten_Hash_En_XML(apendice, bases, doc);
    EXPECT_EQ(1u, falso.pedidas.size());
    // Only a new read would see this change; the file on disk is not touched.
    falso.bases[dir.path() + "UNO.mdb"] = {"", {{"T1", {{{"C", "otro"}}}}}};  // seen only when read
    ASSERT_TRUE(xml->Generar_XML(id, bases, doc, titulo));
    // Still one read, because the document came from the kept section.
    EXPECT_EQ(1u, falso.pedidas.size());
    const std::string seccion = SeccionBases(DeUtf16LE(Lee(Ruta())));
    EXPECT_NE(std::string::npos, seccion.find(">x</CMP>"));
    auto md5 = com::Ptr<_clsMD5>::attach(new clsMD5());
    EXPECT_EQ(hash, md5->DigestStrToHexStr(apendice + seccion));
    // The kept section was used up by the first document, so this one reads again and finds
    // "otro".
    ASSERT_TRUE(xml->Generar_XML(id, bases, doc, titulo));  // once only
    EXPECT_EQ(2u, falso.pedidas.size());
    EXPECT_NE(std::string::npos, DeUtf16LE(Lee(Ruta())).find(">otro</CMP>"));

    xml->Obten_Hash_En_XML(apendice, bases, doc);
    // The new content is 8 bytes instead of 7, which changes the stamps, so the kept section is
    // not used.
    Escribe(dir.dir() / "UNO.mdb", "cambiado");
    falso.bases[dir.path() + "UNO.mdb"] = {"", {{"T1", {{{"C", "nuevo"}}}}}};
    ASSERT_TRUE(xml->Generar_XML(id, bases, doc, titulo));
    // Four reads: the two earlier ones, the hash, and this document.
    EXPECT_EQ(4u, falso.pedidas.size());
    EXPECT_NE(std::string::npos, DeUtf16LE(Lee(Ruta())).find(">nuevo</CMP>"));
}
