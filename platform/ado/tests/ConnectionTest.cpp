#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlcipher/sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "ado/Recordset.h"
#include "ado/Retry.h"
#include "support/Ado.h"

using adotest::ErrorOf;
using adotest::OpenDb;
using adotest::ReadBytes;
using namespace ado;

extern char** environ;

namespace {

const char* kSchema =
    "CREATE TABLE CONFIGURA (USUARIO TEXT(50) CHECK(length(USUARIO) <= 50), IDIOMA TEXT(1) "
    "CHECK(length(IDIOMA) <= 1), NEGRITA YESNO);"
    "INSERT INTO CONFIGURA VALUES ('ANA', 'C', 1);";

class ConnectionTest : public ::testing::Test {
protected:
    adotest::TempDir dir;
};

// Another process opening a file: "shared" or "exclusive"; hold keeps it open until
// Release.
class OtherProcess {
public:
    OtherProcess(const std::string& mode, const std::string& path, bool hold) {
        const std::string exe = ADO_SHARE_HELPER;
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, in[1]);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        std::vector<std::string> args = {exe, mode, path};
        if (hold) args.push_back("hold");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, exe.c_str(), &fa, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start " + exe);
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        // The first line tells the result of the open.
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        result_ = std::atol(line.c_str());
        if (!hold) Release();
    }
    ~OtherProcess() { Release(); }
    long Result() const { return result_; }
    void Release() {
        if (stdin_ >= 0) {
            close(stdin_);
            stdin_ = -1;
        }
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    long result_ = -1;
};

}  // namespace

TEST_F(ConnectionTest, OpensPlainAndEncipheredFiles) {
    const std::string plain = dir.Path("plain.db"), secret = dir.Path("secret.db");
    adotest::MakeDatabase(plain, kSchema);
    adotest::MakeDatabase(secret, kSchema, "pa;ss'wörd");

    auto cn = OpenDb(plain);
    EXPECT_EQ(cn->State(), adStateOpen);
    cn->Close();
    EXPECT_EQ(cn->State(), adStateClosed);
    // A second close fails, as DesConectaADO twice must.
    EXPECT_EQ(ErrorOf([&] { cn->Close(); }), err::ObjectClosed);

    // The structured form carries a password holding ";" and quotes.
    ConnectionParams p;
    p.dataSource = secret;
    p.password = "pa;ss'wörd";
    auto enc = Connection::Create();
    enc->Open(p);
    auto rs = Recordset::Create();
    rs->Open("SELECT * FROM CONFIGURA", enc, adOpenKeyset, adLockReadOnly);
    EXPECT_EQ(rs->Fields()["IDIOMA"].Value().AsText(), "C");
    // While open, the connection string shows no password.
    EXPECT_EQ(enc->ConnectionString().find("wörd"), std::string::npos);
    enc->Close();

    // So does the built string, quoted where needed.
    auto viaText = Connection::Create();
    viaText->Open(BuildConnectionString(secret, {}, "pa;ss'wörd"));
    viaText->Close();

    // A password given for a file that has none is not needed, as Jet ignored it.
    OpenDb(plain, "unneeded")->Close();
}

