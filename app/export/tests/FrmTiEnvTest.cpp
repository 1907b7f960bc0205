/*
 * Tests the sending-type dialog FrmTiEnv, which reads the session globals set in SetUp. Each test
 * opens a fresh dialog through Abre and checks two things: what the dialog derives on load (the
 * sending folder, the archive name built from the export time, and a path label kept to two lines)
 * and the value it leaves in gsTipoEnvio for each way out. Tests that vary a global set it before
 * calling Abre.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <memory>

#include "export/FrmTiEnv.h"
#include "shell/ModVar.h"
#include "support/Controls.h"
#include "ui/NoClose.h"
#include "ui/OptionButton.h"
#include "ui/PictureButton.h"

namespace {

class TiEnv : public ::testing::Test {
protected:
    // gsTipoEnvio "2" and gsFechaHoraExp "antes" are planted so the load test can show the dialog
    // overwrites both on opening.
    void SetUp() override {
        giIdioma = 1;
        gsIdioma = "C";
        gsUbica = "/APP/BASES/";
        gsRazon = "EMPRESA UNO S.L.";
        gsDepartamento = "COMPRAS";
        gsNIF = "B12345678";
        gsDiscri = "0";
        gsExtenXmlC = "S05";
        gsTipoEnvio = "2";
        gsFechaHoraExp = "antes";
    }

    // Replacing the pointer destroys any earlier dialog, so loops can call Abre once per case; the
    // controls are found by object names with an index suffix.
    void Abre() {
        dialogo = std::make_unique<FrmTiEnv>();
        dialogo->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogo.get()));
        for (int i = 0; i < 2; ++i) {
            tipo[i] = dialogo->findChild<ui::OptionButton*>(QStringLiteral("TipoGen_%1").arg(i));
            boton[i] = dialogo->findChild<ui::PictureButton*>(QStringLiteral("Boton_%1").arg(i));
            ASSERT_TRUE(tipo[i] && boton[i]);
        }
        etiqueta = dialogo->findChild<QLabel*>("Etiqueta_0");
        ASSERT_TRUE(etiqueta);
    }

    std::unique_ptr<FrmTiEnv> dialogo;
    ui::OptionButton* tipo[2] = {};
    ui::PictureButton* boton[2] = {};
    QLabel* etiqueta = nullptr;
};

TEST_F(TiEnv, LoadNamesTheFolderAndTheArchive) {
    Abre();
    EXPECT_EQ(dialogo->size(), QSize(529, 237));
    EXPECT_EQ(qztest::misplacedControls(dialogo.get(), FrmTiEnv::Controles()), QStringList());
    EXPECT_TRUE(ui::hasCloseButtonRemoved(dialogo.get()));
    // no title bar at all: no caption, nor a button to minimise or close it with
    EXPECT_TRUE(dialogo->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dialogo->isModal());
    // Opening alone leaves "-1", the same answer a cancel gives, until a way out sets another.
    EXPECT_EQ(gsTipoEnvio, "-1");
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$").match(gsFechaHoraExp).hasMatch());
    const QString f = gsFechaHoraExp;
    // Reorders dd/MM/yyyy hh:mm:ss into yyMMddhhmmss: "05/03/2005 09:07:41" takes mid(8,2)="05",
    // mid(3,2)="03", mid(0,2)="05", then "09", "07", "41", giving "050305090741" and the archive
    // "BSQZ80050305090741.S05".
    const QString sello = f.mid(8, 2) + f.mid(3, 2) + f.mid(0, 2) + f.mid(11, 2) + f.mid(14, 2) + f.mid(17, 2);
    // From gsUbica "/APP/BASES/" the folder goes to the sibling ENVIOS, named "razón -
    // departamento".
    EXPECT_EQ(gsUbicacionEnvio, "/APP/ENVIOS/EMPRESA UNO S.L. - COMPRAS/");
    EXPECT_EQ(gsFicheroEnvio, "BSQZ80" + sello + ".S05");
    EXPECT_EQ(etiqueta->text(), gsUbicacionEnvio + gsFicheroEnvio);
    EXPECT_TRUE(tipo[1]->isChecked());
    EXPECT_TRUE(tipo[0]->text().startsWith("Generar la solicitud en un disquete"));
    EXPECT_TRUE(tipo[1]->text().startsWith("Generar la solicitud en una ubicación del disco duro"));
    EXPECT_EQ(boton[0]->text(), "Aceptar");
    EXPECT_EQ(boton[1]->text(), "Cancelar");
    EXPECT_EQ(qztest::crowdedCaptions(dialogo.get()), QStringList());

    // Choosing the diskette disables the folder path, which only applies to the disk option.
    QTest::mouseClick(tipo[0], Qt::LeftButton);
    EXPECT_TRUE(tipo[0]->isChecked());
    EXPECT_FALSE(etiqueta->isEnabled());
    QTest::mouseClick(tipo[1], Qt::LeftButton);
    EXPECT_TRUE(etiqueta->isEnabled());
}

// A name too long for the label's two lines: the archive keeps a line of its
// own, the folder is shortened, the whole path is the tip.
TEST_F(TiEnv, ALongFolderKeepsTheArchiveInSight) {
    gsRazon = "CONSTRUCCIONES Y CONTRATAS IBÁÑEZ & HIJOS, SOCIEDAD LIMITADA";
    gsDepartamento = "DEPARTAMENTO DE ADMINISTRACIÓN Y RECURSOS HUMANOS";
    Abre();
    EXPECT_EQ(etiqueta->toolTip(), gsUbicacionEnvio + gsFicheroEnvio);
    const QStringList lineas = etiqueta->text().split('\n');
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(lineas[1], gsFicheroEnvio);
    EXPECT_TRUE(lineas[0].startsWith("/APP/"));
    // the two lines as the label lays them out, in its frame
    EXPECT_LE(etiqueta->heightForWidth(etiqueta->width()), etiqueta->height());
}

// Whatever the length of the name, the path keeps to the label's two lines.
TEST_F(TiEnv, ThePathKeepsToTwoLines) {
    const QString palabras = QString::fromUtf8(
        "CONSTRUCCIONES Y CONTRATAS IBÁÑEZ & HIJOS SOCIEDAD LIMITADA DE "
        "OBRAS PÚBLICAS Y EDIFICACIÓN DEL NORTE");
    // Grows the name one character at a time. trimmed() stops a cut at a blank from ending the
    // folder in a space, and clearing the department leaves the name alone to set the length.
    for (qsizetype largo = 10; largo <= palabras.size(); ++largo) {
        gsRazon = palabras.left(largo).trimmed();
        gsDepartamento.clear();
        Abre();
        EXPECT_LE(etiqueta->heightForWidth(etiqueta->width()), etiqueta->height()) << largo;
        EXPECT_LE(etiqueta->text().count('\n'), 1) << largo;
        EXPECT_EQ(etiqueta->toolTip(), gsUbicacionEnvio + gsFicheroEnvio);
    }
}

TEST_F(TiEnv, AnswerOfEachWayOut) {
    struct Caso {
        const char* nombre;
        int opcion;  // option chosen first, -1 none
        // 0 and 1 click the buttons by index; 2 to 4 use keys.
        int salida;  // 0 accept, 1 cancel, 2 Escape, 3 Enter, 4 Enter on the cancel button
        const char* tipoEnvio;
    } casos[] = {
        {"accept folder", -1, 0, "2"},   {"accept diskette", 0, 0, "1"}, {"back to folder", 1, 0, "2"},
        {"cancel", 0, 1, "-1"},          {"Escape", 0, 2, "-1"},         {"Enter", 0, 3, "1"},
        {"Enter on cancel", 0, 4, "-1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // "x" matches no answer, so each case proves the dialog wrote gsTipoEnvio itself.
        gsTipoEnvio = "x";
        Abre();
        if (c.opcion >= 0) QTest::mouseClick(tipo[c.opcion], Qt::LeftButton);
        if (c.salida == 2) {
            QTest::keyClick(dialogo.get(), Qt::Key_Escape);
        } else if (c.salida == 3) {
            // Return on an option button acts as Enter on the dialog; the "Enter" case expects it
            // to accept, giving "1" for the diskette chosen first.
            QTest::keyClick(tipo[0], Qt::Key_Return);
        } else if (c.salida == 4) {
            // Focusing cancel first checks that Return fires the focused button and not the
            // dialog's default.
            boton[1]->setFocus(Qt::TabFocusReason);
            QTest::keyClick(boton[1], Qt::Key_Return);
        } else {
            QTest::mouseClick(boton[c.salida], Qt::LeftButton);
        }
        EXPECT_FALSE(dialogo->isVisible());
        EXPECT_EQ(gsTipoEnvio, c.tipoEnvio);
        // Only the accept button and plain Enter end Accepted; cancel, Escape and Enter on cancel
        // all reject.
        const bool acepta = c.salida == 0 || c.salida == 3;
        EXPECT_EQ(dialogo->result(), acepta ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST_F(TiEnv, BasqueTexts) {
    giIdioma = 2;
    gsIdioma = "E";
    gsDepartamento = "";
    Abre();
    EXPECT_EQ(boton[0]->text(), "Onartu");
    EXPECT_EQ(boton[1]->text(), "Ezeztatu");
    EXPECT_TRUE(tipo[0]->text().startsWith("Eskabidea diskete baten egitea"));
    // With an empty department the folder is the name alone, with no " - " separator.
    EXPECT_EQ(gsUbicacionEnvio, "/APP/ENVIOS/EMPRESA UNO S.L./");
}

}  // namespace
