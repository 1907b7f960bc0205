/*
 * Exercises ui::Controls, which builds a form's widgets from a table of ControlSpec rows, and
 * ui::plainCaption. As the tests read them, rows give name, kind, position and size in twips, a
 * caption number, a buddy name and a parent name; the designated rows leave the rest at their
 * defaults. Texto() supplies caption number n as "&Texto n", with an access-key mark.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "ui/Controls.h"
#include "ui/Grid.h"
#include "ui/OptionButton.h"
#include "ui/PictureButton.h"
#include "ui/TitleBar.h"
#include "ui/Twips.h"

namespace {

using K = ui::ControlKind;
// Dato_1 is flagged hidden and SALIR is a ToolButton row; the first test checks that neither
// behaves as an ordinary visible widget of the form.
constexpr ui::ControlSpec kTabla[] = {
    {"Marco_0", K::GroupBox, 120, 240, 4000, 2000, 3},
    {"Etiqueta_0", K::Label, 120, 300, 1200, 255, 1, "Dato_0", "Marco_0"},
    {"Dato_0", K::TextBox, 1400, 300, 1000, 315, 0, nullptr, "Marco_0"},
    {"Etiqueta_1", K::Label, 120, 700, 1200, 255, 10, "Opcion_0", "Marco_0"},
    {"Opcion_0", K::OptionButton, 1400, 700, 1500, 255, 4, nullptr, "Marco_0"},
    {"Check_0", K::CheckBox, 120, 1000, 1500, 255, 5, nullptr, "Marco_0"},
    {"Combo_0", K::ComboBox, 4300, 240, 1500, 315, 6},
    {"Rejilla", K::Grid, 4300, 700, 3000, 1500, 7},
    {"BarraKW21", K::TitleBar, 0, 0, 6000, 360, 8},
    {"Boton_0", K::PictureButton, 120, 2400, 1815, 855, 2},
    {"Boton_1", K::Button, 2000, 2400, 1815, 855, 9},
    {"Imagen", K::Picture, 4000, 2400, 600, 600},
    {"Marco_1", K::Frame, 5000, 2400, 600, 600},
    {.name = "Dato_1", .kind = K::TextBox, .hidden = true},
    {.name = "SALIR", .kind = K::ToolButton, .caption = 2},
};

QString Texto(int n) {
    return QStringLiteral("&Texto %1").arg(n);
}

TEST(Controls, BuildsEachKindNamedAndPlacedInItsParent) {
    QWidget form;
    const ui::Controls controles(&form, kTabla);
    auto* marco = controles.get<QGroupBox>("Marco_0");
    ASSERT_TRUE(marco);
    EXPECT_EQ(marco->parentWidget(), &form);
    EXPECT_EQ(marco->geometry(), ui::twipsRect(120, 240, 4000, 2000));
    // Name-and-index lookup: "Dato" with 0 finds Dato_0.
    auto* dato = controles.get<QLineEdit>("Dato", 0);
    ASSERT_TRUE(dato);
    EXPECT_EQ(dato->parentWidget(), marco);
    EXPECT_EQ(dato->objectName(), "Dato_0");
    EXPECT_EQ(dato->geometry(), ui::twipsRect(1400, 300, 1000, 315));
    EXPECT_TRUE(controles.get<ui::OptionButton>("Opcion_0"));
    EXPECT_TRUE(controles.get<QCheckBox>("Check_0"));
    EXPECT_TRUE(controles.get<QComboBox>("Combo_0"));
    EXPECT_TRUE(controles.get<ui::Grid>("Rejilla"));
    EXPECT_TRUE(controles.get<ui::TitleBar>("BarraKW21"));
    EXPECT_TRUE(controles.get<ui::PictureButton>("Boton_0"));
    EXPECT_TRUE(controles.get<QPushButton>("Boton_1"));
    // get<T> yields null when the named widget is not a T.
    EXPECT_FALSE(controles.get<ui::PictureButton>("Boton_1"));  // of another kind
    EXPECT_TRUE(controles.get<QLabel>("Imagen"));
    EXPECT_TRUE(controles.get<QFrame>("Marco_1"));
    EXPECT_EQ(controles.get<QLabel>("Etiqueta_0")->buddy(), dato);
    // created hidden: it stays so when the form shows
    form.show();
    EXPECT_TRUE(dato->isVisible());
    EXPECT_FALSE(controles.get("Dato_1")->isVisible());
    // and no one reaches it
    QAccessibleInterface* oculto = QAccessible::queryAccessibleInterface(controles.get("Dato_1"));
    ASSERT_TRUE(oculto);
    // Accessibility reports the hidden control as invisible and not focusable.
    EXPECT_TRUE(oculto->state().invisible);
    EXPECT_FALSE(oculto->state().focusable);
    // the toolbar's rows are the toolbar's
    EXPECT_FALSE(controles.get("SALIR"));
    EXPECT_FALSE(form.findChild<QWidget*>("SALIR"));
}

TEST(Controls, CaptionsByNumberAndBuddiesNamedByTheirLabels) {
    QWidget form;
    const ui::Controls controles(&form, kTabla);
    controles.loadCaptions(&Texto);
    EXPECT_EQ(controles.get<QLabel>("Etiqueta_0")->text(), "&Texto 1");
    // A label's buddy takes the label's caption, without the access-key mark, as its accessible
    // name.
    EXPECT_EQ(controles.get<QLineEdit>("Dato_0")->accessibleName(), "Texto 1");
    EXPECT_EQ(controles.get<QGroupBox>("Marco_0")->title(), "&Texto 3");
    EXPECT_EQ(controles.get<QAbstractButton>("Opcion_0")->text(), "&Texto 4");
    EXPECT_EQ(controles.get<QAbstractButton>("Check_0")->text(), "&Texto 5");
    EXPECT_EQ(controles.get<QAbstractButton>("Boton_0")->text(), "&Texto 2");
    EXPECT_EQ(controles.get<ui::TitleBar>("BarraKW21")->titulo(), "&Texto 8");
    // controls that show no caption are named by it
    EXPECT_EQ(controles.get("Combo_0")->accessibleName(), "Texto 6");
    EXPECT_EQ(controles.get("Rejilla")->accessibleName(), "Texto 7");
    EXPECT_TRUE(controles.get<QLabel>("Imagen")->text().isEmpty());
    // a buddy with a caption of its own keeps it as its name
    EXPECT_EQ(controles.get<QLabel>("Etiqueta_1")->buddy(), controles.get("Opcion_0"));
    // Opcion_0 shows caption 4 itself, so its label's caption is not copied in and its accessible
    // name stays empty.
    EXPECT_EQ(controles.get("Opcion_0")->accessibleName(), QString());
}

TEST(Controls, PlainCaptionDropsAccessKeyMarks) {
    EXPECT_EQ(ui::plainCaption("&Aceptar"), "Aceptar");
    // A doubled && becomes one literal &; other characters pass through unchanged.
    EXPECT_EQ(ui::plainCaption("Datos && cuentas"), "Datos & cuentas");
    EXPECT_EQ(ui::plainCaption("Nº Cuenta"), "Nº Cuenta");
}

}  // namespace