TEST_F(ConnectionTest, FailuresLeaveTheFileAsItWas) {
    const std::string good = dir.Path("good.db");
    std::string rows = kSchema;
    for (int i = 0; i < 200; ++i) rows += "INSERT INTO CONFIGURA VALUES ('U" + std::to_string(i) + "', 'E', 0);";
    rows +=
        "CREATE TABLE BIG (T LONGTEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
        "INSERT INTO BIG SELECT hex(randomblob(300)) FROM n;";
    adotest::MakeDatabase(good, rows);
    const std::string secret = dir.Path("secret.db");
    adotest::MakeDatabase(secret, kSchema, "right");
    const std::string notDb = dir.Path("text.db");
    adotest::WriteBytes(notDb, std::string(5000, 'x'));
    const std::string empty = dir.Path("empty.db");
    adotest::WriteBytes(empty, "");
    const std::string truncated = dir.Path("truncated.db");
    const std::string whole = ReadBytes(good);
    adotest::WriteBytes(truncated, whole.substr(0, whole.size() / 2));
    // an enciphered file whose first bytes (the salt of its key) are damaged
    const std::string damaged = dir.Path("damaged.db");
    adotest::WriteBytes(damaged, std::string(16, 'X') + ReadBytes(secret).substr(16));

    struct Case {
        const char* what;
        std::string path, system, password;
        long number;
    };
    const Case cases[] = {
        {"missing file", dir.Path("missing.db"), "", "", err::Unspecified},
        {"a folder", dir.Path(""), "", "", err::Unspecified},
        {"not a database", notDb, "", "", err::Unspecified},
        {"empty file", empty, "", "", err::Unspecified},
        {"truncated file", truncated, "", "", err::Unspecified},
        {"wrong password", secret, "", "wrong", err::NotValidPassword},
        {"first bytes damaged, right password", damaged, "", "right", err::NotValidPassword},
        {"no password for an enciphered file", secret, "", "", err::Unspecified},
        {"missing workgroup file", good, dir.Path("SYSTEM.MDW"), "", err::Unspecified},
    };
    for (const Case& c : cases) {
        const bool exists = std::filesystem::is_regular_file(c.path);
        const std::string before = exists ? ReadBytes(c.path) : std::string();
        auto cn = Connection::Create();
        cn->SetConnectionString(BuildConnectionString(c.path, c.system, c.password));
        EXPECT_EQ(ErrorOf([&] { cn->Open(); }), c.number) << c.what;
        EXPECT_EQ(cn->State(), adStateClosed) << c.what;
        EXPECT_EQ(std::filesystem::is_regular_file(c.path), exists) << c.what << ": no file may be created";
        if (exists) {
            EXPECT_EQ(ReadBytes(c.path), before) << c.what;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path("missing.db-journal")));

    // A workgroup file that exists is accepted; an unknown provider is not.
    adotest::WriteBytes(dir.Path("SYSTEM.MDW"), "workgroup");
    auto cn = Connection::Create();
    cn->Open(BuildConnectionString(good, dir.Path("SYSTEM.MDW")));
    cn->Close();
    EXPECT_EQ(ErrorOf([&] { cn->Open("Provider=SQLOLEDB;Data Source=" + good); }), err::ProviderNotFound);
}

TEST_F(ConnectionTest, ExclusiveModeAgainstOtherConnections) {
    const std::string path = dir.Path("share.db");
    adotest::MakeDatabase(path, kSchema);

    {
        // A shared connection here keeps another process from opening exclusively...
        auto shared = OpenDb(path);
        EXPECT_EQ(OtherProcess("exclusive", path, false).Result(), err::Unspecified);
        // ...but not from sharing it.
        EXPECT_EQ(OtherProcess("shared", path, false).Result(), 0);
        // The same holds between connections of one process.
        EXPECT_EQ(ErrorOf([&] { OpenDb(path, {}, adModeShareExclusive); }), err::Unspecified);
        shared->Close();
    }
    EXPECT_EQ(OtherProcess("exclusive", path, false).Result(), 0);

    {
        // An exclusive connection here keeps every other open out.
        auto exclusive = OpenDb(path, {}, adModeShareExclusive);
        EXPECT_EQ(OtherProcess("shared", path, false).Result(), err::Unspecified);
        EXPECT_EQ(ErrorOf([&] { OpenDb(path); }), err::Unspecified);
        // It can still write: the flag clearing at start-up runs on such a connection.
        long n = 0;
        exclusive->Execute("UPDATE CONFIGURA SET NEGRITA = ?", {Variant(false)}, &n);
        EXPECT_EQ(n, 1);
    }

    {
        // Another process holding the file exclusively keeps this one out, until it ends.
        OtherProcess holder("exclusive", path, true);
        ASSERT_EQ(holder.Result(), 0);
        EXPECT_EQ(ErrorOf([&] { OpenDb(path); }), err::Unspecified);
        holder.Release();
        OpenDb(path)->Close();
    }
    {
        OtherProcess holder("shared", path, true);
        ASSERT_EQ(holder.Result(), 0);
        EXPECT_EQ(ErrorOf([&] { OpenDb(path, {}, adModeShareExclusive); }), err::Unspecified);
        auto second = OpenDb(path);  // sharing is fine
        EXPECT_EQ(second->State(), adStateOpen);
    }
}

