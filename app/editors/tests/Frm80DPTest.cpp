/*
 * Drives the person page Frm80DP of each line through the workers list with simulated clicks and
 * keys, checking its layout, tab order, key filtering, the checks run by Next, the exit question,
 * read-only consult and municipality lookups that fail. The Persona fixture swaps each line's
 * contract page for a counter in contratos, so a test sees that Next went on without building that
 * page, and then reads what was copied in gt80T, gt80I or gt80C. Abre_Persona opens a line's list
 * and presses one of its buttons. Helpers such as Dato, Control and Pulsa look the page up again
 * on every call, so they always act on the current Frm80DP. Messages come from guion::Llamadas, so
 * a check calls guion::Reinicia first to count only its own.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include "EligeMunicipio.h"
#include "LineaFixture.h"
#include "editors/Frm80DP.h"
#include "editors/ModCampos.h"
#include "shell/Lineas.h"
#include "shell/Textos.h"
#include "support/Accessible.h"
#include "support/Controls.h"
#include "support/Dana.h"
#include "support/Registro.h"
#include "ui/ConsultLock.h"
#include "ui/Grid.h"
#include "ui/TextBox.h"
#include "ui/TitleBar.h"

namespace {

using qztest::kDiscri;
using qztest::kNif;

// The contract table of line n (1 T, 2 I, 3 C).
std::string Tabla(int n) {
    // Reads the tabla field of the project line; Trabajador and Filas paste it straight into SQL,
    // so n must be a line Linea_De_Proyecto knows.
    return Linea_De_Proyecto(n)->tabla;
}

// A worker whose boxes all pass the checks.
struct Valor {
    int caja;
    const char* texto;
};
// Rellena writes these in order; box 1 gets the same letter the page derives from 12345678, and
// box 2 reads ANE where Trabajador stores JON, which lets ModifyShowsTheStoredWorker tell loaded
// values from typed ones.
constexpr Valor kCompleto[] = {{0, "12345678"},       {1, "Z"},          {2, "ANE"},
                               {3, "URIBE"},          {4, "ETXEBERRIA"}, {5, "05/03/1980"},
                               {6, "KALE NAGUSIA 1"}, {7, "48001"},      {8, "48020"},
                               {9, "NINGUNO"}};

// Each test gets a fresh window from the LineaFixture base; contratos is reset with the fixture,
// except where a test rebuilds the window inside a loop.
class Persona : public qztest::LineaFixture {
protected:
    // A stand-in for each contract page that counts its openings.
    void Conecta_Pantallas() override {
        // Each lambda captures its own line number by value, so opening line C's contract page
        // bumps only contratos[3]; slot 0 is never touched.
        for (const Linea& l : kLineas)
            ventana->Cambia_Pantalla(QLatin1String(l.contrato), [this, n = l.proyecto] { ++contratos[n]; });
    }

    // The person page of line n from the list's button (0 Nuevo, 1 Modificar,
    // 3 Consultar) on its first row.
    Frm80DP* Abre_Persona(int n, int boton = 0) {
        // Returns nullptr when the line cannot be opened, which is why every caller asserts on the
        // result.
        if (!Abre_Linea(n)) return nullptr;
        // Modificar and Consultar act on the selected row, so row 1 is selected first; Nuevo needs
        // no row.
        if (boton != 0) Lista()->findChild<ui::Grid*>("GridPro")->SetRow(1);
        QTest::mouseClick(Lista()->findChild<QPushButton*>(QStringLiteral("Boton_%1").arg(boton)), Qt::LeftButton);
        ESPERA(Pagina());
        return Pagina();
    }

    // Looked up through the navigator on each call, so it gives nullptr once the page is closed;
    // tests use !Pagina() as the sign that the page has gone.
    Frm80DP* Pagina() const { return ventana->Navegador()->find<Frm80DP>(); }
    ui::TextBox* Dato(int i) const { return Pagina()->findChild<ui::TextBox*>(QStringLiteral("Dato_%1").arg(i)); }
    template <class T = QWidget>
    T* Control(const char* nombre) const {
        return Pagina()->findChild<T*>(QLatin1String(nombre));
    }
    // The tests use Boton_0 as Next, Boton_1 as exit and Boton_2 as the municipality picker.
    void Pulsa(int i) const {
        QTest::mouseClick(Pagina()->findChild<QPushButton*>(QStringLiteral("Boton_%1").arg(i)), Qt::LeftButton);
    }
    void Rellena() const {
        for (const Valor& v : kCompleto) Dato(v.caja)->setText(QString::fromLatin1(v.texto));
    }
    bool Enfocada(int i) const {
        // Focus can change only after queued events run, so this polls for up to 2000 ms and
        // returns false if the box never gets it.
        return QTest::qWaitFor([&] { return QApplication::focusWidget() == Dato(i); }, 2000);
    }

    // A stored worker of line n, with every person field.
    void Trabajador(int n, int idec, const char* municipio = "48020", int sexo = 1) const {
        // The ? marks bind in order to NIF, discri, line, idec, sex and municipality; the other
        // fields are literals, with BSQZDAOK set to 1 and the name JON.
        Ejecuta(std::string("INSERT INTO ") + Tabla(n) +
                    " (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZDNI, BSQZDNILTR, BSQZNOMBRE, BSQZAPELLIDO1,"
                    " BSQZAPELLIDO2, BSQZSEXO, BSQZFECNAC, BSQZDOMICILIO, BSQZCP, BSQZMUNICIPIO, BSQZPARENTESCO,"
                    " BSQZDAOK) VALUES (?, ?, ?, ?, '12345678', 'Z', 'JON', 'URIBE', 'ETXEBERRIA', ?,"
                    " '1980-03-05 00:00:00', 'KALE NAGUSIA 1', '48001', ?, 'NINGUNO', 1)",
                {ado::Variant(kNif), ado::Variant(kDiscri), ado::Variant(n), ado::Variant(idec), ado::Variant(sexo),
                 ado::Variant(municipio)});
    }

    // Counts every row of the line's table, not just this worker's, so a test expecting 0 relies
    // on the table starting empty.
    long Filas(int n) const { return Columna(std::string("SELECT COUNT(*) FROM ") + Tabla(n))[0].AsLong(); }

    static std::vector<guion::Llamada> Mensajes() { return guion::Llamadas(); }
    static bool Es(const guion::Llamada& m, int titulo, int texto) {
        // Both ids go through Carga_Texto, so the comparison follows the current language's texts
        // rather than fixed strings.
        return m.titulo == Carga_Texto(titulo).toStdString() && m.mensaje == Carga_Texto(texto).toStdString();
    }

    // Indexed by line number 1 to 3 as captured in Conecta_Pantallas.
    int contratos[4] = {};
};

}  // namespace

TEST_F(Persona, PageOfLineC) {
    Frm80DP* p = Abre_Persona(3);
    ASSERT_TRUE(p);
    EXPECT_FALSE(Lista());
    EXPECT_EQ(gsModo, "A");
    // The page is expected to fill the MDI area's viewport exactly.
    EXPECT_EQ(p->size(), ventana->Navegador()->area()->viewport()->size());
    EXPECT_EQ(qztest::misplacedControls(p, Frm80DP::Controles()), QStringList());
    EXPECT_EQ(qztest::unnamedControls(p), QStringList());
    EXPECT_EQ(qztest::misnamedControls(p), QStringList());
    EXPECT_EQ(Control<ui::TitleBar>("BarraKW21")->titulo(), Carga_Texto(160));
    EXPECT_EQ(Control<ui::TitleBar>("BarraKW22")->titulo(), "Datos de la persona");
    EXPECT_EQ(Control<QPushButton>("Boton_0")->text(), "Siguiente >>");
    EXPECT_EQ(Control<QPushButton>("Boton_1")->text(), "Salir");
    EXPECT_LT(Control("Boton_1")->x(), Control("Boton_0")->x());
    EXPECT_TRUE(Control("fraTipo")->isVisible());
    EXPECT_EQ(Control<QRadioButton>("OpM")->text(), "Mujer");
    EXPECT_EQ(Control<QLabel>("Etiqueta_1")->text(), "Nombre:");
    EXPECT_EQ(Control<QLabel>("Etiqueta_1")->buddy(), Dato(2));
    EXPECT_EQ(Control<QLabel>("Etiqueta_9")->buddy(), Dato(9));
    // A new worker opens with all ten boxes empty.
    for (int i = 0; i <= 9; ++i) EXPECT_EQ(Dato(i)->text(), QString()) << i;
    // Box 1 holds the letter, derived from box 0 and locked against typing.
    EXPECT_TRUE(ui::isLocked(Dato(1)));
    EXPECT_EQ(Dato(0)->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(Dato(0)->typingLimit(), 9);
    EXPECT_EQ(Dato(9)->typingLimit(), 50);
    auto* lbl = Control<QLabel>("LblPROVINCIA");
    EXPECT_TRUE(lbl->font().bold());
    EXPECT_EQ(lbl->palette().color(QPalette::WindowText), QColor(0, 0, 192));
    EXPECT_TRUE(Mensajes().empty());

    // Tab follows the fields, past the letter box; the arrows move between the options
    Dato(0)->setFocus(Qt::TabFocusReason);
    QStringList orden;
    // Thirteen Tab presses record the focus path; Dato_1 is skipped because it is locked, and only
    // OpH of the two options is on the path.
    for (int i = 0; i < 13; ++i) {
        orden << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(orden, QStringList({"Dato_0", "Dato_2", "Dato_3", "Dato_4", "Dato_5", "OpH", "Dato_6", "Dato_7", "Dato_8",
                                  "Boton_2", "Dato_9", "Boton_1", "Boton_0"}));
}

TEST_F(Persona, LinesTAndIHaveNoSex) {
    for (int n : {1, 2}) {
        Frm80DP* p = Abre_Persona(n);
        ASSERT_TRUE(p);
        EXPECT_EQ(Control<ui::TitleBar>("BarraKW21")->titulo(), Carga_Texto(157 + n));
        EXPECT_FALSE(Control("fraTipo")->isVisible());
        EXPECT_FALSE(Control("Etiqueta_5")->isVisible());
        // Leaves through the list and its Boton_4 back to FrmEntid, so the next round opens its
        // line from the entities screen.
        Pulsa(1);
        ESPERA(Lista());
        QTest::mouseClick(Lista()->findChild<QPushButton*>("Boton_4"), Qt::LeftButton);
        ESPERA(ventana->Navegador()->find<FrmEntid>());
    }
}

TEST_F(Persona, TypingTheDniGivesItsLetter) {
    ASSERT_TRUE(Abre_Persona(1));
    struct Caso {
        const char* dni;
        const char* letra;
    };
    // Each case retypes box 0 and leaves it with Tab, which is when the letter is set; an empty
    // DNI gives an empty letter.
    for (const Caso c : {Caso{"12345678", "Z"}, {"", ""}, {"1", "R"}}) {
        Dato(0)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(Enfocada(0));
        Dato(0)->clear();
        QTest::keyClicks(Dato(0), QString::fromLatin1(c.dni));
        QTest::keyClick(Dato(0), Qt::Key_Tab);
        EXPECT_EQ(Dato(1)->text(), QString::fromLatin1(c.letra)) << c.dni;
    }
    // keys go upper-cased; the postcode takes only digits
    Dato(2)->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(Dato(2), "ane");
    EXPECT_EQ(Dato(2)->text(), "ANE");
    Dato(7)->setFocus(Qt::TabFocusReason);
    // The letter a is dropped from the postcode, so 4a8 ends as 48.
    QTest::keyClicks(Dato(7), "4a8");
    EXPECT_EQ(Dato(7)->text(), "48");
}

TEST_F(Persona, LineCWithoutSexShowsOnlyThatMessage) {
    ASSERT_TRUE(Abre_Persona(3));
    Rellena();
    // Cleared after Rellena so only the messages raised by Next are counted.
    guion::Reinicia();
    Pulsa(0);
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_TRUE(Es(Mensajes()[0], 6001, 5038));
    // Only message 5038 is expected, with tipo 0 and botones 0, and the contract page must not
    // open.
    EXPECT_EQ(Mensajes()[0].tipo, 0);
    EXPECT_EQ(Mensajes()[0].botones, 0);
    EXPECT_EQ(contratos[3], 0);
    EXPECT_TRUE(ventana->Navegador()->isShown(Pagina()));

    // chosen: the page goes on to the line's contract page with the boxes copied
    guion::Reinicia();
    // Checking OpH is the only change; the second Next goes through with no message.
    QTest::mouseClick(Control("OpH"), Qt::LeftButton);
    Pulsa(0);
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(contratos[3], 1);
    EXPECT_FALSE(ventana->Navegador()->isShown(Pagina()));
    // OpH stores as sex 1, and the date text 05/03/1980 goes into the record as a date, read back
    // through Texto_Fecha.
    EXPECT_EQ(gt80C.BSQZSEXO, 1);
    EXPECT_EQ(gt80C.BSQZDNI, "12345678");
    EXPECT_EQ(gt80C.BSQZDNILTR, "Z");
    EXPECT_EQ(gt80C.BSQZPARENTESCO, "NINGUNO");
    EXPECT_EQ(gt80C.BSQZMUNICIPIO, "48020");
    EXPECT_EQ(gt80C.BSQZCP, "48001");
    EXPECT_EQ(Texto_Fecha(gt80C.BSQZFECNAC), "05/03/1980");
}

TEST_F(Persona, LinesTAndIGoOnAsAWoman) {
    for (int n : {1, 2}) {
        ASSERT_TRUE(Abre_Persona(n));
        Rellena();
        guion::Reinicia();
        Pulsa(0);
        EXPECT_TRUE(Mensajes().empty()) << n;
        EXPECT_EQ(contratos[n], 1) << n;
        EXPECT_EQ(n == 1 ? gt80T.BSQZSEXO : gt80I.BSQZSEXO, 2) << n;
        EXPECT_EQ(n == 1 ? gt80T.BSQZNOMBRE : gt80I.BSQZNOMBRE, "ANE") << n;
        // as the contract page's store button would
        ventana->Navegador()->close(Pagina());
        ESPERA(!Pagina());
        Muestra_Trabajadores();
        QTest::mouseClick(Lista()->findChild<QPushButton*>("Boton_4"), Qt::LeftButton);
        ESPERA(ventana->Navegador()->find<FrmEntid>());
    }
}

TEST_F(Persona, EachEmptyBoxStopsNextWithItsFocus) {
    ASSERT_TRUE(Abre_Persona(1));
    // Box 1 is left out: it is the only box that may stay empty.
    for (int i : {0, 2, 3, 4, 5, 6, 7, 8, 9}) {
        // Rellena before each round restores every box, so exactly one is empty each time.
        Rellena();
        Dato(i)->clear();
        guion::Reinicia();
        Pulsa(0);
        ASSERT_EQ(Mensajes().size(), 1u) << i;
        EXPECT_TRUE(Es(Mensajes()[0], 6001, 5007)) << i;
        EXPECT_TRUE(Enfocada(i)) << i;
    }
    // the letter box may stay empty
    Rellena();
    Dato(1)->clear();
    // 31/02/1970 is not a real date, giving message 5012 with focus on box 5 even though box 1 is
    // empty.
    Dato(5)->setText("31/02/1970");
    guion::Reinicia();
    Pulsa(0);
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_TRUE(Es(Mensajes()[0], 6001, 5012));
    EXPECT_TRUE(Enfocada(5));
    // an empty box comes before a wrong date
    Dato(9)->clear();
    guion::Reinicia();
    Pulsa(0);
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_TRUE(Es(Mensajes()[0], 6001, 5007));
    // A failed Next neither opens the contract page nor copies anything into gt80T.
    EXPECT_EQ(contratos[1], 0);
    EXPECT_EQ(gt80T.BSQZNOMBRE, "");
}

TEST_F(Persona, ExitAsksOnlyWhenTheBoxesDifferFromTheRecord) {
    // untouched
    ASSERT_TRUE(Abre_Persona(1));
    guion::Reinicia();
    // Nothing typed, so exit closes the page without asking.
    Pulsa(1);
    EXPECT_TRUE(Mensajes().empty());
    ESPERA(!Pagina() && Lista());

    // one key typed: the question; no keeps the page, yes leaves
    QTest::mouseClick(Lista()->findChild<QPushButton*>("Boton_0"), Qt::LeftButton);
    ESPERA(Pagina());
    Dato(4)->setFocus(Qt::TabFocusReason);
    // One letter typed into box 4 makes the boxes differ from the record.
    QTest::keyClicks(Dato(4), "a");
    // The first round answers No and the page stays; the second answers Yes, after which the page
    // closes.
    for (int respuesta : {mensajes::RespuestaNo, mensajes::RespuestaSi}) {
        guion::Reinicia();
        guion::Responde(respuesta);
        Pulsa(1);
        ASSERT_EQ(Mensajes().size(), 1u);
        EXPECT_TRUE(Es(Mensajes()[0], 6006, 5032));
        EXPECT_EQ(Mensajes()[0].tipo, mensajes::Pregunta);
        EXPECT_EQ(Mensajes()[0].botones, mensajes::SiNo);
    }
    ESPERA(!Pagina() && Lista());
    // Leaving by Yes stores nothing in the line's table.
    EXPECT_EQ(Filas(1), 0);
}

TEST_F(Persona, BackFromTheContractPageKeepsTheBoxesAndAsksNothing) {
    ASSERT_TRUE(Abre_Persona(3));
    Rellena();
    // Short form of the same day as kCompleto's date; if exit compared the text rather than the
    // date, it would ask.
    Dato(5)->setText("5-3-80");  // the date the record then holds, in a short form
    QTest::mouseClick(Control("OpM"), Qt::LeftButton);
    Pulsa(0);
    ASSERT_EQ(contratos[3], 1);
    // the contract page's back button
    gt80C.BSQZNOMBRE = "OTRO";
    Frm80DP* p = Pagina();
    ventana->Navegador()->show(p);
    EXPECT_TRUE(ventana->Navegador()->isShown(p));
    EXPECT_EQ(Dato(2)->text(), "ANE");  // not read again
    // Restored so boxes and record agree again, leaving exit nothing to ask about.
    gt80C.BSQZNOMBRE = "ANE";
    guion::Reinicia();
    Pulsa(1);
    EXPECT_TRUE(Mensajes().empty());
    ESPERA(!Pagina() && Lista());
    EXPECT_EQ(Filas(3), 0);
}

TEST_F(Persona, WithoutAContractPageNextLeavesThePageOnShow) {
    ASSERT_TRUE(Abre_Linea(1));
    ventana->Cambia_Pantalla("Frm80T", {});
    QTest::mouseClick(Lista()->findChild<QPushButton*>("Boton_0"), Qt::LeftButton);
    ESPERA(Pagina());
    Rellena();
    Pulsa(0);
    EXPECT_TRUE(ventana->Navegador()->isShown(Pagina()));
    EXPECT_EQ(Dato(3)->text(), "URIBE");
}

TEST_F(Persona, ModifyShowsTheStoredWorker) {
    // A stored line C worker with idec 4, municipality 48020 and sex 1.
    Trabajador(3, 4);
    Frm80DP* p = Abre_Persona(3, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(gsModo, "M");
    EXPECT_EQ(glIDEC, 4);
    for (const Valor& v : kCompleto)
        EXPECT_EQ(Dato(v.caja)->text(), v.caja == 2 ? QString("JON") : QString::fromLatin1(v.texto)) << v.caja;
    EXPECT_TRUE(Control<QRadioButton>("OpH")->isChecked());
    // The municipality and province labels are filled by looking up the stored code.
    EXPECT_EQ(Control<QLabel>("LblMUNICIPIO")->text(), "Bakaiola");
    EXPECT_EQ(Control<QLabel>("LblPROVINCIA")->text(), "MORVEDA");
    EXPECT_TRUE(Mensajes().empty());
    // unchanged: no question
    Pulsa(1);
    EXPECT_TRUE(Mensajes().empty());
    ESPERA(!Pagina() && Lista());

    // a code no longer in the table: its message, the focus on the box
    Ejecuta("UPDATE TBBS80DC SET BSQZMUNICIPIO = '48999', BSQZSEXO = 0");
    guion::Reinicia();
    Lista()->findChild<ui::Grid*>("GridPro")->SetRow(1);
    QTest::mouseClick(Lista()->findChild<QPushButton*>("Boton_1"), Qt::LeftButton);
    ESPERA(Pagina());
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_TRUE(Es(Mensajes()[0], 6002, 5002));
    // The unknown code gives one message on opening and puts the focus on box 8, the code box.
    EXPECT_TRUE(Enfocada(8));
    EXPECT_EQ(Control<QLabel>("LblMUNICIPIO")->text(), QString());
    EXPECT_FALSE(Control<QRadioButton>("OpH")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>("OpM")->isChecked());
    // told once: Next acts at the first click, and the code goes into the record
    Control<QRadioButton>("OpM")->setChecked(true);
    Pulsa(0);
    EXPECT_EQ(contratos[3], 1);
    EXPECT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(gt80C.BSQZMUNICIPIO, "48999");
}

TEST_F(Persona, AWorkerThatCannotBeReadGoesBackToAFreshList) {
    // Round false deletes the row after the list has shown it; round true keeps it but opens the
    // database exclusively on a second connection.
    for (bool exclusiva : {false, true}) {
        // Clears the table so each round starts with just the one worker inserted next.
        Ejecuta("DELETE FROM TBBS80DT");
        Trabajador(1, 1);
        ASSERT_TRUE(Abre_Linea(1));
        ado::ConnectionPtr otra;
        if (exclusiva) {
            // another connection holds the database for itself
            otra = ado::Connection::Create();
            // The mode is set before Open so the second connection holds the database for itself.
            otra->SetMode(ado::adModeShareExclusive);
            ado::ConnectionParams datos;
            datos.dataSource = base.toStdString();
            datos.password = contrasena.toStdString();
            otra->Open(datos);
        } else {
            Ejecuta("DELETE FROM TBBS80DT");
        }
        guion::Reinicia();
        Lista()->findChild<ui::Grid*>("GridPro")->SetRow(1);
        QTest::mouseClick(Lista()->findChild<QPushButton*>("Boton_1"), Qt::LeftButton);
        // Either way Modificar returns to the list with no page, and the list reloads with no
        // rows.
        ESPERA(Lista() && !Pagina());
        // held: the fresh list cannot be read either, and says so
        ASSERT_EQ(Mensajes().size(), exclusiva ? 2u : 1u) << exclusiva;
        EXPECT_TRUE(Es(Mensajes()[0], 200, 5041)) << exclusiva;
        EXPECT_EQ(Mensajes()[0].tipo, mensajes::Aviso);
        // The warning must not appear under the wait cursor.
        EXPECT_NE(Mensajes()[0].puntero, int(Qt::WaitCursor));
        if (exclusiva) {
            EXPECT_EQ(Mensajes()[1].titulo, Carga_Texto(158).toStdString());
            EXPECT_EQ(Mensajes()[1].mensaje, (Carga_Texto(5043) + QChar(13) + base).toStdString());
        }
        EXPECT_EQ(Lista()->findChild<ui::Grid*>("GridPro")->RowCount(), 0);
        // The other connection is closed before counting rows, since it would block the query.
        if (otra) otra->Close();
        EXPECT_EQ(Columna("SELECT BSQZNOMBRE FROM TBBS80DT").size(), exclusiva ? 1u : 0u);
        QTest::mouseClick(Lista()->findChild<QPushButton*>("Boton_4"), Qt::LeftButton);
        ESPERA(ventana->Navegador()->find<FrmEntid>());
    }
}

TEST_F(Persona, ConsultOnlyLocksEverythingAndAsksNothing) {
    Trabajador(1, 1, "48020", 2);
    Arranca();
    // in use by another program
    Ejecuta("UPDATE TBBS80PR SET BSQZBLOQUEO = 1 WHERE BSQZIDPRO = 1");
    ASSERT_TRUE(Abre_Persona(1, 3));
    EXPECT_TRUE(gbSoloLectura);
    EXPECT_EQ(gsModo, "C");
    EXPECT_EQ(Dato(2)->text(), "JON");
    // All ten boxes are locked and the picker is hidden; the municipality labels stay empty
    // because no lookup runs.
    for (int i = 0; i <= 9; ++i) EXPECT_TRUE(ui::isLocked(Dato(i))) << i;
    EXPECT_FALSE(Control("Boton_2")->isVisible());
    EXPECT_EQ(Control<QLabel>("LblMUNICIPIO")->text(), QString());
    EXPECT_EQ(Control<QLabel>("LblPROVINCIA")->text(), QString());
    Dato(3)->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(Dato(3), "x");
    // Typing into a locked box changes nothing.
    EXPECT_EQ(Dato(3)->text(), "URIBE");

    // Next without checks nor copy: an empty box does not stop it
    gt80T.BSQZNOMBRE = "MEMORIA";
    Dato(2)->setText(QString());
    Pulsa(0);
    EXPECT_EQ(contratos[1], 1);
    EXPECT_EQ(gt80T.BSQZNOMBRE, "MEMORIA");
    // Shown again, the consult page leaves without a question and the stored name stays JON.
    ventana->Navegador()->show(Pagina());
    guion::Reinicia();
    Pulsa(1);
    EXPECT_TRUE(Mensajes().empty());
    ESPERA(!Pagina() && Lista());
    EXPECT_EQ(Columna("SELECT BSQZNOMBRE FROM TBBS80DT")[0].AsText(), "JON");
}

TEST_F(Persona, PickerEndsPastTheCodeBox) {
    ASSERT_TRUE(Abre_Persona(3));
    // cancelled: the code and the labels as they were, the focus moved on all the same
    Dato(8)->setText("48020");
    Dato(7)->setFocus(Qt::TabFocusReason);
    // The registered action runs on the modal the picker opens; Escape cancels it.
    cuandoModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    Pulsa(2);
    // The main window is activated again so the focus check below sees the page's focus.
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    // Even when cancelled, the focus moves to the picker button; box 8 keeps 48020 and box 7 stays
    // empty.
    ESPERA(QApplication::focusWidget() == Control("Boton_2"));
    EXPECT_EQ(Dato(8)->text(), "48020");
    EXPECT_EQ(Dato(7)->text(), QString());

    // This time the picker chooses 48006, which sets the code and both labels with no message.
    cuandoModal([](QWidget* w) { qztest::Elige_En_Buscador(w, QStringLiteral("48006")); });
    Pulsa(2);
    EXPECT_EQ(Dato(8)->text(), "48006");
    EXPECT_EQ(Control<QLabel>("LblMUNICIPIO")->text(), "Amezti");
    EXPECT_EQ(Control<QLabel>("LblPROVINCIA")->text(), "MORVEDA");
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(Persona, BasqueCaptions) {
    giIdioma = 2;
    // A CONFIGURA row for the current user with IDIOMA E switches the captions to Basque,
    // alongside giIdioma 2.
    Ejecuta("INSERT INTO CONFIGURA (USUARIO, IDIOMA, NEGRITA) VALUES (?, 'E', 1)",
            {ado::Variant(Nombre_Usuario().toStdString())});
    ASSERT_TRUE(Abre_Persona(3));
    EXPECT_EQ(Control<ui::TitleBar>("BarraKW22")->titulo(), "Pertsonaren datuak");
    EXPECT_EQ(Control<QPushButton>("Boton_0")->text(), "Hurrengoa >>");
    EXPECT_EQ(Control<QPushButton>("Boton_1")->text(), "Irten");
    EXPECT_EQ(Control<QRadioButton>("OpH")->text(), "Gizona");
    EXPECT_EQ(qztest::crowdedCaptions(Pagina()), QStringList());
    // every caption fits its place
    for (QLabel* l : Pagina()->findChildren<QLabel*>()) {
        // Only Etiqueta_ labels are checked, each needing a width at least its sizeHint.
        if (!l->objectName().startsWith("Etiqueta_")) continue;
        EXPECT_LE(l->sizeHint().width(), l->width()) << l->objectName().toStdString();
    }
}

TEST_F(Persona, AMunicipalityThatCannotBeLookedUpIsToldAsSuchOnce) {
    struct Caso {
        const char* caso;
        std::function<void(const QString&)> falla;
        const char* causa;  // in the log
    };
    const Caso casos[] = {
        {"no code tables' file", [](const QString& f) { ASSERT_TRUE(QFile::remove(f)); }, "could not be opened"},
        {"a damaged page", [this](const QString& f) { qztest::Dana_Tabla(f, contrasena, "TBBSMUNI"); },
         "Formato de base de datos"},
    };
    const QString auxiliar = carpeta + "BASES/BASAX.MDB";
    // Keeps a copy of the auxiliary file so each case starts from the undamaged file.
    const qztest::Copia sana(auxiliar);
    Trabajador(3, 4);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // The window is rebuilt so each case does its lookup again on opening.
        ventana.reset();
        contratos[3] = 0;
        sana.Restaura();
        c.falla(auxiliar);
        guion::Reinicia();
        Registro registro;
        ASSERT_TRUE(Abre_Persona(3, 1));
        ASSERT_EQ(Mensajes().size(), 1u);
        // The message gives text 5044, a carriage return and the file path; the log line names the
        // code, the file and the engine's cause.
        EXPECT_EQ(Mensajes()[0].titulo, Carga_Texto(160).toStdString());
        EXPECT_EQ(Mensajes()[0].mensaje, (Carga_Texto(5044) + QChar(13) + auxiliar).toStdString());
        EXPECT_TRUE(registro.Tiene({"Looking municipality 48020 up in ", auxiliar.toStdString(), c.causa}));
        EXPECT_EQ(Control<QLabel>("LblMUNICIPIO")->text(), QString());
        // the code may well be right: told once, and it goes into the record
        Pulsa(0);
        EXPECT_EQ(contratos[3], 1);
        EXPECT_EQ(Mensajes().size(), 1u);
        EXPECT_EQ(gt80C.BSQZMUNICIPIO, "48020");
    }
}
