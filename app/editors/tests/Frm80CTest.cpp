/*
 * Drives the Frm80C data page through the LineaC fixture: each test opens the page in the main
 * window's navigator, sets its boxes, combos and options by object name, and checks layout, check
 * order, focus, key handling, the transfer to and from gt80C and the database, and the complements
 * dialog opened from the page. PaginaC looks every control up again on each call, so its helpers
 * keep working after Abre closes and reopens the page. Validation cases start from Rellena, which
 * fills every box so all checks pass, then break one check. Globals such as giIdioma,
 * gbSoloLectura and gt80C are set before Abre, since the page shows them once opened.
 */
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <functional>

#include "LineaCFixture.h"
#include "editors/Frm80C.h"
#include "editors/Frm80Comp.h"
#include "editors/ModCampos.h"
#include "support/Accessible.h"
#include "support/Controls.h"
#include "ui/ConsultLock.h"
#include "ui/TextBox.h"
#include "ui/TitleBar.h"

namespace {

class PaginaC : public LineaC {
public:
    // Any page still open is closed, and events are processed so the close takes effect before
    // Muestra_Pantalla opens a new one; if none appears, a failure is reported and null returned.
    Frm80C* Abre() {
        if (Pagina()) ventana->Navegador()->close(Pagina());
        QApplication::processEvents();
        EXPECT_TRUE(ventana->Muestra_Pantalla("Frm80C"));
        Frm80C* p = Pagina();
        EXPECT_TRUE(p);
        return p;
    }
    // Null once the page has closed, which the tests wait for after pressing its buttons.
    Frm80C* Pagina() const { return ventana->Navegador()->find<Frm80C>(); }

    // D, L, O and C fetch the numbered "Dato_" line edits, the "Dato_" multi-line category boxes
    // 98 and 99, the "OptJC_" options and named combos. Options come in pairs: 0 and 1 on the
    // before page, 2 and 3 on the after page.
    QLineEdit* D(int i) const { return Pagina()->findChild<QLineEdit*>(QStringLiteral("Dato_%1").arg(i)); }
    CajaLineas* L(int i) const { return Pagina()->findChild<CajaLineas*>(QStringLiteral("Dato_%1").arg(i)); }
    QComboBox* C(const char* n) const { return Pagina()->findChild<QComboBox*>(n); }
    QRadioButton* O(int i) const { return Pagina()->findChild<QRadioButton*>(QStringLiteral("OptJC_%1").arg(i)); }
    QTabWidget* Tabs() const { return Pagina()->findChild<QTabWidget*>("MEJORA"); }
    QString Etiqueta(int i) const { return Pagina()->findChild<QLabel*>(QStringLiteral("Etiqueta_%1").arg(i))->text(); }

    // Every box filled so that the checks pass.
    void Rellena() {
        // Index 0 is no choice, and the "sin tipo ni sector" case shows it fails the check, so 1
        // picks the first real entry.
        C("CmboTCI")->setCurrentIndex(1);
        C("CmboSector")->setCurrentIndex(1);
        const std::pair<int, const char*> cajas[] = {{0, "01/01/2004"}, {1, "30/09/2005"},   {5, "CONVENIO"},
                                                     {6, "CALLE"},      {7, "48001"},        {8, "48001"},
                                                     {9, "10"},         {118, "01/01/2006"}, {119, "5"}};
        for (const auto& [i, t] : cajas) D(i)->setText(t);
        for (int p = 0; p < 2; ++p) {
            const int d = 9 * p;
            O(2 * p)->setChecked(true);
            L(98 + p)->setText("OFICIAL");
            C(p ? "CmboGCOTDM" : "CmboGCOTAM")->setCurrentIndex(1);
            const std::pair<int, const char*> importes[] = {{100, "40"},    {101, "PEON"}, {102, "30.000"},
                                                            {103, "1.000"}, {104, "0"},    {105, "0"},
                                                            {106, "100"},   {107, "1.200"}};
            for (const auto& [i, t] : importes) D(i + d)->setText(t);
        }
    }

    const FalloDato& Fallo() { return Pagina()->Campos_Pagina().Fallo(); }
};

// The expected failure text for a field: its label joined by Texto_Fallo with the message of the
// given number.
QString Con(const QString& etiqueta, int texto) {
    return Texto_Fallo(etiqueta, Carga_Texto(texto));
}

}  // namespace

