// Project rows and the contract records of the three aid lines.
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Fixture.h"
#include "com/Error.h"

namespace qztest {
namespace {

// Tests for _cls8005, which stores, reads, deletes and clears the contract records of three lines
// (tables TBBS80DT, TBBS80DI and TBBS80DC) and the project rows in TBBS80PR. The typed suite
// ContractLine runs one set of tests for each of the descriptors LineT, LineI and LineC. Each
// descriptor gives its record type, project number, table, member pointers to the line's five
// methods, the dates stored as Null when absent, and the records expected after a read-back or a
// clear. Cls8005Test gives each test a new instance and database, and ProjectRow adds the three
// imported project rows. A final test checks that failing calls return their neutral value and log
// one entry.
const std::string kNif = " 12345678";
const std::string kDiscri = "0";

// Writes raw bytes, used to make a file that is not a database.
void WriteBytesOf(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Returns the serial date as a double. MissingRowGivesTheZeroRecord shows that 0.0 is 30/12/1899.
double Day(int year, int month, int day) {
    return ado::DateSerial(year, month, day);
}

// What differs between the lines, for tests written once for the three.
struct LineT {
    using Rec = T_cls80T;
    // This is both the BSQZIDPRO of each sample and the project argument passed by the
    // ContractLine helpers.
    static constexpr std::int32_t kProyec = 1;
    static constexpr const char* kTable = "TBBS80DT";
    // Member-function pointers, called as (cls_.get()->*L::Recupera)(...) so that one test body
    // serves all three lines.
    static constexpr auto Recupera = &_cls8005::Recupera_80T;
    static constexpr auto Graba = &_cls8005::Graba_80T;
    static constexpr auto Borra = &_cls8005::Borra_80T;
    static constexpr auto Limpia = &_cls8005::Limpia_Datos_80T;
    static constexpr auto ObtenId = &_cls8005::Obten_ID_80T;
    // Dates whose absent value is stored as Null.
    static inline const std::vector<std::pair<const char*, double Rec::*>> kAbsentDates = {
        {"BSQZFECNAC", &Rec::BSQZFECNAC},
        {"BSQZFECINI", &Rec::BSQZFECINI},
        {"BSQZFECFIN", &Rec::BSQZFECFIN},
        {"BSQZFECTRA", &Rec::BSQZFECTRA},
    };

    // Every field set, each to a value of its own.
    static Rec Sample(std::int32_t idec) {
        // Every field is given a distinct value, so a field that is dropped or swapped on the way
        // to the table and back fails the comparison.
        return {
            .BSQZNIF = kNif,
            .BSQZDISCRI = kDiscri,
            .BSQZIDPRO = kProyec,
            .BSQZIDEC = idec,
            .BSQZDNI = "11111111",
            .BSQZDNILTR = "H",
            .BSQZNOMBRE = "MIREN",
            .BSQZAPELLIDO1 = "ETXEBERRIA",
            .BSQZAPELLIDO2 = "NÚÑEZ",
            .BSQZSEXO = 2,
            .BSQZDOMICILIO = "KALE NAGUSIA 1",
            .BSQZMUNICIPIO = "48020",
            .BSQZCP = "48001",
            .BSQZFECNAC = Day(1980, 5, 17),
            .BSQZTITACA = "03",
            .BSQZTITESP = "QUÍMICA",
            .BSQZPARENTESCO = "NINGUNO",
            .BSQZTIPCON = "402",
            .BSQZFECINI = Day(2004, 1, 2),
            .BSQZFECFIN = Day(2004, 12, 31),
            .BSQZFECTRA = Day(2005, 3, 1),
            .BSQZTIPJOR = 2,
            .BSQZHOCONT = 1200,
            .BSQZHOCONV = 1700,
            .BSQZCONVENIO = "METAL",
            .BSQZCENTRADIR = "POLÍGONO 3",
            .BSQZCENTRACP = "48950",
            .BSQZCENTRAMUN = "48044",
            .BSQZCENTRANEM = 37,
            .BSQZCENTRASEC = "07",
            .BSQZPUESTO = "OPERARIA",
            .BSQZGRUCOT = "05",
            .BSQZSALARIO = 18000.5,
            .BSQZCOSTSS = 5400.25,
            .BSQZRETRIBUCION = 23400.75,
            .BSQZDAOK = true,
        };
    }
    // The record as read back after storing `stored`.
    static Rec ReadBack(Rec stored) { return stored; }
    // The record after the clearer ran on `before`.
    static Rec Cleared(const Rec&) {
        // The clearer leaves every field empty or zero, except the absent dates, which it sets to
        // kFechaAusente. The argument is not used for line T.
        Rec r;
        for (const auto& [name, date] : kAbsentDates) r.*date = kFechaAusente;
        return r;
    }
};

struct LineI {
    using Rec = T_cls80I;
    static constexpr std::int32_t kProyec = 2;
    static constexpr const char* kTable = "TBBS80DI";
    static constexpr auto Recupera = &_cls8005::Recupera_80I;
    static constexpr auto Graba = &_cls8005::Graba_80I;
    static constexpr auto Borra = &_cls8005::Borra_80I;
    static constexpr auto Limpia = &_cls8005::Limpia_Datos_80I;
    static constexpr auto ObtenId = &_cls8005::Obten_ID_80I;
    static inline const std::vector<std::pair<const char*, double Rec::*>> kAbsentDates = {
        {"BSQZFECNAC", &Rec::BSQZFECNAC},
        {"BSQZFECINI", &Rec::BSQZFECINI},
    };

    // Unlike the other two lines, this sample sets BSQZANTIGU and leaves out the end and transfer
    // dates. Any member not named keeps its default.
    static Rec Sample(std::int32_t idec) {
        return {
            .BSQZNIF = kNif,
            .BSQZDISCRI = kDiscri,
            .BSQZIDPRO = kProyec,
            .BSQZIDEC = idec,
            .BSQZDNI = "22222222",
            .BSQZDNILTR = "J",
            .BSQZNOMBRE = "IÑAKI",
            .BSQZAPELLIDO1 = "GARCÍA",
            .BSQZAPELLIDO2 = "LOPEZ",
            .BSQZSEXO = 1,
            .BSQZDOMICILIO = "ALAMEDA 5",
            .BSQZMUNICIPIO = "48013",
            .BSQZCP = "48011",
            .BSQZFECNAC = Day(1975, 11, 3),
            .BSQZTITACA = "02",
            .BSQZTITESP = "TORNERO",
            .BSQZPARENTESCO = "HIJO",
            .BSQZTIPCON = "100",
            .BSQZFECINI = Day(2005, 2, 14),
            .BSQZTIPJOR = 1,
            .BSQZHOCONT = 1750,
            .BSQZHOCONV = 1760,
            .BSQZCONVENIO = "QUÍMICAS",
            .BSQZCENTRADIR = "MUELLE 2",
            .BSQZCENTRACP = "48930",
            .BSQZCENTRAMUN = "48015",
            .BSQZCENTRANEM = 12,
            .BSQZCENTRASEC = "03",
            .BSQZPUESTO = "TORNERO",
            .BSQZANTIGU = 400,
            .BSQZGRUCOT = "08",
            .BSQZSALARIO = 21000.0,
            .BSQZCOSTSS = 6300.5,
            .BSQZRETRIBUCION = 27300.5,
            .BSQZDAOK = false,
        };
    }
    static Rec ReadBack(Rec stored) { return stored; }
    static Rec Cleared(const Rec&) {
        Rec r;
        for (const auto& [name, date] : kAbsentDates) r.*date = kFechaAusente;
        return r;
    }
};

struct LineC {
    using Rec = T_cls80C;
    static constexpr std::int32_t kProyec = 3;
    static constexpr const char* kTable = "TBBS80DC";
    static constexpr auto Recupera = &_cls8005::Recupera_80C;
    static constexpr auto Graba = &_cls8005::Graba_80C;
    static constexpr auto Borra = &_cls8005::Borra_80C;
    static constexpr auto Limpia = &_cls8005::Limpia_Datos_80C;
    static constexpr auto ObtenId = &_cls8005::Obten_ID_80C;
    // BSQZFACC is not listed here: LineCKeepsNoWorkingDayAndStoresFaccAsItIs shows it is stored as
    // its value, not as Null.
    static inline const std::vector<std::pair<const char*, double Rec::*>> kAbsentDates = {
        {"BSQZFECNAC", &Rec::BSQZFECNAC},
        {"BSQZFECINI", &Rec::BSQZFECINI},
        {"BSQZFECINM", &Rec::BSQZFECINM},
    };

    static Rec Sample(std::int32_t idec) {
        return {
            .BSQZNIF = kNif,
            .BSQZDISCRI = kDiscri,
            .BSQZIDPRO = kProyec,
            .BSQZIDEC = idec,
            .BSQZDNI = "33333333",
            .BSQZDNILTR = "P",
            .BSQZNOMBRE = "AINHOA",
            .BSQZAPELLIDO1 = "ZUBIZARRETA",
            .BSQZAPELLIDO2 = "URIBE",
            .BSQZSEXO = 2,
            .BSQZDOMICILIO = "PLAZA 7",
            .BSQZMUNICIPIO = "48069",
            .BSQZCP = "48200",
            .BSQZFECNAC = Day(1990, 7, 30),
            .BSQZTITACA = "04",
            .BSQZTITESP = "DISEÑO",
            .BSQZPARENTESCO = "SOBRINA",
            .BSQZTIPCON = "200",
            .BSQZFECINI = Day(2003, 9, 1),
            .BSQZFECINM = Day(2005, 4, 1),
            .BSQZTIPJOR = 2,
            .BSQZHOCONT = 1500,
            .BSQZHOCONV = 7,
            .BSQZCONVENIO = "COMERCIO",
            .BSQZCENTRADIR = "GRAN VÍA 9",
            .BSQZCENTRACP = "48009",
            .BSQZCENTRAMUN = "48020",
            .BSQZCENTRANEM = 150,
            .BSQZCENTRASEC = "11",
            .BSQZAMTIPJOR = "2",
            .BSQZAMNUMHOR = 20,
            .BSQZAMPUETRA = "DEPENDIENTA",
            .BSQZAMCATPR = "AUXILIAR",
            .BSQZAMGRUCOT = "07",
            .BSQZAMRETABRU = 9000.1,
            .BSQZAMSALBAS = 600.2,
            .BSQZAMCOMP = 50.3,
            .BSQZAMCOMEXT = 20.4,
            .BSQZAMPAEXT = 100.5,
            .BSQZAMBASCOT = 770.6,
            .BSQZAMTOTAL = 9500.7,
            .BSQZDMTIPJOR = "1",
            .BSQZDMNUMHOR = 40,
            .BSQZDMPUETRA = "ENCARGADA",
            .BSQZDMCATPR = "OFICIAL",
            .BSQZDMGRUCOT = "05",
            .BSQZDMRETABRU = 19000.1,
            .BSQZDMSALBAS = 1200.2,
            .BSQZDMCOMP = 150.3,
            .BSQZDMCOMEXT = 60.4,
            .BSQZDMPAEXT = 200.5,
            .BSQZDMBASCOT = 1610.6,
            .BSQZDMTOTAL = 19900.7,
            .BSQZFACC = Day(2005, 1, 1),
            .BSQZPORCEN = 3.25,
            .BSQZDAOK = true,
        };
    }
    // Working day and annual hours of the contract are never stored.
    static Rec ReadBack(Rec stored) {
        // These three fields are reset because the store drops them and the read leaves them at
        // zero.
        stored.BSQZTIPJOR = 0;
        stored.BSQZHOCONT = 0;
        stored.BSQZHOCONV = 0;
        return stored;
    }
    // The clearer also sets BSQZFACC to the absent date and both TIPJOR texts to "0". It leaves
    // the working day and hours untouched, so they keep the values they had in `before`.
    static Rec Cleared(const Rec& before) {
        Rec r;
        for (const auto& [name, date] : kAbsentDates) r.*date = kFechaAusente;
        r.BSQZFACC = kFechaAusente;
        r.BSQZAMTIPJOR = "0";
        r.BSQZDMTIPJOR = "0";
        r.BSQZTIPJOR = before.BSQZTIPJOR;
        r.BSQZHOCONT = before.BSQZHOCONT;
        r.BSQZHOCONV = before.BSQZHOCONV;
        return r;
    }
};

class Cls8005Test : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        cls_ = Create<_cls8005>(CLSID_cls8005);
        ASSERT_TRUE(cls_);
        base_ = BuildDb("BASQZ.MDB");
    }