// A running program keeps a share of its database for its whole life: another
// process cannot have it alone meanwhile, while this process can, again and again.
TEST_F(ConnectionTest, AShareHoldKeepsOtherProcessesFromExclusiveOpensOnly) {
    const std::string path = dir.Path("held.db");
    adotest::MakeDatabase(path, kSchema);
    {
        ShareHold hold(path);
        EXPECT_EQ(OtherProcess("exclusive", path, false).Result(), err::Unspecified);
        EXPECT_EQ(OtherProcess("shared", path, false).Result(), 0);
        for (int i = 0; i < 2; ++i) {
            auto own = OpenDb(path, {}, adModeShareExclusive);
            // held alone while open: nobody else gets in, not even to share
            EXPECT_EQ(OtherProcess("shared", path, false).Result(), err::Unspecified);
            EXPECT_EQ(ErrorOf([&] { OpenDb(path); }), err::Unspecified);
            own->Execute("UPDATE CONFIGURA SET NEGRITA = 0");
            own->Close();
            // back to the share: another process still cannot have it alone
            EXPECT_EQ(OtherProcess("exclusive", path, false).Result(), err::Unspecified);
        }
        {
            // an own exclusive open that finds another process sharing the file
            // fails, and the hold survives it
            OtherProcess sharer("shared", path, true);
            ASSERT_EQ(sharer.Result(), 0);
            EXPECT_EQ(ErrorOf([&] { OpenDb(path, {}, adModeShareExclusive); }), err::Unspecified);
        }
        EXPECT_EQ(OtherProcess("exclusive", path, false).Result(), err::Unspecified);
        OpenDb(path, {}, adModeShareExclusive)->Close();
        {
            // a shared connection of this process keeps its own exclusive opens out
            auto shared = OpenDb(path);
            EXPECT_EQ(ErrorOf([&] { OpenDb(path, {}, adModeShareExclusive); }), err::Unspecified);
        }
        EXPECT_EQ(ErrorOf([&] { ShareHold missing(dir.Path("none.db")); }), err::Unspecified);
    }
    // released with the hold
    EXPECT_EQ(OtherProcess("exclusive", path, false).Result(), 0);
    {
        OtherProcess holder("exclusive", path, true);
        ASSERT_EQ(holder.Result(), 0);
        EXPECT_EQ(ErrorOf([&] { ShareHold refused(path); }), err::Unspecified);
    }
}

// A file system that takes no locks (the lock call fails): what is to keep other
// processes out, a hold or an exclusive open, fails with the reason and the file;
// a shared open goes on, as for a file only read.
TEST_F(ConnectionTest, NoLocksOnTheFileSystemRefuseHoldsAndExclusiveOpens) {
    const std::string path = dir.Path("nolocks.db");
    adotest::MakeDatabase(path, kSchema);
    struct Restore {
        ~Restore() { SimulateLockFailure(0); }
    } restore;
    for (const int error : {ENOLCK, EOPNOTSUPP}) {
        SCOPED_TRACE(error);
        EXPECT_EQ(SimulateLockFailure(error), 0);
        for (const bool hold : {true, false}) {
            try {
                if (hold) ShareHold refused(path);
                else OpenDb(path, {}, adModeShareExclusive);
                ADD_FAILURE() << "no error, hold " << hold;
            } catch (const com::Error& e) {
                EXPECT_EQ(e.number(), err::Unspecified);
                EXPECT_TRUE(IsLockUnavailable(e));
                EXPECT_FALSE(IsPassingLock(e));
                EXPECT_NE(e.description().find("'" + path + "'"), std::string::npos) << e.description();
                EXPECT_NE(e.description().find("error " + std::to_string(error) + ": "), std::string::npos)
                    << e.description();
            }
        }
        {
            auto shared = OpenDb(path);
            EXPECT_EQ(shared->Execute("SELECT COUNT(*) FROM CONFIGURA")->Fields()[0].Value().AsLong(), 1);
            // the file's entry keeps what its file system told: no hold beside it either
            SimulateLockFailure(0);
            EXPECT_EQ(ErrorOf([&] { ShareHold refused(path); }), err::Unspecified);
            SimulateLockFailure(error);
        }
        SimulateLockFailure(0);
        // nothing is left behind: the file locks again as before
        {
            ShareHold hold(path);
            EXPECT_EQ(OtherProcess("exclusive", path, false).Result(), err::Unspecified);
        }
        OpenDb(path, {}, adModeShareExclusive)->Close();
    }
    // other failures are not this one
    EXPECT_FALSE(IsLockUnavailable(com::Error(err::Unspecified, "x", {}, SQLITE_BUSY)));
    EXPECT_FALSE(IsLockUnavailable(com::Error(err::Unspecified, "x")));
}