TEST_F(PaginaC, LayoutTextsAndCodeLists) {
    Frm80C* p = Abre();
    ASSERT_TRUE(p);
    EXPECT_EQ(qztest::misplacedControls(p, Frm80C::Controles()), QStringList());
    EXPECT_EQ(qztest::unnamedControls(p), QStringList());
    EXPECT_EQ(qztest::misnamedControls(p), QStringList());
    EXPECT_EQ(qztest::crowdedCaptions(p), QStringList());
    EXPECT_EQ(p->findChild<ui::TitleBar*>("BarraKW21")->titulo(), "Mejora de la Calidad en el Empleo");
    EXPECT_EQ(p->findChild<ui::TitleBar*>("BarraKW23")->subtitulo(), "Centro de trabajo");
    EXPECT_EQ(p->findChild<QPushButton*>("Boton_0")->text(), "<< Anterior");
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_EQ(Tabs()->tabText(1), QString::fromUtf8("DESPUÉS DE LA MEJORA"));
    EXPECT_EQ(p->findChild<QPushButton*>("CmdComple_3")->text(), "...");
    // Boxes 108 and 117 hold each page's computed total and stay hidden, as do labels 19 and 31.
    for (int i : {108, 117}) EXPECT_FALSE(D(i)->isVisibleTo(p)) << i;
    for (int i : {19, 31})
        EXPECT_FALSE(p->findChild<QLabel*>(QStringLiteral("Etiqueta_%1").arg(i))->isVisibleTo(p)) << i;
    // These four are filled from the complements dialog, as ComplementsOfANewWorker shows, so they
    // are locked and drawn in blue.
    for (int i : {104, 105, 113, 114}) {
        EXPECT_TRUE(ui::isLocked(D(i))) << i;
        EXPECT_EQ(D(i)->palette().color(QPalette::Text), QColor(Qt::blue)) << i;
    }
    // CmboTCI holds 19 items, counting the blank index 0, and each entry starts with its code
    // followed by two spaces.
    EXPECT_EQ(C("CmboTCI")->count(), 19);
    EXPECT_EQ(C("CmboTCI")->itemText(1).left(5), "100  ");
    EXPECT_EQ(C("CmboSector")->itemText(2), "02 Industria");
    // Both group combos share one list, so an index means the same group before and after.
    EXPECT_EQ(C("CmboGCOTDM")->count(), C("CmboGCOTAM")->count());
    EXPECT_EQ(C("CmboGCOTDM")->itemText(11), C("CmboGCOTAM")->itemText(11));
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(qztest::crowdedCaptions(p), QStringList());

    // in Basque, on both pages
    giIdioma = 2;
    gsIdioma = "E";
    p = Abre();
    ASSERT_TRUE(p);
    EXPECT_EQ(Tabs()->tabText(1), "HOBEKUNTZA EGIN ONDOREN");
    for (int pagina : {0, 1}) {
        Tabs()->setCurrentIndex(pagina);
        EXPECT_EQ(qztest::crowdedCaptions(p), QStringList()) << pagina;
    }
}

