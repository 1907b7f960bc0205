#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include "employer/ModProyecto.h"
#include "support/Muestra.h"

namespace {

const QString kNIF = QStringLiteral(" 95123456");
const QString kDiscri = QStringLiteral("0");

class ReclamoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        base_ = fixture::BaseVacia(dir_);
        fixture::ImportaMuestra(dir_, base_);
    }

    Reclamo reclama(const QString& nif = kNIF, int proyecto = 2, const std::string& clave = fixture::kClave) {
        return Reclama_Proyecto(QString::fromStdString(base_), {}, QString::fromStdString(clave), nif, kDiscri,
                                proyecto);
    }

    QTemporaryDir dir_;
    std::string base_;
};

TEST_F(ReclamoTest, SetsTheFlagOnlyWhereItIsClear) {
    EXPECT_EQ(reclama(), Reclamo::Obtenido);
    EXPECT_EQ(fixture::Bloqueo(base_, " 95123456", "0", 2), 1);
    // the other lines of the entity and the other entities keep theirs
    EXPECT_EQ(fixture::Bloqueo(base_, " 95123456", "0", 1), 0);
    EXPECT_EQ(fixture::Bloqueo(base_, " 95123456", "0", 3), 0);
    EXPECT_EQ(fixture::Bloqueo(base_, " 48765432", "1", 2), 0);

    // a second claim finds it in use and changes nothing
    EXPECT_EQ(reclama(), Reclamo::EnUso);
    EXPECT_EQ(fixture::Bloqueo(base_, " 95123456", "0", 2), 1);

    // a Null flag is a clear one
    fixture::Ejecuta(base_, "UPDATE TBBS80PR SET BSQZBLOQUEO = NULL WHERE BSQZIDPRO = 3");
    EXPECT_EQ(reclama(kNIF, 3), Reclamo::Obtenido);
    EXPECT_EQ(fixture::Bloqueo(base_, " 95123456", "0", 3), 1);
}

TEST_F(ReclamoTest, NoRowAndNoDatabase) {
    EXPECT_EQ(reclama(QStringLiteral(" 11111111")), Reclamo::SinFila);
    EXPECT_EQ(fixture::Bloqueo(base_, " 11111111", "0", 2), -2);  // nothing made
    EXPECT_EQ(reclama(kNIF, 2, "otra"), Reclamo::Fallo);
    EXPECT_EQ(fixture::Bloqueo(base_, " 95123456", "0", 2), 0);
    EXPECT_EQ(Reclama_Proyecto(dir_.filePath("NADA.MDB"), {}, {}, kNIF, kDiscri, 2), Reclamo::Fallo);
    // a workgroup file that is not there
    EXPECT_EQ(Reclama_Proyecto(QString::fromStdString(base_), dir_.filePath("SYSTEM.MDW"),
                               QString::fromStdString(fixture::kClave), kNIF, kDiscri, 2),
              Reclamo::Fallo);
}

TEST(Edita_Linea, OutcomesOfReadingAndClaiming) {
    struct Case {
        bool bloqueado, leida;
        Reclamo reclamo;
        bool edita;
    };
    const Case cases[] = {
        {false, true, Reclamo::Obtenido, true},
        {false, true, Reclamo::EnUso, false},    // taken between the reading and the claim
        {true, true, Reclamo::Fallo, false},     // flagged when read: not claimed at all
        {false, false, Reclamo::SinFila, true},  // no project row: opens, nothing stored
        {false, false, Reclamo::Fallo, true},    // database unreadable: opens, nothing stored
        {false, true, Reclamo::Fallo, false},    // a row that cannot be marked may be in use
    };
    for (const Case& c : cases)
        EXPECT_EQ(Edita_Linea(c.bloqueado, c.leida, c.reclamo), c.edita)
            << c.bloqueado << c.leida << static_cast<int>(c.reclamo);
}

// Two programs claim the same aid line at the same moment, again and again:
// each time exactly one of them obtains it.
TEST_F(ReclamoTest, TwoProgramsAtOnceNeverBothObtainTheLine) {
    std::unique_ptr<QProcess> programas[2];
    for (auto& p : programas) {
        p = std::make_unique<QProcess>();
        p->setProgram(QStringLiteral(RECLAMA_HELPER));
        p->setArguments({QString::fromStdString(base_), QString::fromStdString(fixture::kClave), kNIF, kDiscri,
                         QStringLiteral("2")});
        p->start();
        ASSERT_TRUE(p->waitForStarted());
    }
    auto respuesta = [](QProcess& p) {
        while (!p.canReadLine())
            if (!p.waitForReadyRead(30000)) return QByteArray("sin respuesta");
        return p.readLine().trimmed();
    };
    for (auto& p : programas) ASSERT_EQ(respuesta(*p), "listo");

    const QByteArray obtenido = QByteArray::number(static_cast<int>(Reclamo::Obtenido));
    const QByteArray enUso = QByteArray::number(static_cast<int>(Reclamo::EnUso));
    auto cn = fixture::Abre(base_);
    const std::vector<ado::Variant> key{ado::Variant(" 95123456"), ado::Variant("0"), ado::Variant(2)};
    for (int vuelta = 0; vuelta < 50; ++vuelta) {
        for (auto& p : programas) p->write("\n");
        for (auto& p : programas) p->waitForBytesWritten();
        const QByteArray a = respuesta(*programas[0]);
        const QByteArray b = respuesta(*programas[1]);
        EXPECT_TRUE((a == obtenido && b == enUso) || (a == enUso && b == obtenido))
            << "round " << vuelta << ": " << a.constData() << " and " << b.constData();
        long cleared = 0;
        cn->Execute(
            "UPDATE TBBS80PR SET BSQZBLOQUEO = 0 WHERE BSQZNIF = ? AND BSQZDISCRI = ? AND BSQZIDPRO = ?"
            " AND BSQZBLOQUEO <> 0",
            key, &cleared);
        ASSERT_EQ(cleared, 1);  // the flag was set
    }
    cn->Close();
    for (auto& p : programas) {
        p->write("q\n");
        p->closeWriteChannel();
        EXPECT_TRUE(p->waitForFinished());
        EXPECT_EQ(p->exitCode(), 0);
    }
}

}  // namespace
