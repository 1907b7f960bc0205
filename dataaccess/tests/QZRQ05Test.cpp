// Readers of an entity's general data and notification contact.
#include <string>
#include <vector>

#include "Fixture.h"

namespace qztest {
namespace {

// Tests for the two readers of _QZRQ05: Recuperar_Datos_Entidad fills a T_clsDG from a TBBSDAGE
// row, and Recuperar_Datos_Persona_Contacto fills a T_clsPC from a TBBSPECO row. SetUp gives every
// test a new instance and a newly built database, and the helpers Insert, Entidad and Contacto fix
// the key to kNif and kDiscri. The tests cover a full round trip, Nulls and wrongly typed values,
// the optional department filter, and failures. On failure the caller's record must be left as it
// was and exactly one error entry with kFailure must be logged.
const std::string kNif = "012345678";
const std::string kDiscri = "00";
// Both readers log this same text on failure; the last test checks it for each.
const std::string kFailure = "No se ha podido recuperar los datos de la entidad";

class QZRQ05Test : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        rq_ = Create<_QZRQ05>(CLSID_QZRQ05);
        ASSERT_TRUE(rq_);
        base_ = BuildDb("BASQZ.MDB");
    }

    // Every field gets a distinct, non-empty value except the first and the flag. Rows built from
    // it differ only by department. The values follow T_clsDG's member order, because this is
    // aggregate initialization.
    static T_clsDG FullEntity(const std::string& department) {
        return {"",
                "E",
                kNif,
                kDiscri,
                "M",
                4711,
                "ACME S.A.",
                department,
                "CALLE 1",
                "48020",
                "48001",
                "www.acme.eus",
                "info@acme.eus",
                "944000000",
                "944000001",
                "944000002",
                "CALLE 2",
                "48013",
                "48002",
                "fiscal@acme.eus",
                "944000003",
                "944000004",
                "944000005",
                true};
    }

    // The 24 values are bound by position, so their order must match the column order of TBBSDAGE.
    // The password is needed only for an enciphered database.
    void Insert(const std::string& path, const T_clsDG& d, const std::string& password = {}) {
        Exec(path,
             "INSERT INTO TBBSDAGE VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {d.DAGEFJ,         d.DAGEFJE,         d.DAGENIF,          d.DAGEDISCRI,     d.DAGEDISMC,
              d.DAGENREF,       d.DAGERAZSOCIAL,   d.DAGEDEPARTAMENTO, d.DAGEDOMSOCIAL,  d.DAGEMUNSOCIAL,
              d.DAGECPOSSOCIAL, d.DAGEWEBSOCIAL,   d.DAGEEMAILSOCIAL,  d.DAGETFNOSOCIAL, d.DAGETFNOSOCIAL2,
              d.DAGEFAXSOCIAL,  d.DAGEDOMFISCAL,   d.DAGEMUNFISCAL,    d.DAGECPOSFISCAL, d.DAGEEMAILFISCAL,
              d.DAGETFNOFISCAL, d.DAGETFNOFISCAL2, d.DAGEFAXFISCAL,    d.DAGEDATOSCOR},
             password);
    }

    // An empty base means the database from SetUp. An empty department means the read is not
    // narrowed, as DepartmentNarrowsTheRowOnlyWhenGiven shows.
    bool Entidad(T_clsDG& out, const std::string& department = {}, const std::string& base = {},
                 const std::string& password = {}) {
        return rq_->Recuperar_Datos_Entidad(kNif, kDiscri, base.empty() ? base_ : base, out, "", password, department);
    }
    bool Contacto(T_clsPC& out, const std::string& base = {}, const std::string& password = {}) {
        return rq_->Recuperar_Datos_Persona_Contacto(kNif, kDiscri, base.empty() ? base_ : base, out, "", password);
    }

    com::Ptr<_QZRQ05> rq_;
    std::string base_;
};

TEST_F(QZRQ05Test, ReadsEveryFieldOfTheEntity) {
    const T_clsDG stored = FullEntity("VENTAS");
    Insert(base_, stored);
    T_clsDG read;
    EXPECT_TRUE(Entidad(read));
    EXPECT_EQ(stored, read);
    // A successful read writes nothing to the log.
    EXPECT_TRUE(log_.entries.empty());
}

