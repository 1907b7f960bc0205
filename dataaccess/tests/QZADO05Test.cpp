// Connections and recordsets.
#include "Fixture.h"
#include "ado/Types.h"
#include "com/Error.h"

namespace qztest {
namespace {

// Each test gets a freshly built BASQZ.MDB and a QZADO05 made through the registry.
class QZADO05Test : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ado_ = Create<_QZADO05>(CLSID_QZADO05);
        ASSERT_TRUE(ado_);
        base_ = BuildDb("BASQZ.MDB");
    }

    // Returns an open connection to base_, or records a test failure.
    ado::ConnectionPtr Open() {
        ado::ConnectionPtr connection;
        EXPECT_EQ(0, ado_->ConectaADO(connection, base_, "", ""));
        return connection;
    }

    com::Ptr<_QZADO05> ado_;
    std::string base_;
};

// The System Database and Database Password parts appear only when given, the system part first.
TEST_F(QZADO05Test, ConnectionStringHoldsOnlyThePartsGiven) {
    const std::string system = Path("SYSTEM.MDW");
    std::ofstream(system) << "workgroup";
    // The fixed start of every expected string, before any optional parts.
    const std::string head = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + base_ + ";Persist Security Info=False";
    const struct {
        std::string system, password, expected;
    } cases[] = {
        {"", "", head},
        {system, "", head + ";Jet OLEDB:System Database=" + system},
        {"", "clave", head + ";Jet OLEDB:Database Password=clave"},
        {system, "clave", head + ";Jet OLEDB:System Database=" + system + ";Jet OLEDB:Database Password=clave"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        ado::ConnectionPtr connection;
        ASSERT_EQ(0, ado_->ConectaADO(connection, base_, c.system, c.password));
        ASSERT_TRUE(connection);
        EXPECT_EQ(ado::adStateOpen, connection->State());
        EXPECT_EQ(ado::adUseServer, connection->CursorLocation());
        connection->Close();  // an open connection leaves its password out
        EXPECT_EQ(c.expected, connection->ConnectionString());
    }
}

// ConectaADO overwrites the variable with a new connection. The previous one stays open and is
// still reachable through earlier.
TEST_F(QZADO05Test, ConnectingReleasesWithoutClosingWhatTheVariableHeld) {
    ado::ConnectionPtr connection = Open();
    const ado::ConnectionPtr earlier = connection;
    ASSERT_EQ(0, ado_->ConectaADO(connection, base_, "", ""));
    EXPECT_NE(earlier, connection);
    EXPECT_EQ(ado::adStateOpen, earlier->State());
}

// A password containing semicolons and a Data Source part must not redirect the connection: the
// database opens and CONFIGURA can be read.
TEST_F(QZADO05Test, PasswordHoldingSemicolonsOpensItsDatabase) {
    const std::string password = "a;b=c;Data Source=/nada";
    const std::string base = BuildDb("CLAVE.MDB", password);
    ado::ConnectionPtr connection;
    ASSERT_EQ(0, ado_->ConectaADO(connection, base, "", password));
    ado::RecordsetPtr rs;
    EXPECT_EQ(0, ado_->RsADO(rs, connection, "CONFIGURA", Solo_Lectura, {}));
    EXPECT_EQ(0, ado_->DesConectaADO(connection));
}

// Each case starts with an open connection in the variable, and a failed connect must leave it
// empty.
TEST_F(QZADO05Test, FailedConnectionGivesTheErrorAndAnEmptyVariable) {
    const std::string notDatabase = Path("TEXTO.MDB");
    std::ofstream(notDatabase) << "esto no es una base de datos";
    const std::string enciphered = BuildDb("CIFRADA.MDB", "buena");
    const std::string locked = BuildDb("USADA.MDB");
    const auto holder = Connect(locked, {}, ado::adModeShareExclusive);
    const struct {
        const char* what;
        std::string base, system, password;
        std::int32_t expected;  // 0: any error
    } cases[] = {
        {"missing file", Path("NOESTA.MDB"), "", "", 0},
        {"folder", dir_, "", "", 0},
        {"not a database", notDatabase, "", "", 0},
        {"wrong password", enciphered, "", "mala", 0},
        {"no password", enciphered, "", "", 0},
        {"missing workgroup file", base_, Path("NOESTA.MDW"), "", 0},
        {"opened exclusively elsewhere", locked, "", "", ado::err::Unspecified},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ado::ConnectionPtr connection = Open();
        const std::int32_t result = ado_->ConectaADO(connection, c.base, c.system, c.password);
        // Only the exclusively opened case has a fixed code, ado::err::Unspecified. The other
        // cases need only a nonzero result.
        if (c.expected) EXPECT_EQ(c.expected, result);
        else EXPECT_NE(0, result);
        EXPECT_FALSE(connection);
    }
    // A failed connect neither creates a missing file nor changes one that is not a database.
    EXPECT_FALSE(fs::exists(Path("NOESTA.MDB")));
    EXPECT_EQ("esto no es una base de datos", ReadBytes(notDatabase));
}

// The first call closes and empties the variable. The second, on an empty variable, fails and
// leaves it empty.
TEST_F(QZADO05Test, DisconnectingTwiceFailsTheSecondTime) {
    ado::ConnectionPtr connection = Open();
    const ado::ConnectionPtr same = connection;
    EXPECT_EQ(0, ado_->DesConectaADO(connection));
    EXPECT_FALSE(connection);
    EXPECT_EQ(ado::adStateClosed, same->State());
    EXPECT_NE(0, ado_->DesConectaADO(connection));
    EXPECT_FALSE(connection);

    // A connection that is not open stays in the variable.
    ado::ConnectionPtr closed = same;
    // A closed connection gives ObjectClosed and is left in the variable.
    EXPECT_EQ(ado::err::ObjectClosed, ado_->DesConectaADO(closed));
    EXPECT_EQ(same, closed);
}

// Each case starts with an open recordset in rs. After the call, rs must hold a different
// recordset, and that one must be closed.
TEST_F(QZADO05Test, FailedRecordsetLeavesTheNewRecordsetClosed) {
    const ado::ConnectionPtr open = Open();
    ado::ConnectionPtr closed = Open();
    closed->Close();
    const struct {
        const char* what;
        std::string sql;
        T_Bloqueo lock;
        ado::ConnectionPtr connection;
        bool fails;
    } cases[] = {
        {"missing table", "SELECT * FROM NOEXISTE", Sin_Bloqueo, open, true},
        {"missing table by name", "NOEXISTE", Solo_Lectura, open, true},
        {"statement error", "SELECT FROM WHERE", Solo_Lectura, open, true},
        {"empty connection", "TBBS80PR", Solo_Lectura, nullptr, true},
        {"closed connection", "TBBS80PR", Solo_Lectura, closed, true},
        {"lock value 3", "TBBS80PR", static_cast<T_Bloqueo>(3), open, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ado::RecordsetPtr rs;
        ASSERT_EQ(0, ado_->RsADO(rs, open, "TBBS80PR", Solo_Lectura, {}));
        const ado::RecordsetPtr earlier = rs;
        const std::int32_t result = ado_->RsADO(rs, c.connection, c.sql, c.lock, {});
        if (c.fails) EXPECT_NE(0, result);
        else EXPECT_EQ(0, result);
        ASSERT_TRUE(rs);
        EXPECT_NE(earlier, rs);
        EXPECT_EQ(ado::adStateClosed, rs->State());
    }
    // None of the failures closes the shared connection.
    EXPECT_EQ(ado::adStateOpen, open->State());
}

// Con_Bloqueo and Sin_Bloqueo give keyset recordsets that accept a new row. Solo_Lectura gives a
// forward-only, read-only one where AddNew throws.
TEST_F(QZADO05Test, LockModesMapToTheRecordsetsLockTypes) {
    const ado::ConnectionPtr connection = Open();
    const struct {
        T_Bloqueo lock;
        ado::LockTypeEnum expected;
        ado::CursorTypeEnum cursor;
        const char* user;
    } cases[] = {
        {Con_Bloqueo, ado::adLockPessimistic, ado::adOpenKeyset, "PESIMISTA"},
        {Sin_Bloqueo, ado::adLockOptimistic, ado::adOpenKeyset, "OPTIMISTA"},
        {Solo_Lectura, ado::adLockReadOnly, ado::adOpenForwardOnly, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.lock));
        ado::RecordsetPtr rs;
        // No CONFIGURA row in the fresh database has this user, so each recordset opens empty, as
        // the Bof and Eof check confirms.
        ASSERT_EQ(0, ado_->RsADO(rs, connection, "SELECT * FROM CONFIGURA WHERE USUARIO = ?", c.lock,
                                 {c.user ? c.user : "NADIE"}));
        EXPECT_EQ(c.expected, rs->LockType());
        EXPECT_EQ(c.cursor, rs->CursorType());
        EXPECT_TRUE(rs->Bof() && rs->Eof());
        if (!c.user) {
            EXPECT_THROW(rs->AddNew(), com::Error);
            continue;
        }
        rs->AddNew();
        rs->Fields()["USUARIO"] = c.user;
        rs->Fields()["IDIOMA"] = "E";
        rs->Fields()["NEGRITA"] = true;
        rs->Update();
        ado::RecordsetPtr check;
        // Reads the row back on its own recordset to show that Update stored it.
        ASSERT_EQ(0, ado_->RsADO(check, connection, "SELECT IDIOMA FROM CONFIGURA WHERE USUARIO = ?", Solo_Lectura,
                                 {c.user}));
        ASSERT_FALSE(check->Eof());
        EXPECT_EQ("E", check->Fields()["IDIOMA"].Value().AsText());
    }
}

}  // namespace
}  // namespace qztest
