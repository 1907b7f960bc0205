/*
 * Tests the ado Recordset against a three-row contract table that SetUp rebuilds for each test in
 * a fresh enciphered file. OpenKey opens the rows matching a four-part key with a chosen lock.
 * Count reads the table through a separate Execute, so checks see what was actually stored rather
 * than what the recordset holds. The tests cover typed field values, dates out of range,
 * navigation and empty results, refusal under a read-only lock, add, overwrite and delete under
 * both write locks, updates aimed by rowid, length checks, which queries can be updated, writers
 * on other connections and forward-only cursors.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ado/Command.h"
#include "ado/Recordset.h"
#include "support/Ado.h"

using adotest::ErrorOf;
using namespace ado;

namespace {

// A contract table shaped as the delivered ones: TEXT(n) with its length check, and one
// column of every other type.
const char* kSchema = R"(
CREATE TABLE TBBS80DT (
  BSQZNIF TEXT(9) CHECK(length(BSQZNIF) <= 9),
  BSQZDISCRI TEXT(3) CHECK(length(BSQZDISCRI) <= 3),
  BSQZIDPRO LONG,
  BSQZIDEC LONG,
  BSQZNOMBRE TEXT(30) CHECK(length(BSQZNOMBRE) <= 30),
  BSQZSEXO BYTE,
  BSQZFECNAC DATETIME,
  BSQZTIPJOR SHORT,
  BSQZSALARIO DOUBLE,
  BSQZCONVENIO LONGTEXT,
  BSQZDAOK YESNO DEFAULT 0);
INSERT INTO TBBS80DT VALUES (' 12345678', '001', 1, 1, 'ANA', 2, '1970-05-31 00:00:00', 1, 18000.5, 'Metal', 1);
INSERT INTO TBBS80DT VALUES (' 12345678', '001', 1, 2, 'JOSÉ', 1, NULL, 2, 0, '', 7);
INSERT INTO TBBS80DT VALUES ('087654321', '000', 1, 1, 'OTRO', 0, NULL, 0, 0, '', 0);
)";

class RecordsetTest : public ::testing::Test {
protected:
    // Runs before each test, so every test starts from the same three rows; the file is written
    // directly with the password and then reopened through OpenDb, as the library would open it.
    void SetUp() override {
        path = dir.Path("app.db");
        adotest::MakeDatabase(path, kSchema, "clave");
        cn = adotest::OpenDb(path, "clave");
    }

    // Only the first two fixture rows share this NIF, DISCRI and IDPRO, so idec 1 or 2 yields
    // exactly one row and any other value, such as 10 or 99, yields an empty recordset that tests
    // use to add rows; the four parameters bind in order to the four placeholders.
    RecordsetPtr OpenKey(LockTypeEnum lock, long idec = 1) {
        auto rs = Recordset::Create();
        rs->Open("SELECT * FROM TBBS80DT WHERE BSQZNIF = ? AND BSQZDISCRI = ? AND BSQZIDPRO = ? AND BSQZIDEC = ?", cn,
                 adOpenKeyset, lock, -1, {Variant(" 12345678"), Variant("001"), Variant(1), Variant(idec)});
        return rs;
    }

    // The default "1" makes the condition always true, so Count() counts every row; the text is
    // pasted into the SQL, so callers pass only literals they write themselves.
    long Count(const std::string& where = "1") {
        return cn->Execute("SELECT count(*) FROM TBBS80DT WHERE " + where)->Fields()[0].Value().AsLong();
    }

    // Members are destroyed in reverse order, so cn is released before dir removes the folder that
    // holds the file.
    adotest::TempDir dir;
    std::string path;
    ConnectionPtr cn;
};

}  // namespace

// Reads the ANA row and checks, for one column of each declared type, the Variant type, the field
// type and the defined size; TEXT(n) reports n as its size and LONGTEXT reports 536870910.
TEST_F(RecordsetTest, ValuesAreTypedByTheDeclaredColumnType) {
    auto rs = OpenKey(adLockReadOnly);
    ASSERT_FALSE(rs->Eof());
    Fields& f = rs->Fields();
    ASSERT_EQ(f.Count(), 11);
    struct Expect {
        const char* name;
        VarType var;
        DataTypeEnum type;
        long size;
    };
    const Expect expect[] = {
        {"BSQZNIF", VarType::Text, DataTypeEnum::VarWChar, 9},
        {"BSQZIDEC", VarType::Long, DataTypeEnum::Integer, 4},
        {"BSQZSEXO", VarType::Byte, DataTypeEnum::UnsignedTinyInt, 1},
        {"BSQZFECNAC", VarType::Date, DataTypeEnum::Date, 8},
        {"BSQZTIPJOR", VarType::Short, DataTypeEnum::SmallInt, 2},
        {"BSQZSALARIO", VarType::Double, DataTypeEnum::Double, 8},
        {"BSQZCONVENIO", VarType::Text, DataTypeEnum::LongVarWChar, 536870910},
        {"BSQZDAOK", VarType::Boolean, DataTypeEnum::Boolean, 2},
    };
    for (const Expect& e : expect) {
        EXPECT_EQ(f[e.name].Value().Type(), e.var) << e.name;
        EXPECT_EQ(f[e.name].Type(), e.type) << e.name;
        EXPECT_EQ(f[e.name].DefinedSize(), e.size) << e.name;
    }
    EXPECT_EQ(f["bsqznif"].Name(), "BSQZNIF");  // names without regard to case
    EXPECT_EQ(f[0].DeclaredType(), "TEXT(9)");
    EXPECT_EQ(f["BSQZFECNAC"].Value().AsDate(), DateSerial(1970, 5, 31));
    // Doubles are written with a decimal comma.
    EXPECT_EQ(ToText(f["BSQZSALARIO"].Value()), "18000,5");
    EXPECT_EQ(ErrorOf([&] { (void)f["NOPE"]; }), err::ItemNotFound);
    // Index 11 is one past the last of the 11 fields, so it fails with the same error as an
    // unknown name.
    EXPECT_EQ(ErrorOf([&] { (void)f[11]; }), err::ItemNotFound);

    // Any non-zero yes/no reads as True; Null stays Null.
    auto second = OpenKey(adLockReadOnly, 2);
    // Row two was inserted with 7 in this yes/no column and reads back as plain true, not as 7.
    EXPECT_EQ(second->Fields()["BSQZDAOK"].Value(), Variant(true));
    EXPECT_TRUE(second->Fields()["BSQZFECNAC"].Value().IsNull());
}

TEST_F(RecordsetTest, ANumberOutsideTheDateRangeInADateColumnRaisesOverflow) {
    // What a damaged or hand-edited file may hold: the engine gives it back as a number.
    const double first = DateSerial(100, 1, 1);
    // first and last bound the date type to the second; first - 1 and last + 1 are each one day
    // outside it.
    const double last = DateSerial(9999, 12, 31) + TimeSerial(23, 59, 59);
    // Each case stores a number in row two's date column; an error of 0 means the open must
    // succeed and the value must display as text.
    struct Case {
        double stored;
        long error;
        const char* text;
    } cases[] = {
        {1e308, err::Overflow, ""},     {-1e308, err::Overflow, ""},
        {HUGE_VAL, err::Overflow, ""},  {-HUGE_VAL, err::Overflow, ""},
        {first - 1, err::Overflow, ""}, {last + 1, err::Overflow, ""},
        {first, 0, "01/01/0100"},       {last, 0, "31/12/9999 23:59:59"},
        {std::nan(""), 0, ""},  // the engine stores NaN as NULL
    };
    for (const Case& c : cases) {
        cn->Execute("UPDATE TBBS80DT SET BSQZFECNAC = ? WHERE BSQZIDEC = 2", {Variant(c.stored)});
        // Reading the row raises, so no list or export ever holds such a value.
        RecordsetPtr rs;
        // rs is assigned only when the open does not raise, so the text check below runs only for
        // the cases that expect no error.
        EXPECT_EQ(ErrorOf([&] { rs = OpenKey(adLockReadOnly, 2); }), c.error) << c.stored;
        if (!c.error) {
            EXPECT_EQ(ToText(rs->Fields()["BSQZFECNAC"].Value()), c.text) << c.stored;
        }
    }
    // Another row of the same table still reads.
    EXPECT_EQ(ToText(OpenKey(adLockReadOnly, 1)->Fields()["BSQZFECNAC"].Value()), "31/05/1970");
}

// Walks a whole table, then checks the errors raised at the edges, after Close and for empty,
// missing or unconnected sources.
TEST_F(RecordsetTest, NavigationBofEofAndEmptyResults) {
    auto rs = Recordset::Create();
    rs->Open("TBBS80DT", cn, adOpenKeyset, adLockReadOnly);  // a table name alone
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_FALSE(rs->Bof());
    int n = 0;
    while (!rs->Eof()) {
        ++n;
        rs->MoveNext();
    }
    EXPECT_EQ(n, 3);
    EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }), err::NoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { (void)rs->Fields()[0].Value(); }), err::NoCurrentRecord);
    rs->MoveLast();
    // AbsolutePosition counts from 1, so the last of three rows is 3.
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    rs->MovePrevious();
    rs->MovePrevious();
    rs->MovePrevious();
    // Starting from position 3, the three steps back reach 2, then 1, then before the first row,
    // which is Bof.
    EXPECT_TRUE(rs->Bof());
    rs->SetAbsolutePosition(2);
    // Position 2 is the second fixture row, whose BSQZIDEC is 2.
    EXPECT_EQ(rs->Fields()["BSQZIDEC"].Value().AsLong(), 2);
    rs->Close();
    EXPECT_EQ(rs->State(), adStateClosed);
    // Closing an already closed recordset raises instead of doing nothing.
    EXPECT_EQ(ErrorOf([&] { rs->Close(); }), err::ObjectClosed);

    // Given only a connection, Open falls back to its default cursor and lock.
    rs->Open("[TBBS80DT]", cn);  // bracketed, as the export names tables
    EXPECT_EQ(rs->RecordCount(), 3);
    rs->Close();

    // idec 99 matches nothing: an empty recordset is at Bof and at Eof at the same time, and even
    // MoveFirst has no record to reach.
    auto none = OpenKey(adLockOptimistic, 99);
    EXPECT_TRUE(none->Bof());
    EXPECT_TRUE(none->Eof());
    EXPECT_EQ(none->RecordCount(), 0);
    EXPECT_EQ(ErrorOf([&] { none->MoveFirst(); }), err::NoCurrentRecord);

    // A missing table: an error, and the recordset stays closed.
    auto missing = Recordset::Create();
    EXPECT_EQ(ErrorOf([&] { missing->Open("SELECT * FROM NOEXISTE", cn, adOpenKeyset, adLockReadOnly); }),
              err::NoSuchTable);
    EXPECT_EQ(missing->State(), adStateClosed);
    // A closed or missing connection.
    EXPECT_EQ(ErrorOf([&] { missing->Open("TBBS80DT", nullptr); }), err::ConnectionInvalid);
}

// Each way of writing raises NotUpdatable under a read-only lock, and Count confirms the stored
// row is unchanged.
TEST_F(RecordsetTest, ReadOnlyRefusesChanges) {
    auto rs = OpenKey(adLockReadOnly);
    EXPECT_FALSE(rs->Updatable());
    EXPECT_EQ(ErrorOf([&] { rs->AddNew(); }), err::NotUpdatable);
    // The refusal comes at assignment, before any Update is attempted.
    EXPECT_EQ(ErrorOf([&] { rs->Fields()["BSQZNOMBRE"] = Variant("X"); }), err::NotUpdatable);
    EXPECT_EQ(ErrorOf([&] { rs->Delete(); }), err::NotUpdatable);
    EXPECT_EQ(Count("BSQZNOMBRE = 'ANA'"), 1);
}

// Runs the same add, overwrite and delete sequence under each write lock; SCOPED_TRACE tags any
// failure with the lock's numeric value.
TEST_F(RecordsetTest, PessimisticAndOptimisticAcceptChanges) {
    for (LockTypeEnum lock : {adLockPessimistic, adLockOptimistic}) {
        SCOPED_TRACE(static_cast<long>(lock));
        // New row, as the writers do when the key is not found.
        auto rs = OpenKey(lock, 10);
        // idec 10 matches no fixture row, so the recordset opens empty.
        ASSERT_TRUE(rs->Bof() && rs->Eof());
        rs->AddNew();
        EXPECT_EQ(rs->EditMode(), EditModeEnum::Add);
        Fields& f = rs->Fields();
        f["BSQZNIF"] = Variant(" 12345678");
        f["BSQZDISCRI"] = Variant("001");
        f["BSQZIDPRO"] = Variant(1);
        f["BSQZIDEC"] = Variant(10);
        f["BSQZNOMBRE"] = Variant("MUÑOZ");
        f["BSQZFECNAC"] = Variant::Null();
        // Text in Spanish form, with a thousands dot and a decimal comma, becomes the double
        // 1234.5 as soon as it is assigned.
        f["BSQZSALARIO"] = Variant("1.234,5");  // converted to the field's type
        f["BSQZSEXO"] = Variant(2);
        // Update stores the row and leaves the recordset on it, which is why the count becomes 1
        // and unassigned columns show their stored defaults.
        rs->Update();
        EXPECT_EQ(rs->EditMode(), EditModeEnum::None);
        EXPECT_EQ(rs->RecordCount(), 1);
        EXPECT_EQ(f["BSQZSALARIO"].Value(), Variant(1234.5));
        EXPECT_EQ(f["BSQZDAOK"].Value(), Variant(false));  // the column's default, read back
        rs->Close();

        // Overwrite the found row: only that row changes.
        rs = OpenKey(lock, 10);
        ASSERT_EQ(rs->RecordCount(), 1);
        rs->Fields()["BSQZFECNAC"] = Variant::MakeDate(DateSerial(2001, 2, 3));
        rs->Fields()["BSQZDAOK"] = Variant(true);
        rs->Update();
        rs->Close();
        // Reads the storage form with plain SQL: typeof exposes how the date was written, and
        // adding 0 forces the yes/no value to a number.
        auto check =
            cn->Execute("SELECT BSQZFECNAC, typeof(BSQZFECNAC), BSQZDAOK + 0 FROM TBBS80DT WHERE BSQZIDEC = 10");
        EXPECT_EQ(check->Fields()[0].Value().AsDate(), DateSerial(2001, 2, 3));
        EXPECT_EQ(check->Fields()[1].Value().AsText(), "text");  // stored as 'YYYY-MM-DD HH:MM:SS'
        EXPECT_EQ(check->Fields()[2].Value().AsLong(), 1);       // stored as 1
        // ANA's row, which shares the key except for IDEC, keeps its date.
        EXPECT_EQ(Count("BSQZNOMBRE = 'ANA' AND BSQZFECNAC = '1970-05-31 00:00:00'"), 1);

        rs = OpenKey(lock, 10);
        rs->Delete();
        // Delete removes the row at once, but the cursor stays on the deleted row, so reading a
        // field raises until the next move.
        EXPECT_EQ(ErrorOf([&] { (void)rs->Fields()[0].Value(); }), err::DeletedRow);
        rs->MoveNext();
        EXPECT_TRUE(rs->Eof());
        EXPECT_EQ(rs->RecordCount(), 0);
        EXPECT_EQ(Count("BSQZIDEC = 10"), 0);
        // The table is back to the three fixture rows, so the second lock's pass starts from the
        // same state as the first.
        EXPECT_EQ(Count(), 3);
    }
}

TEST_F(RecordsetTest, UpdateHitsTheRowOfItsRowidAndMovingStoresPendingChanges) {
    // Two rows with the same key values: each keeps its own rowid.
    cn->Execute(
        "INSERT INTO TBBS80DT (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZNOMBRE) "
        "VALUES (' 12345678', '001', 1, 1, 'GEMELO')");
    // With GEMELO added, the key matches two identical-key rows; updates must aim at each row's
    // own rowid, because aiming by key columns would change both.
    auto rs = OpenKey(adLockOptimistic);
    ASSERT_EQ(rs->RecordCount(), 2);
    rs->MoveLast();
    rs->Fields()["BSQZNOMBRE"] = Variant("CAMBIADO");
    // Moving while an edit is pending stores it first; the counts show exactly one row renamed and
    // ANA untouched.
    rs->MoveFirst();  // stores the change first
    EXPECT_EQ(Count("BSQZNOMBRE = 'CAMBIADO'"), 1);
    EXPECT_EQ(Count("BSQZNOMBRE = 'ANA'"), 1);

    // A row deleted behind the recordset's back cannot be updated.
    cn->Execute("DELETE FROM TBBS80DT WHERE BSQZNOMBRE = 'ANA'");
    rs->Fields()["BSQZNOMBRE"] = Variant("X");
    // The current row is ANA's, now deleted; since the update aims at its rowid it finds nothing,
    // and CancelUpdate then discards the pending value.
    EXPECT_EQ(ErrorOf([&] { rs->Update(); }), err::RowNotFound);
    rs->CancelUpdate();
}

TEST_F(RecordsetTest, OverLongTextIsRefusedAndTheChangeStaysCancelable) {
    auto rs = OpenKey(adLockOptimistic);
    rs->Fields()["BSQZNIF"] = Variant("1234567890");  // TEXT(9)
    // The table's CHECK rejects ten characters; Update raises, but the edit stays in progress and
    // keeps the rejected value, so the caller can still cancel it.
    EXPECT_EQ(ErrorOf([&] { rs->Update(); }), err::Unspecified);
    EXPECT_EQ(rs->EditMode(), EditModeEnum::InProgress);
    EXPECT_EQ(rs->Fields()["BSQZNIF"].Value().AsText(), "1234567890");
    // Cancelling restores the value read from the file.
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields()["BSQZNIF"].Value().AsText(), " 12345678");
    EXPECT_EQ(rs->EditMode(), EditModeEnum::None);

    // Nine letters with accents fit: the length counts characters, not bytes.
    rs->Fields()["BSQZNIF"] = Variant("ÁÉÍÓÚÑÜÇñ");
    rs->Update();
    rs->Close();

    // On an empty recordset, 31 characters exceed TEXT(30); after cancelling, no row was added,
    // the cursor is still at Eof and the table still has three rows.
    rs = OpenKey(adLockOptimistic, 99);
    rs->AddNew();
    rs->Fields()["BSQZNOMBRE"] = Variant(std::string(31, 'A'));
    EXPECT_EQ(ErrorOf([&] { rs->Update(); }), err::Unspecified);
    rs->CancelUpdate();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(Count(), 3);

    // The same CHECK also guards plain Execute; the UPDATE fails as a whole, so no row ends up
    // with the four-character value.
    EXPECT_EQ(ErrorOf([&] { cn->Execute("UPDATE TBBS80DT SET BSQZDISCRI = ?", {Variant("0001")}); }), err::Unspecified);
    EXPECT_EQ(Count("BSQZDISCRI = '0001'"), 0);
    // A value that cannot take the field's type.
    rs->AddNew();
    // A value that cannot be converted raises MultipleStep at assignment: "uno" is not a number,
    // and 300 is beyond what a byte holds.
    EXPECT_EQ(ErrorOf([&] { rs->Fields()["BSQZIDEC"] = Variant("uno"); }), err::MultipleStep);
    EXPECT_EQ(ErrorOf([&] { rs->Fields()["BSQZSEXO"] = Variant(300); }), err::MultipleStep);
}

TEST_F(RecordsetTest, ExpressionsAndCommands) {
    // The largest id, as Obten_ID reads it: not updatable, but open with any lock.
    auto rs = Recordset::Create();
    rs->Open("SELECT MAX(BSQZIDEC) AS IDEC FROM TBBS80DT WHERE BSQZNIF = ? AND BSQZDISCRI = ? AND BSQZIDPRO = ?", cn,
             adOpenKeyset, adLockOptimistic, -1, {Variant(" 12345678"), Variant("001"), Variant(1)});
    // An aggregate cannot be written back, even when opened with an optimistic lock; assigning to
    // it raises NotUpdatable.
    EXPECT_FALSE(rs->Updatable());
    // The largest IDEC among the two rows matching the key is 2.
    EXPECT_EQ(rs->Fields()["IDEC"].Value().AsLong(), 2);
    EXPECT_EQ(ErrorOf([&] { rs->Fields()["IDEC"] = Variant(3); }), err::NotUpdatable);
    rs->Close();
    rs->Open("SELECT MAX(BSQZIDEC) AS IDEC FROM TBBS80DT WHERE BSQZIDPRO = ?", cn, adOpenKeyset, adLockOptimistic, -1,
             {Variant(5)});
    // IDPRO 5 matches no row, but MAX still returns one row, holding Null, rather than an empty
    // result.
    EXPECT_TRUE(rs->Fields()["IDEC"].Value().IsNull());
    rs->Close();

    Command cmd;
    cmd.SetActiveConnection(cn);
    cmd.SetCommandText("SELECT BSQZNOMBRE FROM TBBS80DT WHERE BSQZNIF = ? ORDER BY BSQZIDEC");
    cmd.AppendParameter(Variant(" 12345678"));
    // Opening from a Command takes its connection, text and appended parameter.
    rs->Open(cmd, adOpenKeyset, adLockOptimistic);
    EXPECT_TRUE(rs->Updatable());  // columns of one table
    EXPECT_EQ(rs->RecordCount(), 2);
    rs->Close();

    cmd.SetCommandText("DELETE FROM TBBS80DT WHERE BSQZNIF = ?");
    long n = 0;
    // Execute reports the number of affected rows through the pointer: both rows with this NIF go,
    // leaving only the third fixture row.
    cmd.Execute(&n);
    EXPECT_EQ(n, 2);

    rs->Open("SELECT BSQZNIF FROM TBBS80DT GROUP BY BSQZNIF", cn, adOpenKeyset, adLockOptimistic);
    EXPECT_FALSE(rs->Updatable());
    rs->Close();

    // A join is read-only, and so is a stored query; both open with any lock.
    rs->Open("SELECT a.BSQZNOMBRE, b.BSQZNOMBRE AS OTRO FROM TBBS80DT a, TBBS80DT b", cn, adOpenKeyset,
             adLockOptimistic);
    EXPECT_FALSE(rs->Updatable());
    // After the delete, one row joined with itself gives 1 × 1 = 1 row.
    EXPECT_EQ(rs->RecordCount(), 1);
    rs->Close();
    cn->Execute("CREATE VIEW ENVIO AS SELECT BSQZNIF, BSQZFECNAC FROM TBBS80DT");
    // A view opens by name like a table, cannot be updated, and its date column keeps the Date
    // field type.
    rs->Open("ENVIO", cn, adOpenKeyset, adLockOptimistic);
    EXPECT_FALSE(rs->Updatable());
    EXPECT_EQ(rs->Fields()["BSQZNIF"].Value().AsText(), "087654321");
    EXPECT_EQ(rs->Fields()["BSQZFECNAC"].Type(), DataTypeEnum::Date);

    // Requery reads the rows again.
    cn->Execute("INSERT INTO TBBS80DT (BSQZNIF) VALUES ('NUEVO')");
    // Rows are read when the recordset opens, so the new insert shows only after Requery: the
    // count goes from 1 to 2.
    EXPECT_EQ(rs->RecordCount(), 1);
    rs->Requery();
    EXPECT_EQ(rs->RecordCount(), 2);
}

TEST_F(RecordsetTest, AnOpenRecordsetDoesNotBlockWriters) {
    auto rs = OpenKey(adLockOptimistic);
    auto other = adotest::OpenDb(path, "clave");
    long n = 0;
    // A second connection updates all three rows while rs is open; the recordset's own Update then
    // writes only its current row, so exactly one row holds 2.
    other->Execute("UPDATE TBBS80DT SET BSQZTIPJOR = 0", {}, &n);
    EXPECT_EQ(n, 3);
    rs->Fields()["BSQZTIPJOR"] = Variant(static_cast<std::int16_t>(2));
    rs->Update();
    EXPECT_EQ(Count("BSQZTIPJOR = 2"), 1);
}

TEST_F(RecordsetTest, ForwardOnlyReadOnlyReadsAsItGoesAndServesTheRestByReadingAll) {
    const char* sql = "SELECT BSQZIDEC, BSQZNOMBRE, BSQZIDEC * 2 AS DOBLE FROM TBBS80DT ORDER BY BSQZNIF, BSQZIDEC";
    auto rs = Recordset::Create();
    // A forward-only cursor reads its first row at open, so it is not at Bof and its position is
    // 1.
    rs->Open(sql, cn, adOpenForwardOnly, adLockReadOnly);
    EXPECT_EQ(rs->CursorType(), adOpenForwardOnly);
    EXPECT_FALSE(rs->Bof());
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    EXPECT_EQ(rs->Fields()["BSQZNOMBRE"].Value().AsText(), "ANA");
    // DOBLE is BSQZIDEC * 2, and ANA's row has IDEC 1.
    EXPECT_EQ(rs->Fields()["DOBLE"].Value(), Variant(2));
    rs->MoveFirst();  // at the first row already
    rs->MoveNext();
    EXPECT_EQ(rs->Fields()["BSQZNOMBRE"].Value().AsText(), "JOSÉ");
    EXPECT_EQ(ErrorOf([&] { rs->Fields()[0] = Variant(5); }), err::NotUpdatable);

    // What needs the other rows reads them all and stays at the same row.
    EXPECT_EQ(rs->RecordCount(), 3);
    // After RecordCount has read every row, the cursor is still on the second row.
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    EXPECT_EQ(rs->Fields()["BSQZNOMBRE"].Value().AsText(), "JOSÉ");
    // Once all rows are read, moving backwards works too.
    rs->MovePrevious();
    EXPECT_EQ(rs->Fields()["BSQZNOMBRE"].Value().AsText(), "ANA");
    rs->Close();

    // Past the last row, and an expression's type: the same as the keyset form.
    rs->Open(sql, cn, adOpenForwardOnly, adLockReadOnly);
    int n = 0;
    for (; !rs->Eof(); rs->MoveNext()) ++n;
    EXPECT_EQ(n, 3);
    EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }), err::NoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { (void)rs->Fields()[0].Value(); }), err::NoCurrentRecord);
    // The expression column is typed Integer, as it is under a keyset cursor.
    EXPECT_EQ(rs->Fields()["DOBLE"].Type(), DataTypeEnum::Integer);
    EXPECT_TRUE(rs->Eof());
    // From Eof, MoveFirst returns to the first row read.
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields()["BSQZNOMBRE"].Value().AsText(), "ANA");
    rs->Close();

    rs->Open("SELECT * FROM TBBS80DT WHERE BSQZIDEC = ?", cn, adOpenForwardOnly, adLockReadOnly, -1, {Variant(9)});
    EXPECT_TRUE(rs->Bof() && rs->Eof());
    // With no rows, the position is -1 and not 0.
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_EQ(ErrorOf([&] { rs->MoveFirst(); }), err::NoCurrentRecord);
    EXPECT_EQ(rs->RecordCount(), 0);
}

// write reports the error number that an update on a second connection raises, or 0, to show
// whether the forward-only statement still holds the database.
TEST_F(RecordsetTest, ForwardOnlyReleasesTheDatabaseOnceReadOrClosed) {
    auto other = adotest::OpenDb(path, "clave");
    auto write = [&] { return ErrorOf([&] { other->Execute("UPDATE TBBS80DT SET BSQZTIPJOR = 3"); }); };
    auto rs = Recordset::Create();
    rs->Open("TBBS80DT", cn, adOpenForwardOnly, adLockReadOnly);
    while (!rs->Eof()) rs->MoveNext();
    EXPECT_EQ(write(), 0);  // every row passed: the statement holds nothing
    rs->Close();

    rs->Open("TBBS80DT", cn, adOpenForwardOnly, adLockReadOnly);
    rs->Close();
    // Closing before reading any row also releases the statement.
    EXPECT_EQ(write(), 0);

    // Closing the connection closes its open recordsets.
    rs->Open("TBBS80DT", cn, adOpenForwardOnly, adLockReadOnly);
    // Closing the connection closes rs and releases its statement, so the other connection can
    // still write.
    cn->Close();
    EXPECT_EQ(rs->State(), adStateClosed);
    EXPECT_EQ(write(), 0);
}