// Cases run in order against one open page. Each restarts from Rellena with the after tab in
// front, applies one change, and clears the last failure with Cambia_Fallo so that a failure left
// by the previous case cannot match. pagina is the tab Valida_Datos leaves in front: a failure
// inside a tab brings that tab forward, while a pass or a failure in the boxes above the tabs
// keeps the after tab.
TEST_F(PaginaC, ChecksInOrderWithTheirPage) {
    struct Caso {
        const char* nombre;
        std::function<void(PaginaC&)> cambia;
        int titulo;  // 0: every check passes
        QString texto;
        QString control;
        // indice is -1 where the failing control is a combo or the option pair, which carry no box
        // index.
        int indice;
        int pagina;  // page in front afterwards
    };
    auto caja = [](int i, const char* t) { return [i, t](PaginaC& f) { f.D(i)->setText(t); }; };
    ASSERT_TRUE(Abre());
    const QString horas = Etiqueta(9);
    // The cases fix the limits. Box 1 accepts 30/09/2005 but not the day after. The employee count
    // passes from 1 to 49, while 0 gives one text and 50 gives another. 49,4 and 0,5 both pass, so
    // 0,5 is not rounded down to 0, and 99999 fails like 50. The type combo is checked before the
    // sector, so with both cleared the failure names CmboTCI.
    const Caso casos[] = {
        {"todo", [](PaginaC&) {}, 0, {}, {}, -1, 1},
        {"30/09/2005", caja(1, "30/09/2005"), 0, {}, {}, -1, 1},
        {"01/10/2005", caja(1, "01/10/2005"), 6002, Carga_Texto(5025), "Dato", 1, 1},
        {"sin tipo ni sector",
         [](PaginaC& f) {
             f.C("CmboTCI")->setCurrentIndex(0);
             f.C("CmboSector")->setCurrentIndex(0);
         },
         6001, Con(Etiqueta(0), 5007), "CmboTCI", -1, 1},
        {"inicio vacio", caja(0, ""), 6001, Con(Etiqueta(1), 5007), "Dato", 0, 1},
        {"inicio no fecha", caja(0, "31/02/2004"), 6001, Carga_Texto(5012), "Dato", 0, 1},
        {"mejora no fecha", caja(1, "1/13/2005"), 6002, Carga_Texto(5012), "Dato", 1, 1},
        {"postal", caja(7, ""), 6001, Con(Etiqueta(4), 5007), "Dato", 7, 1},
        {"empleados 0", caja(9, "0"), 6002, Con(QString::fromUtf8("Nº empleados:"), 5013), "Dato", 9, 1},
        {"empleados 1", caja(9, "1"), 0, {}, {}, -1, 1},
        {"empleados 49", caja(9, "49"), 0, {}, {}, -1, 1},
        {"empleados 50", caja(9, "50"), 6002, Con(Etiqueta(6), 5024), "Dato", 9, 1},
        // read as a 16-bit integer: rounded, and held to its bounds
        {"empleados 49,4", caja(9, "49,4"), 0, {}, {}, -1, 1},
        {"empleados 0,5", caja(9, "0,5"), 0, {}, {}, -1, 1},
        {"empleados 99999", caja(9, "99999"), 6002, Con(Etiqueta(6), 5024), "Dato", 9, 1},
        {"categoria antes", [](PaginaC& f) { f.L(98)->setText(""); }, 6001, Con(Etiqueta(11), 5007), "Dato", 98, 0},
        {"jornada antes", [](PaginaC& f) { Pon_Opcion(f.O(0), f.O(1), 0); }, 6001, Carga_Texto(5014), "", -1, 0},
        {"horas 0", caja(100, "0"), 6002, Con(horas, 5013), "Dato", 100, 0},
        {"bruta 0", caja(102, "0"), 6002, Con(Etiqueta(13), 5013), "Dato", 102, 0},
        {"complemento vacio", caja(105, ""), 6001, Con(Etiqueta(16), 5007), "Dato", 105, 0},
        {"puesto despues", caja(110, ""), 6001, Con(QString::fromUtf8("Puesto de trabajo:"), 5007), "Dato", 110, 1},
        {"grupo despues", [](PaginaC& f) { f.C("CmboGCOTDM")->setCurrentIndex(0); }, 6001, Con(Etiqueta(24), 5007),
         "CmboGCOTDM", -1, 1},
        {"cotizacion despues 0", caja(116, "0"), 6002, Con(Etiqueta(30), 5013), "Dato", 116, 1},
        {"aplicacion no fecha", caja(118, "2006"), 6002, Con(Etiqueta(32), 5012), "Dato", 118, 1},
        {"porcentaje 0", caja(119, "0"), 6002, Con(Etiqueta(33), 5013), "Dato", 119, 1},
    };
    for (const Caso& c : casos) {
        Rellena();
        Tabs()->setCurrentIndex(1);
        c.cambia(*this);
        Pagina()->Campos_Pagina().Cambia_Fallo({});
        const bool ok = Pagina()->Valida_Datos();
        EXPECT_EQ(ok, c.titulo == 0) << c.nombre;
        if (c.titulo) {
            EXPECT_EQ(Fallo().msTitulo, Carga_Texto(c.titulo)) << c.nombre;
            EXPECT_EQ(Fallo().msTexto, c.texto) << c.nombre;
            EXPECT_EQ(Fallo().msControl, c.control) << c.nombre;
            EXPECT_EQ(Fallo().miIndice, c.indice) << c.nombre;
        }
        EXPECT_EQ(Tabs()->currentIndex(), c.pagina) << c.nombre;
    }
}