    // The where text is pasted into the SQL as is. The default "1 = 1" counts every row.
    long Count(const std::string& table, const std::string& where = "1 = 1") const {
        return Scalar(base_, "SELECT count(*) FROM " + table + " WHERE " + where).AsLong();
    }

    com::Ptr<_cls8005> cls_;
    std::string base_;
};

template <class L>
class ContractLine : public Cls8005Test {
protected:
    using Rec = typename L::Rec;

    Rec Recupera(std::int32_t idec, const std::string& discri = kDiscri) {
        return (cls_.get()->*L::Recupera)(base_, kNif, discri, L::kProyec, idec, Sin_Bloqueo, "", "");
    }
    // The key comes from the record itself, so changing BSQZIDEC or BSQZDISCRI on a copy targets
    // another row.
    bool Graba(const Rec& r, T_Bloqueo lock = Sin_Bloqueo) {
        return (cls_.get()->*L::Graba)(base_, r.BSQZNIF, r.BSQZDISCRI, r.BSQZIDPRO, r.BSQZIDEC, r, lock, "", "");
    }
    bool Borra(std::int32_t idec) { return (cls_.get()->*L::Borra)(base_, kNif, kDiscri, L::kProyec, idec, "", ""); }
    std::int32_t ObtenId() { return (cls_.get()->*L::ObtenId)(base_, kNif, kDiscri, L::kProyec, Solo_Lectura, "", ""); }
    // Reads one column straight from the table, bypassing the reader, to see how a value was
    // stored, for example whether it is Null.
    ado::Variant Stored(const char* column, std::int32_t idec) const {
        return Scalar(base_,
                      std::string("SELECT ") + column + " FROM " + L::kTable +
                          " WHERE BSQZNIF = ? AND BSQZDISCRI = ? AND BSQZIDPRO = ? AND BSQZIDEC = ?",
                      {kNif, kDiscri, L::kProyec, idec});
    }
};

using Lines = ::testing::Types<LineT, LineI, LineC>;
TYPED_TEST_SUITE(ContractLine, Lines);

TYPED_TEST(ContractLine, StoredRecordReadsBackAndASecondStoreOverwritesIt) {
    const auto first = TypeParam::Sample(1);
    ASSERT_TRUE(this->Graba(first));
    EXPECT_EQ(TypeParam::ReadBack(first), this->Recupera(1));

    auto second = first;
    second.BSQZNOMBRE = "OTRO NOMBRE";
    second.BSQZFECNAC = Day(1985, 1, 31);
    second.BSQZDAOK = !first.BSQZDAOK;
    // The second store uses Con_Bloqueo on the same key; the row count of 1 shows it updated the
    // row instead of adding one.
    ASSERT_TRUE(this->Graba(second, Con_Bloqueo));
    EXPECT_EQ(1, this->Count(TypeParam::kTable));
    EXPECT_EQ(TypeParam::ReadBack(second), this->Recupera(1));
}

TYPED_TEST(ContractLine, AbsentDatesAreStoredAsNullAndReadBack) {
    auto record = TypeParam::Sample(1);
    for (const auto& [name, date] : TypeParam::kAbsentDates) record.*date = kFechaAusente;
    ASSERT_TRUE(this->Graba(record));
    for (const auto& [name, date] : TypeParam::kAbsentDates) EXPECT_TRUE(this->Stored(name, 1).IsNull()) << name;
    EXPECT_EQ(TypeParam::ReadBack(record), this->Recupera(1));

    // The absent date with a time of day is an ordinary date.
    const auto& [name, date] = TypeParam::kAbsentDates.front();
    // Half a day past kFechaAusente is no longer equal to it, so it must be stored and read back
    // as an ordinary date, not as Null.
    record.*date = kFechaAusente + 0.5;
    ASSERT_TRUE(this->Graba(record));
    EXPECT_EQ(kFechaAusente + 0.5, this->Stored(name, 1).AsDate());
    EXPECT_EQ(kFechaAusente + 0.5, this->Recupera(1).*date);
}

TYPED_TEST(ContractLine, MissingRowGivesTheZeroRecord) {
    ASSERT_TRUE(this->Graba(TypeParam::Sample(1)));
    const auto r = this->Recupera(2);
    // A key with no row gives the value-initialized record: its dates are 0.0, not kFechaAusente,
    // unlike a row whose date columns are Null.
    EXPECT_EQ(typename TypeParam::Rec{}, r);
    EXPECT_EQ(0, r.BSQZIDPRO);
    EXPECT_EQ(0.0, r.BSQZFECNAC);  // 30/12/1899, not the absent date
}

TYPED_TEST(ContractLine, NextIdIsTheLargestPlusOne) {
    EXPECT_EQ(1, this->ObtenId());
    // Ids 1, 2 and 5 give 6: the largest plus one, so the gaps at 3 and 4 are not reused. The row
    // with discriminator "1" and id 9 is outside the entity and is not counted.
    for (std::int32_t id : {1, 2, 5}) ASSERT_TRUE(this->Graba(TypeParam::Sample(id)));
    auto elsewhere = TypeParam::Sample(9);  // another entity does not count
    elsewhere.BSQZDISCRI = "1";
    ASSERT_TRUE(this->Graba(elsewhere));
    EXPECT_EQ(6, this->ObtenId());
}

TYPED_TEST(ContractLine, RefusedValueStoresNothing) {
    const auto first = TypeParam::Sample(1);
    ASSERT_TRUE(this->Graba(first));
    auto tooLong = first;
    // 51 characters is more than the name column accepts. The update is refused, and the stored
    // row keeps its earlier values.
    tooLong.BSQZNOMBRE = std::string(51, 'X');
    EXPECT_FALSE(this->Graba(tooLong));
    EXPECT_EQ(TypeParam::ReadBack(first), this->Recupera(1));

    // The same refusal applies when the store would insert a new row: the count stays at 1.
    tooLong.BSQZIDEC = 2;
    EXPECT_FALSE(this->Graba(tooLong));
    EXPECT_EQ(1, this->Count(TypeParam::kTable));

    // Solo_Lectura, and a lock value outside the named ones, both make the store answer false
    // without writing.
    EXPECT_FALSE(this->Graba(TypeParam::Sample(3), Solo_Lectura));
    EXPECT_FALSE(this->Graba(TypeParam::Sample(3), static_cast<T_Bloqueo>(3)));
    EXPECT_EQ(1, this->Count(TypeParam::kTable));
}

TYPED_TEST(ContractLine, DateTheDateTypeCannotHoldStoresNothing) {
    const auto first = TypeParam::Sample(1);
    ASSERT_TRUE(this->Graba(first));
    // Each value, 1e7, -1e7 and NaN, is refused both as an update of id 1 and as an insert of id
    // 2.
    for (double bad : {1e7, -1e7, std::nan("")}) {
        SCOPED_TRACE(bad);
        auto record = first;
        record.BSQZFECNAC = bad;
        EXPECT_FALSE(this->Graba(record));
        EXPECT_EQ(TypeParam::ReadBack(first), this->Recupera(1));
        record.BSQZIDEC = 2;
        EXPECT_FALSE(this->Graba(record));
        EXPECT_EQ(1, this->Count(TypeParam::kTable));
    }
}

TYPED_TEST(ContractLine, DeleterRemovesTheRowAndRaisesAFailingStatement) {
    ASSERT_TRUE(this->Graba(TypeParam::Sample(1)));
    ASSERT_TRUE(this->Graba(TypeParam::Sample(2)));
    EXPECT_TRUE(this->Borra(1));
    EXPECT_EQ(0, this->Recupera(1).BSQZIDPRO);
    EXPECT_EQ(TypeParam::kProyec, this->Recupera(2).BSQZIDPRO);
    // Deleting a row that no longer exists still answers true.
    EXPECT_TRUE(this->Borra(1));  // nothing left to delete

    this->Exec(this->base_, std::string("DROP TABLE ") + TypeParam::kTable);
    // Once the table is gone, the line deleter throws com::Error. Borra_Proyecto, by contrast,
    // answers false in DeleterAnswersWhetherTheStatementRan.
    EXPECT_THROW(this->Borra(2), com::Error);
}

TYPED_TEST(ContractLine, ClearerEmptiesTheRecordInMemory) {
    auto record = TypeParam::Sample(4);
    // The clearer returns an empty variant and changes the record in place into the descriptor's
    // Cleared form.
    EXPECT_TRUE(((this->cls_.get())->*TypeParam::Limpia)(record).IsEmpty());
    EXPECT_EQ(TypeParam::Cleared(TypeParam::Sample(4)), record);
}

// Rows written by other means may hold Nulls anywhere: they read as empty values.
TEST_F(Cls8005Test, NullColumnsReadAsEmptyValues) {
    Exec(base_, "INSERT INTO TBBS80DT (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC) VALUES (?, ?, 1, 7)", {kNif, kDiscri});
    const T_cls80T r = cls_->Recupera_80T(base_, kNif, kDiscri, 1, 7, Sin_Bloqueo, "", "");
    T_cls80T expected;
    expected.BSQZNIF = kNif;
    expected.BSQZDISCRI = kDiscri;
    expected.BSQZIDPRO = 1;
    expected.BSQZIDEC = 7;
    // Null date columns in line T read as kFechaAusente; every other Null reads as an empty or
    // zero value.
    expected.BSQZFECNAC = expected.BSQZFECINI = expected.BSQZFECFIN = expected.BSQZFECTRA = kFechaAusente;
    EXPECT_EQ(expected, r);
}

TEST_F(Cls8005Test, LineCKeepsNoWorkingDayAndStoresFaccAsItIs) {
    auto record = LineC::Sample(1);
    // BSQZFACC set to kFechaAusente is written as that date, and the column is not Null, as the
    // AsDate read below shows.
    record.BSQZFACC = kFechaAusente;
    ASSERT_TRUE(cls_->Graba_80C(base_, kNif, kDiscri, 3, 1, record, Sin_Bloqueo, "", ""));
    EXPECT_EQ(kFechaAusente, Scalar(base_, "SELECT BSQZFACC FROM TBBS80DC").AsDate());
    const T_cls80C back = cls_->Recupera_80C(base_, kNif, kDiscri, 3, 1, Sin_Bloqueo, "", "");
    EXPECT_EQ(kFechaAusente, back.BSQZFACC);
    EXPECT_EQ(0, back.BSQZTIPJOR);
    EXPECT_EQ(0, back.BSQZHOCONT);
    EXPECT_EQ(0, back.BSQZHOCONV);
}

// A call that fails answers its neutral value and writes one entry: the call,
// its database and key, and the error's number and description.
TEST_F(Cls8005Test, FailingCallsAnswerTheNeutralValueAndLogTheCallAndTheError) {
    const std::string missing = Path("FALTA.MDB");
    const std::string enciphered = BuildDb("CIFRADA.MDB", "clave");
    const std::string damaged = Path("DANADA.MDB");
    WriteBytesOf(damaged, std::string(4096, 'x'));
    Exec(base_, "DROP TABLE TBBS80DI");
    // This gives project 1 a TBBS80PR row, so Graba_Proyecto succeeds for 1 at the end and fails
    // for 4 in the case "no project row".
    Exec(base_, "INSERT INTO TBBS80PR VALUES ('9', '12', '80', '2005', 0, ?, ?, 1, 'T', 0)", {kNif, kDiscri});
    auto tooLong = LineT::Sample(1);
    tooLong.BSQZNOMBRE = std::string(51, 'X');
    // This is how the key's two strings appear, quoted, in each log entry.
    const std::string key = "\"" + kNif + "\", \"" + kDiscri + "\", ";
    struct Case {
        const char* what;
        std::function<bool()> neutral;  // the call, true when it answered its neutral value
        std::string entry;              // the entry's beginning
        std::string cause;              // found in the entry
    };
    const std::vector<Case> cases = {
        {"missing file",
         [&] { return cls_->Recupera_80T(missing, kNif, kDiscri, 1, 7, Sin_Bloqueo, "", "") == T_cls80T{}; },
         "cls8005.Recupera_80T(" + missing + ", " + key + "1, 7): error -2147467259: ", "FALTA.MDB"},
        {"wrong password",
         [&] { return cls_->Recupera_Proyecto(enciphered, kNif, kDiscri, 1, Con_Bloqueo, "", "mala") == T_clsPR80{}; },
         "cls8005.Recupera_Proyecto(" + enciphered + ", " + key + "1): error -2147217843: ", "contraseña"},
        {"not a database", [&] { return cls_->Obten_ID_80C(damaged, kNif, kDiscri, 3, Solo_Lectura, "", "") == 0; },
         "cls8005.Obten_ID_80C(" + damaged + ", " + key + "3): error -2147467259: ", "DANADA.MDB"},
        {"no such table",
         [&] { return !cls_->Graba_80I(base_, kNif, kDiscri, 2, 1, LineI::Sample(1), Sin_Bloqueo, "", ""); },
         "cls8005.Graba_80I(" + base_ + ", " + key + "2, 1): error ", "TBBS80DI"},
        {"refused value", [&] { return !cls_->Graba_80T(base_, kNif, kDiscri, 1, 1, tooLong, Sin_Bloqueo, "", ""); },
         "cls8005.Graba_80T(" + base_ + ", " + key + "1, 1): error ", ""},
        {"no project row", [&] { return !cls_->Graba_Proyecto(base_, kNif, kDiscri, 4, {}, true, "", ""); },
         "cls8005.Graba_Proyecto(" + base_ + ", " + key + "4): no project row has the key", ""},
        {"delete on a missing file", [&] { return !cls_->Borra_Proyecto(missing, kNif, kDiscri, 1, "", ""); },
         "cls8005.Borra_Proyecto(" + missing + ", " + key + "1): error -2147467259: ", "FALTA.MDB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.entries.clear();
        EXPECT_TRUE(c.neutral());
        ASSERT_EQ(1u, log_.entries.size());
        EXPECT_EQ("QZ8005LIB", log_.entries[0].source);
        EXPECT_EQ(sys::EventType::Error, log_.entries[0].type);
        // rfind with position 0 returns 0 only when the entry starts with c.entry.
        EXPECT_EQ(0u, log_.entries[0].text.rfind(c.entry, 0)) << log_.entries[0].text;
        // An empty cause is found in any text, so those cases check only the beginning of the
        // entry.
        EXPECT_NE(std::string::npos, log_.entries[0].text.find(c.cause)) << log_.entries[0].text;
        EXPECT_EQ(std::string::npos, log_.entries[0].text.find("mala")) << "no password in the log";
    }
    // what succeeds, and a row that is not there, write nothing
    log_.entries.clear();
    // An empty table gives 1 as the next id.
    EXPECT_EQ(1, cls_->Obten_ID_80T(base_, kNif, kDiscri, 1, Solo_Lectura, "", ""));
    // A missing row gives the zero record and writes no entry.
    EXPECT_EQ(T_cls80T{}, cls_->Recupera_80T(base_, kNif, kDiscri, 1, 7, Sin_Bloqueo, "", ""));
    EXPECT_TRUE(cls_->Graba_Proyecto(base_, kNif, kDiscri, 1, {}, true, "", ""));
    EXPECT_TRUE(log_.entries.empty());
}

class ProjectRow : public Cls8005Test {
protected:
    void SetUp() override {
        Cls8005Test::SetUp();
        // As the import writes them: one row per aid line, flag False.
        for (const char* line : {"1, 'T'", "2, 'I'", "3, 'C'"})
            Exec(base_, std::string("INSERT INTO TBBS80PR VALUES ('9', '12', '80', '2005', 0, ?, ?, ") + line + ", 0)",
                 {kNif, kDiscri});
    }
    // Defaults to Con_Bloqueo; ReadsTheRowOrTheZeroRecord also reads with Solo_Lectura.
    T_clsPR80 Recupera(std::int32_t proyec, T_Bloqueo lock = Con_Bloqueo) {
        return cls_->Recupera_Proyecto(base_, kNif, kDiscri, proyec, lock, "", "");
    }
    bool Graba(std::int32_t proyec, bool flag) {
        return cls_->Graba_Proyecto(base_, kNif, kDiscri, proyec, T_clsPR80{}, flag, "", "");
    }
    // These are the values SetUp inserted, in T_clsPR80's member order, with the flag as the last
    // one.
    static T_clsPR80 Imported(std::int32_t proyec, const char* letter, bool flag = false) {
        return {"9", "12", "80", "2005", 0, kNif, kDiscri, proyec, letter, flag};
    }
};

TEST_F(ProjectRow, ReadsTheRowOrTheZeroRecord) {
    EXPECT_EQ(Imported(2, "I"), Recupera(2));
    EXPECT_EQ(Imported(3, "C"), Recupera(3, Solo_Lectura));
    EXPECT_EQ(T_clsPR80{}, Recupera(4));
    // The same project under discriminator "9" has no row, so the read gives the zero record.
    EXPECT_EQ(T_clsPR80{}, cls_->Recupera_Proyecto(base_, kNif, "9", 1, Con_Bloqueo, "", ""));
}

TEST_F(ProjectRow, StoresOnlyTheFlag) {
    EXPECT_TRUE(Graba(1, false));  // already False: succeeds, changes nothing
    EXPECT_EQ(Imported(1, "T"), Recupera(1));
    // Graba passes an empty T_clsPR80, yet the other columns keep their imported values, so only
    // the flag is written.
    EXPECT_TRUE(Graba(1, true));
    EXPECT_EQ(Imported(1, "T", true), Recupera(1));
    EXPECT_EQ(Imported(2, "I"), Recupera(2));
    EXPECT_TRUE(Graba(1, false));
    EXPECT_EQ(Imported(1, "T"), Recupera(1));
    // Project 4 has no row: the store answers false and adds none, so the count stays at 3.
    EXPECT_FALSE(Graba(4, true));  // no row
    EXPECT_EQ(3, Count("TBBS80PR"));
}

TEST_F(ProjectRow, DeleterAnswersWhetherTheStatementRan) {
    EXPECT_TRUE(cls_->Borra_Proyecto(base_, kNif, kDiscri, 2, "", ""));
    // A second delete of the same project still answers true, and the count shows only one row
    // went.
    EXPECT_TRUE(cls_->Borra_Proyecto(base_, kNif, kDiscri, 2, "", ""));
    EXPECT_EQ(2, Count("TBBS80PR"));
    Exec(base_, "DROP TABLE TBBS80PR");
    EXPECT_FALSE(cls_->Borra_Proyecto(base_, kNif, kDiscri, 1, "", ""));
}

}  // namespace
}  // namespace qztest
