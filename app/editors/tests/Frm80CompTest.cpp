/*
 * Tests the Frm80Comp complements dialog for worker glIDEC 4, whose situation and type come from
 * gsSitMejora and gsTipoComplemento as SetUp sets them before each Abre. The list shows only rows
 * matching those three values. Buttons 0 and 1 open the edit frame for a new or the selected row,
 * 3 stores, 4 leaves without storing, 2 deletes after a question and 5 closes. Failures are
 * provoked with SQLite triggers that abort updates or deletes, or by making the database
 * unreachable, and Registro captures what reaches the system log.
 */
#include <QKeyEvent>

#include "LineaCFixture.h"
#include "editors/Frm80Comp.h"
#include "support/Accessible.h"
#include "support/Controls.h"
#include "support/Dana.h"
#include "system/EventLog.h"
#include "ui/Grid.h"
#include "ui/TextBox.h"
#include "ui/TitleBar.h"
#include "ui/Twips.h"

namespace {

class Complementos : public LineaC {
protected:
    void SetUp() override {
        LineaC::SetUp();
        glIDEC = 4;
        gsSitMejora = "A";
        gsTipoComplemento = "S";
    }
    // The dialog is released before LineaC::TearDown, because its parent is the fixture's window.
    void TearDown() override {
        dialogo.reset();
        LineaC::TearDown();
    }

    // Assigning a new dialog destroys the previous one, so each Abre starts fresh and rereads the
    // globals.
    Frm80Comp* Abre() {
        dialogo = std::make_unique<Frm80Comp>(ventana.get());
        dialogo->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialogo.get()));
        return dialogo.get();
    }

    CajaLineas* Descripcion() const { return dialogo->findChild<CajaLineas*>("Dato_0"); }
    ui::TextBox* Importe() const { return dialogo->findChild<ui::TextBox*>("Dato_1"); }
    ui::Grid* Lista() const { return dialogo->findChild<ui::Grid*>("GridComp"); }
    QPushButton* Boton(int i) const { return dialogo->findChild<QPushButton*>(QStringLiteral("Boton_%1").arg(i)); }
    void Pulsa(int i) const { LineaC::Pulsa(dialogo.get(), QStringLiteral("Boton_%1").arg(i)); }

    // Nuevo, the two boxes, Grabar.
    void Anade(const QString& desc, const QString& importe) {
        Pulsa(0);
        Teclea(Descripcion(), desc);
        Teclea(Importe(), importe);
        Pulsa(3);
    }
    // The edit frame FrameABM is shown only from Nuevo or Modificar until Grabar or button 4.
    bool Editando() const { return dialogo->findChild<QWidget*>("FrameABM")->isVisible(); }

    std::unique_ptr<Frm80Comp> dialogo;
};

// What reaches the system log while it lives.
struct Registro : sys::EventSink {
    Registro() { anterior = sys::SetEventSink(this); }
    ~Registro() override { sys::SetEventSink(anterior); }
    void write(const std::string&, sys::EventType, const std::string& text) override {
        lineas << QString::fromStdString(text);
    }
    QStringList lineas;
    sys::EventSink* anterior = nullptr;
};

}  // namespace

TEST_F(Complementos, LayoutAndTitleBySituationAndType) {
    // Only the row for worker 4, situation D and type E is listed, and the title follows the type.
    Complemento(4, "D", "E", 1, 10, "DE");
    Complemento(4, "D", "S", 1, 20, "DS");
    Complemento(4, "A", "E", 1, 30, "AE");
    Complemento(5, "D", "E", 1, 40, "OTRO");
    gsSitMejora = "D";
    gsTipoComplemento = "E";
    Abre();
    EXPECT_EQ(dialogo->size(), ui::twipsSize(10575, 4110));
    EXPECT_EQ(qztest::misplacedControls(dialogo.get(), Frm80Comp::Controles()), QStringList());
    EXPECT_EQ(qztest::unnamedControls(dialogo.get()), QStringList());
    EXPECT_EQ(qztest::misnamedControls(dialogo.get()), QStringList());
    EXPECT_EQ(dialogo->findChild<ui::TitleBar*>("BarraKW21")->titulo(), "Complementos extrasalariales mensuales:");
    ASSERT_EQ(Lista()->RowCount(), 1);
    EXPECT_EQ(Lista()->Text(8), "DE");
    // Columns 1 to 7 are hidden, and column 8 takes the grid's width less column 9 and 300 twips.
    for (int c = 1; c <= 7; ++c) EXPECT_FALSE(Lista()->Columns(c).Visible()) << c;
    EXPECT_EQ(Lista()->Columns(8).Caption(), QString::fromUtf8("Descripción del complemento:"));
    EXPECT_EQ(Lista()->Columns(8).Width(), Lista()->WidthTwips() - Lista()->Columns(9).Width() - 300);
    // The first row is selected on opening and loaded into the boxes; buttons 3 and 4 stay
    // disabled until an edit starts.
    EXPECT_EQ(Descripcion()->text(), "DE");
    EXPECT_EQ(Importe()->text(), "10");
    EXPECT_FALSE(Editando());
    for (int i : {3, 4}) EXPECT_FALSE(Boton(i)->isEnabled());

    gsTipoComplemento = "S";
    Abre();
    EXPECT_EQ(dialogo->findChild<ui::TitleBar*>("BarraKW21")->titulo(), "Complementos salariales mensuales:");
    EXPECT_EQ(Lista()->Text(8), "DS");
}

