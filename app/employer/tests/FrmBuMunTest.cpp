/*
 * Drives the municipality picker FrmBuMun directly against the auxiliary database that
 * AuxiliarFixture provides. Picker shows a fresh dialog and fills both search boxes before
 * clicking search. It reads column 1 of the result grid row by row. The tests cover the layout on
 * opening, partial-name searches, the selection that writes the shared gsCodMunicipio,
 * gsMunicipio, gsProvincia and gbMunicipioElegido globals, cancelling, the Basque texts and a
 * missing database file. Messages the dialog shows are collected and read through Mensajes().
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "employer/FrmBuMun.h"
#include "support/Accessible.h"
#include "support/AuxiliarFixture.h"
#include "support/Controls.h"
#include "ui/Grid.h"
#include "ui/NoClose.h"
#include "ui/TitleBar.h"

using namespace qztest;

namespace {

class Picker : public AuxiliarFixture {
protected:
    // The dialog is destroyed before the fixture's own teardown runs.
    void TearDown() override {
        dialogo.reset();
        AuxiliarFixture::TearDown();
    }

    // Each call replaces the previous dialog, so a test can show the picker twice. The grid
    // pointer is looked up again because it belongs to the new dialog.
    void Muestra() {
        dialogo = std::make_unique<FrmBuMun>();
        dialogo->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogo.get()));
        grid = dialogo->findChild<ui::Grid*>("GridMun");
        ASSERT_TRUE(grid);
    }

    QLineEdit* Caja(const char* nombre) const { return dialogo->findChild<QLineEdit*>(nombre); }
    QPushButton* Boton(int i) const { return dialogo->findChild<QPushButton*>(QStringLiteral("Boton_%1").arg(i)); }

    // Both boxes are always set, so passing an empty province clears the MORVEDA that the dialog
    // puts there on opening.
    void Busca(const QString& municipio, const QString& provincia) {
        Caja("TxtMunicipio")->setText(municipio);
        Caja("TxtProvincia")->setText(provincia);
        QTest::mouseClick(Boton(2), Qt::LeftButton);
    }

    // Moves the grid's 1-based current row through every row to read column 1. It then puts the
    // current row back, so the caller's selection is unchanged.
    QStringList Nombres() const {
        QStringList out;
        const int actual = grid->Row();
        for (int r = 1; r <= grid->RowCount(); ++r) {
            grid->SetRow(r);
            out << grid->Text(1);
        }
        grid->SetRow(actual);
        return out;
    }

    std::unique_ptr<FrmBuMun> dialogo;
    ui::Grid* grid = nullptr;
};

}  // namespace

TEST_F(Picker, OpensOnTheProvinceOrderedByName) {
    Muestra();
    EXPECT_EQ(qztest::misplacedControls(dialogo.get(), FrmBuMun::Controles()), QStringList());
    EXPECT_EQ(qztest::unnamedControls(dialogo.get()), QStringList());
    EXPECT_EQ(qztest::misnamedControls(dialogo.get()), QStringList());
    EXPECT_EQ(dialogo->size(), QSize(639, 328));
    EXPECT_TRUE(ui::hasCloseButtonRemoved(dialogo.get()));
    EXPECT_EQ(Caja("TxtMunicipio")->accessibleName(), "Municipio");
    EXPECT_EQ(Caja("TxtProvincia")->text(), "MORVEDA");
    EXPECT_EQ(Caja("TxtMunicipio")->text(), QString());
    EXPECT_EQ(Caja("TxtMunicipio")->maxLength(), 50);
    const QStringList nombres = Nombres();
    ASSERT_GT(nombres.size(), 3);
    // The accented name must sort between Aldaizar and Amezti. An order by raw code point would
    // put Á after every plain letter and fail this.
    const qsizetype alzaga = nombres.indexOf(QString::fromUtf8("Álzaga de Morveda"));
    EXPECT_EQ(nombres.indexOf("Aldaizar") + 1, alzaga);
    EXPECT_EQ(nombres.indexOf("Amezti") - 1, alzaga);
    EXPECT_EQ(grid->SortKey(), 2);
    const int anchos[3] = {4500, 3000, 1000};
    const char* const titulos[3] = {"MUNICIPIO", "PROVINCIA", "CODIGO"};
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(grid->Columns(c).Width(), anchos[c - 1]);
        EXPECT_EQ(grid->Columns(c).Caption(), titulos[c - 1]);
    }
    EXPECT_EQ(dialogo->findChild<ui::TitleBar*>("BarraKW22")->titulo(), QString::fromUtf8("Búsqueda de Municipio"));
    EXPECT_EQ(Boton(0)->text(), "Seleccionar");
    // If one of them were default, pressing Enter in a search box would press that button through
    // the dialog's default-button handling.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Boton(i)->isDefault() || Boton(i)->autoDefault()) << i;
    // a second showing event (a notice closing over it) searches nothing again
    Busca("abaroa", "");
    // Busca emptied the province box first, so finding it still empty shows the opening default is
    // not put back.
    QShowEvent otra;
    QApplication::sendEvent(dialogo.get(), &otra);
    EXPECT_EQ(Caja("TxtProvincia")->text(), QString());
    EXPECT_EQ(grid->RowCount(), 1);
}

TEST_F(Picker, SearchesByPartsOfTheNames) {
    // A row in a second province gives the province filter and the province ordering something to
    // tell apart.
    Ejecuta_Aux("INSERT INTO TBBSMUNI VALUES ('01001', 'Alzola', 'ARABA')");
    Muestra();
    struct Caso {
        const char* municipio;
        const char* provincia;
        const char* halla;  // "" for nothing
    };
    // The cases show how matching works. 'alz' finds the accented Álzaga, so a plain vowel matches
    // its accented form. 'IPIÑ' finds Ipiñaldegi but 'ipin' finds nothing, so case is ignored but
    // N does not match Ñ.
    for (const Caso c : {Caso{"alz", "", "Álzaga de Morveda"},
                         {"IPIÑ", "MORVEDA", "Ipiñaldegi"},
                         {"ipin", "", ""},
                         {"alz", "arab", "Alzola"}}) {
        Busca(QString::fromUtf8(c.municipio), QString::fromUtf8(c.provincia));
        const QStringList nombres = Nombres();
        if (*c.halla)
            EXPECT_TRUE(nombres.contains(QString::fromUtf8(c.halla)))
                << c.municipio << " " << nombres.join(",").toStdString();
        else EXPECT_TRUE(nombres.isEmpty()) << c.municipio;
    }
    // blanks make no condition; the province orders the rows
    Busca("  ", " ");
    // The count is read from the database file itself, so blank boxes must list every row.
    const long todos =
        Connect(gsUbica + gsBaseAux, gsClave)->Execute("SELECT COUNT(*) FROM TBBSMUNI")->Fields()[0].Value().AsLong();
    EXPECT_EQ(grid->RowCount(), todos);
    // ARABA sorts before MORVEDA, so the row added by this test comes first.
    grid->SetRow(1);
    EXPECT_EQ(grid->Text(2), "ARABA");
    // a leading blank stays in the pattern
    Busca(" de", "");
    EXPECT_TRUE(Nombres().contains(QString::fromUtf8("Álzaga de Morveda")));
    EXPECT_FALSE(Nombres().contains("Aldaizar"));
}

TEST_F(Picker, ChoiceAndCancel) {
    gsCodMunicipio = "X";
    gsMunicipio = "Y";
    gsProvincia = "Z";
    gbMunicipioElegido = false;
    Muestra();
    // 'zzz' matches nothing, so Seleccionar has no row to take and warns instead of closing.
    Busca("zzz", "MORVEDA");
    QTest::mouseClick(Boton(0), Qt::LeftButton);
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Mensajes()[0].titulo, "Datos incompletos.");
    EXPECT_EQ(Mensajes()[0].texto, "Debe seleccionar un municipio.");
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_EQ(Caja("TxtProvincia")->text(), "MORVEDA");
    // Escape rejects the dialog. The globals set before showing it stay as they were.
    QTest::keyClick(dialogo.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(dialogo->result(), QDialog::Rejected);
    EXPECT_FALSE(gbMunicipioElegido);
    EXPECT_EQ(gsCodMunicipio + gsMunicipio + gsProvincia, "XYZ");

    Muestra();
    Busca("abaroa", "");
    // Abaroa is the only match, so it is the current row when Seleccionar reads it.
    QTest::mouseClick(Boton(0), Qt::LeftButton);
    EXPECT_TRUE(gbMunicipioElegido);
    EXPECT_EQ(gsCodMunicipio, "48001");
    EXPECT_EQ(gsMunicipio, "Abaroa");
    EXPECT_EQ(gsProvincia, "MORVEDA");
    EXPECT_FALSE(dialogo->isVisible());
}

TEST_F(Picker, InBasqueAndWithoutTheDatabase) {
    // The language is set before Muestra builds the dialog. E gives the Basque captions.
    gsIdioma = "E";
    Muestra();
    EXPECT_EQ(grid->Columns(3).Caption(), "KODEA");
    EXPECT_EQ(dialogo->findChild<ui::TitleBar*>("BarraKW21")->titulo(), "Bilaketaren emaitza");
    // This closes the first dialog before the file is removed. The next Muestra then builds a
    // dialog that finds no database.
    QTest::mouseClick(Boton(1), Qt::LeftButton);
    ASSERT_TRUE(QFile::remove(gsUbica + gsBaseAux));
    Muestra();
    // Without the file the grid is just empty, and selecting gives the incomplete-data warning in
    // Basque.
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_EQ(Boton(1)->text(), "Ezeztatu");
    QTest::mouseClick(Boton(0), Qt::LeftButton);
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Mensajes()[0].texto, "Udalerri bat hautatu behar duzu.");
    QTest::mouseClick(Boton(1), Qt::LeftButton);
    EXPECT_FALSE(dialogo->isVisible());
}
