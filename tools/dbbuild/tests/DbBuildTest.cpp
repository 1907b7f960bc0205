/*
 * Tests BuildDatabase and the command-line tool against files in a per-test temporary folder. Each
 * test writes scripts with write(), builds into path() names, and reads the result back through
 * countRows, which opens the file read-only with a key. The tests cover script order, refusal to
 * overwrite, rollback and cleanup with file:line messages, the engine's path limit, and
 * encryption.
 */
#include "dbbuild/DbBuild.h"

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class DbBuildTest : public ::testing::Test {
protected:
    // Each test works inside the folder that tmp_ holds, so files from different tests never meet.
    void SetUp() override { dir_ = tmp_.dir(); }

    // Writes text as bytes and returns the full path, ready to pass as a script name.
    std::string write(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    qztest::TempDir tmp_;
    fs::path dir_;
};

// Opens read-only with the given key and answers the number of rows of T,
// or -1 when the file cannot be read.
int countRows(const std::string& file, const std::string& key) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    int n = -1;
    std::string sql;
    // The key is pasted in unescaped, so a caller with a quote in its key must pass the quote
    // already doubled. A wrong or missing key makes the SELECT fail, which gives -1.
    if (!key.empty()) sql = "PRAGMA key = '" + key + "';";
    sql += "SELECT count(*) FROM T";
    if (sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int, char** v, char**) {
                *static_cast<int*>(out) = std::atoi(v[0]);
                return 0;
            },
            &n, nullptr) != SQLITE_OK)
        n = -1;
    sqlite3_close(db);
    return n;
}

const char* kSchema = "CREATE TABLE T (A TEXT(5) CHECK(length(A) <= 5));\n";

TEST_F(DbBuildTest, BuildsPlainFileFromSeveralScriptsInOrder) {
    std::string a = write("a.sql", kSchema);
    std::string b = write("b.sql", "-- rows\nINSERT INTO T VALUES ('x');\nINSERT INTO T VALUES ('y');\n");
    std::string error;
    // b.sql inserts into the table that a.sql creates, so this only succeeds if the scripts run in
    // the order given.
    ASSERT_TRUE(dbbuild::BuildDatabase(path("OUT.MDB"), "", {a, b}, error)) << error;
    EXPECT_EQ(countRows(path("OUT.MDB"), ""), 2);
}

TEST_F(DbBuildTest, RefusesToOverwriteAnExistingFile) {
    // The refusal must leave the existing file's bytes exactly as they were.
    std::string existing = write("OUT.MDB", "user data");
    std::string a = write("a.sql", kSchema);
    std::string error;
    EXPECT_FALSE(dbbuild::BuildDatabase(existing, "", {a}, error));
    EXPECT_NE(error.find("already exists"), std::string::npos) << error;
    std::ifstream in(existing);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "user data");
}

TEST_F(DbBuildTest, FailureLeavesNoFileAndNamesTheLine) {
    std::string a = write("a.sql", kSchema);
    struct Case {
        const char* name;
        std::string script;
        std::string where;  // expected in the message
    } cases[] = {
        {"syntax", "INSERT INTO T VALUES ('x');\n\n  INSERT INTO NOPE VALUES (1);\n", "bad.sql:3:"},
        {"check", "INSERT INTO T VALUES ('toolong');\n", "bad.sql:1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bad = write("bad.sql", c.script);
        std::string error;
        EXPECT_FALSE(dbbuild::BuildDatabase(path("OUT.MDB"), "", {a, bad}, error));
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(path("OUT.MDB")));
        // After a rollback, the removal must take the journal along with the database file.
        EXPECT_FALSE(fs::exists(path("OUT.MDB-journal")));
    }
    std::string error;
    // A missing script fails while the scripts are read, before the output name is claimed, so no
    // file appears.
    EXPECT_FALSE(dbbuild::BuildDatabase(path("OUT.MDB"), "", {a, path("missing.sql")}, error));
    EXPECT_FALSE(fs::exists(path("OUT.MDB")));
}

