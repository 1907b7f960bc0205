/*
 * Checks the SQLite databases the build delivers against a fixed catalogue of tables, views,
 * columns and column kinds. It also checks the constraints and views of a fresh database built
 * from the application script. Small helpers open a file, return query rows as strings with
 * "<null>" for NULL, and run a statement returning SQLite's extended error code, so tests can
 * compare exact constraint outcomes. deliveredDatabases and expectedColumns together give the
 * shape each file must have, and most tests walk that list. Tests that write either use the
 * BuiltFromSql fixture, which builds a new database per test in a temporary directory, or work on
 * copies of the delivered files.
 */
#include "dbbuild/DbBuild.h"
#include "qzdata/DataSql.h"

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Deleter that lets a Db close its handle when it leaves scope; sqlite3_open_v2 hands back a
// handle even when opening fails, and that one must be closed too.
struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, Closer>;

// Opens read-only by default; a failed open is only reported with EXPECT, so the test goes on, and
// the returned Db still owns whatever handle SQLite gave back.
Db open(const std::string& path, int flags = SQLITE_OPEN_READONLY) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    Db db(raw);
    EXPECT_EQ(rc, SQLITE_OK) << path;
    return db;
}

// Rows of a query as texts (Null as "<null>").
std::vector<std::vector<std::string>> rows(sqlite3* db, const std::string& sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* st = nullptr;
    // A failed prepare is reported with the statement and SQLite's message and leaves st null, so
    // the loop yields no rows; callers that index [0][0] rely on a valid query.
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> row;
        // Every column goes through sqlite3_column_text, so numbers arrive in SQLite's text form:
        // integer 9 as "9", 1.5 as "1.5". Only a real NULL gives a null pointer and so "<null>".
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const unsigned char* v = sqlite3_column_text(st, i);
            row.push_back(v ? reinterpret_cast<const char*>(v) : "<null>");
        }
        out.push_back(std::move(row));
    }
    // Finalizing a null statement does nothing, so the failed-prepare path needs no separate
    // branch.
    sqlite3_finalize(st);
    return out;
}

// Drops sqlite3_exec's own return and reads the extended code, so a refused insert shows as
// SQLITE_CONSTRAINT_CHECK, _PRIMARYKEY or _UNIQUE rather than plain SQLITE_CONSTRAINT.
int exec(sqlite3* db, const std::string& sql) {
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    return sqlite3_extended_errcode(db);
}

std::vector<std::pair<std::string, std::string>> columns(sqlite3* db, const std::string& table) {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& r : rows(db, "PRAGMA table_info(" + table + ")")) out.emplace_back(r[1], r[2]);
    return out;
}

// Maps every user table and view to its kind; the LIKE filter drops SQLite's internal objects,
// whose names begin with "sqlite".
std::map<std::string, std::string> objects(sqlite3* db) {
    std::map<std::string, std::string> out;
    for (auto& r : rows(db,
                        "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') "
                        "AND name NOT LIKE 'sqlite%'"))
        out[r[0]] = r[1];
    return out;
}

std::string built(const char* name) {
    return std::string(qzdata::kBuiltDir) + "/" + name;
}

// Column kinds as the record and table descriptions give them: T text,
// L long, S 16-bit integer, B byte, F double, D date/time, Y yes/no.
bool kindMatches(char kind, const std::string& declared) {
    // regex_match needs the whole declared type to match, so "TEXT(9)" and "LONGTEXT" pass while a
    // bare "TEXT" does not.
    static const std::regex text(R"(TEXT\([0-9]+\)|LONGTEXT)");
    switch (kind) {
    case 'T': return std::regex_match(declared, text);
    case 'L': return declared == "LONG";
    case 'S': return declared == "SHORT";
    case 'B': return declared == "BYTE";
    case 'F': return declared == "DOUBLE";
    case 'D': return declared == "DATETIME";
    case 'Y': return declared == "YESNO";
    }
    return false;
}

// Leading columns shared by the three contract tables; it ends in a space so each table's own
// columns can be appended straight after it.
const char* const kContractHead =
    "BSQZNIF:T BSQZDISCRI:T BSQZIDPRO:L BSQZIDEC:L BSQZDNI:T BSQZDNILTR:T BSQZNOMBRE:T "
    "BSQZAPELLIDO1:T BSQZAPELLIDO2:T BSQZSEXO:B BSQZDOMICILIO:T BSQZMUNICIPIO:T BSQZCP:T "
    "BSQZFECNAC:D BSQZTITACA:T BSQZTITESP:T BSQZPARENTESCO:T BSQZTIPCON:T BSQZFECINI:D ";

