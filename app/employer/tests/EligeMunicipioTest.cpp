/*
 * Checks FrmBuMun::Elige from the outside, as a caller sees it. The helper queues the user's steps
 * on a zero-delay timer, so they run inside the dialog's modal loop. Each test then reads the
 * returned choice and the globals gbMunicipioElegido, gsCodMunicipio, gsMunicipio and gsProvincia.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

#include "employer/FrmBuMun.h"
#include "shell/ModIni.h"
#include "shell/ModVar.h"
#include "support/Instalado.h"

namespace {

class Municipios : public Instalado {
protected:
    void SetUp() override {
        Instalado::SetUp();
        Local();
        Lee_Parametros(clave, instalacion.ficheroIni);
        gsIdioma = "C";
    }

    // FrmBuMun::Elige, with the user's steps done on the picker once it is up.
    static std::optional<Municipio> Elige(const std::function<void(QWidget*)>& pasos) {
        // Queued before the blocking call below, so the callback fires from within the dialog's
        // modal loop. If the active modal widget is not the picker, the steps are skipped and a
        // failure is recorded.
        QTimer::singleShot(0, [pasos] {
            QWidget* picker = QApplication::activeModalWidget();
            if (qobject_cast<FrmBuMun*>(picker)) pasos(picker);
            else ADD_FAILURE() << "the picker is not up";
        });
        return FrmBuMun::Elige(nullptr);
    }

    static void Pulsa(QWidget* picker, int boton) {
        // Buttons are found by their Boton_N object name. In these tests 0 selects, 1 cancels and
        // 2 searches.
        QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("Boton_%1").arg(boton)), Qt::LeftButton);
    }
};

TEST_F(Municipios, EligeAnswersTheChoiceAndNothingOnCancel) {
    // a choice left by an earlier showing
    gbMunicipioElegido = true;
    gsCodMunicipio = "48013";
    // Cancelling clears the chosen flag but leaves the code left by the earlier showing.
    EXPECT_EQ(Elige([](QWidget* picker) { Pulsa(picker, 1); }), std::nullopt);
    EXPECT_FALSE(gbMunicipioElegido);
    EXPECT_EQ(gsCodMunicipio, "48013");

    // All three steps run in one callback. The search has to fill the grid before button 0 reads
    // the current row.
    const std::optional<Municipio> elegido = Elige([](QWidget* picker) {
        picker->findChild<QLineEdit*>("TxtMunicipio")->setText("abaroa");
        Pulsa(picker, 2);
        Pulsa(picker, 0);
    });
    ASSERT_TRUE(elegido);
    EXPECT_EQ(elegido->codigo, "48001");
    EXPECT_EQ(elegido->nombre, "Abaroa");
    EXPECT_EQ(elegido->provincia, "MORVEDA");
    EXPECT_TRUE(gbMunicipioElegido);
    EXPECT_EQ(gsCodMunicipio + "|" + gsMunicipio + "|" + gsProvincia, "48001|Abaroa|MORVEDA");
}

}  // namespace
