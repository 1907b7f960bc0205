/*
 * Drives the storing of a line's contract record, both directly with Graba_Registro and through
 * Graba_Contrato and Vuelve_Persona acting on PaginaPrueba, a contract page with one required box.
 * Contrato::Abre_Pagina opens a worker's person page, empties the three line records and puts the
 * test page on show. Convenio chooses which record the box writes into from the open line's
 * letter. The tests then check the stored rows, glIDEC, the scripted messages and which pages are
 * still shown.
 */
#include <QPointer>

#include "ContratoFixture.h"
#include "editors/ModCampos.h"
#include "editors/ModContrato.h"
#include "shell/Lineas.h"
#include "shell/ModVar.h"

using namespace qztest;

namespace {

// The agreement of the open line's record (every test opens a line first).
std::string& Convenio() {
    const Linea* l = Linea_Abierta();
    if (l && l->letra == 'I') return gt80I.BSQZCONVENIO;
    if (l && l->letra == 'C') return gt80C.BSQZCONVENIO;
    return gt80T.BSQZCONVENIO;
}

// A single text box at index 0, whose text 221 heads its failure message.
const Caja kCajas[] = {{0, Clase::Texto, {1500, 120, 3000, 315}, 221, {120, 120, 1300, 315}, 50}};

// A contract page of one box, the agreement, which must not be empty.
class PaginaPrueba : public ui::ChildScreen, public PaginaContrato {
public:
    PaginaPrueba() : campos(new Campos(this)) {
        campos->Construye(std::span<const Caja>(kCajas));
        // A focusable widget named CmboSector, so that a test can put the focus outside the box
        // before storing.
        auto* otro = new QWidget(this);
        otro->setObjectName("CmboSector");
        otro->setFocusPolicy(Qt::StrongFocus);
        otro->move(0, 200);
    }
    ui::ChildScreen& Pantalla() override { return *this; }
    Campos& Campos_Pagina() override { return *campos; }
    bool Valida_Datos() override {
        // An empty box is the only failure, reported with title 6001 and text 5007, with the focus
        // sent to box 0.
        const Comprobacion checks[] = {{[this] { return Leido().isEmpty(); }, 6001, 0, 5007, "Dato", 0}};
        return campos->Valida(checks);
    }
    void Situa_Foco() override { campos->Situa_Foco(); }
    void Guarda_Datos() override {
        // Writes the box into the open line's record and counts the call, so a test can tell
        // whether Graba_Contrato reached it.
        Convenio() = Leido().toStdString();
        ++guardados;
    }
    QString Leido() const { return campos->Dato(0)->text(); }
    void Cambia(const QString& texto) { campos->Dato(0)->setText(texto); }

    Campos* campos;
    int guardados = 0;
};

class Contrato : public ContratoFixture {
protected:
    // A worker's person page hidden and the test page on show, its box typed.
    PaginaPrueba* Abre_Pagina(const QString& texto, int fila = 0) {
        if (!Abre_Persona(fila)) return nullptr;
        // The three line records are emptied after the person page opens, so only the test page's
        // box fills the agreement.
        gt80T = {};
        gt80I = {};
        gt80C = {};
        auto* p = new PaginaPrueba;
        Nav()->open(p, ui::Navigator::Placement::Maximized);
        p->Cambia(texto);
        // pagina is a QPointer, so it becomes null once the page is destroyed; Cerradas relies on
        // that.
        pagina = p;
        // The log is reset so that messages from opening the pages are not counted.
        guion::Reinicia();
        return p;
    }

    // Both pages gone and a fresh list on show.
    bool Cerradas() const { return !pagina && !Persona() && Lista() && Nav()->isShown(Lista()); }

    QPointer<PaginaPrueba> pagina;
};

}  // namespace