// Every table and query with its columns in order.
const std::map<std::string, std::string>& expectedColumns() {
    // Built once on first call. Each value is a list of "NAME:K" items separated by spaces, with K
    // one of the kinds of kindMatches. Every object named in deliveredDatabases needs a key here,
    // because the tests read it with at(), which throws on a missing one.
    static const std::map<std::string, std::string> m = {
        {"TBBSDAGE",
         "DAGEFJ:T DAGEFJE:T DAGENIF:T DAGEDISCRI:T DAGEDISMC:T DAGENREF:L DAGERAZSOCIAL:T "
         "DAGEDEPARTAMENTO:T DAGEDOMSOCIAL:T DAGEMUNSOCIAL:T DAGECPOSSOCIAL:T DAGEWEBSOCIAL:T "
         "DAGEEMAILSOCIAL:T DAGETFNOSOCIAL:T DAGETFNOSOCIAL2:T DAGEFAXSOCIAL:T DAGEDOMFISCAL:T "
         "DAGEMUNFISCAL:T DAGECPOSFISCAL:T DAGEEMAILFISCAL:T DAGETFNOFISCAL:T DAGETFNOFISCAL2:T "
         "DAGEFAXFISCAL:T DAGEDATOSCOR:Y"},
        {"TBBSREPR", "REPRFJ:T REPRNIF:T REPRDISCRI:T REPRDNI:T REPRLETRA:T REPRNOMBRE:T REPRTIRE:T"},
        {"TBBSCNAE", "CNAEFJ:T CNAENIF:T CNAEDISCRI:T CNAECOD:T CNAEDESC:T CNAEREEF:Y"},
        {"TBBSCUBA",
         "CUBAFJ:T CUBANIF:T CUBADISCRI:T CUBANCU:L CUBACEF:T CUBACS:T CUBADIGC:T CUBANCB:T "
         "CUBACGAS:Y CUBAACT:Y"},
        {"TBBSDOCU", "DOCUFJ:T DOCUNIF:T DOCUDISCRI:T DOCUCODDOC:T DOCUENTREGADO:Y"},
        {"TBBSPECO",
         "PECOFJ:T PECONIF:T PECODISCRI:T PECODNI:T PECOLETRA:T PECONOMBRE:T PECODOM:T PECOMUN:T "
         "PECOCPOS:T PECOEMAIL:T PECOTFNO:T PECOTFNO2:T PECOFAX:T"},
        {"TBBS80PR",
         "BSQZSERV:T BSQZTIPO:T BSQZSUBTIPO:T BSQZANIO:T BSQZNUMEXP:L BSQZNIF:T BSQZDISCRI:T "
         "BSQZIDPRO:L BSQZACCI:T BSQZBLOQUEO:Y"},
        {"TBBS80DT", std::string(kContractHead) +
                         "BSQZFECFIN:D BSQZFECTRA:D BSQZTIPJOR:S BSQZHOCONT:L BSQZHOCONV:L BSQZCONVENIO:T "
                         "BSQZCENTRADIR:T BSQZCENTRACP:T BSQZCENTRAMUN:T BSQZCENTRANEM:L BSQZCENTRASEC:T "
                         "BSQZPUESTO:T BSQZGRUCOT:T BSQZSALARIO:F BSQZCOSTSS:F BSQZRETRIBUCION:F BSQZDAOK:Y"},
        {"TBBS80DI", std::string(kContractHead) +
                         "BSQZTIPJOR:S BSQZHOCONT:L BSQZHOCONV:L BSQZCONVENIO:T BSQZCENTRADIR:T "
                         "BSQZCENTRACP:T BSQZCENTRAMUN:T BSQZCENTRANEM:L BSQZCENTRASEC:T BSQZPUESTO:T "
                         "BSQZANTIGU:L BSQZGRUCOT:T BSQZSALARIO:F BSQZCOSTSS:F BSQZRETRIBUCION:F BSQZDAOK:Y"},
        {"TBBS80DC", std::string(kContractHead) +
                         "BSQZFECINM:D BSQZCONVENIO:T BSQZCENTRADIR:T BSQZCENTRACP:T BSQZCENTRAMUN:T "
                         "BSQZCENTRANEM:L BSQZCENTRASEC:T BSQZAMTIPJOR:T BSQZAMNUMHOR:L BSQZAMPUETRA:T "
                         "BSQZAMCATPR:T BSQZAMGRUCOT:T BSQZAMRETABRU:F BSQZAMSALBAS:F BSQZAMCOMP:F "
                         "BSQZAMCOMEXT:F BSQZAMPAEXT:F BSQZAMBASCOT:F BSQZAMTOTAL:F BSQZDMTIPJOR:T "
                         "BSQZDMNUMHOR:L BSQZDMPUETRA:T BSQZDMCATPR:T BSQZDMGRUCOT:T BSQZDMRETABRU:F "
                         "BSQZDMSALBAS:F BSQZDMCOMP:F BSQZDMCOMEXT:F BSQZDMPAEXT:F BSQZDMBASCOT:F "
                         "BSQZDMTOTAL:F BSQZFACC:D BSQZPORCEN:F BSQZDAOK:Y"},
        {"TBBS80DCC",
         "BSQZNIF:T BSQZDISCRI:T BSQZIDPRO:L BSQZIDEC:L BSQZSITMEJ:T BSQZTICOM:T BSQZIDCOM:L "
         "BSQZDESC:T BSQZCOMP:F"},
        {"TBBS80CB", "BSQZFJ:T BSQZNIF:T BSQZDISCRI:T BSQZNCU:T BSQZCEF:T BSQZCS:T BSQZDIGC:T BSQZNCB:T"},
        {"EXPORTA", "NIF:T DISCRI:T UBICACION:T FICHERO:T FECHAEXP:T"},
        {"CONFIGURA", "USUARIO:T IDIOMA:T NEGRITA:Y"},
        {"TBAXTICT", "ID_COD:T DESCC:T DESCE:T"},
        {"TBAXTICI", "ID_COD:T DESCC:T DESCE:T"},
        {"TBAXSECT", "ID_COD:T DESCC:T DESCE:T"},
        {"TBAXTIAT", "ID_COD:T DESCC:T DESCE:T"},
        {"TBAXTIAC", "ID_COD:T DESCC:T DESCE:T"},
        {"TBAXCAPR", "ID_COD:T DESCC:T DESCE:T"},
        {"TBAXLINEA", "ID_COD:T DESCC:T DESCE:T"},
        {"TBAXDOCU", "ID_COD:T DESCC:T DESCE:T"},
        {"TBBSMUNI", "MUNICINE:T MUNIMUNI:T MUNIPROV:T"},
        {"TBBSCNAE93", "ID_CNAE93:T CNAE93DG:T CNAE93DE:T"},
        {"ENVIO",
         "BSQZACCI:T DESCC:T DESCE:T BSQZNIF:T BSQZDISCRI:T BSQZIDPRO:L BSQZIDEC:L BSQZDNI:T "
         "BSQZDNILTR:T BSQZNOMBRE:T BSQZAPELLIDO1:T BSQZAPELLIDO2:T BSQZFECHA:D"},
        {"CONENDOC", "DOCUFJ:T DOCUNIF:T DOCUDISCRI:T DOCUCODDOC:T DESCC:T DESCE:T DOCUENTREGADO:Y"},
        {"OBLIGA", "TABLA:T CAMPO:T"},
    };
    return m;
}