// Box 115 on the after page fails while the before page is in front. Valida_Datos turns to the
// after tab, and Situa_Foco then moves the focus to the failing box.
TEST_F(PaginaC, TheFocusGoesToTheFailureOnItsPage) {
    ASSERT_TRUE(Abre());
    Rellena();
    D(115)->setText("");
    Tabs()->setCurrentIndex(0);
    Foco(D(5));
    EXPECT_FALSE(Pagina()->Valida_Datos());
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    Pagina()->Situa_Foco();
    ESPERA(D(115)->hasFocus());

    // no working day before: the before page in front, the focus kept
    Rellena();
    // The working-day check names no control, so Situa_Foco leaves the focus on box 6 while the
    // before tab comes forward.
    Pon_Opcion(O(0), O(1), 0);
    Foco(D(6));
    EXPECT_FALSE(Pagina()->Valida_Datos());
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    Pagina()->Situa_Foco();
    QApplication::processEvents();
    EXPECT_TRUE(D(6)->hasFocus());
}

TEST_F(PaginaC, ABoxWhosePageIsTurnedIsLeft) {
    ASSERT_TRUE(Abre());
    Rellena();
    // Clearing the after page's working-day pair makes Valida_Datos fail later with no control to
    // focus.
    Pon_Opcion(O(2), O(3), 0);
    // This pale yellow background marks the box being edited.
    const QColor amarillo(255, 255, 192);
    auto fondo = [this](int i) { return D(i)->palette().color(QPalette::Base); };
    // the hours typed, then the before page turned to the front by its tab
    Tabs()->setCurrentIndex(1);
    Foco(D(109));
    QTest::keyClick(D(109), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(D(109), "1234");
    EXPECT_EQ(fondo(109), amarillo);
    // Turning the tab away ends the edit of box 109: the yellow goes and the text takes the
    // display form "1.234".
    Tabs()->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_NE(fondo(109), amarillo);
    EXPECT_EQ(D(109)->text(), "1.234");
    // the store button's check of the after page's working day brings that
    // page back: none of its boxes looks as if it had the focus
    QWidget* grabar = Pagina()->findChild<QWidget*>("Boton_1");
    Foco(grabar);
    EXPECT_FALSE(Pagina()->Valida_Datos());
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    EXPECT_EQ(Fallo().msControl, "");
    Pagina()->Situa_Foco();
    QApplication::processEvents();
    EXPECT_TRUE(grabar->hasFocus());
    for (const QLineEdit* box : Tabs()->widget(1)->findChildren<QLineEdit*>())
        EXPECT_NE(box->palette().color(QPalette::Base), amarillo) << box->objectName().toStdString();
}

TEST_F(PaginaC, EditingOfTheBoxes) {
    ASSERT_TRUE(Abre());
    // Locked boxes are set directly, since typing into them does nothing.
    D(104)->setText("200");
    D(105)->setText("50");
    const std::pair<int, const char*> importes[] = {{102, "30000"}, {103, "1000"}, {106, "100"}, {107, "1200"}};
    for (const auto& [i, t] : importes) Teclea(D(i), t);
    // The total in box 108 sums boxes 103 to 107 but not 102: 1000 + 200 + 50 + 100 + 1200 = 2550,
    // shown as "2.550". Clearing 103 leaves "0" there and drops the total to 1550.
    EXPECT_EQ(D(108)->text(), "2.550");
    EXPECT_EQ(D(102)->text(), "30.000");
    Teclea(D(103), "");
    EXPECT_EQ(D(103)->text(), "0");
    EXPECT_EQ(D(108)->text(), "1.550");
    EXPECT_EQ(D(117)->text(), "0");

    // Integer boxes show thousands separators once left and drop them on entering.
    Teclea(D(100), "1234");
    EXPECT_EQ(D(100)->text(), "1.234");
    Foco(D(100));
    EXPECT_EQ(D(100)->text(), "1234");
    // Box 9 sits above the tabs and 119 on the after page; emptied, each shows "0".
    for (int i : {9, 119}) {
        Tabs()->setCurrentIndex(i == 9 ? 0 : 1);
        Teclea(D(i), "");
        EXPECT_EQ(D(i)->text(), "0") << i;
    }

    // each kind by one key
    struct Caso {
        int caja;
        QString teclas;
        QString queda;
    };
    // Integer boxes 9, 100 and 119 and box 8 keep digits only. An amount keeps one comma ("1,2,a"
    // gives "1,2"). Text and date boxes turn letters to uppercase, and the date box keeps its "/".
    const Caso casos[] = {
        {9, "1a,", "1"},       {100, "2,", "2"},  {119, "x5", "5"},  {8, "48a", "48"},
        {102, "1,2,a", "1,2"}, {7, "a1b", "A1B"}, {0, "1/a", "1/A"}, {6, "calle", "CALLE"},
    };
    for (const Caso& c : casos) {
        // Boxes from 109 up are on the after page, so that tab is brought forward before typing;
        // the others are on the before page or above the tabs.
        Tabs()->setCurrentIndex(c.caja >= 109 ? 1 : 0);
        D(c.caja)->clear();
        Foco(D(c.caja));
        QTest::keyClicks(D(c.caja), c.teclas);
        EXPECT_EQ(D(c.caja)->text(), c.queda) << c.caja;
    }
    // Enter: an amount moves on, an integer stays, a category starts a line
    Tabs()->setCurrentIndex(0);
    Foco(D(100));
    QTest::keyClick(D(100), Qt::Key_Return);
    EXPECT_TRUE(D(100)->hasFocus());
    Foco(D(106));
    QTest::keyClick(D(106), Qt::Key_Return);
    ESPERA(!D(106)->hasFocus());
    Foco(L(98));
    QTest::keyClicks(L(98), "a");
    QTest::keyClick(L(98), Qt::Key_Return);
    QTest::keyClicks(L(98), "b");
    // The line break in a category box is kept as "\r\n", and its letters are uppercased.
    EXPECT_EQ(L(98)->text(), "A\r\nB");
    // locked boxes take no key
    Foco(D(104));
    QTest::keyClicks(D(104), "9");
    EXPECT_EQ(D(104)->text(), "200");
}

TEST_F(PaginaC, TabGoesRoundThePageInReadingOrder) {
    ASSERT_TRUE(Abre());
    const QStringList comunes = {"CmboTCI", "Dato_0",   "Dato_1", "Dato_5",     "Dato_6", "Dato_7",
                                 "Dato_8",  "BotonMun", "Dato_9", "CmboSector", "MEJORA"};
    // The expected round starts at CmboTCI and goes through the boxes above the tabs. It then
    // visits the page in front, with the after page's indices 9 higher, and that page's two
    // complement buttons. It ends back at CmboTCI after the two bottom buttons.
    for (int p = 0; p < 2; ++p) {
        Tabs()->setCurrentIndex(p);
        const int d = 9 * p;
        QStringList esperado = comunes;
        esperado << QStringLiteral("OptJC_%1").arg(2 * p);
        for (int i : {100, 101}) esperado << QStringLiteral("Dato_%1").arg(i + d);
        esperado << QStringLiteral("Dato_%1").arg(98 + p) << (p ? "CmboGCOTDM" : "CmboGCOTAM");
        for (int i : {102, 103}) esperado << QStringLiteral("Dato_%1").arg(i + d);
        esperado << QStringLiteral("CmdComple_%1").arg(p) << QStringLiteral("CmdComple_%1").arg(p + 2);
        for (int i : {106, 107}) esperado << QStringLiteral("Dato_%1").arg(i + d);
        if (p)
            esperado << "Dato_118"
                     << "Dato_119";
        esperado << "Boton_0"
                 << "Boton_1"
                 << "CmboTCI";
        // forwards, and backwards the same way
        for (const Qt::Key tecla : {Qt::Key_Tab, Qt::Key_Backtab}) {
            Foco(C("CmboTCI"));
            QStringList orden;
            // esperado names CmboTCI at both ends, so its size is one full round plus the return;
            // the backward record, once reversed, must then match it entry for entry.
            for (qsizetype i = 0; i < esperado.size(); ++i) {
                QWidget* w = QApplication::focusWidget();
                // the tab bar stands for its tab control
                orden << (w->parentWidget() == Tabs() ? Tabs()->objectName() : w->objectName());
                QTest::keyClick(w, tecla, tecla == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            }
            if (tecla == Qt::Key_Backtab) std::reverse(orden.begin(), orden.end());
            EXPECT_EQ(orden, esperado) << p << " " << tecla;
        }
        // Tabbing through the tab bar does not turn the page.
        EXPECT_EQ(Tabs()->currentIndex(), p);
    }
}

TEST_F(PaginaC, RecordAndBoxes) {
    // The record is set before Abre so the page shows it. "999" is not in the type list and
    // selects nothing, and absent dates show empty. Sector "02" selects index 2, working day "2"
    // checks the second option and "7" checks neither.
    gt80C.BSQZTIPCON = "999";
    gt80C.BSQZFECINI = ado::DateSerial(2004, 3, 1);
    gt80C.BSQZFECINM = Fecha_Ausente();
    gt80C.BSQZFACC = Fecha_Ausente();
    gt80C.BSQZCENTRASEC = "02";
    gt80C.BSQZAMTIPJOR = "2";
    gt80C.BSQZDMTIPJOR = "7";
    gt80C.BSQZAMCATPR = "ANTES";
    gt80C.BSQZAMGRUCOT = "03";
    gt80C.BSQZPORCEN = 5;
    gt80C.BSQZAMNUMHOR = 1234;
    gt80C.BSQZAMSALBAS = 1000;
    gt80C.BSQZAMTOTAL = 7;  // shown as stored
    ASSERT_TRUE(Abre());
    EXPECT_EQ(C("CmboTCI")->currentIndex(), -1);
    EXPECT_EQ(D(0)->text(), "01/03/2004");
    EXPECT_EQ(D(1)->text(), "");
    EXPECT_EQ(C("CmboSector")->currentIndex(), 2);
    EXPECT_TRUE(O(1)->isChecked());
    EXPECT_FALSE(O(0)->isChecked());
    EXPECT_FALSE(O(2)->isChecked() || O(3)->isChecked());
    EXPECT_EQ(C("CmboGCOTAM")->currentIndex(), 3);
    EXPECT_EQ(C("CmboGCOTDM")->currentIndex(), 0);
    EXPECT_EQ(D(119)->text(), "5");
    EXPECT_EQ(D(100)->text(), "1234");
    EXPECT_EQ(D(103)->text(), "1.000");
    EXPECT_EQ(D(108)->text(), "7");

    Tabs()->setCurrentIndex(1);
    const QString categoria = QString(60, 'x') + "\n" + QString(38, 'y');
    Foco(L(99));
    Escribe(L(99), categoria);
    D(1)->setText("30/09/2005");
    // Guarda_Datos writes the boxes back: the unselected type gives "" and the unchecked after
    // pair gives "0". The category is uppercased, with its line break stored as "\r\n".
    Pagina()->Guarda_Datos();
    EXPECT_EQ(gt80C.BSQZTIPCON, "");
    EXPECT_EQ(gt80C.BSQZFECINM, ado::DateSerial(2005, 9, 30));
    EXPECT_EQ(gt80C.BSQZFACC, Fecha_Ausente());
    EXPECT_EQ(gt80C.BSQZAMTIPJOR, "2");
    EXPECT_EQ(gt80C.BSQZDMTIPJOR, "0");
    EXPECT_EQ(gt80C.BSQZAMCATPR, "ANTES");
    EXPECT_EQ(gt80C.BSQZDMCATPR, QString(60, 'X').toStdString() + "\r\n" + QString(38, 'Y').toStdString());
    EXPECT_EQ(gt80C.BSQZAMGRUCOT, "03");
    EXPECT_EQ(gt80C.BSQZPORCEN, 5);
    EXPECT_EQ(gt80C.BSQZAMNUMHOR, 1234);

    // a date box holding no date gives the absent date; the category is stored whole
    D(0)->setText("31/02/2004");
    Pagina()->Guarda_Datos();
    EXPECT_EQ(gt80C.BSQZFECINI, Fecha_Ausente());
    // The key fields are filled so that Graba_80C can write the record straight to the database.
    // There the category, 60 + 2 + 38 characters, is stored whole at 100.
    gt80C.BSQZNIF = kNif;
    gt80C.BSQZDISCRI = kDiscri;
    gt80C.BSQZIDPRO = 3;
    gt80C.BSQZIDEC = 1;
    EXPECT_TRUE(goProyecto->Graba_80C((gsUbica + gsBaseDatos).toStdString(), kNif, kDiscri, 3, 1, gt80C,
                                      QZ8005LIB::Sin_Bloqueo, gsBaseSys.toStdString(), gsClave.toStdString()));
    EXPECT_EQ(Columna("SELECT length(BSQZDMCATPR) FROM TBBS80DC")[0].AsLong(), 100);
}

TEST_F(PaginaC, ComplementsOfANewWorker) {
    // Two rows for situation A and type S, 100 and 23.45, and one for D; the A/S pair sums to
    // 123.45.
    Complemento(1, "A", "S", 1, 100);
    Complemento(1, "A", "S", 2, 23.45);
    Complemento(1, "D", "S", 1, 99);
    ASSERT_TRUE(Abre());
    Tabs()->setCurrentIndex(0);
    D(113)->setText("5");
    bool visto = false;
    // Before the dialog opens, the page has given the worker number 1 and stored its record with
    // BSQZDAOK 0, the same flag a store with failed checks leaves.
    cuandoModal([&](QWidget* w) {
        visto = qobject_cast<Frm80Comp*>(w) != nullptr;
        EXPECT_EQ(glIDEC, 1);
        EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80DC WHERE BSQZDAOK = 0"), 1);
        Pulsa(w, "Boton_5");
    });
    // CmdComple_0 sets situation A and type S, and once the dialog closes it puts their sum in box
    // 104; box 113 is left as typed.
    Pulsa(Pagina(), "CmdComple_0");
    ESPERA(visto);
    EXPECT_EQ(gsSitMejora, "A");
    EXPECT_EQ(gsTipoComplemento, "S");
    EXPECT_EQ(D(104)->text(), "123,45");
    EXPECT_EQ(D(113)->text(), "5");
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80DC"), 1);
    EXPECT_EQ(Columna("SELECT BSQZAMCOMP FROM TBBS80DC")[0].AsDouble(), 123.45);

    // the same worker again: no new number; no complements give "0"
    visto = false;
    cuandoModal([&](QWidget* w) {
        visto = true;
        Pulsa(w, "Boton_5");
    });
    // CmdComple_2 reuses worker number 1, and with no rows of its kind box 105 shows "0".
    Pulsa(Pagina(), "CmdComple_2");
    ESPERA(visto);
    EXPECT_EQ(D(105)->text(), "0");
    EXPECT_EQ(glIDEC, 1);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80DC"), 1);
    EXPECT_TRUE(guion::Llamadas().empty());

    // Grabar updates the record that the complements numbered
    Rellena();
    D(104)->setText("123,45");
    Pulsa(Pagina(), "Boton_1");
    ESPERA(!Pagina());
    EXPECT_TRUE(guion::Llamadas().empty());
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80DC"), 1);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80DC WHERE BSQZIDEC = 1 AND BSQZDAOK = 1"), 1);
}

