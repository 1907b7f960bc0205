/*
 * Tests the FrmRel80 list of an entity's workers, opened through the fixture's Abre_Linea for a
 * line. They cover its layout and captions, grid rows coloured by BSQZDAOK, which buttons show and
 * enable, handing a row to the "Frm80DP" page, deletion, the BSQZBLOQUEO lock, and a list that
 * cannot be read. Each test first seeds rows with the Trabajadores helpers, then drives the open
 * list with clicks and keys. It reads the outcome back from the globals gsModo, glIDEC, giFilaRel
 * and gbSoloLectura, and from the message calls that guion records and answers.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <functional>

#include "LineaFixture.h"
#include "shell/Textos.h"
#include "support/Accessible.h"
#include "support/Controls.h"
#include "support/Dana.h"
#include "support/Registro.h"
#include "ui/Grid.h"
#include "ui/TitleBar.h"

namespace {

using qztest::kDiscri;
using qztest::kNif;

// kVerde and kRojoOscuro are foreground colours for rows with a true or a false check. kRojoClaro
// is the selection colour whenever the selected row's check is false or Null.
const QColor kVerde(48, 152, 64);
const QColor kRojoOscuro(192, 0, 0);
const QColor kRojoClaro(255, 128, 128);

class Trabajadores : public qztest::LineaFixture {
protected:
    // With conPersona the person page gets a callback that counts visits in personas. Otherwise it
    // gets an empty argument, and the list then disables buttons 0 and 1.
    void Conecta_Pantallas() override {
        if (conPersona) ventana->Cambia_Pantalla("Frm80DP", [this] { ++personas; });
        else ventana->Cambia_Pantalla("Frm80DP", {});
    }

    // A worker of the first entity in a contract table; ok 1, 0 or -1 for Null.
    void Trabajador(const char* tabla, int idec, const char* nombre, int ok, const char* nif = kNif) const {
        // BSQZIDPRO is 3 for TBBS80DC and 1 for any other table. ok -1 binds Null, and any other
        // value binds a bool, so 0 becomes false. Passing another nif puts the worker under a
        // different entity, which the list must not show.
        Ejecuta(std::string("INSERT INTO ") + tabla +
                    " (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZDNI, BSQZDNILTR, BSQZNOMBRE, BSQZAPELLIDO1,"
                    " BSQZAPELLIDO2, BSQZDAOK) VALUES (?, ?, ?, ?, '12345678', 'Z', ?, 'URIBE', 'ETXEBERRIA', ?)",
                {ado::Variant(nif), ado::Variant(kDiscri), ado::Variant(tabla == std::string("TBBS80DC") ? 3 : 1),
                 ado::Variant(idec), ado::Variant(nombre), ok < 0 ? ado::Variant::Null() : ado::Variant(ok != 0)});
    }

    // Adds a complement of project 3 for worker idec. Several idcom values under one idec let a
    // deletion be checked against that worker alone.
    void Complemento(int idec, int idcom) const {
        Ejecuta(
            "INSERT INTO TBBS80DCC (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZSITMEJ, BSQZTICOM, BSQZIDCOM,"
            " BSQZCOMP) VALUES (?, ?, 3, ?, 'A', 'S', ?, 10)",
            {ado::Variant(kNif), ado::Variant(kDiscri), ado::Variant(idec), ado::Variant(idcom)});
    }

    // Takes the first value of the first column, so it suits COUNT(*) queries that always return
    // one row.
    long Cuenta(const std::string& sql) const { return Columna(sql)[0].AsLong(); }

    ui::Grid* Rejilla() const { return Lista()->findChild<ui::Grid*>("GridPro"); }
    // Finds the button named "Boton_<i>" among the open list's children.
    QPushButton* Boton(int i) const { return Lista()->findChild<QPushButton*>(QStringLiteral("Boton_%1").arg(i)); }
    void Pulsa(int i) const { QTest::mouseClick(Boton(i), Qt::LeftButton); }

    // Reads the lock flag of a project for the test entity as 1 or 0. It indexes the first row, so
    // that project's row must exist.
    int Bandera(int proyecto) const {
        return Columna("SELECT BSQZBLOQUEO FROM TBBS80PR WHERE BSQZNIF = ? AND BSQZDISCRI = ? AND BSQZIDPRO = ?",
                       {ado::Variant(kNif), ado::Variant(kDiscri), ado::Variant(proyecto)})[0]
                       .AsBool()
                   ? 1
                   : 0;
    }

    // A locked project makes the next Abre_Linea open the list read-only.
    void En_Uso(int proyecto) const {
        Ejecuta("UPDATE TBBS80PR SET BSQZBLOQUEO = 1 WHERE BSQZNIF = ? AND BSQZDISCRI = ? AND BSQZIDPRO = ?",
                {ado::Variant(kNif), ado::Variant(kDiscri), ado::Variant(proyecto)});
    }

    // True when every visible action on the main toolbar is enabled exactly as encendida says.
    // Hidden actions are skipped.
    bool Barra(bool encendida) const {
        for (QAction* a : ventana->findChild<QToolBar*>("Barra")->actions())
            if (a->isVisible() && a->isEnabled() != encendida) return false;
        return true;
    }

    bool conPersona = true;
    int personas = 0;
};

}  // namespace

// Five workers are seeded but three rows are expected. OTRA belongs to another nif and "LINEA I"
// sits in TBBS80DI.
TEST_F(Trabajadores, ListsTheEntitysWorkersColouredByTheirChecks) {
    Trabajador("TBBS80DT", 2, "ANE", 1);
    Trabajador("TBBS80DT", 1, "JON", 0);
    Trabajador("TBBS80DT", 3, "MIKEL", -1);
    Trabajador("TBBS80DT", 4, "OTRA", 1, "09999999");
    Trabajador("TBBS80DI", 1, "LINEA I", 1);
    FrmRel80* lista = Abre_Linea(1);
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->size(), QSize(788, 502));
    EXPECT_EQ(qztest::misplacedControls(lista, FrmRel80::Controles()), QStringList());
    EXPECT_EQ(qztest::unnamedControls(lista), QStringList());
    EXPECT_EQ(qztest::misnamedControls(lista), QStringList());
    EXPECT_EQ(lista->findChild<ui::TitleBar*>("BarraKW21")->titulo(),
              QString::fromUtf8("Transformación de Contratos Temporales en Indefinidos"));
    EXPECT_EQ(lista->findChild<ui::TitleBar*>("BarraKW22")->titulo(),
              QString::fromUtf8("Relación de Trabajadoras para las que solicita ayuda."));
    EXPECT_TRUE(Barra(false));

    ui::Grid* grid = Rejilla();
    ASSERT_EQ(grid->RowCount(), 3);
    QStringList nombres;
    // Grid rows are 1-based here, while the model indexes used below are 0-based.
    for (int r = 1; r <= 3; ++r) {
        grid->SetRow(r);
        nombres << grid->Text(7);
    }
    EXPECT_EQ(nombres, QStringList({"JON", "ANE", "MIKEL"}));  // by contract id
    for (int c : {1, 2, 3, 4, 10}) EXPECT_FALSE(grid->Columns(c).Visible()) << c;
    EXPECT_EQ(grid->Columns(6).Caption(), "LETRA");
    EXPECT_EQ(grid->Columns(8).Caption(), QString::fromUtf8("APELLIDO 1º"));
    EXPECT_EQ(grid->Columns(7).Width(), grid->Columns(9).Width());
    EXPECT_EQ(grid->FmtConditionCount(), 2);
    // the view shows columns 5 to 9: its third is the name
    auto color = [grid](int row) { return grid->model()->index(row, 2).data(Qt::ForegroundRole).value<QColor>(); };
    // Model row 0 is JON (ok 0), row 1 is ANE (ok 1), and row 2 is MIKEL, whose Null check gets
    // neither colour.
    EXPECT_EQ(color(0), kRojoOscuro);
    EXPECT_EQ(color(1), kVerde);
    EXPECT_NE(color(2), kVerde);
    EXPECT_NE(color(2), kRojoOscuro);

    // the selected row's colour follows the keys and the mouse
    grid->SetRow(1);
    grid->setFocus();
    // Down from row 1 reaches ANE, whose check is true. The next Down reaches MIKEL, whose check
    // is Null.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->SelectedColour(), kVerde);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->SelectedColour(), kRojoClaro);  // Null
    // Model index row 1 is grid row 2, so clicking its centre selects ANE again.
    const QRect fila = grid->visualRect(grid->model()->index(1, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, fila.center());
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->SelectedColour(), kVerde);
    // Up moves to JON, whose false check also selects in kRojoClaro.
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->SelectedColour(), kRojoClaro);
}

TEST_F(Trabajadores, LineCHasItsOwnCaption) {
    // The language comes from both giIdioma and a CONFIGURA row for the current user. The expected
    // titles must match exactly, including the trailing space.
    giIdioma = 2;
    Ejecuta("INSERT INTO CONFIGURA (USUARIO, IDIOMA, NEGRITA) VALUES (?, 'E', 1)",
            {ado::Variant(Nombre_Usuario().toStdString())});
    FrmRel80* lista = Abre_Linea(3);
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->findChild<ui::TitleBar*>("BarraKW21")->titulo(), "Lanaren Kalitatea Hobetzea");
    EXPECT_EQ(lista->findChild<ui::TitleBar*>("BarraKW22")->titulo(), "Laguntzaren xedea diren langileen zerrenda ");
    EXPECT_EQ(Boton(4)->text(), "Pantaila nagusia");
}

TEST_F(Trabajadores, ButtonsByRowsAndMode) {
    struct Caso {
        bool filas, consulta;
        bool visibles[4];
        bool activos[4];
    };
    // filas seeds one worker, and consulta locks project 1 so the list opens read-only. With rows
    // and read-only, only button 3 shows.
    const Caso casos[] = {
        {false, false, {true, true, true, false}, {true, false, false, false}},
        {false, true, {true, true, true, false}, {true, false, false, false}},
        {true, false, {true, true, true, false}, {true, true, true, true}},
        {true, true, {false, false, false, true}, {true, true, true, true}},
    };
    for (const Caso& c : casos) {
        // From the second case on, the previous list is closed with button 4 and the entity page
        // is awaited before reopening.
        if (ventana) {
            Pulsa(4);
            ESPERA(ventana->Navegador()->find<FrmEntid>());
        }
        Ejecuta("DELETE FROM TBBS80DT");
        // Clearing every lock keeps a read-only case from carrying into the next one.
        Ejecuta("UPDATE TBBS80PR SET BSQZBLOQUEO = 0");
        if (c.filas) Trabajador("TBBS80DT", 1, "ANE", 1);
        if (c.consulta) En_Uso(1);
        ASSERT_TRUE(Abre_Linea(1));
        EXPECT_EQ(gbSoloLectura, c.consulta);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Boton(i)->isVisible(), c.visibles[i]) << c.filas << c.consulta << i;
            if (c.visibles[i]) {
                EXPECT_EQ(Boton(i)->isEnabled(), c.activos[i]) << c.filas << c.consulta << i;
            }
        }
        if (c.filas && c.consulta) {
            // In read-only mode button 3 takes button 0's place.
            EXPECT_EQ(Boton(3)->pos(), Boton(0)->pos());
        }
    }
}

TEST_F(Trabajadores, WithoutThePersonPageOnlyDeletionAndLeavingWork) {
    conPersona = false;
    Trabajador("TBBS80DT", 1, "ANE", 1);
    ASSERT_TRUE(Abre_Linea(1));
    EXPECT_FALSE(Boton(0)->isEnabled());
    EXPECT_FALSE(Boton(1)->isEnabled());
    EXPECT_TRUE(Boton(2)->isEnabled());
    EXPECT_TRUE(Boton(4)->isEnabled());
}

TEST_F(Trabajadores, ModifyAndConsultHandTheRowToThePersonPage) {
    Trabajador("TBBS80DT", 4, "ANE", 1);
    Trabajador("TBBS80DT", 7, "JON", 1);
    ASSERT_TRUE(Abre_Linea(1));
    // Grid row 2 holds idec 7, because rows are ordered by contract id.
    Rejilla()->SetRow(2);
    Pulsa(1);
    EXPECT_EQ(personas, 1);
    EXPECT_EQ(gsModo, "M");
    EXPECT_EQ(glIDEC, 7);
    EXPECT_EQ(giFilaRel, 2);
    ESPERA(!Lista());

    // Reopening restores the selection from giFilaRel, which the modify step set to 2.
    Muestra_Trabajadores();
    ASSERT_TRUE(Lista());
    EXPECT_EQ(Rejilla()->Row(), 2);
    Pulsa(0);
    EXPECT_EQ(gsModo, "A");
    EXPECT_EQ(glIDEC, 0);
    EXPECT_EQ(giFilaRel, 2);
    EXPECT_EQ(personas, 2);
}

TEST_F(Trabajadores, ActivationKeepsTheRowWithinTheList) {
    struct Caso {
        int fila, filas, actual;
    };
    // giFilaRel is clamped into 1..row count. For example, 0 with four rows gives 1, and 5 with
    // three rows gives 3.
    for (const Caso c : {Caso{0, 4, 1}, {5, 4, 4}, {5, 3, 3}, {2, 3, 2}}) {
        ventana.reset();
        Ejecuta("DELETE FROM TBBS80DT");
        // ok is i % 2, so odd rows are checked and select in green, and even rows select in
        // kRojoClaro.
        for (int i = 1; i <= c.filas; ++i) Trabajador("TBBS80DT", i, "ANE", i % 2);
        giFilaRel = c.fila;
        ASSERT_TRUE(Abre_Linea(1));
        EXPECT_EQ(Rejilla()->Row(), c.actual) << c.fila << " " << c.filas;
        EXPECT_EQ(Rejilla()->SelectedColour(), c.actual % 2 ? kVerde : kRojoClaro);
    }
}

TEST_F(Trabajadores, DeletionAsksAndReloads) {
    Trabajador("TBBS80DT", 1, "ANE", 1);
    Trabajador("TBBS80DT", 2, "JON", 0);
    ASSERT_TRUE(Abre_Linea(1));
    guion::Reinicia();
    // Answering No leaves both rows in place, after exactly one question with text 5020.
    guion::Responde(mensajes::RespuestaNo);
    Pulsa(2);
    EXPECT_EQ(guion::Llamadas().size(), 1u);
    EXPECT_EQ(guion::Llamadas()[0].mensaje, Carga_Texto(5020).toStdString());
    EXPECT_EQ(Rejilla()->RowCount(), 2);

    // Each Yes deletes the selected row and reloads, taking the count from 2 to 1 to 0. The grid
    // keeps two format conditions after every reload.
    for (int quedan : {1, 0}) {
        guion::Reinicia();
        guion::Responde(mensajes::RespuestaSi);
        Pulsa(2);
        EXPECT_EQ(guion::Llamadas().size(), 1u);
        EXPECT_EQ(Rejilla()->RowCount(), quedan);
        EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80DT"), quedan);
        EXPECT_EQ(Rejilla()->FmtConditionCount(), 2);
    }
    // With no rows left, modify and delete are disabled.
    EXPECT_FALSE(Boton(1)->isEnabled());
    EXPECT_FALSE(Boton(2)->isEnabled());
}

TEST_F(Trabajadores, DeletingALineCWorkerTakesOnlyItsComplements) {
    Trabajador("TBBS80DC", 1, "ANE", 1);
    Trabajador("TBBS80DC", 2, "JON", 1);
    Complemento(1, 1);
    Complemento(1, 2);
    Complemento(2, 1);
    ASSERT_TRUE(Abre_Linea(3));
    // Row 1 is ANE, idec 1. Deleting it removes her two complements and keeps JON's (2, 1).
    Rejilla()->SetRow(1);
    guion::Responde(mensajes::RespuestaSi);
    Pulsa(2);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80DC"), 1);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80DCC"), 1);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80DCC WHERE BSQZIDEC = 2"), 1);

    // a statement that fails leaves both tables as they were
    Ejecuta("CREATE TRIGGER NO_BORRA BEFORE DELETE ON TBBS80DCC BEGIN SELECT RAISE(ABORT, 'no'); END");
    guion::Reinicia();
    guion::Responde(mensajes::RespuestaSi);
    Pulsa(2);
    ASSERT_EQ(guion::Llamadas().size(), 2u);
    EXPECT_EQ(guion::Llamadas()[1].mensaje, Carga_Texto(5021).toStdString());
    EXPECT_EQ(guion::Llamadas()[1].titulo, Carga_Texto(9011).toStdString());
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80DC"), 1);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TBBS80DCC"), 1);
    EXPECT_EQ(Rejilla()->RowCount(), 1);
}

TEST_F(Trabajadores, LeavingClearsTheFlagUnlessConsultOnly) {
    ASSERT_TRUE(Abre_Linea(2));
    EXPECT_EQ(Bandera(2), 1);
    Pulsa(4);
    ESPERA(!Lista());
    EXPECT_EQ(Bandera(2), 0);
    EXPECT_TRUE(Barra(true));
    ESPERA(ventana->Navegador()->find<FrmEntid>());

    // A project locked before opening stays locked after leaving, because that list was read-only.
    En_Uso(1);
    ASSERT_TRUE(Abre_Linea(1));
    EXPECT_TRUE(gbSoloLectura);
    Pulsa(4);
    ESPERA(ventana->Navegador()->find<FrmEntid>());
    EXPECT_EQ(Bandera(1), 1);
    EXPECT_TRUE(Barra(true));
}

TEST_F(Trabajadores, AListThatCannotBeReadSaysSoAndOffersNothingToStore) {
    struct Caso {
        const char* caso;
        std::function<void()> falla;
        const char* causa;  // the engine's words in the log
    };
    // One case damages the table's page and the other renames the table away. causa is the text
    // the log must contain for each.
    const Caso casos[] = {
        {"a damaged page", [this] { qztest::Dana_Tabla(base, contrasena, "TBBS80DT"); }, "Formato de base de datos"},
        {"no table", [this] { Ejecuta("ALTER TABLE TBBS80DT RENAME TO TBBS80DT_FUERA"); }, "TBBS80DT"},
    };
    // The database is copied once, and each case restores it before breaking it again.
    const qztest::Copia sana(base);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        ventana.reset();
        sana.Restaura();
        Trabajador("TBBS80DT", 1, "ANE", 1);
        c.falla();
        guion::Reinicia();
        Registro registro;
        ASSERT_TRUE(Abre_Linea(1));
        const auto mensajes = guion::Llamadas();
        ASSERT_EQ(mensajes.size(), 1u);
        EXPECT_EQ(mensajes[0].titulo, Carga_Texto(158).toStdString());
        // The message is text 5043, a carriage return, then base.
        EXPECT_EQ(mensajes[0].mensaje, (Carga_Texto(5043) + QChar(13) + base).toStdString());
        EXPECT_TRUE(registro.Tiene({"Reading the list GridPro", base.toStdString(), c.causa}));
        EXPECT_EQ(Rejilla()->RowCount(), 0);
        // Only button 4 stays enabled, so the user can still leave the list.
        for (int i = 0; i <= 3; ++i) EXPECT_FALSE(Boton(i)->isEnabled()) << i;
        EXPECT_TRUE(Boton(4)->isEnabled());
    }
}
