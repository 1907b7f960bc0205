/*
 * Tests of the shell's screen helpers: locking a screen's controls, taking a window's close button
 * off, texts looked up by number in the session language, named icons, and Qt's own texts
 * following that language. The widgets run under the QApplication created by the test runner. The
 * global giIdioma is state shared by every test that reads texts, so each test that changes it
 * sets it back to 1 at its end.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include "resources/Recursos.h"
#include "shell/ModUtilGui.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "shell/TextosQt.h"
#include "ui/ConsultLock.h"
#include "ui/NoClose.h"

// The expectations describe the lock: text boxes, lists and spin boxes stay enabled but report
// locked, radio buttons are disabled, and check boxes and buttons are left as they were.
TEST(Bloquea_Controles, LocksBoxesAndDisablesOptionsOnly) {
    QWidget pantalla;
    auto* layout = new QVBoxLayout(&pantalla);
    auto* dato = new QLineEdit("12345678", &pantalla);
    auto* lista = new QComboBox(&pantalla);
    lista->addItems({"", "01 UNO", "02 DOS"});
    lista->setCurrentIndex(1);
    auto* editable = new QComboBox(&pantalla);
    editable->setEditable(true);
    auto* opcion = new QRadioButton("Completa", &pantalla);
    auto* marca = new QCheckBox("Marca", &pantalla);
    auto* boton = new QPushButton("Siguiente", &pantalla);
    auto* dias = new QSpinBox(&pantalla);
    for (QWidget* w : std::initializer_list<QWidget*>{dato, lista, editable, opcion, marca, boton, dias})
        layout->addWidget(w);
    // Shown so that the focus and key clicks below reach the widgets.
    pantalla.show();

    Bloquea_Controles(&pantalla);
    EXPECT_TRUE(ui::isLocked(dato));
    EXPECT_TRUE(dato->isEnabled());
    EXPECT_TRUE(ui::isLocked(lista));
    EXPECT_TRUE(lista->isEnabled());
    EXPECT_TRUE(ui::isLocked(editable));
    EXPECT_FALSE(opcion->isEnabled());
    EXPECT_TRUE(marca->isEnabled());
    EXPECT_TRUE(boton->isEnabled());
    EXPECT_TRUE(ui::isLocked(dias));

    // Typing "9" and pressing Down leave the text and index 1 unchanged, so the lock refuses input
    // even though the widgets stay enabled.
    dato->setFocus();
    QTest::keyClicks(dato, "9");
    EXPECT_EQ(dato->text(), "12345678");
    lista->setFocus();
    QTest::keyClick(lista, Qt::Key_Down);
    EXPECT_EQ(lista->currentIndex(), 1);
}

TEST(Quita_Cerrar, TakesTheCloseButtonOff) {
    QWidget ventana;
    Quita_Cerrar(&ventana);
    EXPECT_TRUE(ui::hasCloseButtonRemoved(&ventana));
    EXPECT_FALSE(ventana.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST(Textos, ByNumberInTheCurrentLanguageAndReplaceable) {
    // Languages 1 and 2 give the two translations of text 9013 checked here.
    giIdioma = 1;
    EXPECT_EQ(Carga_Texto(9013), "Aceptar");
    giIdioma = 2;
    EXPECT_EQ(Carga_Texto(9013), "Onartu");
    EXPECT_EQ(Texto_Id(10264), "Seleccione la ubicación en la se hallan las bases de datos.");
    // An unknown number yields an empty string rather than an error.
    EXPECT_EQ(Carga_Texto(3), "");  // a number the table does not hold

    // The source is given the table's id, not the caller's: Carga_Texto(1) in language 2 returns
    // "20001", so text 1 is looked up as 20001. An empty function restores the built-in table.
    Cambia_Fuente_Textos([](int id) { return QString::number(id); });
    EXPECT_EQ(Carga_Texto(1), "20001");
    Cambia_Fuente_Textos({});
    EXPECT_EQ(Carga_Texto(9017), "Ezeztatu");
    giIdioma = 1;
}

TEST(Icono, NamedIconsHaveAPicture) {
    for (const char* nombre : {"ACEPTAR", "CANCELAR"}) {
        const QIcon icon = Icono(nombre);
        EXPECT_FALSE(icon.isNull()) << nombre;
        EXPECT_FALSE(icon.pixmap(24, 24).isNull()) << nombre;
    }
    // An unknown name yields a null icon.
    EXPECT_TRUE(Icono("NO-EXISTE").isNull());
}

namespace {

// The entries of a box's context menu, without their shortcuts.
QStringList Menu_De(QLineEdit& caja) {
    // createStandardContextMenu hands ownership to the caller, so the unique_ptr deletes the menu.
    std::unique_ptr<QMenu> menu(caja.createStandardContextMenu());
    QStringList textos;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator()) textos << a->text().section(QLatin1Char('\t'), 0, 0);
    return textos;
}

QString Boton_Aceptar() {
    QMessageBox caja(QMessageBox::Critical, "QZ8005", "texto", QMessageBox::Ok);
    // The text that Qt's current translation gives the Ok button.
    return caja.button(QMessageBox::Ok)->text();
}

}  // namespace

TEST(Aplica_Idioma_Qt, QtsOwnTextsFollowTheSessionLanguage) {
    QLineEdit caja("texto");
    giIdioma = 2;
    // The menu is built afterwards in Menu_De, so it reflects whichever translation was installed
    // last.
    Aplica_Idioma_Qt();
    EXPECT_EQ(Menu_De(caja),
              (QStringList{"&Desegin", "&Berregin", "Ebak&i", "&Kopiatu", "&Itsatsi", "Ezabatu", "Hautatu dena"}));
    EXPECT_EQ(Boton_Aceptar(), "Onartu");

    // switching back: the system's Spanish translation
    giIdioma = 1;
    Aplica_Idioma_Qt();
    EXPECT_EQ(Menu_De(caja),
              (QStringList{"&Deshacer", "&Rehacer", "Cor&tar", "&Copiar", "&Pegar", "Borrar", "Seleccionar todo"}));
    EXPECT_EQ(Boton_Aceptar(), "Aceptar");
}