TEST_F(PaginaC, ComplementsWithoutTheDatabase) {
    ASSERT_TRUE(Abre());
    // With the database out of reach the worker cannot be numbered, so CmdComple_1 reports the
    // failure and never opens the dialog. fase then turns the first handler into a no-op.
    Disponible(false);
    int fase = 1;
    bool visto = false;
    cuandoModal([&](QWidget* w) {
        if (fase != 1) return;
        visto = true;
        Pulsa(w, "Boton_5");
    });
    Pulsa(Pagina(), "CmdComple_1");
    EXPECT_EQ(Ultimo(), Texto(9010, 5040));
    EXPECT_EQ(glIDEC, 0);
    Disponible(true);
    EXPECT_FALSE(visto);
    fase = 2;

    // the sum cannot be read: the box keeps its value, nothing stored again
    D(114)->setText("8");
    guion::Reinicia();
    // The database is cut while the dialog is open, so the sum cannot be read after it closes.
    cuandoModal([&](QWidget* w) {
        visto = true;
        Disponible(false);
        Pulsa(w, "Boton_5");
    });
    Pulsa(Pagina(), "CmdComple_3");
    ESPERA(visto);
    Disponible(true);
    EXPECT_EQ(Ultimo(), Texto(242, 5042));
    EXPECT_EQ(Ultimo().second, QString::fromUtf8("No se ha podido calcular la suma de los complementos."));
    EXPECT_EQ(D(114)->text(), "8");
}