TEST_F(QZRQ05Test, NullsReadAsEmptyTextFalseAndZero) {
    using Fill = void (*)(T_clsDG&);
    const struct {
        const char* what;
        const char* columns;  // besides the key, with their values
        Fill expected;        // what differs from an empty record with the key
    } cases[] = {
        {"all Null", ") VALUES (?, ?", [](T_clsDG&) {}},
        {"flag set", ", DAGEDATOSCOR, DAGEWEBSOCIAL) VALUES (?, ?, 1, 'w'",
         [](T_clsDG& r) { r.DAGEDATOSCOR = true, r.DAGEWEBSOCIAL = "w"; }},
        {"reference not a number", ", DAGENREF, DAGERAZSOCIAL) VALUES (?, ?, 'abc', 'R'",
         [](T_clsDG& r) { r.DAGERAZSOCIAL = "R"; }},
        {"reference a number", ", DAGENREF) VALUES (?, ?, 12", [](T_clsDG& r) { r.DAGENREF = 12; }},
    };
    // Each case clears the table and inserts only the key plus the listed columns, so every other
    // column is Null.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Exec(base_, "DELETE FROM TBBSDAGE");
        // as a database installed before its columns refused values of another kind
        auto cn = Connect(base_);
        // Turning off check constraints lets 'abc' into DAGENREF, which a checked column would
        // refuse.
        cn->Execute("PRAGMA ignore_check_constraints = 1");
        cn->Execute(std::string("INSERT INTO TBBSDAGE (DAGENIF, DAGEDISCRI") + c.columns + ")", {kNif, kDiscri});
        cn->Close();
        T_clsDG expected;
        expected.DAGENIF = kNif;
        expected.DAGEDISCRI = kDiscri;
        c.expected(expected);
        // The read starts from a fully filled record. Any field the reader failed to overwrite
        // would show up as a mismatch, so this proves Nulls become "", false and 0. The 'abc' case
        // shows a non-numeric reference reads as 0.
        T_clsDG read = FullEntity("X");
        EXPECT_TRUE(Entidad(read));
        EXPECT_EQ(expected, read);
    }
}

// Two rows share the key. With no department the read returns VENTAS, the row inserted first.
TEST_F(QZRQ05Test, DepartmentNarrowsTheRowOnlyWhenGiven) {
    Insert(base_, FullEntity("VENTAS"));
    Insert(base_, FullEntity("COMPRAS"));
    T_clsDG read;
    EXPECT_TRUE(Entidad(read));
    EXPECT_EQ("VENTAS", read.DAGEDEPARTAMENTO);
    EXPECT_TRUE(Entidad(read, "COMPRAS"));
    EXPECT_EQ("COMPRAS", read.DAGEDEPARTAMENTO);
    // A department with no row answers false and leaves the record with its previous COMPRAS
    // value.
    EXPECT_FALSE(Entidad(read, "OTRO"));
    EXPECT_EQ("COMPRAS", read.DAGEDEPARTAMENTO);
}

TEST_F(QZRQ05Test, ReadsTheContactWithNullsAsEmptyText) {
    Exec(base_,
         "INSERT INTO TBBSPECO VALUES ('', ?, ?, '1234567', 'L', 'ANE', 'KALEA', '48020', '48001', "
         "'a@b.eus', '944', NULL, '946')",
         {kNif, kDiscri});
    T_clsPC read;
    EXPECT_TRUE(Contacto(read));
    // The NULL in the twelfth column comes back as the empty string.
    const T_clsPC expected{"",      kNif,    kDiscri,   "1234567", "L", "ANE", "KALEA",
                           "48020", "48001", "a@b.eus", "944",     "",  "946"};
    EXPECT_EQ(expected, read);
}

TEST_F(QZRQ05Test, FailureLeavesTheRecordAndLogsOneEntry) {
    const std::string password = "clave";
    const std::string enciphered = BuildDb("CIFRADA.MDB", password);
    // The enciphered file gets both rows, so that only the password can make its reads fail.
    Insert(enciphered, FullEntity(""), password);
    Exec(enciphered, "INSERT INTO TBBSPECO (PECONIF, PECODISCRI) VALUES (?, ?)", {kNif, kDiscri}, password);
    // This database is built from the auxiliary SQL, and here it stands for a database without the
    // table the readers query.
    const std::string auxiliary = BuildDb("BASAX.MDB", {}, qzdata::auxiliarySql());
    const struct {
        const char* what;
        std::string base, password;
    } cases[] = {
        {"wrong password", enciphered, "mala"},
        {"no row for the entity", base_, ""},
        {"no such table", auxiliary, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is filled beforehand so that an overwrite by a failing read would be visible.
        const T_clsDG entityBefore = FullEntity("ANTES");
        T_clsDG entity = entityBefore;
        log_.entries.clear();
        EXPECT_FALSE(Entidad(entity, {}, c.base, c.password));
        EXPECT_EQ(entityBefore, entity);
        ASSERT_EQ(1u, log_.entries.size());
        EXPECT_EQ("QZ8005LIB", log_.entries[0].source);
        EXPECT_EQ(sys::EventType::Error, log_.entries[0].type);
        EXPECT_EQ(kFailure, log_.entries[0].text);

        T_clsPC contactBefore;
        contactBefore.PECONOMBRE = "ANTES";
        T_clsPC contact = contactBefore;
        log_.entries.clear();
        EXPECT_FALSE(Contacto(contact, c.base, c.password));
        EXPECT_EQ(contactBefore, contact);
        ASSERT_EQ(1u, log_.entries.size());
        EXPECT_EQ(kFailure, log_.entries[0].text);
    }
    // The right password reads both.
    T_clsDG entity;
    T_clsPC contact;
    // With the right password both reads succeed, which shows the failures above came from the
    // password and not from the file.
    EXPECT_TRUE(Entidad(entity, {}, enciphered, password));
    EXPECT_TRUE(Contacto(contact, enciphered, password));
}

}  // namespace
}  // namespace qztest
