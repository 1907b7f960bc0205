/*
 * Tests attaching a second database file to an open connection under a schema name, listing tables
 * and columns through Catalog, the ASCII-only case helpers and identifier quoting, and
 * Spanish-aware LIKE and COLLATE SPANISH ordering. Each test builds its files in a TempDir with
 * MakeDatabase, opens them with OpenDb (with a password where one is given), and checks either the
 * results or the err code that ErrorOf reports for a call that throws. Column reads from the
 * recordset's current row to Eof, so a recordset passed to it is used up.
 */
#include <gtest/gtest.h>

#include "ado/Catalog.h"
#include "ado/Names.h"
#include "ado/Recordset.h"
#include "support/Ado.h"

using adotest::ErrorOf;
using namespace ado;

namespace {

// Schema shared by the main file and the export copy; the CHECK limits DAGENIF to 9 characters,
// which ' 12345678' (a blank plus eight digits) just fits.
const char* kDage =
    "CREATE TABLE TBBSDAGE (DAGENIF TEXT(9) CHECK(length(DAGENIF) <= 9), DAGEDISCRI TEXT(3), "
    "DAGERAZSOCIAL TEXT(100), DAGEDATOSCOR YESNO);";

// Advances rs row by row until Eof, collecting the named field's text; rs is left at its end, so
// it cannot be read again without moving back.
std::vector<std::string> Column(const RecordsetPtr& rs, const char* name) {
    std::vector<std::string> out;
    for (; !rs->Eof(); rs->MoveNext()) out.push_back(rs->Fields()[name].Value().AsText());
    return out;
}

}  // namespace

// Both the folder and the file name hold an apostrophe and ñ, and the source lists its columns in
// another order, so the import names every column and they match by name, not by position.
TEST(Attach, ImportsFromAPathWithAnApostropheAndEnye) {
    adotest::TempDir dir;
    std::filesystem::create_directory(dir.Path("O'Neill ñandú"));
    const std::string source = dir.Path("O'Neill ñandú/RQ05 'año'.MDB");
    // The general-data file: plain, with its columns in another order.
    adotest::MakeDatabase(source,
                          "CREATE TABLE TBBSDAGE (DAGERAZSOCIAL TEXT(100), DAGEDATOSCOR YESNO, DAGEDISCRI TEXT(3), "
                          "DAGENIF TEXT(9));"
                          "INSERT INTO TBBSDAGE VALUES ('PEÑA S.A.', 1, '001', ' 12345678');");
    const std::string app = dir.Path("app.db");
    adotest::MakeDatabase(app, kDage, "clave");

    auto cn = adotest::OpenDb(app, "clave");
    {
        // Attached as "src" only for this block; the check after the block relies on the detach at
        // its end.
        ScopedAttach src(cn, source, "src");
        long n = 0;
        cn->Execute(
            "INSERT INTO TBBSDAGE (DAGENIF, DAGEDISCRI, DAGERAZSOCIAL, DAGEDATOSCOR) "
            "SELECT DAGENIF, DAGEDISCRI, DAGERAZSOCIAL, DAGEDATOSCOR FROM src.TBBSDAGE",
            {}, &n);
        // The affected-row count goes into n: the one row of the source.
        EXPECT_EQ(n, 1);
        // The attached file's tables open like the main ones.
        auto rs = Recordset::Create();
        rs->Open("src.TBBSDAGE", cn, adOpenKeyset, adLockReadOnly);
        EXPECT_EQ(rs->Fields()["DAGERAZSOCIAL"].Value().AsText(), "PEÑA S.A.");
        // Attaching is refused within a transaction.
        cn->BeginTrans();
        // Attach inside an open transaction fails with err::Unspecified; the rollback that follows
        // leaves no transaction open when the block ends.
        EXPECT_EQ(ErrorOf([&] { cn->Attach(source, "again"); }), err::Unspecified);
        cn->RollbackTrans();
    }
    auto rs = cn->Execute("SELECT * FROM TBBSDAGE");
    // The leading blank of the NIF survives the copy, and the 1 stored in the YESNO column reads
    // back as Variant(true).
    EXPECT_EQ(rs->Fields()["DAGENIF"].Value().AsText(), " 12345678");
    EXPECT_EQ(rs->Fields()["DAGEDATOSCOR"].Value(), Variant(true));
    // Detached at the end of the scope.
    EXPECT_EQ(ErrorOf([&] { cn->Execute("SELECT * FROM src.TBBSDAGE"); }), err::NoSuchTable);
}