// Entity and project tables appear in several files, so they are kept as lists for
// deliveredDatabases.
const std::vector<std::string> kEntityTables = {"TBBSDAGE", "TBBSREPR", "TBBSCNAE", "TBBSCUBA", "TBBSDOCU", "TBBSPECO"};
const std::vector<std::string> kProjectTables = {"TBBS80CB", "TBBS80PR", "TBBS80DT",
                                                 "TBBS80DI", "TBBS80DC", "TBBS80DCC"};

// One delivered file and the exact set of objects it must hold.
struct Database {
    const char* file;
    std::map<std::string, std::string> objects;  // name -> table / view
};

std::vector<Database> deliveredDatabases() {
    // Marks every name of every group as a table; a name given twice is kept once.
    auto tables = [](std::vector<std::vector<std::string>> groups) {
        std::map<std::string, std::string> m;
        for (auto& g : groups)
            for (auto& t : g) m[t] = "table";
        return m;
    };
    auto app = tables({kEntityTables,
                       kProjectTables,
                       {"EXPORTA", "CONFIGURA", "TBAXTICT", "TBAXTICI", "TBAXSECT", "TBAXTIAT", "TBAXTIAC", "TBAXCAPR",
                        "TBAXLINEA", "TBAXDOCU"}});
    // The only two views, and they exist only in BASQZ.MDB.
    app["ENVIO"] = "view";
    app["CONENDOC"] = "view";
    // BASEXP.MDB holds the entity and project tables plus OBLIGA, RQ05MUESTRA.MDB only the entity
    // tables, and BASAX.MDB its two lists.
    return {
        {"BASQZ.MDB", app},
        {"BASAX.MDB", tables({{"TBBSMUNI", "TBBSCNAE93"}})},
        {"BASEXP.MDB", tables({kEntityTables, kProjectTables, {"OBLIGA"}})},
        {"RQ05MUESTRA.MDB", tables({kEntityTables})},
    };
}