// A lock is told by the engine's code, whatever the description's language.
TEST_F(ConnectionTest, RetryOnLockRetriesPassingLocksOnly) {
    struct Case {
        const char* what;
        com::Error error;
        int calls;  // until the third call succeeds, or the failure is raised
    } cases[] = {
        {"busy, described in Spanish", com::Error(err::Unspecified, "La base de datos está bloqueada.", "", 5), 3},
        {"locked table", com::Error(err::Unspecified, "Tabla en uso.", "", 6), 3},
        {"extended busy code", com::Error(err::Unspecified, "Ocupada.", "", 5 | (2 << 8)), 3},
        {"'locked' without the code", com::Error(err::Unspecified, "database is locked"), 1},
        {"another engine failure", com::Error(err::Unspecified, "Formato no reconocido.", "", 26), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        try {
            EXPECT_EQ(RetryOnLock([&] {
                          if (++calls < 3) throw c.error;
                          return 7;
                      }),
                      7);
        } catch (const com::Error& e) {
            EXPECT_EQ(e.description(), c.error.description());
        }
        EXPECT_EQ(calls, c.calls);
    }
    // a lock that lasts: the last failure, after the attempts
    int calls = 0;
    EXPECT_EQ(ErrorOf([&] {
                  RetryOnLock([&] {
                      ++calls;
                      throw cases[0].error;
                  });
              }),
              err::Unspecified);
    EXPECT_EQ(calls, kLockAttempts);
}

// The engine's code comes with the error it gives.
TEST_F(ConnectionTest, EngineFailuresCarryTheEngineCode) {
    const std::string path = dir.Path("codes.db");
    adotest::MakeDatabase(path, kSchema);
    auto cn = OpenDb(path);
    try {
        cn->Execute("INSERT INTO CONFIGURA VALUES ('ANA', 'CE', 1)");
        ADD_FAILURE() << "a text too long was stored";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.number(), err::Unspecified);
        EXPECT_EQ(e.engineCode(), 275);  // SQLITE_CONSTRAINT_CHECK
        EXPECT_EQ(e.primaryEngineCode(), 19);
        EXPECT_FALSE(IsPassingLock(e));
    }
    try {
        cn->Execute("SELECT * FROM NOHAY");
        ADD_FAILURE();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.number(), err::NoSuchTable);
        EXPECT_EQ(e.primaryEngineCode(), 1);
        EXPECT_EQ(e.description(),
                  "No se puede encontrar la tabla o consulta de entrada 'NOHAY'. Asegúrese de que "
                  "existe y de que su nombre está escrito correctamente.");
    }
    // a failure of the layer itself has none
    try {
        cn->Close();
        cn->Close();
        ADD_FAILURE();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.engineCode(), 0);
        EXPECT_EQ(e.description(), "No se permite realizar la operación si el objeto está cerrado.");
    }
}