// The main file is enciphered with "clave" and the copy is made without a password; after rows are
// written into it through the attachment, the copy must still open with no password.
TEST(Attach, ExportCopyStaysAPlainFile) {
    adotest::TempDir dir;
    const std::string app = dir.Path("app.db");
    adotest::MakeDatabase(app,
                          std::string(kDage) +
                              "INSERT INTO TBBSDAGE VALUES (' 12345678', '001', 'UNO', 0);"
                              "INSERT INTO TBBSDAGE VALUES ('087654321', '000', 'DOS', 1);",
                          "clave");
    const std::string copy = dir.Path("EXPORTA.MDB");
    adotest::MakeDatabase(copy, kDage);
    const std::string before = adotest::ReadBytes(copy);

    auto cn = adotest::OpenDb(app, "clave");
    cn->Attach(copy, "exp");
    long n = 0;
    cn->Execute(
        "INSERT INTO exp.TBBSDAGE (DAGENIF, DAGEDISCRI, DAGERAZSOCIAL, DAGEDATOSCOR) "
        "SELECT DAGENIF, DAGEDISCRI, DAGERAZSOCIAL, DAGEDATOSCOR FROM TBBSDAGE WHERE DAGENIF = ? AND DAGEDISCRI = ?",
        {Variant("087654321"), Variant("000")}, &n);
    EXPECT_EQ(n, 1);
    cn->Detach("exp");
    // Detaching a name that is no longer attached gives err::InvalidArgument.
    EXPECT_EQ(ErrorOf([&] { cn->Detach("exp"); }), err::InvalidArgument);

    // Readable without a password.
    auto plain = adotest::OpenDb(copy);
    // Only the row exported is in the copy, so the column holds just "DOS".
    EXPECT_EQ(Column(plain->Execute("SELECT * FROM TBBSDAGE"), "DAGERAZSOCIAL"), std::vector<std::string>{"DOS"});
    plain->Close();

    // Nothing is created for a missing file, and a file that is not a database is refused.
    EXPECT_EQ(ErrorOf([&] { cn->Attach(dir.Path("missing.db"), "m"); }), err::Unspecified);
    // The failed attach must not leave a file behind; next, a file of 4096 'j' bytes is refused as
    // not a database.
    EXPECT_FALSE(std::filesystem::exists(dir.Path("missing.db")));
    adotest::WriteBytes(dir.Path("junk.db"), std::string(4096, 'j'));
    EXPECT_EQ(ErrorOf([&] { cn->Attach(dir.Path("junk.db"), "m"); }), err::Unspecified);
    // The two failed attaches did not take "m", so it attaches here; a name holding a blank is
    // refused with InvalidArgument.
    cn->Attach(copy, "m");  // the name is free again
    EXPECT_EQ(ErrorOf([&] { cn->Attach(copy, "bad name"); }), err::InvalidArgument);

    // An attached file is share-locked like an open one.
    EXPECT_EQ(ErrorOf([&] { adotest::OpenDb(copy, {}, adModeShareExclusive); }), err::Unspecified);
    // The copy's bytes differ from the snapshot taken before the export, as the inserted row was
    // written to it.
    EXPECT_NE(adotest::ReadBytes(copy), before);
}