TEST_F(Complementos, NumbersRunPerContractSituationAndType) {
    Abre();
    Anade("uno", "1");
    Anade("dos", "2");
    // Numbers count from 1 separately for each worker, situation and type.
    EXPECT_EQ(Numeros(4, "A", "S"), std::vector<long>({1, 2}));
    EXPECT_EQ(Lista()->Value(7).AsLong(), 2);  // the stored one is current
    for (const char* tipo : {"E", "S"}) {
        gsSitMejora = tipo == std::string("E") ? "A" : "D";
        gsTipoComplemento = tipo;
        Abre();
        Anade("uno", "1");
    }
    EXPECT_EQ(Numeros(4, "A", "E"), std::vector<long>({1}));
    EXPECT_EQ(Numeros(4, "D", "S"), std::vector<long>({1}));

    // a deleted highest number is given again; a lower one is not
    struct Caso {
        int borra;
        std::vector<long> quedan;
    };
    // A new number is the highest remaining plus one: deleting 2 from {1, 2} gives the new row 2
    // again, and deleting 1 gives it 3.
    for (const Caso& c : {Caso{2, {1, 2}}, Caso{1, {2, 3}}}) {
        Ejecuta("DELETE FROM TBBS80DCC");
        Complemento(4, "A", "S", 1, 1);
        Complemento(4, "A", "S", 2, 2);
        gsSitMejora = "A";
        gsTipoComplemento = "S";
        Abre();
        Lista()->SetRow(c.borra);
        guion::Responde(mensajes::RespuestaSi);
        Pulsa(2);
        Anade("nuevo", "5");
        EXPECT_EQ(Numeros(4, "A", "S"), c.quedan) << c.borra;
    }
}

TEST_F(Complementos, ChecksAndWhatIsStored) {
    Abre();
    Pulsa(0);
    EXPECT_TRUE(Editando());
    EXPECT_FALSE(Lista()->isEnabled());
    // While editing, the list and every button but 3 and 4 are disabled, and the amount starts at
    // "0".
    for (int i : {0, 1, 2, 5}) EXPECT_FALSE(Boton(i)->isEnabled()) << i;
    EXPECT_EQ(Importe()->text(), "0");
    ESPERA(Descripcion()->hasFocus());
    // Grabar checks the description first and then the amount, putting the focus on the failing
    // box and storing nothing.
    Pulsa(3);
    EXPECT_EQ(Ultimo(), Texto(6001, 5007));
    ESPERA(Descripcion()->hasFocus());
    Teclea(Descripcion(), "plus\nnoche");
    Pulsa(3);
    EXPECT_EQ(Ultimo(), Texto(6002, 5013));
    ESPERA(Importe()->hasFocus());
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80DCC"), 0);
    EXPECT_TRUE(Editando());

    // amount box: one comma, display form on leaving, editing form on entering
    Foco(Importe());
    QTest::keyClicks(Importe(), "1234,5,x");
    EXPECT_EQ(Importe()->text(), "1234,5");
    QTest::keyClick(Importe(), Qt::Key_Return);
    ESPERA(!Importe()->hasFocus());
    EXPECT_EQ(Importe()->text(), "1.234,5");
    Foco(Importe());
    EXPECT_EQ(Importe()->text(), "1234,5");
    Pulsa(3);
    EXPECT_FALSE(Editando());
    EXPECT_EQ(Columna("SELECT BSQZCOMP FROM TBBS80DCC")[0].AsDouble(), 1234.5);
    EXPECT_EQ(Columna("SELECT BSQZDESC FROM TBBS80DCC")[0].AsText(), "PLUS\r\nNOCHE");
    EXPECT_EQ(Importe()->text(), "1.234,5");
    EXPECT_EQ(Descripcion()->text(), "PLUS\r\nNOCHE");

    // the description holds at most 100 characters, a line break counting two
    Pulsa(0);
    Foco(Descripcion());
    // 97 letters plus a line break stored as "\r\n" reach 99, so only "b" of "bcd" fits, and 100
    // characters are stored.
    QTest::keyClicks(Descripcion(), QString(97, 'a'));
    QTest::keyClick(Descripcion(), Qt::Key_Return);
    QTest::keyClicks(Descripcion(), "bcd");
    EXPECT_EQ(Descripcion()->text(), QString(97, 'A') + "\r\nB");
    Teclea(Importe(), "7");
    Pulsa(3);
    EXPECT_EQ(Columna("SELECT length(BSQZDESC) FROM TBBS80DCC WHERE BSQZIDCOM = 2")[0].AsLong(), 100);
}

