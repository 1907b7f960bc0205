/*
 * Drives the box conventions of Campos on the PaginaFixture page with real and synthetic
 * keystrokes, clicks and focus changes. The tests cover what each kind of box accepts, how amounts
 * and dates are shown and read back, the focus colour and selection, the municipality check on
 * leaving, the code lists, the option pairs and the checks made before storing. Each test first
 * calls Abre to build the page. The scripted message log, read through Mensajes and emptied by
 * guion::Reinicia, is how a test sees what the user would have been told. Many cases run in a loop
 * over a small table, each row pairing what goes in with what must come out.
 */
#include <QClipboard>
#include <QInputMethodEvent>
#include <QRadioButton>

#include "EligeMunicipio.h"
#include "PaginaFixture.h"
#include "ado/Variant.h"
#include "employer/FrmBuMun.h"
#include "ui/Grid.h"

using namespace qztest;

namespace {

// The Base colour expected of the box that holds the focus; kBlanco is the colour expected of any
// other box.
const QColor kAmarillo(255, 255, 192);
const QColor kBlanco(255, 255, 255);

class CamposTest : public PaginaFixture {};

// Delivers text the way an input method commits it, with no key event at all, so the box's filter
// is tested on this path too.
void Compromete(QWidget* box, const QString& texto) {
    QInputMethodEvent commit;
    commit.setCommitString(texto);
    QApplication::sendEvent(box, &commit);
}

// A key that types the character, as a keyboard layout that has it would.
void Escribe(QWidget* box, const QString& texto) {
    // Each character goes as a press and a release whose key is Qt::Key_unknown, so only the event
    // text carries it.
    for (const QChar c : texto) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

}  // namespace

TEST_F(CamposTest, KeysGoThroughTheCodePageTheUpperCaseAndTheKind) {
    Abre();
    struct Caso {
        const char* entra;
        const char* queda;
    };
    // Expected for each character: a plain letter, ñ and ü are upper-cased, à stays as typed, the
    // lone accent becomes a space, and Ł is dropped, leaving the box empty.
    for (const Caso c : {Caso{"a", "A"}, {"ñ", "Ñ"}, {"à", "à"}, {"´", " "}, {"Ł", ""}, {"ü", "Ü"}}) {
        Dato(kNombre)->clear();
        Escribe(Dato(kNombre), QString::fromUtf8(c.entra));
        EXPECT_EQ(Dato(kNombre)->text(), QString::fromUtf8(c.queda)) << c.entra;
    }
    Dato(kNombre)->clear();
    // The committed á comes out upper-cased, just as typed keys do.
    Compromete(Dato(kNombre), QString::fromUtf8("á"));
    EXPECT_EQ(Dato(kNombre)->text(), QString::fromUtf8("Á"));

    // Letters are dropped from an integer box, so 1a2 leaves 12, and Enter here keeps the focus in
    // the box.
    Teclea(kEmpleados, "1a2");
    QTest::keyClick(Dato(kEmpleados), Qt::Key_Return);
    EXPECT_EQ(Dato(kEmpleados)->text(), QStringLiteral("12"));
    EXPECT_TRUE(Dato(kEmpleados)->hasFocus());
    Dato(kEmpleados)->clear();
    // A paste is filtered the same way: 4a8 arrives as 48.
    QGuiApplication::clipboard()->setText(QStringLiteral("4a8"));
    QTest::keyClick(Dato(kEmpleados), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Dato(kEmpleados)->text(), QStringLiteral("48"));

    // a full box of 5 refuses a digit unless it is selected
    Dato(kEmpleados)->setText(QStringLiteral("12345"));
    // With the cursor at the end and nothing selected, a sixth digit finds no room; once
    // everything is selected, the digit replaces the whole text.
    Dato(kEmpleados)->end(false);
    QTest::keyClick(Dato(kEmpleados), Qt::Key_6);
    EXPECT_EQ(Dato(kEmpleados)->text(), QStringLiteral("12345"));
    Dato(kEmpleados)->selectAll();
    QTest::keyClick(Dato(kEmpleados), Qt::Key_6);
    EXPECT_EQ(Dato(kEmpleados)->text(), QStringLiteral("6"));

    // The second comma and the letter are refused. Enter in an amount box, unlike in the integer
    // box above, moves the focus on to the next box.
    Teclea(kSalario, "12,5,x");
    EXPECT_EQ(Dato(kSalario)->text(), QStringLiteral("12,5"));
    QTest::keyClick(Dato(kSalario), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Dato(kCoste)->hasFocus(); }));
}