// Tables lists tables and views together, ordered by name without regard to ASCII case and with Ñ
// after N, as in NUBE, Ñandu, OBLIGA; the sqlite_sequence table that AUTOINCREMENT on CONTADOR
// creates is not in the list.
TEST(Catalog, ListsTablesAndColumnsByNameAsJet) {
    adotest::TempDir dir;
    const std::string path = dir.Path("cat.db");
    adotest::MakeDatabase(path,
                          "CREATE TABLE tbzeta (ZETA LONG, alfa TEXT(5), Beta DATETIME, \"ÑU\" YESNO, NU MEMO);"
                          "CREATE TABLE TBAlfa (X DOUBLE);"
                          "CREATE TABLE \"Ñandu\" (X BYTE);"
                          "CREATE TABLE NUBE (X SHORT);"
                          "CREATE TABLE OBLIGA (X LONG);"
                          "CREATE TABLE CONTADOR (ID INTEGER PRIMARY KEY AUTOINCREMENT, X LONG);"
                          "INSERT INTO CONTADOR (X) VALUES (1);"
                          "CREATE VIEW ENVIO AS SELECT alfa, Beta FROM tbzeta;");
    auto cn = adotest::OpenDb(path);
    Catalog cat(cn);
    const auto tables = cat.Tables();
    std::vector<std::string> names;
    for (const auto& t : tables) names.push_back(t.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"CONTADOR", "ENVIO", "NUBE", "Ñandu", "OBLIGA", "TBAlfa", "tbzeta"}));
    EXPECT_EQ(tables[1].Type, "VIEW");
    EXPECT_EQ(tables[0].Type, "TABLE");

    // tbzeta sorts last, so back() is that table.
    const TableInfo& zeta = tables.back();
    std::vector<std::string> cols;
    for (const auto& c : zeta.Columns) cols.push_back(c.Name);
    // Columns are ordered by name the same way, not as declared; Ordinal keeps the declared
    // position, so alfa, declared after ZETA, has 1.
    EXPECT_EQ(cols, (std::vector<std::string>{"alfa", "Beta", "NU", "ÑU", "ZETA"}));
    // TEXT(5) maps to VarWChar with DefinedSize 5 and keeps its declared text; DATETIME maps to
    // Date, MEMO to LongVarWChar, YESNO to Boolean and LONG to Integer.
    EXPECT_EQ(zeta.Columns[0].Type, DataTypeEnum::VarWChar);
    EXPECT_EQ(zeta.Columns[0].DefinedSize, 5);
    EXPECT_EQ(zeta.Columns[0].DeclaredType, "TEXT(5)");
    EXPECT_EQ(zeta.Columns[0].Ordinal, 1);
    EXPECT_EQ(zeta.Columns[1].Type, DataTypeEnum::Date);
    EXPECT_EQ(zeta.Columns[2].Type, DataTypeEnum::LongVarWChar);
    EXPECT_EQ(zeta.Columns[3].Type, DataTypeEnum::Boolean);
    EXPECT_EQ(zeta.Columns[4].Type, DataTypeEnum::Integer);
    // A view's columns carry the types of the table's.
    EXPECT_EQ(tables[1].Columns[1].Type, DataTypeEnum::Date);

    cn->Close();
    // After the connection closes, the Catalog that still refers to it fails with
    // ConnectionInvalid instead of listing anything.
    EXPECT_EQ(ErrorOf([&] { (void)cat.Tables(); }), err::ConnectionInvalid);
}

TEST(Names, CaseOfAsciiLettersOnlyAndQuotedIdentifiers) {
    // Only ASCII letters change case, so ñ and Ñ stay as they are; QuoteIdent wraps the name in
    // double quotes and doubles any quote inside, so a"b becomes "a""b".
    EXPECT_EQ(UpperAscii("tbBsDage_ñ1"), "TBBSDAGE_ñ1");
    EXPECT_EQ(LowerAscii("RQ05.ÑU"), "rq05.Ñu");
    EXPECT_EQ(QuoteIdent("DAGENIF"), "\"DAGENIF\"");
    EXPECT_EQ(QuoteIdent("a\"b"), "\"a\"\"b\"");
}