TEST_F(PaginaC, ConsultOnly) {
    // Consult-only mode is set before opening. The store button reads "Salir", BotonMun and the
    // complement buttons are hidden, and boxes and combos are locked with the options disabled.
    // Typed keys are ignored and no edit colour appears, though the tabs can still be turned.
    gbSoloLectura = true;
    gt80C.BSQZCONVENIO = "METAL";
    Frm80C* p = Abre();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->findChild<QPushButton*>("Boton_1")->text(), "Salir");
    EXPECT_FALSE(p->findChild<QWidget*>("BotonMun")->isVisibleTo(p));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(p->findChild<QWidget*>(QStringLiteral("CmdComple_%1").arg(i))->isVisibleTo(p)) << i;
    for (int i : {0, 5, 9, 102, 119}) EXPECT_TRUE(ui::isLocked(D(i))) << i;
    EXPECT_TRUE(ui::isLocked(L(98)));
    EXPECT_TRUE(ui::isLocked(C("CmboTCI")));
    EXPECT_FALSE(O(0)->isEnabled());
    Foco(D(5));
    QTest::keyClicks(D(5), "X");
    EXPECT_EQ(D(5)->text(), "METAL");
    EXPECT_EQ(D(5)->palette().color(QPalette::Base), QColor(Qt::white));
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(Tabs()->currentIndex(), 1);
}