TEST_F(Contrato, EachLinesRecordIsKeyedNumberedAndStored) {
    for (int n : {1, 2, 3}) {
        Abre_Linea(n);
        // Workers with ids 1, 2 and 5 exist, so a new record takes 6, one past the highest, and
        // not the free 3.
        for (int id : {1, 2, 5}) Trabajador(id);
        glIDEC = 0;
        Convenio() = "HOSTELERIA";
        ASSERT_TRUE(Graba_Registro(true)) << n;
        EXPECT_EQ(glIDEC, 6) << n;
        EXPECT_EQ(Valor("BSQZCONVENIO", 6).AsText(), "HOSTELERIA") << n;
        EXPECT_EQ(Valor("BSQZNIF", 6).AsText(), kNif) << n;
        EXPECT_EQ(Valor("BSQZDISCRI", 6).AsText(), kDiscri) << n;
        EXPECT_EQ(Valor("BSQZIDPRO", 6).AsLong(), n) << n;
        EXPECT_TRUE(Valor("BSQZDAOK", 6).AsBool()) << n;

        // a known worker keeps the id: the row is updated
        Convenio() = "METAL";
        // With glIDEC already 6, the same row is updated: there are still four rows, and the flag
        // follows the false passed in.
        ASSERT_TRUE(Graba_Registro(false)) << n;
        EXPECT_EQ(glIDEC, 6) << n;
        EXPECT_EQ(Filas(), 4) << n;
        EXPECT_FALSE(Valor("BSQZDAOK", 6).AsBool()) << n;
        EXPECT_EQ(Valor("BSQZCONVENIO", 6).AsText(), "METAL") << n;
        EXPECT_TRUE(Mensajes().empty()) << n;
        // Boton_4 goes back to the entity list so that the next line can be opened.
        QTest::mouseClick(Lista()->findChild<QPushButton*>("Boton_4"), Qt::LeftButton);
        ESPERA(Nav()->find<FrmEntid>());
    }
}

TEST_F(Contrato, StoreChecksAsksAndClosesBothPages) {
    Abre_Linea(1);
    ASSERT_TRUE(Abre_Pagina("METAL"));
    // A valid page stores with no message and takes id 1 as the first row, flagged correct; both
    // pages then close.
    Graba_Contrato(*pagina);
    EXPECT_TRUE(Mensajes().empty());
    ESPERA(Cerradas());
    EXPECT_EQ(glIDEC, 1);
    EXPECT_TRUE(Valor("BSQZDAOK", 1).AsBool());

    // a failure, declined: the kept failure, its focus, nothing stored
    ASSERT_TRUE(Abre_Pagina(""));
    // The focus is put outside the box so that the failure can be seen moving it back.
    pagina->findChild<QWidget*>("CmboSector")->setFocus();
    guion::Responde(mensajes::RespuestaNo);
    Graba_Contrato(*pagina);
    // Answering No brings the failure's own message, made of the box's label and text 5007.
    // Nothing is stored, no id is taken and both pages stay.
    ASSERT_EQ(Mensajes().size(), 2u);
    EXPECT_EQ(Mensajes()[0].titulo, Texto(6001));
    EXPECT_EQ(Mensajes()[0].mensaje, Texto(5023));
    EXPECT_EQ(Mensajes()[0].botones, mensajes::SiNo);
    EXPECT_EQ(Mensajes()[1].titulo, Texto(6001));
    EXPECT_EQ(Mensajes()[1].mensaje, Texto(221) + "\r" + Texto(5007));
    EXPECT_EQ(Mensajes()[1].botones, mensajes::Aceptar);
    ESPERA(pagina->campos->Dato(0)->hasFocus());
    EXPECT_EQ(pagina->guardados, 0);
    EXPECT_EQ(Filas(), 1);
    EXPECT_TRUE(Nav()->isShown(pagina));
    EXPECT_TRUE(Persona());
    EXPECT_EQ(glIDEC, 0);

    // stored anyway: flagged incorrect under a new id
    guion::Reinicia();
    // Answering Yes stores the record flagged incorrect under the next id, 2, with an empty
    // agreement.
    guion::Responde(mensajes::RespuestaSi);
    Graba_Contrato(*pagina);
    EXPECT_EQ(Mensajes().size(), 1u);
    ESPERA(Cerradas());
    EXPECT_EQ(glIDEC, 2);
    EXPECT_FALSE(Valor("BSQZDAOK", 2).AsBool());
    EXPECT_EQ(Valor("BSQZCONVENIO", 2).AsText(), "");
}