// Each file must hold exactly its objects, none extra and none missing, and each object exactly
// its expected columns, in order and of the right kind.
TEST(DeliveredDatabases, HoldExactlyTheirTablesQueriesAndColumns) {
    for (const Database& d : deliveredDatabases()) {
        SCOPED_TRACE(d.file);
        Db db = open(built(d.file));
        EXPECT_EQ(objects(db.get()), d.objects);
        for (const auto& [table, type] : d.objects) {
            SCOPED_TRACE(table);
            std::istringstream want(expectedColumns().at(table));
            auto have = columns(db.get(), table);
            std::size_t i = 0;
            for (std::string item; want >> item; ++i) {
                // An item such as "DAGENIF:T" gives the name "DAGENIF" by dropping the last two
                // characters, and the kind 'T' from the last one.
                std::string name = item.substr(0, item.size() - 2);
                char kind = item.back();
                // The ASSERT leaves the whole test at the first column the database lacks, instead
                // of reading past the end of have.
                ASSERT_LT(i, have.size()) << "missing " << name;
                EXPECT_EQ(have[i].first, name);
                EXPECT_TRUE(kindMatches(kind, have[i].second)) << name << " is " << have[i].second;
            }
            // i now counts the expected columns, so any extra column in the database fails here.
            EXPECT_EQ(have.size(), i);
        }
    }
}

// Each table of the export and sample files must match its BASQZ.MDB copy in column names, order
// and declared types.
TEST(DeliveredDatabases, SharedTablesHaveTheSameColumnsEverywhere) {
    Db app = open(built("BASQZ.MDB"));
    for (const char* file : {"BASEXP.MDB", "RQ05MUESTRA.MDB"}) {
        Db other = open(built(file));
        for (const auto& [table, type] : objects(other.get())) {
            // OBLIGA exists only in BASEXP.MDB and has no BASQZ.MDB table to compare against.
            if (table == "OBLIGA") continue;
            EXPECT_EQ(columns(other.get(), table), columns(app.get(), table)) << file << " " << table;
        }
    }
}

TEST(DeliveredDatabases, EveryTextColumnChecksItsWidth) {
    // Matches each column definition that starts a line and is declared TEXT(n), capturing the
    // name, the width and the rest of that line.
    static const std::regex textColumn(R"(\n\s*(\w+)\s+TEXT\((\d+)\)([^\n]*))");
    for (const Database& d : deliveredDatabases()) {
        Db db = open(built(d.file));
        for (auto& r : rows(db.get(), "SELECT name, sql FROM sqlite_master WHERE type = 'table'")) {
            std::string sql = r[1];
            int found = 0;
            for (auto it = std::sregex_iterator(sql.begin(), sql.end(), textColumn); it != std::sregex_iterator();
                 ++it, ++found) {
                // For a column "DAGENIF TEXT(9)" the rest of its line must contain
                // "CHECK(length(DAGENIF) <= 9)", spelled with exactly this spacing.
                std::string check = "CHECK(length(" + (*it)[1].str() + ") <= " + (*it)[2].str() + ")";
                EXPECT_NE((*it)[3].str().find(check), std::string::npos) << d.file << " " << r[0] << " " << (*it)[0];
            }
            size_t declared = 0;
            // Counts TEXT(n) columns from table_info; LONGTEXT does not start with "TEXT(" and is
            // left out. A TEXT(n) column whose definition does not start its own line escapes the
            // regex, so found falls short and the check below fails.
            for (auto& c : columns(db.get(), r[0])) declared += c.second.rfind("TEXT(", 0) == 0;
            EXPECT_EQ(static_cast<size_t>(found), declared) << r[0];
        }
    }
}