// A file named to the given length in bytes, in folders made under the test's folder.
std::string PathOfLength(const fs::path& dir, std::size_t length) {
    fs::path folder = dir;
    while (folder.native().size() + 1 + 100 + 1 + 20 < length) folder /= std::string(100, 'c');
    fs::create_directories(folder);
    const std::size_t name = length - folder.native().size() - 1;
    return (folder / std::string(name, 'f')).string();
}

TEST_F(DbBuildTest, BuildsUpToTheEnginesPathLimitAndNothingBeyond) {
    const std::size_t limit = dbbuild::MaxDatabasePath();
    ASSERT_GT(limit, 255u);
    std::string a = write("a.sql", std::string(kSchema) + "INSERT INTO T VALUES ('x');\n");
    std::string error;
    const std::string longest = PathOfLength(dir_, limit);
    ASSERT_EQ(longest.size(), limit);
    // The longest allowed path must build and open with its key.
    ASSERT_TRUE(dbbuild::BuildDatabase(longest, "k", {a}, error)) << error;
    EXPECT_EQ(countRows(longest, "k"), 1);

    const std::string tooLong = PathOfLength(dir_, limit + 1);
    // One byte over the limit is refused by the length check, before anything is created.
    EXPECT_FALSE(dbbuild::BuildDatabase(tooLong, "k", {a}, error));
    EXPECT_NE(error.find("at most"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(tooLong));
    // the engine itself refuses it: the limit is its own
    sqlite3* db = nullptr;
    // The engine, given the same path, refuses it as well and creates nothing, which shows the
    // limit is the engine's own.
    EXPECT_NE(sqlite3_open_v2(tooLong.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_FALSE(fs::exists(tooLong));
}

TEST_F(DbBuildTest, EncryptedFileNeedsItsKey) {
    std::string a = write("a.sql", std::string(kSchema) + "INSERT INTO T VALUES ('x');\n");
    std::string error;
    ASSERT_TRUE(dbbuild::BuildDatabase(path("OUT.MDB"), "s3cr'et", {a}, error)) << error;
    // BuildDatabase received the raw key and doubled the quote itself. countRows does not escape,
    // so the doubled form is passed here.
    EXPECT_EQ(countRows(path("OUT.MDB"), "s3cr''et"), 1);
    EXPECT_EQ(countRows(path("OUT.MDB"), ""), -1);
    EXPECT_EQ(countRows(path("OUT.MDB"), "other"), -1);
}

TEST_F(DbBuildTest, ToolReadsTheKeyFromAFileAndReportsFailure) {
    std::string tool = QZDBBUILD;
    std::string a = write("a.sql", std::string(kSchema) + "INSERT INTO T VALUES ('x');\n");
    std::string keyFile = write("key", "k3y\n");
    auto run = [&](const std::string& args) {
        // std::system returns a wait status; a run that did not exit normally counts as -1.
        int status = std::system(("'" + tool + "' " + args + " 2>/dev/null").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("--key-file '" + keyFile + "' '" + path("OUT.MDB") + "' '" + a + "'"), 0);
    EXPECT_EQ(countRows(path("OUT.MDB"), "k3y"), 1);
    // Existing output, bad usage and an empty key all fail.
    EXPECT_NE(run("--key-file '" + keyFile + "' '" + path("OUT.MDB") + "' '" + a + "'"), 0);
    // An output name without any script is a usage error.
    EXPECT_NE(run("'" + path("ONLY.MDB") + "'"), 0);
    // An empty --key is refused before BuildDatabase runs, so no file is made.
    EXPECT_NE(run("--key '' '" + path("EMPTY.MDB") + "' '" + a + "'"), 0);
    EXPECT_FALSE(fs::exists(path("EMPTY.MDB")));
}

}  // namespace
