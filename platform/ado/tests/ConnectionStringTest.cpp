/*
 * Tests BuildConnectionString, which turns a data source, a workgroup file and a password into
 * text, and ParseConnectionString, which reads such text back into ConnectionParams. kShapes pairs
 * inputs with the exact text expected, including values with blanks, semicolons and quotes, and
 * every shape is checked both ways. Other tests cover looser spellings the parser accepts and
 * round trips of values whose leading blanks and quotes must survive.
 */
#include <gtest/gtest.h>

#include "ado/ConnectionString.h"
#include "support/Ado.h"

using ado::BuildConnectionString;
using ado::ConnectionParams;
using ado::ParseConnectionString;

namespace {

// An empty system or password leaves its key out of the text.
struct Shape {
    const char* base;
    const char* system;
    const char* password;
    const char* text;
};

// Keys appear in a fixed order: Provider, Data Source, Persist Security Info=False, then System
// Database and Database Password when given.
const Shape kShapes[] = {
    {"/data/BASQZ.MDB", "", "",
     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/BASQZ.MDB;Persist Security Info=False"},
    {"/data/BASQZ.MDB", "/data/SYSTEM.MDW", "",
     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/BASQZ.MDB;Persist Security Info=False;"
     "Jet OLEDB:System Database=/data/SYSTEM.MDW"},
    {"/data/BASQZ.MDB", "", "clave",
     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/BASQZ.MDB;Persist Security Info=False;"
     "Jet OLEDB:Database Password=clave"},
    {"/data/BASQZ.MDB", "/data/SYSTEM.MDW", "clave",
     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/BASQZ.MDB;Persist Security Info=False;"
     "Jet OLEDB:System Database=/data/SYSTEM.MDW;Jet OLEDB:Database Password=clave"},
    // Values go in as they stand: blanks, "=", quotes inside and non-ASCII letters.
    {"/home/ana/Mis datos/O'Neill Ñ.db", "", "a=b\"c' d",
     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/home/ana/Mis datos/O'Neill Ñ.db;Persist Security Info=False;"
     "Jet OLEDB:Database Password=a=b\"c' d"},
    // Only a value that could not be read back is quoted.
    {"/d/b.db", "", "x;y",
     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/b.db;Persist Security Info=False;"
     "Jet OLEDB:Database Password=\"x;y\""},
    {"/d/b.db", "", "\"q\"",
     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/b.db;Persist Security Info=False;"
     "Jet OLEDB:Database Password=\"\"\"q\"\"\""},
};

}  // namespace

TEST(ConnectionString, BuildsAndReadsBackEveryShape) {
    for (const Shape& s : kShapes) {
        // Builds each shape, compares the text exactly, then parses that text and checks every
        // field; Persist Security Info=False reads back as false.
        EXPECT_EQ(BuildConnectionString(s.base, s.system, s.password), s.text);
        const ConnectionParams p = ParseConnectionString(s.text);
        EXPECT_EQ(p.provider, "Microsoft.Jet.OLEDB.4.0") << s.text;
        EXPECT_EQ(p.dataSource, s.base) << s.text;
        EXPECT_EQ(p.systemDatabase, s.system) << s.text;
        EXPECT_EQ(p.password, s.password) << s.text;
        EXPECT_FALSE(p.persistSecurityInfo);
    }
}

// The parser accepts keys in any case with blanks around them, empty parts such as ";;", unknown
// keys such as User ID, and single-quoted values with a doubled quote inside ('it''s' gives it's);
// values keep their case, and an empty password part gives "".
TEST(ConnectionString, ReadsOtherSpellings) {
    // The grid's own text: an empty password part, keys in other cases and blanks.
    ConnectionParams p = ParseConnectionString(
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a.db;Persist Security Info=False;Jet OLEDB:Database Password=");
    EXPECT_EQ(p.dataSource, "/d/a.db");
    EXPECT_EQ(p.password, "");
    p = ParseConnectionString(
        " provider = microsoft.jet.oledb.4.0 ; DATA SOURCE=/d/a.db;;User ID=Admin;"
        "jet oledb:database password='it''s';Persist Security Info=True");
    EXPECT_EQ(p.provider, "microsoft.jet.oledb.4.0");
    EXPECT_EQ(p.dataSource, "/d/a.db");
    EXPECT_EQ(p.password, "it's");
    EXPECT_TRUE(p.persistSecurityInfo);
    // A double quote that is never closed fails with InvalidArgument.
    EXPECT_EQ(adotest::ErrorOf([] { ParseConnectionString("Data Source=\"/d/a.db"); }), ado::err::InvalidArgument);
}

TEST(ConnectionString, StructuredFormRoundTrips) {
    ConnectionParams p;
    p.dataSource = "/d/a;b.db";
    p.systemDatabase = "/d/s.mdw";
    p.password = ";'\";";
    EXPECT_EQ(ParseConnectionString(BuildConnectionString(p)), p);

    // Values the reader could take for quoted ones.
    for (const char* value : {" \"q", "\t'q", "  \"x\" ", " ", " a"}) {
        SCOPED_TRACE(value);
        p.dataSource = std::string("/d/b.db") + value;
        p.password = value;
        EXPECT_EQ(ParseConnectionString(BuildConnectionString(p)), p);
    }
}