TEST(DeliveredDatabases, CodeListsHoldTheReferenceRows) {
    // Row counts the code lists of each file must have.
    const std::pair<const char*, std::map<std::string, int>> counts[] = {
        {"BASQZ.MDB",
         {{"TBAXTICT", 22},
          {"TBAXTICI", 18},
          {"TBAXSECT", 4},
          {"TBAXTIAT", 9},
          {"TBAXTIAC", 9},
          {"TBAXCAPR", 11},
          {"TBAXLINEA", 3},
          {"TBAXDOCU", 10}}},
        {"BASAX.MDB", {{"TBBSMUNI", 47}, {"TBBSCNAE93", 60}}},
    };
    for (const auto& [file, tables] : counts) {
        Db db = open(built(file));
        // count(*) comes back as text, so it is compared with the number written in decimal.
        for (const auto& [table, n] : tables)
            EXPECT_EQ(rows(db.get(), "SELECT count(*) FROM " + table)[0][0], std::to_string(n)) << table;
    }
    Db app = open(built("BASQZ.MDB"));
    // NATURAL JOIN matches on the columns both tables share, ID_COD, DESCC and DESCE, so only rows
    // equal in all three count.
    EXPECT_EQ(rows(app.get(), "SELECT count(*) FROM TBAXTIAT NATURAL JOIN TBAXTIAC")[0][0], "9");
    // Accents and list order survive.
    EXPECT_EQ(rows(app.get(), "SELECT ID_COD, DESCC FROM TBAXSECT")[2],
              (std::vector<std::string>{"03", "Construcción"}));
    // The lookup by MUNICINE reads back a name with a non-ASCII letter, which must be stored
    // intact.
    Db aux = open(built("BASAX.MDB"));
    EXPECT_EQ(rows(aux.get(), "SELECT MUNIMUNI, MUNIPROV FROM TBBSMUNI WHERE MUNICINE = '48055'")[0],
              (std::vector<std::string>{"Ñabarre", "MORVEDA"}));
}

// The sample file must hold three entities covering three different cases, and only rows whose
// keys and codes are found in the other delivered files.
TEST(DeliveredDatabases, SampleFollowsTheKeyRuleAndUsesDeliveredCodes) {
    Db db = open(built("RQ05MUESTRA.MDB"));
    auto entities = rows(db.get(), "SELECT DAGEFJ, DAGENIF, DAGEDEPARTAMENTO FROM TBBSDAGE");
    ASSERT_EQ(entities.size(), 3u);
    std::set<std::string> firsts;
    for (auto& e : entities) {
        // DAGENIF must be nine characters long and start with '0' when DAGEFJ is empty, with a
        // space otherwise.
        EXPECT_EQ(e[1].size(), 9u);
        EXPECT_EQ(e[1][0], e[0].empty() ? '0' : ' ') << e[1];
        // Sorts each entity into "no letter" (empty DAGEFJ), "letter" (DAGEFJ set, department null
        // or empty) or "department"; the set size below then needs one of each.
        firsts.insert(e[0].empty() ? "no letter" : e[2] == "<null>" || e[2].empty() ? "letter" : "department");
    }
    EXPECT_EQ(firsts.size(), 3u);
    // Every row belongs to an entity, and every code is one the lists hold.
    std::string aux = built("BASAX.MDB"), app = built("BASQZ.MDB");
    // ATTACH makes the code lists of the other two files reachable as aux. and app. in the orphan
    // queries.
    ASSERT_EQ(exec(db.get(), "ATTACH DATABASE '" + aux + "' AS aux"), SQLITE_OK);
    ASSERT_EQ(exec(db.get(), "ATTACH DATABASE '" + app + "' AS app"), SQLITE_OK);
    // The first three compare NIF and discriminator joined into one string with the same pair from
    // TBBSDAGE; each query must count 0.
    const char* orphans[] = {
        "SELECT count(*) FROM TBBSREPR WHERE REPRNIF || REPRDISCRI NOT IN (SELECT DAGENIF || DAGEDISCRI FROM TBBSDAGE)",
        "SELECT count(*) FROM TBBSCUBA WHERE CUBANIF || CUBADISCRI NOT IN (SELECT DAGENIF || DAGEDISCRI FROM TBBSDAGE)",
        "SELECT count(*) FROM TBBSPECO WHERE PECONIF || PECODISCRI NOT IN (SELECT DAGENIF || DAGEDISCRI FROM TBBSDAGE)",
        "SELECT count(*) FROM TBBSCNAE WHERE CNAECOD NOT IN (SELECT ID_CNAE93 FROM aux.TBBSCNAE93)",
        "SELECT count(*) FROM TBBSDOCU WHERE DOCUCODDOC NOT IN (SELECT ID_COD FROM app.TBAXDOCU)",
        "SELECT count(*) FROM TBBSPECO WHERE PECOMUN NOT IN (SELECT MUNICINE FROM aux.TBBSMUNI)",
        "SELECT count(*) FROM TBBSDAGE WHERE DAGEMUNSOCIAL NOT IN (SELECT MUNICINE FROM aux.TBBSMUNI)",
    };
    for (const char* sql : orphans) EXPECT_EQ(rows(db.get(), sql)[0][0], "0") << sql;
    // At least one account must have CUBAACT 0.
    EXPECT_NE(rows(db.get(), "SELECT count(*) FROM TBBSCUBA WHERE CUBAACT = 0")[0][0], "0");
    // Exactly one account with a nonzero CUBAACT must lack one of its four parts.
    EXPECT_EQ(rows(db.get(),
                   "SELECT count(*) FROM TBBSCUBA WHERE CUBAACT <> 0 AND "
                   "(CUBACEF IS NULL OR CUBACS IS NULL OR CUBADIGC IS NULL OR CUBANCB IS NULL)")[0][0],
              "1");
}