TEST_F(CamposTest, AmountsTakeTheirFormsAndTheSumFollows) {
    Abre();
    struct Caso {
        const char* tecleado;
        const char* mostrado;
    };
    // Forms shown on leaving: 1234,567 shows 1.234,56 with only two decimals; 7,00 and 7,0 lose
    // their zero decimals and show 7, yet 0,50 keeps both; an empty box becomes 0.
    for (const Caso c : {Caso{"1234,567", "1.234,56"}, {"7,00", "7"}, {"7,0", "7"}, {"0,50", "0,50"}, {"", "0"}}) {
        Foco(kSalario);
        Dato(kSalario)->clear();
        QTest::keyClicks(Dato(kSalario), c.tecleado);
        Sale(kSalario);
        EXPECT_EQ(Dato(kSalario)->text(), QString::fromLatin1(c.mostrado)) << c.tecleado;
    }
    // Entering the box again takes the thousand dots out for editing, so 1.234,56 becomes 1234,56,
    // and the cursor goes to the start.
    Dato(kSalario)->setText(QStringLiteral("1.234,56"));
    Foco(kSalario);
    EXPECT_EQ(Dato(kSalario)->text(), QStringLiteral("1234,56"));
    EXPECT_EQ(Dato(kSalario)->cursorPosition(), 0);

    struct Suma {
        const char* a;
        const char* b;
        const char* total;
    };
    // The total box follows both amounts when kCoste is left: 0,1 plus 0,2 shows exactly 0,3, and
    // 1234567,89 plus 0,01 makes 1234567,90, shown as 1.234.567,9 with the trailing zero gone.
    for (const Suma s : {Suma{"0,1", "0,2", "0,3"}, {"1234567,89", "0,01", "1.234.567,9"}}) {
        Dato(kSalario)->setText(QString::fromLatin1(s.a));
        Foco(kCoste);
        Dato(kCoste)->setText(QString::fromLatin1(s.b));
        Sale(kCoste);
        EXPECT_EQ(Dato(kTotal)->text(), QString::fromLatin1(s.total)) << s.a << " + " << s.b;
    }

    // hours: empty becomes 0; an ordinary integer box stays empty
    Teclea(kHoras, "");
    Sale(kHoras);
    EXPECT_EQ(Dato(kHoras)->text(), QStringLiteral("0"));
    // Teclea with an empty text types nothing, and the clear makes sure the box really is empty
    // before the Tab.
    Teclea(kEmpleados, "");
    Dato(kEmpleados)->clear();
    Sale(kEmpleados);
    EXPECT_EQ(Dato(kEmpleados)->text(), QString());
}

TEST_F(CamposTest, RecordToBoxesAndBack) {
    // Only municipality 48001 is left in the auxiliary database, so the label text checked below
    // can come from that code alone.
    Ejecuta_Aux("DELETE FROM TBBSMUNI WHERE MUNICINE <> '48001'");
    Abre();
    Registro r;
    r.nombre = "ANE";
    r.fecha = Fecha_Ausente();
    r.empleados = 12;
    r.horas = 40;
    // With three decimals stored, the box shows 1.234.567,89, and the total adds the cost:
    // 1234567,89 + 0,5 = 1234568,39.
    r.salario = 1234567.891;
    r.coste = 0.5;
    r.municipio = "48001";
    // Muestra fills every box from the record, showing the absent date as an empty box, and looks
    // the municipality up for the label without raising any message.
    campos->Muestra(std::span<const Campo<Registro>>(kCampos), r);
    EXPECT_EQ(Dato(kFecha)->text(), QString());
    EXPECT_EQ(Dato(kEmpleados)->text(), QStringLiteral("12"));
    EXPECT_EQ(Dato(kSalario)->text(), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(Dato(kCoste)->text(), QStringLiteral("0,5"));
    EXPECT_EQ(Dato(kTotal)->text(), QStringLiteral("1.234.568,39"));
    EXPECT_EQ(lbl->text(), QStringLiteral("Abaroa - MORVEDA"));
    EXPECT_TRUE(Mensajes().empty());

    Dato(kFecha)->setText(QStringLiteral("31/02/2005"));  // stored anyway: no date
    Dato(kEmpleados)->clear();
    Registro g;
    // Guarda reads the boxes back into a fresh record. The impossible date comes back as the
    // absent date, the cleared integer as 0, and the salary as the two decimals the box holds
    // rather than 1234567.891.
    campos->Guarda(std::span<const Campo<Registro>>(kCampos), g);
    EXPECT_EQ(g.nombre, "ANE");
    EXPECT_EQ(g.fecha, Fecha_Ausente());
    EXPECT_EQ(g.empleados, 0);
    EXPECT_EQ(g.horas, 40);
    EXPECT_EQ(g.salario, 1234567.89);
    EXPECT_EQ(g.municipio, "48001");

    // a short form of a date goes in as that date and shows back in full
    Dato(kFecha)->setText(QStringLiteral("15-3-80"));
    campos->Guarda(std::span<const Campo<Registro>>(kCampos), g);
    // The two-digit year 80 is read as 1980.
    EXPECT_EQ(g.fecha, ado::DateSerial(1980, 3, 15));
    campos->Muestra(std::span<const Campo<Registro>>(kCampos), g);
    EXPECT_EQ(Dato(kFecha)->text(), QStringLiteral("15/03/1980"));
}

TEST_F(CamposTest, FocusColoursAndSelects) {
    Abre();
    Dato(kNombre)->setText(QStringLiteral("ANE"));
    // The focus passes through kFecha first, so that the name box gains it anew, which both
    // colours the box and selects all its text.
    Foco(kFecha);
    Foco(kNombre);
    EXPECT_EQ(Fondo(kNombre), kAmarillo);
    EXPECT_EQ(Fondo(kFecha), kBlanco);
    EXPECT_EQ(Dato(kNombre)->selectedText(), QStringLiteral("ANE"));
    // a click selects too
    Dato(kFecha)->setText(QStringLiteral("01/02/2005"));
    // A click inside the date box must end with its whole text selected; the test waits for that
    // selection.
    QTest::mouseClick(Dato(kFecha), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Dato(kFecha)->selectedText() == QStringLiteral("01/02/2005"); }));
}

