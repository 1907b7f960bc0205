// Databases that cannot be used: every method answers with its failure
// result, nothing is written and nothing crashes.
#include <functional>
#include <optional>
#include <string>

#include "Fixture.h"

namespace qztest {
namespace {

// The key that every call uses and that FilledDb's rows carry.
const std::string kNif = " 12345678";
const std::string kDiscri = "0";

// Creates both classes through the test registry, so each test goes through the same creation path
// the program uses.
class BadInput : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        cls_ = Create<_cls8005>(CLSID_cls8005);
        rq_ = Create<_QZRQ05>(CLSID_QZRQ05);
        ASSERT_TRUE(cls_ && rq_);
    }

    // Every method of both classes on `base`, each expected to fail.
    void ExpectEveryMethodFails(const std::string& base, const std::string& password = {}) {
        const std::string& n = kNif;
        const std::string& d = kDiscri;
        const std::string& p = password;
        // For the project only BSQZIDPRO is checked: a failed read gives the zero record, so that
        // field is 0.
        EXPECT_EQ(0, cls_->Recupera_Proyecto(base, n, d, 1, Con_Bloqueo, "", p).BSQZIDPRO);
        EXPECT_FALSE(cls_->Graba_Proyecto(base, n, d, 1, T_clsPR80{}, true, "", p));
        EXPECT_FALSE(cls_->Borra_Proyecto(base, n, d, 1, "", p));

        T_cls80T t;
        // Each record carries the same key, so if a write succeeded it would change the rows
        // FilledDb made, and Contents would show the change.
        t.BSQZNIF = n, t.BSQZDISCRI = d, t.BSQZIDPRO = 1, t.BSQZIDEC = 1;
        EXPECT_EQ(T_cls80T{}, cls_->Recupera_80T(base, n, d, 1, 1, Sin_Bloqueo, "", p));
        EXPECT_FALSE(cls_->Graba_80T(base, n, d, 1, 1, t, Sin_Bloqueo, "", p));
        EXPECT_FALSE(cls_->Borra_80T(base, n, d, 1, 1, "", p));
        // 0 means failure here, since a readable table with no contracts would answer 1.
        EXPECT_EQ(0, cls_->Obten_ID_80T(base, n, d, 1, Solo_Lectura, "", p));

        T_cls80I i;
        i.BSQZNIF = n, i.BSQZDISCRI = d, i.BSQZIDPRO = 2, i.BSQZIDEC = 1;
        EXPECT_EQ(T_cls80I{}, cls_->Recupera_80I(base, n, d, 2, 1, Sin_Bloqueo, "", p));
        EXPECT_FALSE(cls_->Graba_80I(base, n, d, 2, 1, i, Sin_Bloqueo, "", p));
        EXPECT_FALSE(cls_->Borra_80I(base, n, d, 2, 1, "", p));
        EXPECT_EQ(0, cls_->Obten_ID_80I(base, n, d, 2, Solo_Lectura, "", p));

        T_cls80C c;
        c.BSQZNIF = n, c.BSQZDISCRI = d, c.BSQZIDPRO = 3, c.BSQZIDEC = 1;
        EXPECT_EQ(T_cls80C{}, cls_->Recupera_80C(base, n, d, 3, 1, Sin_Bloqueo, "", p));
        EXPECT_FALSE(cls_->Graba_80C(base, n, d, 3, 1, c, Sin_Bloqueo, "", p));
        EXPECT_FALSE(cls_->Borra_80C(base, n, d, 3, 1, "", p));
        EXPECT_EQ(0, cls_->Obten_ID_80C(base, n, d, 3, Solo_Lectura, "", p));

        T_clsDG entity;
        entity.DAGERAZSOCIAL = "ANTES";
        T_clsPC contact;
        contact.PECONOMBRE = "ANTES";
        const T_clsDG entityBefore = entity;
        const T_clsPC contactBefore = contact;
        // The log is cleared first, so the count below covers just the two QZRQ05 calls, one entry
        // each.
        log_.entries.clear();
        EXPECT_FALSE(rq_->Recuperar_Datos_Entidad(n, d, base, entity, "", p, ""));
        EXPECT_FALSE(rq_->Recuperar_Datos_Persona_Contacto(n, d, base, contact, "", p));
        // A failed read leaves the caller's out parameters exactly as they were.
        EXPECT_EQ(entityBefore, entity);
        EXPECT_EQ(contactBefore, contact);
        EXPECT_EQ(2u, log_.entries.size());
    }