// LIKE folds case and the accents on á, é, ü and ç into the base letter, but keeps ñ apart from n;
// each result is in MUNICINE order.
TEST(SpanishText, LikeAndCollation) {
    adotest::TempDir dir;
    const std::string path = dir.Path("aux.db");
    adotest::MakeDatabase(path,
                          "CREATE TABLE TBBSMUNI (MUNICINE TEXT(5), MUNIMUNI TEXT(50), MUNIPROV TEXT(30));"
                          "INSERT INTO TBBSMUNI VALUES ('48001', 'Orozko', 'BIZKAIA');"
                          "INSERT INTO TBBSMUNI VALUES ('48002', 'Muskiz', 'BIZKAIA');"
                          "INSERT INTO TBBSMUNI VALUES ('48003', 'Muñika', 'BIZKAIA');"
                          "INSERT INTO TBBSMUNI VALUES ('48004', 'Abanto y Ciérvana', 'BIZKAIA');"
                          "INSERT INTO TBBSMUNI VALUES ('48005', 'Güeñes', 'BIZKAIA');"
                          "INSERT INTO TBBSMUNI VALUES ('48006', 'Mundaka', 'BIZKAIA');"
                          "INSERT INTO TBBSMUNI VALUES ('48007', 'ábside', 'ÁLAVA');"
                          "INSERT INTO TBBSMUNI VALUES ('48008', 'Çelik', 'BIZKAIA');"
                          "INSERT INTO TBBSMUNI VALUES ('48009', 'Bilbao', 'BIZKAIA');"
                          "INSERT INTO TBBSMUNI VALUES ('48010', '100% Ñ', 'NINGUNA');");
    auto cn = adotest::OpenDb(path);
    auto like = [&](const std::string& pattern) {
        return Column(cn->Execute("SELECT MUNIMUNI FROM TBBSMUNI WHERE MUNIMUNI LIKE ? ORDER BY MUNICINE",
                                  {Variant(pattern)}),
                      "MUNIMUNI");
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(like("%CIER%"), V{"Abanto y Ciérvana"});          // accent and case folded
    EXPECT_EQ(like("%gue%"), V{"Güeñes"});                      // ü as u
    EXPECT_EQ(like("%ÑE%"), V{"Güeñes"});                       // ñ matches Ñ and ñ...
    EXPECT_EQ(like("%mun%"), V{"Mundaka"});                     // ...but not n
    EXPECT_EQ(like("MU_IKA"), V{"Muñika"});                     // _ is one letter, also ñ
    EXPECT_EQ(like("%c%"), (V{"Abanto y Ciérvana", "Çelik"}));  // ç as c
    EXPECT_EQ(like("ABSIDE"), V{"ábside"});
    EXPECT_EQ(like("celik"), V{"Çelik"});
    // Both patterns match all ten rows; '% %' matches the two names holding a blank, 'Abanto y
    // Ciérvana' and '100% Ñ'.
    EXPECT_EQ(like("%"), like("%%"));
    EXPECT_EQ(like("% %").size(), 2u);
    // The SQL text reads 100\%% with ESCAPE '\', so the first % is a literal percent sign and only
    // '100% Ñ' matches.
    EXPECT_EQ(Column(cn->Execute("SELECT MUNIMUNI FROM TBBSMUNI WHERE MUNIMUNI LIKE '100\\%%' ESCAPE '\\'"),
                     "MUNIMUNI"),
              V{"100% Ñ"});
    // LIKE applied to NULL gives NULL, not false.
    EXPECT_EQ(cn->Execute("SELECT NULL LIKE 'a'")->Fields()[0].Value().IsNull(), true);

    // Digits sort first, accents and case are set aside, ç sorts with c and ñ after n, which gives
    // Mundaka, Muñika, Muskiz.
    EXPECT_EQ(Column(cn->Execute("SELECT MUNIMUNI FROM TBBSMUNI ORDER BY MUNIMUNI COLLATE SPANISH"), "MUNIMUNI"),
              (V{"100% Ñ", "Abanto y Ciérvana", "ábside", "Bilbao", "Çelik", "Güeñes", "Mundaka", "Muñika", "Muskiz",
                 "Orozko"}));
    // Only equal texts are equal; LIKE is the comparison that ignores case and accents.
    EXPECT_EQ(Column(cn->Execute("SELECT MUNIMUNI FROM TBBSMUNI WHERE MUNIPROV = 'ÁLAVA' COLLATE SPANISH"), "MUNIMUNI"),
              V{"ábside"});
    // Equality under COLLATE SPANISH is exact, so 'alava' finds nothing.
    EXPECT_EQ(Column(cn->Execute("SELECT MUNIMUNI FROM TBBSMUNI WHERE MUNIPROV = 'alava' COLLATE SPANISH"), "MUNIMUNI"),
              V{});
}

// Names that are equal apart from accents and case are ordered by accent and then by case:
// unaccented forms come first, lower before capitalized before all capitals, so aria, Aria, ARIA,
// then Ária.
TEST(SpanishText, TiesOfTheLettersAreBrokenByAccentThenCase) {
    using V = std::vector<std::string>;
    const V names = {"Éibar",  "Ária",   "Aria",   "ARIA",   "aria",  "Eibar",
                     "Güeñes", "Gueñes", "Ibarra", "Ibarrá", "Muñika"};
    const V ordered = {"aria",   "Aria",   "ARIA",   "Ária",   "Eibar", "Éibar",
                       "Gueñes", "Güeñes", "Ibarra", "Ibarrá", "Muñika"};
    // Whatever the stored order.
    for (bool reversed : {false, true}) {
        // The rows are inserted forward and then reversed, so the order cannot come from storage
        // order; the flag is printed to tell the two passes apart when one fails.
        adotest::TempDir dir;
        const std::string path = dir.Path("aux.db");
        std::string sql = "CREATE TABLE TBBSMUNI (MUNIMUNI TEXT(50));";
        for (size_t k = 0; k < names.size(); ++k)
            sql += "INSERT INTO TBBSMUNI VALUES ('" + names[reversed ? names.size() - 1 - k : k] + "');";
        adotest::MakeDatabase(path, sql);
        auto cn = adotest::OpenDb(path);
        EXPECT_EQ(Column(cn->Execute("SELECT MUNIMUNI FROM TBBSMUNI ORDER BY MUNIMUNI COLLATE SPANISH"), "MUNIMUNI"),
                  ordered)
            << reversed;
    }
}
