/*
 * Tests the bank-account selection dialog against a database built from the sample file. SetUp
 * imports that file and picks an entity through the globals gsNIF and gsDiscri, and Abre opens a
 * fresh dialog that reads them. Abre also locates the grid, the eight boxes and the three buttons
 * by object name. Each test then clicks buttons 0 (choose), 1 (accept) and 2 (cancel) and checks
 * the grid, the boxes, the messages that Mensajes() recorded, and the rows of TBBS80CB.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

#include "employer/FrmSelCu.h"
#include "employer/ModImporta.h"
#include "support/Controls.h"
#include "support/Dana.h"
#include "support/DiscoLleno.h"
#include "support/ImportaFixture.h"
#include "support/Registro.h"
#include "ui/ConsultLock.h"
#include "ui/Grid.h"
#include "ui/TitleBar.h"

using namespace qztest;

namespace {

// The accounts of the sample file's entities, imported.
class SelCu : public ImportaFixture {
protected:
    // Builds the sample database in the fixture directory from its SQL and imports every entity in
    // it. It then makes " 95123456"/"0" the current entity, so a test that does not call Entidad
    // opens the dialog on that entity's accounts.
    void SetUp() override {
        ImportaFixture::SetUp();
        const QString muestra = Build(dir_ + "RQ05MUESTRA.MDB", qzdata::sampleSql());
        ASSERT_TRUE(Importa_Entidad(muestra));
        Entidad(" 95123456", "0");
    }

    // Only sets the globals the dialog reads, so it must be called before Abre; calling it on an
    // open dialog changes nothing in that dialog.
    static void Entidad(const QString& nif, const QString& discri) {
        gsNIF = nif;
        gsDiscri = discri;
    }

    // Assigning a new unique_ptr destroys the previous dialog first, so each Abre in a test gives
    // a dialog freshly loaded from the database as it stands at that moment.
    void Abre() {
        dialogo = std::make_unique<FrmSelCu>();
        dialogo->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogo.get()));
        grid = dialogo->findChild<ui::Grid*>("GridCuba");
        ASSERT_TRUE(grid);
        // Boxes 0 to 3 are the visible account parts and 4 to 7 are the hidden key. For example,
        // the boxes {"3035","0150","03","1500067890","B"," 95123456","0","2"} are stored as the
        // row "B| 95123456|0|2|3035|0150|03|1500067890", which is boxes 4 to 7 followed by boxes 0
        // to 3.
        for (int i = 0; i < 8; ++i) {
            dato[i] = dialogo->findChild<QLineEdit*>(QStringLiteral("Dato_%1").arg(i));
            ASSERT_TRUE(dato[i]);
        }
        for (int i = 0; i < 3; ++i) {
            boton[i] = dialogo->findChild<QPushButton*>(QStringLiteral("Boton_%1").arg(i));
            ASSERT_TRUE(boton[i]);
        }
    }

    // Grid rows are numbered from 1, so an empty grid gives an empty list. Reading a row moves the
    // current row, so the current row is reset to 1 afterwards and a following Pulsa(0) with no
    // SetRow chooses the first account.
    QStringList Cuentas() const {
        QStringList out;
        for (int r = 1; r <= grid->RowCount(); ++r) {
            grid->SetRow(r);
            out << grid->Text(1);
        }
        grid->SetRow(1);
        return out;
    }

    QStringList Cajas() const {
        QStringList out;
        for (QLineEdit* d : dato) out << d->text();
        return out;
    }

    // Index 0 is "Seleccionar", 1 is "Aceptar" and 2 is "Cancelar", as the first test checks.
    void Pulsa(int i) { QTest::mouseClick(boton[i], Qt::LeftButton); }

    // Each row is its fields joined by '|', which is the form the tests compare against.
    std::vector<std::string> Guardadas() const { return Filas("SELECT * FROM TBBS80CB"); }

    // Only dialogo owns anything; grid, dato and boton point into its children and go stale once
    // dialogo is reset or replaced, which is why Abre looks them up again.
    std::unique_ptr<FrmSelCu> dialogo;
    ui::Grid* grid = nullptr;
    QLineEdit* dato[8] = {};
    QPushButton* boton[3] = {};
};

TEST_F(SelCu, ListsTheActiveAccountsAndShowsTheStoredChoice) {
    // Stores a previous choice of account 2 for the current entity before the dialog opens, so the
    // boxes start filled.
    Exec(base_, "INSERT INTO TBBS80CB VALUES ('B', ' 95123456', '0', '2', '3035', '0150', '03', '1500067890')", {},
         gsClave);
    Abre();
    EXPECT_EQ(dialogo->size(), QSize(630, 345));
    // An empty list is expected, meaning no control of the dialog is placed differently from
    // FrmSelCu::Controles().
    EXPECT_EQ(misplacedControls(dialogo.get(), FrmSelCu::Controles()), QStringList());
    EXPECT_EQ(dialogo->findChild<ui::TitleBar*>("BarraKW21")->titulo(), "Cuenta bancaria");
    EXPECT_EQ(dialogo->findChild<ui::TitleBar*>("BarraKW21")->subtitulo(), "(ASIGNACION)");
    EXPECT_EQ(boton[0]->text(), "Seleccionar");
    EXPECT_EQ(boton[1]->text(), "Aceptar");
    EXPECT_EQ(boton[2]->text(), "Cancelar");
    auto* nCuenta = dialogo->findChild<QLabel*>("Etiqueta_4");
    EXPECT_EQ(nCuenta->text(), "Nº Cuenta");
    EXPECT_EQ(nCuenta->buddy(), dato[3]);
    EXPECT_EQ(dato[3]->accessibleName(), "Nº Cuenta");

    // the inactive third account is not listed
    EXPECT_EQ(Cuentas(), (QStringList{"2095 0611 08 9100012345", "3035 0150 03 1500067890"}));
    EXPECT_EQ(grid->Columns(1).Caption(), "Cuenta bancaria");
    EXPECT_TRUE(grid->Columns(1).Visible());
    // Columns 2 to 11 carry the row's data but are hidden, so the user sees only the joined
    // account number.
    for (int c = 2; c <= 11; ++c) EXPECT_FALSE(grid->Columns(c).Visible()) << c;
    EXPECT_EQ(grid->Columns(1).Width(), grid->WidthTwips() - 300);
    EXPECT_TRUE(grid->Bold());

    // The stored choice fills the boxes on opening. Boxes 0 to 3 are shown but locked, so the
    // account can only be changed through the grid.
    EXPECT_EQ(Cajas(), (QStringList{"3035", "0150", "03", "1500067890", "B", " 95123456", "0", "2"}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(dato[i]->isVisible());
        EXPECT_TRUE(ui::isLocked(dato[i]));
    }
    for (int i = 4; i < 8; ++i) EXPECT_FALSE(dato[i]->isVisible());

    // accept without choosing stores the same choice again
    Pulsa(1);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Guardadas(), std::vector<std::string>{"B| 95123456|0|2|3035|0150|03|1500067890"});
}

TEST_F(SelCu, FirstAcceptInsertsTheRowAndLaterOnesOverwriteIt) {
    Abre();
    // With no stored choice, all eight boxes open empty.
    EXPECT_EQ(Cajas(), QStringList(8, QString()));
    // Accepting with empty boxes shows a warning, keeps the dialog open and writes nothing.
    Pulsa(1);  // nothing chosen
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Mensajes()[0].titulo, "Datos incompletos.");
    EXPECT_EQ(Mensajes()[0].texto, "Debe seleccionar una cuenta bancaria.");
    EXPECT_EQ(Mensajes()[0].tipo, mensajes::Aviso);
    EXPECT_EQ(Mensajes()[0].botones, mensajes::Aceptar);
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_TRUE(Guardadas().empty());

    // choose, then cancel: nothing stored
    grid->SetRow(2);
    Pulsa(0);
    EXPECT_EQ(Cajas(), (QStringList{"3035", "0150", "03", "1500067890", "B", " 95123456", "0", "2"}));
    Pulsa(2);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_TRUE(Guardadas().empty());

    Abre();
    // The first accept inserts the row for account 1.
    grid->SetRow(1);
    Pulsa(0);
    Pulsa(1);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(Guardadas(), std::vector<std::string>{"B| 95123456|0|1|2095|0611|08|9100012345"});

    Abre();
    // The reopened dialog shows the account stored by the previous accept, so that row was read
    // back from TBBS80CB.
    EXPECT_EQ(Cajas()[3], "9100012345");
    grid->SetRow(2);
    Pulsa(0);
    Pulsa(1);
    // The second accept replaces the single row rather than adding a second one.
    EXPECT_EQ(Guardadas(), std::vector<std::string>{"B| 95123456|0|2|3035|0150|03|1500067890"});
    // The count is still one because the warning from the start of this test was never cleared;
    // neither accept added a message.
    EXPECT_EQ(Mensajes().size(), 1u);
}

TEST_F(SelCu, AnAccountWithANullPartIsAnEmptyEntryAndCannotBeAccepted) {
    // This entity's first account has a null part, so its grid entry is empty text. Choosing it
    // still fills the boxes, leaving box 2 and box 4 empty.
    Entidad("06052417G", "0");
    Abre();
    EXPECT_EQ(Cuentas(), (QStringList{"", "2101 0480 16 0101234567"}));
    grid->SetRow(1);
    Pulsa(0);
    EXPECT_EQ(Cajas(), (QStringList{"3035", "0212", "", "2120004567", "", "06052417G", "0", "1"}));
    // Accept refuses the incomplete account with the same one warning and stores nothing.
    Pulsa(1);
    EXPECT_EQ(Mensajes().size(), 1u);
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_TRUE(Guardadas().empty());

    // an entity with no active account has an empty list; choosing changes nothing
    Entidad(" 48765432", "1");
    // Deactivating every account of this entity leaves the grid with no rows, so choosing has no
    // row to copy and the boxes stay empty.
    Exec(base_, "UPDATE TBBSCUBA SET CUBAACT = 0 WHERE CUBANIF = ' 48765432'", {}, gsClave);
    Abre();
    EXPECT_EQ(grid->RowCount(), 0);
    Pulsa(0);
    EXPECT_EQ(Cajas(), QStringList(8, QString()));
}

// A store that fails says so, naming the database, and leaves the dialog open
// with the choice; the cause is in the system log; nothing is stored.
TEST_F(SelCu, AStoreThatFailsSaysSoAndLeavesTheDialogOpen) {
    // Prefix of the log line expected in every case; it names the database by its local path.
    const std::string que = "Storing the payment account in " + Local(base_);
    // Each case creates its failure inside its own lambda and presses Accept there. The failure
    // therefore lasts only for that press, ending when the connection or DiscoLleno goes out of
    // scope.
    struct Caso {
        const char* que;
        std::function<void()> pulsa;  // accept, with the failure in place
        std::string registro;         // the log line
    } casos[] = {
        {"held alone by another program",
         [&] {
             // A second connection that holds the database exclusively, so the dialog's write
             // cannot open TBBS80CB.
             auto otro = ado::Connection::Create();
             ado::ConnectionParams p;
             p.dataSource = Local(base_);
             p.password = gsClave.toStdString();
             otro->SetMode(ado::adModeShareExclusive);
             otro->Open(p);
             Pulsa(1);
         },
         que + ": error -2147467259: TBBS80CB could not be opened"},
        {"disk full",
         [&] {
             DiscoLleno disco;
             Pulsa(1);
         },
         que + ": error -2147467259: Error de disco o de red."},
        {"a row the table refuses (a key part too long for its column)",
         [&] {
             // An over-long key part makes the insert fail. Setting the box back to "0" lets the
             // following cases and the final accept use a valid key.
             dato[6]->setText("DEMASIADO LARGO");
             Pulsa(1);
             dato[6]->setText("0");
         },
         que + ": error -2147467259: El campo es demasiado pequeño"},
    };
    // The account is chosen once, before the cases; each case checks that a failed store leaves
    // that choice in the boxes.
    Abre();
    grid->SetRow(1);
    Pulsa(0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Clears the recorded messages so each case sees exactly one. The Registro collects the
        // log lines written while it exists.
        guion::Reinicia();
        Registro registro;
        c.pulsa();
        EXPECT_TRUE(dialogo->isVisible());
        ASSERT_EQ(Mensajes().size(), 1u);
        EXPECT_EQ(Mensajes()[0].titulo, "Cuenta bancaria");
        EXPECT_EQ(Mensajes()[0].texto, "No se ha podido grabar la cuenta bancaria en la base de datos.\r" + base_);
        EXPECT_EQ(Mensajes()[0].tipo, mensajes::Aviso);
        // Exactly one log line must start with the case's prefix; on failure, all captured lines
        // are printed.
        EXPECT_EQ(std::count_if(registro.lineas.begin(), registro.lineas.end(),
                                [&](const std::string& l) { return l.starts_with(c.registro); }),
                  1)
            << testing::PrintToString(registro.lineas);
        EXPECT_EQ(Cajas()[3], "9100012345");
        EXPECT_TRUE(Guardadas().empty());
    }

    // Once the failures are gone, the same choice stores normally: the dialog closes with no
    // message and the table holds one row.
    guion::Reinicia();
    Pulsa(1);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Guardadas().size(), 1u);
}

TEST_F(SelCu, AnUnreadableDatabaseGivesEmptyBoxesAndCancelStillWorks) {
    Exec(base_, "INSERT INTO TBBS80CB VALUES ('B', ' 95123456', '0', '2', '3035', '0150', '03', '1500067890')", {},
         gsClave);
    // A wrong password makes both tables unreadable, even though a stored choice exists.
    gsClave = "otra";
    Abre();
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_EQ(Cajas(), QStringList(8, QString()));
    // Both reads fail, but only one message is shown. Accept is disabled and Escape still closes
    // the dialog as rejected.
    ASSERT_EQ(Mensajes().size(), 1u);  // told once, though neither could be read
    EXPECT_EQ(Mensajes()[0].texto, Carga_Texto(5043) + QChar(13) + base_);
    EXPECT_FALSE(boton[1]->isEnabled());
    QTest::keyClick(dialogo.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(dialogo->result(), QDialog::Rejected);
}

}  // namespace

// Damages one table per case, starting each time from a copy of the sound database. Restoring
// first keeps the previous case's damage from carrying over.
TEST_F(SelCu, AccountsThatCannotBeReadAreToldAndNothingIsStored) {
    Exec(base_, "INSERT INTO TBBS80CB VALUES ('B', ' 95123456', '0', '2', '3035', '0150', '03', '1500067890')", {},
         gsClave);
    struct Caso {
        const char* tabla;
        const char* paso;  // what the log says was being done
    };
    const Caso casos[] = {
        {"TBBSCUBA", "Reading the list GridCuba"},
        {"TBBS80CB", "Reading the payment account"},
    };
    const Copia sana(base_);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        sana.Restaura();
        Dana_Tabla(base_, gsClave, c.tabla);
        guion::Reinicia();
        Registro registro;
        Abre();
        ASSERT_EQ(Mensajes().size(), 1u);
        EXPECT_EQ(Mensajes()[0].titulo, Carga_Texto(9021));
        EXPECT_EQ(Mensajes()[0].texto, Carga_Texto(5043) + QChar(13) + base_);
        // The log holds both the step that was being done and the database engine's own message.
        EXPECT_TRUE(registro.Tiene({c.paso, "Formato de base de datos"}));
        // neither a choice nor a store: only the way out
        EXPECT_FALSE(boton[0]->isEnabled());
        EXPECT_FALSE(boton[1]->isEnabled());
        EXPECT_TRUE(boton[2]->isEnabled());
        // Destroys the dialog before the next case restores and damages the file again.
        dialogo.reset();
    }
}