TEST_F(ConnectionTest, ExecuteAndTransactions) {
    const std::string path = dir.Path("tx.db");
    adotest::MakeDatabase(path, kSchema);
    auto cn = OpenDb(path);
    long n = -5;
    cn->Execute("INSERT INTO CONFIGURA (USUARIO, IDIOMA, NEGRITA) VALUES (?, ?, ?)",
                {Variant("LUIS"), Variant("E"), Variant(true)}, &n);
    EXPECT_EQ(n, 1);

    EXPECT_EQ(cn->BeginTrans(), 1);
    cn->Execute("DELETE FROM CONFIGURA", {}, &n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(cn->BeginTrans(), 2);
    cn->Execute("INSERT INTO CONFIGURA (USUARIO) VALUES ('X')");
    cn->RollbackTrans();
    cn->RollbackTrans();
    EXPECT_EQ(ErrorOf([&] { cn->CommitTrans(); }), err::NoTransaction);

    auto rs = cn->Execute("SELECT count(*) AS N FROM CONFIGURA WHERE NEGRITA <> 0");
    EXPECT_EQ(rs->Fields()["N"].Value().AsLong(), 2);
    EXPECT_EQ(rs->Fields()["n"].Type(), DataTypeEnum::Integer);

    // One statement at a time; markers and values must agree.
    EXPECT_EQ(ErrorOf([&] { cn->Execute("DELETE FROM CONFIGURA; DROP TABLE CONFIGURA"); }), err::SyntaxError);
    EXPECT_EQ(ErrorOf([&] { cn->Execute("DELETE FROM CONFIGURA WHERE USUARIO = ?"); }), err::MissingParameter);
    EXPECT_EQ(ErrorOf([&] { cn->Execute("SELECT * FROM NADA"); }), err::NoSuchTable);
    EXPECT_EQ(ErrorOf([&] { cn->Execute("SELEC 1"); }), err::SyntaxError);
    cn->Execute("SELECT 1;");  // a closing ";" is fine
    EXPECT_EQ(cn->Execute("SELECT count(*) FROM CONFIGURA")->Fields()[0].Value().AsLong(), 2);

    // Closing the connection closes its recordsets.
    cn->Close();
    EXPECT_EQ(rs->State(), adStateClosed);
    EXPECT_EQ(ErrorOf([&] { cn->Execute("SELECT 1"); }), err::ObjectClosed);
}

TEST_F(ConnectionTest, TransactionGuardRollsBackUnlessCommitted) {
    const std::string path = dir.Path("guard.db");
    adotest::MakeDatabase(path, kSchema);
    auto cn = OpenDb(path);
    auto count = [&] { return cn->Execute("SELECT count(*) AS N FROM CONFIGURA")->Fields()["N"].Value().AsLong(); };
    const long before = count();
    {
        Transaction t(cn);
        cn->Execute("DELETE FROM CONFIGURA");
    }
    EXPECT_EQ(count(), before);
    try {
        Transaction t(cn);
        cn->Execute("DELETE FROM CONFIGURA");
        cn->Execute("INSERT INTO NOWHERE VALUES (1)");
        t.Commit();
    } catch (const com::Error&) {
    }
    EXPECT_EQ(count(), before);
    {
        Transaction outer(cn);
        {
            Transaction inner(cn);
            cn->Execute("DELETE FROM CONFIGURA");
        }
        EXPECT_EQ(count(), before);
        cn->Execute("DELETE FROM CONFIGURA");
        outer.Commit();
    }
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(ErrorOf([&] { cn->CommitTrans(); }), err::NoTransaction);
}

// Later opens of an enciphered file give the key derived on the first one; a key that no
// longer fits the file (its password changed, the salt kept) is dropped for the password.
TEST_F(ConnectionTest, KeyDerivedOnceStillFollowsThePassword) {
    const std::string path = dir.Path("clave.db");
    adotest::MakeDatabase(path, kSchema, "primera");
    auto idioma = [&](const std::string& password) {
        auto cn = OpenDb(path, password);
        const std::string v = cn->Execute("SELECT IDIOMA FROM CONFIGURA")->Fields()[0].Value().AsText();
        cn->Close();
        return v;
    };
    EXPECT_EQ(idioma("primera"), "C");
    EXPECT_EQ(idioma("primera"), "C");
    EXPECT_EQ(ErrorOf([&] { OpenDb(path, "otra"); }), err::NotValidPassword);

    // The same salt under another password.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_key(db, "primera", 7), SQLITE_OK);
    ASSERT_EQ(sqlite3_rekey(db, "segunda", 7), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE CONFIGURA SET IDIOMA = 'E'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(ErrorOf([&] { OpenDb(path, "primera"); }), err::NotValidPassword);
    EXPECT_EQ(idioma("segunda"), "E");

    // Another file under the first password: a salt of its own.
    std::filesystem::remove(path);
    adotest::MakeDatabase(path, kSchema, "primera");
    EXPECT_EQ(idioma("primera"), "C");
}