TEST_F(Complementos, ModifyCancelAndDelete) {
    Complemento(4, "A", "S", 1, 10, "UNO");
    Complemento(4, "A", "S", 2, 20, "DOS");
    Abre();
    Lista()->SetRow(2);
    Pulsa(1);
    EXPECT_EQ(Descripcion()->text(), "DOS");
    Teclea(Importe(), "25");
    Lista()->SetRow(1);  // not reachable by the user; the number was taken at Modificar
    Pulsa(3);
    // Only row 2 changed, to 25, and it stays the current row.
    EXPECT_EQ(Columna("SELECT BSQZCOMP FROM TBBS80DCC ORDER BY BSQZIDCOM")[0].AsDouble(), 10);
    EXPECT_EQ(Columna("SELECT BSQZCOMP FROM TBBS80DCC ORDER BY BSQZIDCOM")[1].AsDouble(), 25);
    EXPECT_EQ(Lista()->Value(7).AsLong(), 2);

    // Leaving a new row with button 4 stores nothing and reloads the selected row into the boxes.
    Pulsa(0);
    Teclea(Descripcion(), "nada");
    Pulsa(4);
    EXPECT_FALSE(Editando());
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80DCC"), 2);
    EXPECT_EQ(Descripcion()->text(), "DOS");

    // Answered no, nothing is deleted. Answered yes, the row goes, and with none left only Nuevo
    // stays enabled.
    guion::Responde(mensajes::RespuestaNo);
    Pulsa(2);
    EXPECT_EQ(Ultimo(), Texto(9011, 5022));
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80DCC"), 2);
    for (int quedan : {1, 0}) {
        guion::Responde(mensajes::RespuestaSi);
        Pulsa(2);
        EXPECT_EQ(Lista()->RowCount(), quedan);
    }
    EXPECT_FALSE(Boton(1)->isEnabled());
    EXPECT_FALSE(Boton(2)->isEnabled());
    EXPECT_TRUE(Boton(0)->isEnabled());
}

TEST_F(Complementos, EscapeEnterAndCloseKeepTheDialog) {
    Abre();
    // Escape, Enter on the list, close() and Enter in the amount box all leave the dialog open;
    // only button 5 closes it, as accepted.
    QTest::keyClick(dialogo.get(), Qt::Key_Escape);
    QTest::keyClick(Lista(), Qt::Key_Return);
    dialogo->close();
    QApplication::processEvents();
    EXPECT_TRUE(dialogo->isVisible());
    Pulsa(0);
    Foco(Importe());
    QTest::keyClick(Importe(), Qt::Key_Return);
    EXPECT_TRUE(dialogo->isVisible());
    Pulsa(4);
    Pulsa(5);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
}

TEST_F(Complementos, TabGoesRoundWhatIsOnScreen) {
    Complemento(4, "A", "S", 1, 10, "UNO");
    Abre();
    // Tab visits only enabled, visible controls and wraps round. While browsing that means the
    // list and buttons 0, 1, 2 and 5; while editing, the two boxes and buttons 3 and 4.
    auto recorre = [](QWidget* desde, int pasos) {
        desde->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(QTest::qWaitFor([desde] { return desde->hasFocus(); }));
        QStringList orden;
        for (int i = 0; i < pasos; ++i) {
            QWidget* w = QApplication::focusWidget();
            orden << (w ? w->objectName() : QString());
            if (w) QTest::keyClick(w, Qt::Key_Tab);
        }
        return orden;
    };
    EXPECT_EQ(recorre(Lista(), 6), QStringList({"GridComp", "Boton_0", "Boton_1", "Boton_2", "Boton_5", "GridComp"}));
    Pulsa(1);
    EXPECT_EQ(recorre(Descripcion(), 5), QStringList({"Dato_0", "Dato_1", "Boton_3", "Boton_4", "Dato_0"}));
    Pulsa(4);
}