TEST_F(CamposTest, WindowsOverThePageRunNoStep) {
    Abre();
    // The leave check rejects code 4 with a message (see MunicipalityCodeIsCheckedOnLeaving). An
    // empty log below therefore shows that losing and regaining the window's activation ran no
    // check.
    Teclea(kMunicipio, "4");
    {
        QWidget otra;
        otra.show();
        otra.activateWindow();
        // The other window is destroyed at the end of this block, before the page is activated
        // again.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    }
    pagina->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pagina.get()));
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Fondo(kMunicipio), kAmarillo);

    // the picker, cancelled
    cuandoModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    campos->Elige_Municipio(kMunicipio);
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Dato(kMunicipio)->text(), QStringLiteral("4"));
}

TEST_F(CamposTest, ConsultOnlyTakesNoColourAndNoKey) {
    gbSoloLectura = true;
    // locked at load, before the page takes the focus
    Abre(false);
    campos->Bloquea();
    pagina->show();
    pagina->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pagina.get()));
    Foco(kFecha);
    Foco(kNombre);
    // In consult mode, typed keys are ignored and the focused box takes no yellow.
    QTest::keyClicks(Dato(kNombre), "abc");
    EXPECT_EQ(Dato(kNombre)->text(), QString());
    EXPECT_NE(Fondo(kNombre), kAmarillo);
    // A code that edit mode rejects passes here with no message, because leaving the box checks
    // nothing.
    Dato(kMunicipio)->setText(QStringLiteral("4"));
    Foco(kMunicipio);
    Sale(kMunicipio);
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(CamposTest, MunicipalityCodeIsCheckedOnLeaving) {
    Abre();
    struct Caso {
        const char* codigo;
        int texto;
    };
    // Each code with the message text it must bring: 4 and 12345 share one text, 480 brings
    // another and 48999 a third. Every case expects exactly one message titled 6002, the label
    // emptied and the focus put back in the box.
    for (const Caso c : {Caso{"4", 5010}, {"12345", 5010}, {"480", 5011}, {"48999", 5002}}) {
        guion::Reinicia();
        // The label gets a stale text so that its clearing by the failed check can be seen.
        lbl->setText(QStringLiteral("viejo"));
        Foco(kMunicipio);
        Dato(kMunicipio)->setText(QString::fromLatin1(c.codigo));
        Sale(kMunicipio);
        ASSERT_EQ(Mensajes().size(), 1u) << c.codigo;
        EXPECT_EQ(Mensajes()[0].titulo, Carga_Texto(6002));
        EXPECT_EQ(Mensajes()[0].texto, Carga_Texto(c.texto)) << c.codigo;
        EXPECT_EQ(lbl->text(), QString());
        EXPECT_TRUE(QTest::qWaitFor([&] { return Dato(kMunicipio)->hasFocus(); })) << c.codigo;
    }
    guion::Reinicia();
    // 48044 is found, so there is no message and the label is filled. Emptying the box then clears
    // the label, also without a message.
    Dato(kMunicipio)->setText(QStringLiteral("48044"));
    Sale(kMunicipio);
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(lbl->text(), QString::fromUtf8("Ipiñaldegi - MORVEDA"));
    Foco(kMunicipio);
    Dato(kMunicipio)->clear();
    Sale(kMunicipio);
    EXPECT_EQ(lbl->text(), QString());
    EXPECT_TRUE(Mensajes().empty());

    // without the auxiliary database: it cannot tell, and says so
    ASSERT_TRUE(QFile::remove(gsUbica + gsBaseAux));
    Foco(kMunicipio);
    Dato(kMunicipio)->setText(QStringLiteral("48044"));
    Sale(kMunicipio);
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Mensajes()[0].texto, Carga_Texto(5044) + QChar(13) + gsUbica + gsBaseAux);
    EXPECT_EQ(lbl->text(), QString());
}