// Builds a fresh BASQZ.MDB from qzdata::applicationSql() in a temporary directory before each test
// and opens it read-write. A failed build stops the test with the builder's message.
class BuiltFromSql : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tmp_.dir();
        std::string error;
        std::string file = (dir_ / "BASQZ.MDB").string();
        ASSERT_TRUE(dbbuild::BuildDatabase(file, "", qzdata::applicationSql(), error)) << error;
        db_ = open(file, SQLITE_OPEN_READWRITE);
    }
    void TearDown() override { db_.reset(); }
    qztest::TempDir tmp_;
    fs::path dir_;
    Db db_;
};

TEST_F(BuiltFromSql, RefusesOverLongTextsAndSecondRowsForAKey) {
    std::string hundred;
    // Each "ñ" is two bytes in UTF-8, so hundred has 200 bytes but 100 characters; length() counts
    // the 100, which is what the width check sees.
    for (int i = 0; i < 100; ++i) hundred += "ñ";  // characters, not bytes, count
    // Fills TBBS80DCC up to BSQZTICOM; each case appends BSQZIDCOM, BSQZDESC and BSQZCOMP.
    const std::string complement = "INSERT INTO TBBS80DCC VALUES (' 95123456', '0', 3, 1, 'A', 'S', ";
    struct Case {
        const char* what;
        std::string sql;
        int result;
    } cases[] = {
        {"100 characters", complement + "1, '" + hundred + "', 10)", SQLITE_OK},
        {"101 characters", complement + "2, '" + hundred + "x', 10)", SQLITE_CONSTRAINT_CHECK},
        {"NIF of ten", "INSERT INTO TBBS80CB (BSQZNIF, BSQZDISCRI) VALUES ('1234567890', '0')",
         SQLITE_CONSTRAINT_CHECK},
        {"empty texts", "INSERT INTO TBBS80CB VALUES ('', ' 95123456', '0', '', '', '', '', '')", SQLITE_OK},
        {"second account row", "INSERT INTO TBBS80CB (BSQZNIF, BSQZDISCRI) VALUES (' 95123456', '0')",
         SQLITE_CONSTRAINT_PRIMARYKEY},
        {"project row", "INSERT INTO TBBS80PR VALUES ('9', '12', '80', '2005', 0, ' 95123456', '0', 1, 'T', 0)",
         SQLITE_OK},
        {"project row again", "INSERT INTO TBBS80PR VALUES ('9', '12', '80', '2005', 0, ' 95123456', '0', 1, 'T', 0)",
         SQLITE_CONSTRAINT_PRIMARYKEY},
        {"same complement number", complement + "1, 'X', 10)", SQLITE_CONSTRAINT_PRIMARYKEY},
        {"two departments of one entity",
         "INSERT INTO TBBSDAGE (DAGENIF, DAGEDISCRI, DAGEDEPARTAMENTO) VALUES "
         "(' 95123456', '0', 'A'), (' 95123456', '0', 'B')",
         SQLITE_OK},
        {"same account number",
         "INSERT INTO TBBSCUBA (CUBANIF, CUBADISCRI, CUBANCU) VALUES "
         "(' 95123456', '0', 1), (' 95123456', '0', 1)",
         SQLITE_CONSTRAINT_UNIQUE},
        {"user again", "INSERT INTO CONFIGURA VALUES ('ana', 'C', 1), ('ana', 'E', 1)", SQLITE_CONSTRAINT_PRIMARYKEY},
    };
    // Cases run in order on one database and accepted rows stay. "Second account row" clashes with
    // the row from "empty texts", "project row again" with "project row", and "same complement
    // number" with the 100-character row. Two rows of one entity pass when their departments
    // differ, while two accounts with the same CUBANCU break a unique constraint, not the primary
    // key.
    for (const Case& c : cases) EXPECT_EQ(exec(db_.get(), c.sql), c.result) << c.what;
}