TEST_F(Complementos, FailuresAreReportedAndLoseNothing) {
    Complemento(4, "A", "S", 1, 10, "UNO");
    Abre();
    // A refused update keeps the edit open with its amount, and a refused delete keeps the row.
    Ejecuta("CREATE TRIGGER NO_GRABA BEFORE UPDATE ON TBBS80DCC BEGIN SELECT RAISE(ABORT, 'no'); END");
    Pulsa(1);
    Teclea(Importe(), "11");
    Pulsa(3);
    EXPECT_EQ(Ultimo(), Texto(9010, 5040));
    EXPECT_TRUE(Editando());
    EXPECT_EQ(Importe()->text(), "11");
    Pulsa(4);

    Ejecuta("CREATE TRIGGER NO_BORRA BEFORE DELETE ON TBBS80DCC BEGIN SELECT RAISE(ABORT, 'no'); END");
    guion::Responde(mensajes::RespuestaSi);
    Pulsa(2);
    EXPECT_EQ(Ultimo(), Texto(9011, 5021));
    EXPECT_EQ(Lista()->RowCount(), 1);

    // no number without the database: nothing stored, the edit kept
    Pulsa(0);
    Teclea(Descripcion(), "dos");
    Teclea(Importe(), "2");
    Disponible(false);
    guion::Reinicia();
    Pulsa(3);
    EXPECT_EQ(Ultimo(), Texto(9010, 5040));
    EXPECT_TRUE(Editando());
    EXPECT_EQ(Descripcion()->text(), "DOS");
    Disponible(true);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80DCC"), 1);
}

TEST_F(Complementos, AFailureKeepsItsReasonInTheSystemLog) {
    Complemento(4, "A", "S", 1, 10, "UNO");
    Abre();
    // Each refused action writes exactly one log line, naming the action and then the data layer's
    // error number and description.
    Registro registro;
    Ejecuta("CREATE TRIGGER NO_BORRA BEFORE DELETE ON TBBS80DCC BEGIN SELECT RAISE(ABORT, 'no'); END");
    guion::Responde(mensajes::RespuestaSi);
    Pulsa(2);
    EXPECT_EQ(Ultimo(), Texto(9011, 5021));
    ASSERT_EQ(registro.lineas.size(), 1);
    // the data layer's number and description of the refused statement
    EXPECT_EQ(registro.lineas[0].toStdString(),
              "Deleting a salary complement: error -2147467259: Una regla de la tabla impide el cambio.");

    // a store that the table refuses
    registro.lineas.clear();
    Ejecuta("CREATE TRIGGER NO_GRABA BEFORE UPDATE ON TBBS80DCC BEGIN SELECT RAISE(ABORT, 'no'); END");
    Pulsa(1);
    Teclea(Importe(), "11");
    Pulsa(3);
    EXPECT_EQ(Ultimo(), Texto(9010, 5040));
    ASSERT_EQ(registro.lineas.size(), 1);
    EXPECT_EQ(registro.lineas[0].toStdString(),
              "Storing a salary complement: error -2147467259: Una regla de la tabla impide el cambio.");
    Pulsa(4);

    // without the database: the number of a new one cannot be had
    registro.lineas.clear();
    Pulsa(0);
    Teclea(Descripcion(), "dos");
    Teclea(Importe(), "2");
    Disponible(false);
    Pulsa(3);
    Disponible(true);
    EXPECT_EQ(Ultimo(), Texto(9010, 5040));
    ASSERT_EQ(registro.lineas.size(), 1);
    EXPECT_TRUE(registro.lineas[0].startsWith("Numbering a salary complement: error "))
        << registro.lineas[0].toStdString();
}

TEST_F(Complementos, Basque) {
    // The title and the delete question come in Basque when giIdioma and gsIdioma say so.
    giIdioma = 2;
    gsIdioma = "E";
    gsTipoComplemento = "E";
    Complemento(4, "A", "E", 1, 10);
    Abre();
    EXPECT_EQ(dialogo->findChild<ui::TitleBar*>("BarraKW21")->titulo(), "Soldatatik kanpoko osagarriak, hilero:");
    guion::Responde(mensajes::RespuestaNo);
    Pulsa(2);
    EXPECT_EQ(Ultimo().second, "Hautatu duzun osagarria ezabatu nahi duzu?");
}

TEST_F(Complementos, AListThatCannotBeReadSaysSoAndOffersNothingToStore) {
    Complemento(4, "A", "S", 1, 10);
    // With TBBS80DCC damaged by Dana_Tabla, opening shows one message naming the database path and
    // logs one line for the list. The list is then empty and only button 5 stays enabled.
    qztest::Dana_Tabla(base, contrasena, "TBBS80DCC");
    Registro registro;
    Abre();
    ASSERT_EQ(guion::Llamadas().size(), 1u);
    EXPECT_EQ(Ultimo(), std::make_pair(Carga_Texto(241), Carga_Texto(5043) + QChar(13) + base));
    EXPECT_EQ(
        registro.lineas.filter("Reading the list GridComp from " + base).filter("Formato de base de datos").size(), 1);
    EXPECT_EQ(Lista()->RowCount(), 0);
    for (int i : {0, 1, 2, 3, 4}) EXPECT_FALSE(Boton(i)->isEnabled()) << i;
    EXPECT_TRUE(Boton(5)->isEnabled());
}