TEST_F(CamposTest, ABadCodeIsToldOnceAndTheNextClickActs) {
    Abre();
    // The box is left by a click on the button, on another box, and on the button again, each time
    // with a code that fails the check.
    const std::pair<QWidget*, const char*> casos[] = {{boton, "480"}, {Dato(kNombre), "12345"}, {boton, "48999"}};
    for (const auto& [destino, codigo] : casos) {
        guion::Reinicia();
        pulsaciones = 0;
        Foco(kMunicipio);
        Dato(kMunicipio)->setText(QString::fromLatin1(codigo));
        // the click that leaves the box brings the message; the focus comes back to the box
        QTest::mouseClick(destino, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Dato(kMunicipio)->hasFocus(); })) << codigo;
        QApplication::processEvents();
        EXPECT_EQ(Mensajes().size(), 1u) << codigo;
        // The first click is swallowed: the button's clicked slot never ran.
        EXPECT_EQ(pulsaciones, 0) << codigo;
        EXPECT_EQ(Fondo(kMunicipio), kAmarillo);
        // the next one acts, with no second message for the same code
        QTest::mouseClick(destino, Qt::LeftButton, {}, QPoint(5, 5));
        QApplication::processEvents();
        EXPECT_TRUE(destino->hasFocus()) << codigo;
        EXPECT_EQ(Mensajes().size(), 1u) << codigo;
        // Only the button counts a press, since a click on the name box just takes the focus. The
        // label stays empty because the code is still bad.
        EXPECT_EQ(pulsaciones, destino == boton ? 1 : 0) << codigo;
        EXPECT_EQ(lbl->text(), QString());
    }
    // the same code kept, left by the keyboard: nothing more
    guion::Reinicia();
    // Leaving by keyboard with the code already reported brings no new message.
    Foco(kMunicipio);
    Sale(kMunicipio);
    EXPECT_TRUE(Mensajes().empty());
    // a code changed since is checked afresh
    Foco(kMunicipio);
    // 4899 differs from the reported 48999, so it is checked afresh and brings text 5011.
    Dato(kMunicipio)->setText(QStringLiteral("4899"));
    Sale(kMunicipio);
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Mensajes()[0].texto, Carga_Texto(5011));
}