// Puts one contract of a single entity in each of the three contract tables, and ENVIO must return
// one row per contract with its line code and both descriptions.
TEST_F(BuiltFromSql, QueriesGiveWorkersOfAllLinesAndDocumentDescriptions) {
    const char* key = "' 95123456', '0'";
    ASSERT_EQ(exec(db_.get(), std::string("INSERT INTO TBBS80DT (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, "
                                          "BSQZDNI, BSQZNOMBRE, BSQZFECINI) VALUES (") +
                                  key + ", 1, 1, '11111111', 'ANE', '2005-02-01 00:00:00')"),
              SQLITE_OK);
    ASSERT_EQ(exec(db_.get(), std::string("INSERT INTO TBBS80DI (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, "
                                          "BSQZDNI, BSQZNOMBRE, BSQZFECINI) VALUES (") +
                                  key + ", 2, 1, '22222222', 'JON', NULL)"),
              SQLITE_OK);
    // The second tuple belongs to another NIF and must not appear under the WHERE of the ENVIO
    // query.
    ASSERT_EQ(exec(db_.get(), std::string("INSERT INTO TBBS80DC (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, "
                                          "BSQZDNI, BSQZNOMBRE, BSQZFECINI) VALUES (") +
                                  key +
                                  ", 3, 4, '33333333', 'IKER', '2004-11-15 00:00:00'), "
                                  "('06052417G', '0', 3, 1, '44444444', 'OTHER', NULL)"),
              SQLITE_OK);
    // Ordering by BSQZIDPRO gives the lines in the order 1, 2, 3.
    auto envio = rows(db_.get(),
                      "SELECT BSQZACCI, DESCC, DESCE, BSQZIDPRO, BSQZIDEC, BSQZDNI, BSQZNOMBRE, BSQZFECHA "
                      "FROM ENVIO WHERE BSQZNIF = ' 95123456' AND BSQZDISCRI = '0' ORDER BY BSQZIDPRO");
    using Row = std::vector<std::string>;
    ASSERT_EQ(envio.size(), 3u);
    // BSQZFECHA carries the contract's BSQZFECINI, so the NULL start date of the second contract
    // comes through as "<null>".
    EXPECT_EQ(envio[0], (Row{"T", "Transformación de Contratos Temporales en Indefinidos",
                             "Aldi Baterako Kontratuak Mugagabeko Bihurtzea", "1", "1", "11111111", "ANE",
                             "2005-02-01 00:00:00"}));
    EXPECT_EQ(envio[1],
              (Row{"I", "Contratación Indefinida", "Kontratazio Mugagabea", "2", "1", "22222222", "JON", "<null>"}));
    EXPECT_EQ(envio[2], (Row{"C", "Mejora de la Calidad en el Empleo", "Lanaren Kalitatea Hobetzea", "3", "4",
                             "33333333", "IKER", "2004-11-15 00:00:00"}));

    // Code '02' is in the document list and '99' is not.
    ASSERT_EQ(exec(db_.get(),
                   std::string("INSERT INTO TBBSDOCU VALUES ('B', ") + key + ", '02', 1), ('B', " + key + ", '99', 0)"),
              SQLITE_OK);
    auto docs = rows(db_.get(),
                     "SELECT * FROM CONENDOC WHERE DOCUNIF = ' 95123456' AND DOCUDISCRI = '0' "
                     "ORDER BY DOCUCODDOC");
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[0], (Row{"B", " 95123456", "0", "02", "Tarjeta de identificación fiscal (N.I.F.) de la entidad",
                            "Erakundearen identifikazio fiskaleko txartela (IFZ)", "1"}));
    // A document whose code is missing from the list still appears, with null descriptions.
    EXPECT_EQ(docs[1], (Row{"B", " 95123456", "0", "99", "<null>", "<null>", "0"}));
}

}  // namespace