    // An application database holding one entity's rows, for checking that
    // nothing was written.
    std::string FilledDb(const std::string& name, const std::string& password = {}) {
        // One project row with BSQZIDPRO 1 and BSQZBLOQUEO 0, one line-T row with ids 1 and 1
        // named 'A', and one entity row.
        const std::string base = BuildDb(name, password);
        Exec(base, "INSERT INTO TBBS80PR VALUES ('9', '12', '80', '2005', 0, ?, ?, 1, 'T', 0)", {kNif, kDiscri},
             password);
        Exec(base,
             "INSERT INTO TBBS80DT (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZNOMBRE) VALUES (?, ?, 1, 1, 'A')",
             {kNif, kDiscri}, password);
        Exec(base, "INSERT INTO TBBSDAGE (DAGENIF, DAGEDISCRI) VALUES (?, ?)", {kNif, kDiscri}, password);
        return base;
    }

    static std::string Contents(const std::string& base, const std::string& password = {}) {
        auto connection = Connect(base, password);
        auto rs = connection->Execute(
            "SELECT (SELECT group_concat(BSQZBLOQUEO) FROM TBBS80PR) || '|' || "
            "(SELECT group_concat(BSQZIDPRO || BSQZIDEC || BSQZNOMBRE) FROM TBBS80DT) || '|' || "
            "(SELECT count(*) FROM TBBS80DI) || (SELECT count(*) FROM TBBS80DC)");
        return rs->Fields()[0].Value().AsText();
    }

    com::Ptr<_cls8005> cls_;
    com::Ptr<_QZRQ05> rq_;
};

// A missing path must not leave a new empty database behind.
TEST_F(BadInput, MissingDatabaseIsNeverCreated) {
    const std::string missing = Path("NOESTA.MDB");
    ExpectEveryMethodFails(missing);
    EXPECT_FALSE(fs::exists(missing));
}

// The file must still hold exactly the text written into it.
TEST_F(BadInput, FileThatIsNotADatabaseIsLeftAsItIs) {
    const std::string text = Path("TEXTO.MDB");
    std::ofstream(text) << "esto no es una base de datos";
    ExpectEveryMethodFails(text);
    EXPECT_EQ("esto no es una base de datos", ReadBytes(text));
}

// holder keeps exclusive mode open until the inner scope ends, so the later Contents call can
// connect.
TEST_F(BadInput, DatabaseOpenedExclusivelyElsewhereIsNotTouched) {
    const std::string base = FilledDb("USADA.MDB");
    const std::string before = Contents(base);
    {
        const auto holder = Connect(base, {}, ado::adModeShareExclusive);
        ExpectEveryMethodFails(base);
    }
    EXPECT_EQ(before, Contents(base));
    // Checks that the fill produced the expected rows, so an unchanged result is meaningful.
    EXPECT_EQ("0|11A|00", before);
}

// The database is enciphered with "buena" and every call uses "mala", so no connection can open.
TEST_F(BadInput, WrongPasswordReadsAndWritesNothing) {
    const std::string base = FilledDb("CIFRADA.MDB", "buena");
    const std::string before = Contents(base, "buena");
    ExpectEveryMethodFails(base, "mala");
    EXPECT_EQ(before, Contents(base, "buena"));
}

}  // namespace
}  // namespace qztest