TEST_F(CamposTest, PickerChoiceFillsTheBoxAndMovesOn) {
    Abre();
    // Elige_En_Buscador picks 48006 in the picker window once it opens.
    cuandoModal([](QWidget* w) { qztest::Elige_En_Buscador(w, QStringLiteral("48006")); });
    campos->Elige_Municipio(kMunicipio);
    EXPECT_EQ(Dato(kMunicipio)->text(), QStringLiteral("48006"));
    // the Tab leaves the box, whose check looks the code up once more
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Dato(kMunicipio)->hasFocus(); }));
    EXPECT_EQ(lbl->text(), QStringLiteral("Amezti - MORVEDA"));
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(CamposTest, CodeLists) {
    Abre();
    // Loads the TBAXSECT code list with width 3. It must hold more than just the empty first
    // entry.
    EXPECT_TRUE(Carga_Lista(lista, QStringLiteral("TBAXSECT"), 3));
    ASSERT_GT(lista->count(), 2);
    EXPECT_EQ(lista->itemText(0), QString());
    const QString segundo = lista->itemText(1);
    // Each entry's text is its code followed by a space and more text, and its item data holds the
    // code alone. Here the code is taken as the first two characters.
    const QString codigo = segundo.left(2);
    EXPECT_EQ(segundo.mid(2, 1), QStringLiteral(" "));
    EXPECT_EQ(lista->itemData(1).toString(), codigo);
    Muestra_Codigo(lista, codigo, 3);
    EXPECT_EQ(lista->currentIndex(), 1);
    EXPECT_EQ(Lee_Codigo(lista, 3), codigo);
    // An unknown code clears the selection to index -1 and reads back as empty. An empty code
    // selects the blank entry at index 0.
    Muestra_Codigo(lista, QStringLiteral("ZZ"), 3);
    EXPECT_EQ(lista->currentIndex(), -1);
    EXPECT_EQ(Lee_Codigo(lista, 3), QString());
    Muestra_Codigo(lista, QString(), 3);
    EXPECT_EQ(lista->currentIndex(), 0);

    // a list that cannot be read says so to its caller, which tells the user
    EXPECT_FALSE(Carga_Lista(lista, QStringLiteral("TBAXNOHAY"), 3));
    EXPECT_EQ(lista->count(), 0);
    EXPECT_FALSE(Carga_Lista(lista, QStringLiteral("TBAXSECT; DROP TABLE TBBS80DT"), 3));
    EXPECT_EQ(lista->count(), 0);
    EXPECT_TRUE(Mensajes().empty());

    // With gsIdioma set to E, the TBAXTICT list loads with width 5, and its code is read as the
    // first four characters, trimmed.
    gsIdioma = "E";
    Carga_Lista(lista, QStringLiteral("TBAXTICT"), 5);
    ASSERT_GT(lista->count(), 1);
    const QString tipo = lista->itemText(1);
    Muestra_Codigo(lista, tipo.left(4).trimmed(), 5);
    EXPECT_EQ(lista->currentIndex(), 1);
    EXPECT_EQ(Lee_Codigo(lista, 5), tipo.left(4).trimmed());
}

TEST_F(CamposTest, OptionPairs) {
    Abre();
    QRadioButton a(pagina.get()), b(pagina.get());
    // 1 and 2 read back unchanged, while 0 and the out-of-range 7 both read back as 0.
    for (long v : {1L, 2L, 0L, 7L}) {
        Pon_Opcion(&a, &b, v);
        EXPECT_EQ(Lee_Opcion(&a, &b), v == 1 || v == 2 ? v : 0) << v;
    }
    EXPECT_TRUE(a.autoExclusive());
}

TEST_F(CamposTest, StoreButtonReportsTheFirstFailure) {
    Abre();
    // The second check has box index -1 and names CmboSector, the combo box; at the end,
    // Situa_Foco puts the focus there.
    const Comprobacion checks[] = {
        {[this] { return Dato(kNombre)->text().isEmpty(); }, 6001, kNombre, 5007, "Dato", kNombre},
        {[this] { return !Es_Fecha(Dato(kFecha)->text()); }, 6002, -1, 5012, "CmboSector", -1},
    };
    Dato(kNombre)->setText(QStringLiteral("ANE"));
    Dato(kFecha)->setText(QStringLiteral("01/02/2005"));
    // When every check passes, the result is true and no message is shown.
    EXPECT_EQ(campos->Confirma_Grabacion(checks), std::optional<bool>(true));
    EXPECT_TRUE(Mensajes().empty());

    Dato(kNombre)->clear();
    // With the name empty and Yes scripted, the question (text 5023) is asked once and false comes
    // back.
    guion::Responde(mensajes::RespuestaSi);
    EXPECT_EQ(campos->Confirma_Grabacion(checks), std::optional<bool>(false));
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Mensajes()[0].texto, Carga_Texto(5023));

    guion::Reinicia();
    // Without a scripted Yes the result is nullopt. The question is followed by the failure
    // itself, with title and text from the first check, and the focus goes from the date box back
    // to the name box.
    Foco(kFecha);
    EXPECT_EQ(campos->Confirma_Grabacion(checks), std::nullopt);
    ASSERT_EQ(Mensajes().size(), 2u);
    EXPECT_EQ(Mensajes()[1].titulo, QStringLiteral("Datos incompletos."));
    EXPECT_EQ(Mensajes()[1].texto, QStringLiteral("D.N.I.:\rDebe introducir el dato."));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Dato(kNombre)->hasFocus(); }));

    Dato(kNombre)->setText(QStringLiteral("ANE"));
    Dato(kFecha)->setText(QStringLiteral("30/2/05"));
    // Valida runs the checks without asking anything. The first failure is now the date 30/2/05,
    // kept in Fallo for Situa_Foco to use.
    EXPECT_FALSE(campos->Valida(checks));
    EXPECT_EQ(campos->Fallo().msTexto, Carga_Texto(5012));
    campos->Situa_Foco();
    EXPECT_TRUE(QTest::qWaitFor([&] { return lista->hasFocus(); }));
}