// As Jet refused them: a text in a number column (even one that reads as a
// number: the data layer writes numbers as numbers), anything but 0 or 1 in a
// yes/no column, anything but a real date in the stored form in a date column;
// in every table of every delivered database.
TEST(DeliveredDatabases, NumberYesNoAndDateColumnsRefuseAValueOfAnotherKind) {
    // For each declared type, the values tried and the code the insert must give; TEXT types have
    // no entry. The quoted '12' fails for LONG though it reads as a number, and DOUBLE accepts the
    // integer 7. DATETIME takes only the full 'YYYY-MM-DD HH:MM:SS' form of a real day, so
    // February 30, a date without time, another order and a bare number all fail.
    const std::map<std::string, std::vector<std::pair<std::string, int>>> values = {
        {"LONG", {{"12", SQLITE_OK}, {"'uno'", SQLITE_CONSTRAINT_CHECK}, {"'12'", SQLITE_CONSTRAINT_CHECK}}},
        {"SHORT", {{"2", SQLITE_OK}, {"'dos'", SQLITE_CONSTRAINT_CHECK}}},
        {"BYTE", {{"1", SQLITE_OK}, {"'H'", SQLITE_CONSTRAINT_CHECK}}},
        {"DOUBLE", {{"1.5", SQLITE_OK}, {"7", SQLITE_OK}, {"'1,5'", SQLITE_CONSTRAINT_CHECK}}},
        {"YESNO",
         {{"0", SQLITE_OK}, {"1", SQLITE_OK}, {"'NO'", SQLITE_CONSTRAINT_CHECK}, {"-1", SQLITE_CONSTRAINT_CHECK}}},
        {"DATETIME",
         {{"'2005-12-31 00:00:00'", SQLITE_OK},
          {"'31/12/2005'", SQLITE_CONSTRAINT_CHECK},
          {"'2005-02-30 00:00:00'", SQLITE_CONSTRAINT_CHECK},
          {"'2005-12-31'", SQLITE_CONSTRAINT_CHECK},
          {"38717", SQLITE_CONSTRAINT_CHECK}}},
    };
    // mkdtemp replaces the X's with a unique name and creates the directory, so copy_file, which
    // fails on an existing target, gets a fresh place. The inserts go to the copies and never
    // touch the built files.
    std::string tmpl = (fs::temp_directory_path() / "qzkinds.XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    for (const Database& d : deliveredDatabases()) {
        SCOPED_TRACE(d.file);
        const fs::path copy = dir / d.file;
        fs::copy_file(built(d.file), copy);
        Db db = open(copy.string(), SQLITE_OPEN_READWRITE);
        for (const auto& [table, type] : d.objects) {
            // Only tables take inserts, so views are skipped.
            if (type != "table") continue;
            // cid, name, type, notnull, default, pk
            const auto info = rows(db.get(), "PRAGMA table_info(" + table + ")");
            for (const auto& column : info) {
                // column[2] is the declared type; a type not in values, such as TEXT(9), is not
                // tested here.
                const auto kind = values.find(column[2]);
                if (kind == values.end()) continue;
                for (const auto& [value, result] : kind->second) {
                    std::string names, given;
                    for (const auto& other : info) {
                        // The insert names the column under test plus every NOT NULL column, whose
                        // notnull is not "0"; nullable columns stay NULL, so the tested value is
                        // the one meant to decide the result.
                        if (other[1] != column[1] && other[3] == "0") continue;
                        names += (names.empty() ? "" : ", ") + other[1];
                        given += given.empty() ? "" : ", ";
                        // The other named columns get '1' when their type starts with TEXT and 1
                        // otherwise. For a LONG column tested with 'uno', a NOT NULL TEXT(9)
                        // column beside it receives '1'.
                        given += other[1] == column[1] ? value : other[2].rfind("TEXT", 0) == 0 ? "'1'" : "1";
                    }
                    // The savepoint lets each insert be undone, so every value meets the same
                    // table and an accepted row cannot cause a key clash for the next value.
                    ASSERT_EQ(exec(db.get(), "SAVEPOINT kind"), SQLITE_OK);
                    EXPECT_EQ(exec(db.get(), "INSERT INTO " + table + " (" + names + ") VALUES (" + given + ")"),
                              result)
                        << table << "." << column[1] << " = " << value;
                    exec(db.get(), "ROLLBACK TO kind");
                    // RELEASE closes the savepoint after the rollback, leaving no open
                    // transaction.
                    exec(db.get(), "RELEASE kind");
                }
            }
        }
    }
    fs::remove_all(dir);
}