TEST_F(PaginaC, StoreAskedAnswersAndFlag) {
    struct Caso {
        const char* nombre;
        bool correcto;
        int respuesta;  // to the store-anyway question
        int guardados;
        int daok;
    };
    // Valid data is stored without a message, with BSQZDAOK 1. With failed checks a question comes
    // first: yes stores with BSQZDAOK 0 and closes the page, while no stores nothing, shows the
    // failure and puts the focus on the failing box.
    const Caso casos[] = {
        {"correcto", true, 0, 1, 1},
        {"de todos modos", false, mensajes::RespuestaSi, 1, 0},
        {"rehusado", false, mensajes::RespuestaNo, 0, -1},
    };
    for (const Caso& c : casos) {
        // Each case starts from an empty table, no worker number and a fresh answer script, so its
        // counts and numbering are its own.
        Ejecuta("DELETE FROM TBBS80DC");
        glIDEC = 0;
        guion::Reinicia();
        ASSERT_TRUE(Abre());
        Rellena();
        if (!c.correcto) D(9)->setText("50");
        if (c.respuesta) guion::Responde(c.respuesta);
        Pulsa(Pagina(), "Boton_1");
        EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80DC"), c.guardados) << c.nombre;
        const auto ll = guion::Llamadas();
        if (c.correcto) {
            EXPECT_TRUE(ll.empty()) << c.nombre;
            ESPERA(!Pagina());
            // After a store the page closes and Persona is gone while Lista remains; Abre_Persona
            // is called before the next case opens the page.
            ESPERA(Lista() && !Persona());
            ASSERT_TRUE(Abre_Persona());
        } else if (c.respuesta == mensajes::RespuestaSi) {
            EXPECT_EQ(ll.size(), 1u) << c.nombre;
            ESPERA(!Pagina());
            ESPERA(Lista() && !Persona());
            ASSERT_TRUE(Abre_Persona());
        } else {
            ASSERT_EQ(ll.size(), 2u) << c.nombre;
            EXPECT_EQ(Ultimo(), std::make_pair(Carga_Texto(6002), Con(Etiqueta(6), 5024))) << c.nombre;
            ESPERA(D(9)->hasFocus());
            EXPECT_TRUE(Pagina());
        }
        if (c.guardados) {
            EXPECT_EQ(Columna("SELECT BSQZDAOK FROM TBBS80DC")[0].AsBool(), c.daok == 1) << c.nombre;
            EXPECT_EQ(Columna("SELECT BSQZCENTRANEM FROM TBBS80DC")[0].AsLong(), c.correcto ? 10 : 50) << c.nombre;
        }
    }
}

TEST_F(PaginaC, BackKeepsTheEditsAndConsultOnlyStoresNothing) {
    ASSERT_TRUE(Abre());
    // Back copies the edits into gt80C, uppercased, without touching the database, so reopening
    // shows them.
    Teclea(D(5), "metal");
    Pulsa(Pagina(), "Boton_0");
    ESPERA(!Pagina());
    ESPERA(Persona() && Persona()->isVisible());
    EXPECT_EQ(gt80C.BSQZCONVENIO, "METAL");
    ASSERT_TRUE(Abre());
    EXPECT_EQ(D(5)->text(), "METAL");
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80DC"), 0);

    // In consult-only mode neither back nor Salir changes gt80C or the table, and no message
    // appears.
    gbSoloLectura = true;
    gt80C.BSQZCONVENIO = "VIEJO";
    ASSERT_TRUE(Abre());
    Pulsa(Pagina(), "Boton_0");
    ESPERA(!Pagina());
    EXPECT_EQ(gt80C.BSQZCONVENIO, "VIEJO");
    ASSERT_TRUE(Abre());
    Pulsa(Pagina(), "Boton_1");
    ESPERA(!Pagina());
    EXPECT_TRUE(guion::Llamadas().empty());
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80DC"), 0);
}