TEST_F(Contrato, AStoreThatFailsKeepsThePagesAndTheId) {
    Abre_Linea(2);
    ASSERT_TRUE(Abre_Pagina("METAL"));
    Ejecuta("CREATE TRIGGER NO_ENTRA BEFORE INSERT ON TBBS80DI BEGIN SELECT RAISE(ABORT, 'no'); END");
    Graba_Contrato(*pagina);
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Mensajes()[0].titulo, Texto(9010));
    EXPECT_EQ(Mensajes()[0].mensaje,
              QString::fromUtf8("No se ha podido realizar la grabación. Los datos siguen en pantalla.").toStdString());
    // Neither the global id nor the record's id keeps a value from the failed attempt.
    EXPECT_EQ(glIDEC, 0);
    EXPECT_EQ(gt80I.BSQZIDEC, 0);
    QApplication::processEvents();
    ASSERT_TRUE(pagina);
    EXPECT_TRUE(Nav()->isShown(pagina));
    EXPECT_TRUE(Persona());
    EXPECT_EQ(pagina->Leido(), "METAL");

    // another connection holds the database for itself: no id, nothing stored
    Ejecuta("DROP TRIGGER NO_ENTRA");
    {
        auto otra = ado::Connection::Create();
        // Another connection holds the database exclusively while Graba_Contrato runs. The message
        // is text 5040, and the wait cursor is no longer set when it is shown.
        otra->SetMode(ado::adModeShareExclusive);
        ado::ConnectionParams datos;
        datos.dataSource = base.toStdString();
        datos.password = contrasena.toStdString();
        otra->Open(datos);
        guion::Reinicia();
        Graba_Contrato(*pagina);
        otra->Close();
    }
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Mensajes()[0].mensaje, Texto(5040));
    EXPECT_NE(Mensajes()[0].puntero, int(Qt::WaitCursor));
    EXPECT_EQ(glIDEC, 0);
    EXPECT_EQ(Filas(), 0);

    // the retry numbers once
    guion::Reinicia();
    Graba_Contrato(*pagina);
    EXPECT_TRUE(Mensajes().empty());
    ESPERA(Cerradas());
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(glIDEC, 1);
    EXPECT_EQ(Valor("BSQZCONVENIO", 1).AsText(), "METAL");
}

TEST_F(Contrato, BackKeepsTheBoxesInTheRecordAndShowsThePersonPage) {
    // Runs once in edit mode and once in consult mode, with the program restarted each time.
    for (bool consulta : {false, true}) {
        ventana.reset();
        Abre_Linea(3);
        ASSERT_TRUE(Abre_Pagina(""));
        gbSoloLectura = consulta;
        gt80C.BSQZCONVENIO = "ANTES";
        Frm80DP* persona = Persona();
        pagina->Cambia("METAL");
        Vuelve_Persona(*pagina);
        ESPERA(!pagina);
        EXPECT_TRUE(Nav()->isShown(persona)) << consulta;
        // Going back copies the box into the line C record only in edit mode, while consult mode
        // leaves ANTES in place; no row is stored either way.
        EXPECT_EQ(gt80C.BSQZCONVENIO, consulta ? "ANTES" : "METAL") << consulta;
        EXPECT_EQ(Filas(), 0) << consulta;
        EXPECT_TRUE(Mensajes().empty()) << consulta;
    }
}

TEST_F(Contrato, ConsultOnlyStoreOnlyCloses) {
    // Worker 3's existing row, opened from row 1 of the list, holds METAL and is flagged correct.
    // In consult mode, storing must leave it that way without calling Guarda_Datos.
    Trabajador(3);
    Abre_Linea(1);
    ASSERT_TRUE(Abre_Pagina("", 1));
    gbSoloLectura = true;
    const PaginaPrueba* p = pagina;
    Graba_Contrato(*pagina);
    EXPECT_EQ(p->guardados, 0);
    EXPECT_TRUE(Mensajes().empty());
    ESPERA(Cerradas());
    EXPECT_EQ(Valor("BSQZCONVENIO", 3).AsText(), "METAL");
    EXPECT_TRUE(Valor("BSQZDAOK", 3).AsBool());
}
