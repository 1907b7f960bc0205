/*
 * Tests for the FrmEntid entity list, driven through the MDIQZ05 main window with Qt's test tools
 * under gtest. Each test may seed the database (the sample import, a user language, direct SQL)
 * and then calls Arranca, which builds the window and replaces the three screens the list opens
 * with counters. Tests then press the grid, buttons and toolbar actions and check the results in
 * four places: the shared globals (gsFJ, gsRazon, giProyecto…), status panel 2, the in-use flags
 * in TBBS80PR, and the message boxes recorded by guion::Llamadas. Seeding must happen before
 * Arranca, because the list reads its rows when the window loads.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "dbbuild/DbBuild.h"
#include "employer/FrmEntid.h"
#include "mensajes/ServicioMensajes.h"
#include "qzdata/DataSql.h"
#include "shell/Lineas.h"
#include "shell/MDIQZ05.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "support/Accessible.h"
#include "support/Controls.h"
#include "support/Dana.h"
#include "support/DiscoLleno.h"
#include "support/Instalado.h"
#include "support/Muestra.h"
#include "support/Pruebas.h"
#include "support/Registro.h"
#include "ui/Grid.h"
#include "ui/Navigator.h"
#include "ui/TitleBar.h"

namespace {

// The sample entities in the order of the list (by key).
struct Entidad {
    // The fields hold values as stored (fj, nif, discri, razon, departamento) and as shown
    // (nifVisto, razonVista). Comprueba_Seleccion checks the stored ones against the globals and
    // razonVista against status panel 2.
    const char* fj;
    const char* nif;  // the key's NIF part
    const char* discri;
    // This is fj followed by the NIF without its leading blank. Without a letter, the leading zero
    // goes too: "06052417G" shows as "6052417G".
    const char* nifVisto;
    const char* razon;
    const char* departamento;
    // This is razon, then " - " and the department, but only when the department is not empty.
    const char* razonVista;
};
// Tests index this array by grid row minus one, so its order must match the list's key order.
const Entidad kEntidades[] = {
    {"G", " 48765432", "1", "G48765432", "FUNDACIÓN ARGIA D'ELEXALDE", "CENTRO DE FORMACIÓN",
     "FUNDACIÓN ARGIA D'ELEXALDE - CENTRO DE FORMACIÓN"},
    {"B", " 95123456", "0", "B95123456", "CONSTRUCCIONES IBÁÑEZ & HIJOS, S.L.", "",  // empty department
     "CONSTRUCCIONES IBÁÑEZ & HIJOS, S.L."},
    {"", "06052417G", "0", "6052417G", "MIREN ARRIETA OLAÑETA", "",  // no letter, Null department
     "MIREN ARRIETA OLAÑETA"},
};

// The names carry accents; the literals are UTF-8, so comparisons with QStrings go through
// fromUtf8.
QString U(const char* s) {
    return QString::fromUtf8(s);
}

class Lista : public Instalado {
protected:
    void SetUp() override {
        Instalado::SetUp();
        Local();
    }

    void TearDown() override {
        // The window is destroyed while the installation prepared by the base class still exists,
        // because Instalado::TearDown runs only afterwards.
        ventana.reset();
        Instalado::TearDown();
    }

    // The entities of the sample general-data file, with a free project row for
    // each of their aid lines, as the import leaves them.
    void Importa() {
        // It must run before Arranca for the rows to appear: GeneralDataOfTheCurrentEntity shows
        // that a later change is read only when the list is shown again.
        auto cn = Abre();
        fixture::ImportaMuestra(tmp, cn);
        cn->Close();
    }

    void Usuario(const char* idioma) {
        // This adds a CONFIGURA row for the current user. "C" gives the Spanish texts and "E" the
        // Basque ones (see BasqueTexts), and the row must exist before Arranca.
        Ejecuta("INSERT INTO CONFIGURA (USUARIO, IDIOMA, NEGRITA) VALUES (?, ?, 1)",
                {ado::Variant(Nombre_Usuario().toStdString()), ado::Variant(idioma)});
    }

    // The program started with the entity list as its first screen.
    FrmEntid* Arranca() {
        ventana = std::make_unique<MDIQZ05>(instalacion);
        Conecta_Entidades(*ventana);
        // With conPantallas set, the three screens become callbacks that only count. A test can
        // then tell whether a button opened its screen without loading it.
        // ButtonsWithoutTheirScreenStayDisabled clears the flag to skip this.
        if (conPantallas) {
            ventana->Cambia_Pantalla("FrmDat01", [this] { ++datos; });
            ventana->Cambia_Pantalla("FrmRel80", [this] { ++trabajadores; });
            ventana->Cambia_Pantalla("FrmSelCu", [this] { ++cuentas; });
        }
        // This is EXPECT, not ASSERT: after a failed load the helper still returns Actual(), which
        // may be null, and each test asserts on that.
        EXPECT_TRUE(ventana->Carga());
        ventana->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        return Actual();
    }

    // This is null once the navigator no longer holds a FrmEntid, which
    // OpeningAnAidLineMarksItInUse waits for.
    FrmEntid* Actual() const { return ventana->Navegador()->find<FrmEntid>(); }

    static ui::Grid* Rejilla(FrmEntid* lista) { return lista->findChild<ui::Grid*>("Entidades"); }
    // The buttons are Boton_0 to Boton_3: 0 opens the general data (counted in datos) and 1 to 3
    // the three aid lines (counted in trabajadores).
    static QPushButton* Boton(FrmEntid* lista, int i) {
        return lista->findChild<QPushButton*>(QStringLiteral("Boton_%1").arg(i));
    }
    static QLabel* Etiqueta(FrmEntid* lista) { return lista->findChild<QLabel*>("Etiqueta_0"); }

    // This is a linear search by objectName that returns null when no action matches. The tests
    // dereference the result directly, so each key they use must exist on the toolbar.
    QAction* Accion(const char* clave) const {
        for (QAction* a : ventana->findChild<QToolBar*>("Barra")->actions())
            if (a->objectName() == QLatin1String(clave)) return a;
        return nullptr;
    }

    // Whether every button of the toolbar that shows is on (a hidden one is off
    // as long as it is hidden), or every one off.
    bool Barra(bool encendida) const {
        // With no visible actions this returns true for either argument. For Barra(true), a single
        // visible action that is disabled makes it false.
        for (QAction* a : ventana->findChild<QToolBar*>("Barra")->actions())
            if (a->isVisible() && a->isEnabled() != encendida) return false;
        return true;
    }

    void Comprueba_Seleccion(const Entidad& e) {
        EXPECT_EQ(gsFJ, U(e.fj));
        EXPECT_EQ(gsNIF, U(e.nif));
        EXPECT_EQ(gsDiscri, U(e.discri));
        EXPECT_EQ(gsRazon, U(e.razon));
        EXPECT_EQ(gsDepartamento, U(e.departamento));
        // Panel 2 is checked too, so a selection must update both the globals and the status bar.
        EXPECT_EQ(ventana->Texto_Panel(2), U(e.razonVista));
    }

    int Bandera(const Entidad& e, int proyecto) const {
        const auto v =
            Columna("SELECT BSQZBLOQUEO FROM TBBS80PR WHERE BSQZNIF = ? AND BSQZDISCRI = ? AND BSQZIDPRO = ?",
                    {ado::Variant(e.nif), ado::Variant(e.discri), ado::Variant(proyecto)});
        // It returns -1 when the entity has no project row for that aid line, 1 when the flag is
        // set and 0 when it is clear; only the first row read counts.
        return v.empty() ? -1 : (v[0].AsBool() ? 1 : 0);
    }

    std::unique_ptr<MDIQZ05> ventana;
    // This must be set before Arranca, since only Arranca reads it.
    bool conPantallas = true;  // the screens the list opens, counting their openings
    // These are incremented by the screen callbacks. They are not reset between windows, so a test
    // looping over several starts either expects them to accumulate or zeroes them itself.
    int datos = 0, trabajadores = 0, cuentas = 0;
};

TEST_F(Lista, EmptyDatabaseAsksForAnImportAndOffersNothing) {
    FrmEntid* lista = Arranca();
    ASSERT_TRUE(lista);
    EXPECT_EQ(Rejilla(lista)->RowCount(), 0);
    EXPECT_TRUE(Etiqueta(lista)->isVisible());
    EXPECT_EQ(Etiqueta(lista)->text(), U("Deberá importar los datos de la entidad (botón Importar) para poder "
                                         "cumplimentar la solicitud."));
    // With no rows, all four buttons are off, even the general-data one.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Boton(lista, i)->isEnabled()) << i;
    EXPECT_FALSE(Accion("EXPORTA")->isEnabled());
    EXPECT_FALSE(Accion("CUENTA")->isEnabled());
    EXPECT_TRUE(Accion("IMPORTA")->isEnabled());
    EXPECT_TRUE(Accion("SALIR")->isEnabled());
    EXPECT_TRUE(Accion("IDIOMA")->isEnabled());
    // the globals keep what they held
    EXPECT_TRUE(gsRazon.isEmpty());
    EXPECT_EQ(ventana->Texto_Panel(2), QString());
}

TEST_F(Lista, AListThatCannotBeReadSaysSoAndAsksForNoImport) {
    Importa();
    // The table is damaged after the import, so the list fails when reading rows rather than
    // finding none.
    qztest::Dana_Tabla(base, contrasena, "TBBSDAGE");
    Registro registro;
    FrmEntid* lista = Arranca();
    ASSERT_TRUE(lista);
    const auto llamadas = guion::Llamadas();
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].titulo, Carga_Texto(101).toStdString());
    // The expected message is the loaded text, a carriage return (QChar 13), then the database
    // path.
    EXPECT_EQ(llamadas[0].mensaje, (Carga_Texto(5043) + QChar(13) + base).toStdString());
    EXPECT_TRUE(registro.Tiene({"Reading the list Entidades from ", base.toStdString(), "Formato de base de datos"}));
    EXPECT_EQ(Rejilla(lista)->RowCount(), 0);
    // The import hint stays hidden, because the table exists but cannot be read.
    EXPECT_FALSE(Etiqueta(lista)->isVisible());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Boton(lista, i)->isEnabled()) << i;
    EXPECT_FALSE(Accion("EXPORTA")->isEnabled());
    EXPECT_FALSE(Accion("CUENTA")->isEnabled());
}

TEST_F(Lista, LanguageChangeKeepsExportAndAccountOffOnAnEmptyList) {
    ASSERT_TRUE(Arranca());
    bool visto = false;
    // The handler must be registered before the click: the dialog is modal, so the click returns
    // only once the handler has closed it.
    cuandoModal([&](QWidget* modal) {
        visto = true;
        modal->findChild<QRadioButton*>("Idioma_1")->setChecked(true);
        QTest::mouseClick(modal->findChild<QPushButton*>("Boton_0"), Qt::LeftButton);
    });
    QAction* idioma = Accion("IDIOMA");
    QWidget* boton = ventana->findChild<QToolBar*>("Barra")->widgetForAction(idioma);
    ASSERT_TRUE(boton);
    QTest::mouseClick(boton, Qt::LeftButton);
    ASSERT_TRUE(visto);
    // Picking Idioma_1 in the dialog gives giIdioma 2, so the radio buttons count from 0 and the
    // language numbers from 1.
    EXPECT_EQ(giIdioma, 2);
    EXPECT_FALSE(Accion("EXPORTA")->isEnabled());
    EXPECT_FALSE(Accion("CUENTA")->isEnabled());
    EXPECT_TRUE(Accion("IMPORTA")->isEnabled());
    // The language globals are put back so that tests after this one in the same run start with
    // giIdioma 1 and gsIdioma "C".
    giIdioma = 1;
    gsIdioma = "C";
}

TEST_F(Lista, ControlsAtTheirPlacesWithTheirTexts) {
    Importa();
    FrmEntid* lista = Arranca();
    ASSERT_TRUE(lista);
    // it fills the workspace (788 x 502 under the frame the list was drawn for)
    QWidget* area = ventana->findChild<QMdiArea*>("Area")->viewport();
    // The list fills the MDI area's viewport exactly, starting at its top left corner.
    EXPECT_EQ(lista->size(), area->size());
    EXPECT_EQ(lista->mapTo(area, QPoint(0, 0)), QPoint(0, 0));
    EXPECT_EQ(qztest::misplacedControls(lista, FrmEntid::Controles()), QStringList());
    EXPECT_EQ(qztest::unnamedControls(lista), QStringList()) << qztest::accessibleTree(lista).toStdString();
    EXPECT_EQ(qztest::misnamedControls(lista), QStringList()) << qztest::accessibleTree(lista).toStdString();
    auto titulo = [&](const char* barra) { return lista->findChild<ui::TitleBar*>(barra)->titulo(); };
    EXPECT_EQ(titulo("BarraKW21"), "SOLICITANTES");
    EXPECT_EQ(titulo("BarraKW22"), "Seleccionar una entidad y pulsar sobre el tipo de ayuda deseada.");
    EXPECT_EQ(titulo("BarraKW23"), "TIPOS DE AYUDAS");
    EXPECT_EQ(lista->findChild<ui::TitleBar*>("BarraKW21")->titleSize(), 14);
    EXPECT_EQ(lista->findChild<ui::TitleBar*>("BarraKW22")->titleSize(), 8);
    EXPECT_EQ(Boton(lista, 0)->text(), "Consultar Datos  de la entidad");
    EXPECT_EQ(Boton(lista, 1)->text(), U("Transformación de Contratos Temporales en Indefinidos"));
    EXPECT_EQ(Boton(lista, 2)->text(), U("Contratación Indefinida"));
    EXPECT_EQ(Boton(lista, 3)->text(), "Mejora de la Calidad en el Empleo");
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Boton(lista, i)->icon().isNull()) << i;

    // the grid: nine columns, two shown
    ui::Grid* g = Rejilla(lista);
    ASSERT_EQ(g->ColumnCount(), 9);
    for (int c = 1; c <= 7; ++c) EXPECT_FALSE(g->Columns(c).Visible()) << c;
    EXPECT_TRUE(g->Columns(8).Visible());
    EXPECT_TRUE(g->Columns(9).Visible());
    EXPECT_EQ(g->Columns(8).Caption(), "N.I.F.");
    EXPECT_EQ(g->Columns(9).Caption(), "RAZON SOCIAL");
    // A worked case: if column 8 is 1500 wide, column 9 must be 6615 - 1500 - 300 = 4815.
    EXPECT_EQ(g->Columns(9).Width(), 6615 - g->Columns(8).Width() - 300);
    // Grid columns count from 1 and view columns from 0, with hidden columns left out of the view.
    // View column 0 is therefore the NIF column 8, and it must fit the widest shown NIF.
    EXPECT_GE(g->columnWidth(0), g->fontMetrics().horizontalAdvance("G48765432"));  // the view has the shown ones
    EXPECT_EQ(g->rowHeight(0), 33);
    EXPECT_EQ(g->HeaderHeight(), 285);
    EXPECT_FALSE(Etiqueta(lista)->isVisible());
}

TEST_F(Lista, BasqueTexts) {
    Usuario("E");
    Importa();
    FrmEntid* lista = Arranca();
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->findChild<ui::TitleBar*>("BarraKW21")->titulo(), "ESKATZAILEAK");
    EXPECT_EQ(lista->findChild<ui::TitleBar*>("BarraKW23")->titulo(), "LAGUNTZAREN MOTA");
    EXPECT_EQ(Rejilla(lista)->Columns(8).Caption(), "IFZ");
    EXPECT_EQ(Rejilla(lista)->Columns(9).Caption(), "SOZIETATEAREN IZENA");
    EXPECT_EQ(Boton(lista, 0)->text(), "Entitatearen datuak begiratu");
    EXPECT_EQ(Boton(lista, 3)->text(), "Lanaren Kalitatea Hobetzea");
    EXPECT_EQ(Etiqueta(lista)->text(),
              "Eskabidea betetzeko erakundearen datuak inportatu behar dituzu (inportatu botoia).");
}

TEST_F(Lista, TheRowsAndTheSelectionFollowTheUser) {
    Importa();
    FrmEntid* lista = Arranca();
    ASSERT_TRUE(lista);
    ui::Grid* g = Rejilla(lista);
    ASSERT_EQ(g->RowCount(), 3);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Boton(lista, i)->isEnabled()) << i;
    EXPECT_TRUE(Accion("EXPORTA")->isEnabled());
    EXPECT_TRUE(Accion("CUENTA")->isEnabled());

    // The first row is current on start-up, and each Down key moves one row and updates the
    // globals and panel 2 for the new entity.
    for (int fila = 1; fila <= 3; ++fila) {
        const Entidad& e = kEntidades[fila - 1];
        SCOPED_TRACE(e.nifVisto);
        if (fila > 1) QTest::keyClick(g, Qt::Key_Down);
        EXPECT_EQ(g->Row(), fila);
        EXPECT_EQ(g->Text(8), U(e.nifVisto));
        EXPECT_EQ(g->Text(9), U(e.razonVista));
        Comprueba_Seleccion(e);
    }
    // The third entity's department is stored as Null, yet Comprueba_Seleccion expects an empty
    // gsDepartamento, so Null reaches the global as an empty string.
    EXPECT_TRUE(g->Value(5).IsNull());  // the third entity's department

    // the mouse too
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 1)).center());
    EXPECT_EQ(g->Row(), 1);
    Comprueba_Seleccion(kEntidades[0]);

    // a move made by the program runs nothing
    g->SetRow(3);
    // SetRow(3) changes the current row but not the globals, which still hold the first entity.
    Comprueba_Seleccion(kEntidades[0]);
}

TEST_F(Lista, GeneralDataOfTheCurrentEntity) {
    Importa();
    FrmEntid* lista = Arranca();
    ASSERT_TRUE(lista);
    QTest::mouseClick(Boton(lista, 0), Qt::LeftButton);
    EXPECT_EQ(datos, 1);
    // When the general data opens, the name and department are joined with a plain blank rather
    // than " - ", and no shown NIF is expected.
    Comprueba_Seleccion({"G", " 48765432", "1", "", "FUNDACIÓN ARGIA D'ELEXALDE", "CENTRO DE FORMACIÓN",
                         "FUNDACIÓN ARGIA D'ELEXALDE CENTRO DE FORMACIÓN"});
    EXPECT_EQ(gsFJE, "FU");
    // The list is hidden while the data screen runs but remains the navigator's current FrmEntid,
    // with SALIR and EXPORTA disabled.
    EXPECT_FALSE(lista->isVisible());  // hidden, still loaded
    EXPECT_EQ(Actual(), lista);
    EXPECT_FALSE(Accion("SALIR")->isEnabled());
    EXPECT_FALSE(Accion("EXPORTA")->isEnabled());

    // the pages go back to the list: it reads the entities again
    Ejecuta("UPDATE TBBSDAGE SET DAGERAZSOCIAL = 'OTRA' WHERE DAGENIF = ' 95123456'");
    // Estado_Barra(true) turns the toolbar back on, which the later Barra(true) check relies on.
    ventana->Estado_Barra(true);
    ventana->Navegador()->show(lista);
    ui::Grid* g = Rejilla(lista);
    EXPECT_EQ(g->Row(), 1);
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(gsRazon, "OTRA");
    EXPECT_EQ(gsDepartamento, "");
    EXPECT_EQ(ventana->Texto_Panel(2), "OTRA");
    EXPECT_TRUE(Barra(true));

    // a name without department shows without the blank
    QTest::mouseClick(Boton(lista, 0), Qt::LeftButton);
    // With an empty department, the joined text is just the name, with no trailing blank.
    EXPECT_EQ(ventana->Texto_Panel(2), "OTRA");
    // gsFJE follows the selected entity ("FU" for the first, "SL" for the second), so it is set
    // each time the data screen opens.
    EXPECT_EQ(gsFJE, "SL");
    EXPECT_EQ(datos, 2);
    EXPECT_TRUE(guion::Llamadas().empty());
}

TEST_F(Lista, AnEntityWithoutKeyCannotBeOpened) {
    // This row has an empty DAGEDISCRI, which the list treats as no valid key.
    Ejecuta(
        "INSERT INTO TBBSDAGE (DAGEFJ, DAGENIF, DAGEDISCRI, DAGERAZSOCIAL) VALUES ('A', '012345678', '', 'SIN DISCRI')");
    FrmEntid* lista = Arranca();
    ASSERT_TRUE(lista);
    gsFJE = "antes";
    QTest::mouseClick(Boton(lista, 0), Qt::LeftButton);
    EXPECT_EQ(datos, 0);
    // The refusal leaves gsFJE as the test set it, so no global is changed before the key check.
    EXPECT_EQ(gsFJE, "antes");
    EXPECT_TRUE(lista->isVisible());
    const auto llamadas = guion::Llamadas();
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].titulo, "Borrar entidad.");
    EXPECT_EQ(llamadas[0].mensaje, "Debe realizar la seleccion de la entidad.");
    EXPECT_EQ(llamadas[0].tipo, 0);
    EXPECT_EQ(llamadas[0].botones, 0);
    EXPECT_TRUE(Barra(true));
}

TEST_F(Lista, OpeningAnAidLineMarksItInUse) {
    Importa();
    const char* const palabras[3] = {"TRANSFORMACION", "INDEFINIDO", "CALIDAD"};
    // Each round starts a fresh window. trabajadores is not reset, so after opening line n the
    // counter equals n.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        FrmEntid* lista = Arranca();
        ASSERT_TRUE(lista);
        QTest::keyClick(Rejilla(lista), Qt::Key_Down);  // the second entity
        QTest::mouseClick(Boton(lista, n), Qt::LeftButton);
        EXPECT_EQ(trabajadores, n);
        EXPECT_EQ(gsOperacion, palabras[n - 1]);
        EXPECT_EQ(giProyecto, n);
        EXPECT_FALSE(gbSoloLectura);
        EXPECT_EQ(gtProyecto.BSQZIDPRO, n);
        EXPECT_EQ(gtProyecto.BSQZNIF, " 95123456");
        // Only the chosen entity's line is flagged; the first entity's row for the same line stays
        // 0.
        EXPECT_EQ(Bandera(kEntidades[1], n), 1);
        EXPECT_EQ(Bandera(kEntidades[0], n), 0);
        EXPECT_FALSE(ventana->Navegador()->isOpen(lista));  // the list unloads
        // isOpen is false at once, but Actual() turns null only after the event loop runs, hence
        // the wait.
        EXPECT_TRUE(QTest::qWaitFor([this] { return Actual() == nullptr; }));
        EXPECT_TRUE(Barra(false));
        ventana.reset();
    }
    EXPECT_TRUE(guion::Llamadas().empty());
}

TEST_F(Lista, AnAidLineInUseElsewhereOpensForConsultation) {
    Importa();
    FrmEntid* lista = Arranca();  // the start-up clears every flag
    ASSERT_TRUE(lista);
    // The flag is set after start-up, as if another session held the line, so the click finds it
    // already in use.
    Ejecuta("UPDATE TBBS80PR SET BSQZBLOQUEO = 1 WHERE BSQZNIF = ' 48765432' AND BSQZIDPRO = 3");
    QTest::mouseClick(Boton(lista, 3), Qt::LeftButton);
    EXPECT_EQ(trabajadores, 1);
    // The line still opens, read-only, with no message, and the stored flag keeps its value 1.
    EXPECT_TRUE(gbSoloLectura);
    EXPECT_TRUE(gtProyecto.BSQZBLOQUEO);
    EXPECT_EQ(Bandera(kEntidades[0], 3), 1);
    EXPECT_EQ(giProyecto, 3);
    EXPECT_TRUE(guion::Llamadas().empty());
}

// The in-use flag cannot be stored: the line opens consult-only, says why and
// names the database; the cause is in the system log; the flag stays clear.
TEST_F(Lista, AnAidLineThatCannotBeMarkedSaysWhyItOpensForConsultation) {
    Importa();
    // Button 1 is run with DiscoLleno in place; button 3 is run with a trigger that aborts every
    // update of TBBS80PR.
    struct Caso {
        const char* que;
        int boton;
        const char* causa;  // the engine's description in the log line
    } casos[] = {
        {"disco lleno", 1, "Error de disco o de red."},
        {"la tabla lo impide", 3, "Una regla de la tabla impide el cambio."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        FrmEntid* lista = Arranca();
        ASSERT_TRUE(lista);
        // The recorded calls are cleared after start-up, so only the message from the click is
        // counted.
        guion::Reinicia();
        const bool lleno = c.boton == 1;
        // The trigger is created only after Arranca, whose clearing of the flags at start-up is
        // itself an update on TBBS80PR.
        if (!lleno) Ejecuta("CREATE TRIGGER NO_MARCA BEFORE UPDATE ON TBBS80PR BEGIN SELECT RAISE(ABORT, 'no'); END");
        Registro registro;
        {
            // The DiscoLleno object lives only for the click and is destroyed at the end of the
            // block, before the checks read the database.
            std::optional<DiscoLleno> disco;
            if (lleno) disco.emplace();
            QTest::mouseClick(Boton(lista, c.boton), Qt::LeftButton);
        }
        EXPECT_EQ(trabajadores, 1);
        EXPECT_TRUE(gbSoloLectura);
        // In memory the project counts as in use even though the database refused the flag, which
        // is why the line opens read-only.
        EXPECT_TRUE(gtProyecto.BSQZBLOQUEO);
        EXPECT_EQ(giProyecto, c.boton);
        EXPECT_EQ(Bandera(kEntidades[0], c.boton), 0);
        const auto llamadas = guion::Llamadas();
        ASSERT_EQ(llamadas.size(), 1u);
        // The title comes from kLineas, indexed by the button number minus one.
        EXPECT_EQ(llamadas[0].titulo, Carga_Texto(kLineas[c.boton - 1].titulo).toStdString());
        EXPECT_EQ(llamadas[0].mensaje,
                  "La línea de ayuda se abre solo para consulta: no se ha podido anotar en la "
                  "base de datos que está en uso.\r" +
                      base.toStdString());
        EXPECT_EQ(llamadas[0].tipo, mensajes::Aviso);
        // The log line must appear exactly once. It carries the aid line number, the database
        // path, the error number and the cause text given in the case.
        const std::string linea = "Claiming aid line " + std::to_string(c.boton) + " in " + base.toStdString() +
                                  ": error -2147467259: " + c.causa;
        EXPECT_EQ(std::count(registro.lineas.begin(), registro.lineas.end(), linea), 1)
            << testing::PrintToString(registro.lineas);
        // The window and counter are reset so the next case again expects trabajadores to be 1.
        ventana.reset();
        trabajadores = 0;
    }
}

TEST_F(Lista, AnAidLineWithoutProjectRowOpensForEditing) {
    Importa();
    Ejecuta("DELETE FROM TBBS80PR WHERE BSQZNIF = ' 48765432' AND BSQZIDPRO = 1");
    FrmEntid* lista = Arranca();
    ASSERT_TRUE(lista);
    QTest::mouseClick(Boton(lista, 1), Qt::LeftButton);
    EXPECT_EQ(trabajadores, 1);
    EXPECT_FALSE(gbSoloLectura);
    // Without a project row, gtProyecto keeps BSQZIDPRO 0 and the line opens editable; Bandera's
    // -1 shows that no row was created.
    EXPECT_EQ(gtProyecto.BSQZIDPRO, 0);
    EXPECT_EQ(Bandera(kEntidades[0], 1), -1);  // nothing made
    EXPECT_TRUE(guion::Llamadas().empty());
}

TEST_F(Lista, ButtonsWithoutTheirScreenStayDisabled) {
    Importa();
    conPantallas = false;
    FrmEntid* lista = Arranca();
    ASSERT_TRUE(lista);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(Boton(lista, i)->isEnabled()) << i;
        // The clicks on disabled buttons must change nothing: the list stays open and no flag is
        // set.
        QTest::mouseClick(Boton(lista, i), Qt::LeftButton);
    }
    EXPECT_EQ(ventana->Navegador()->isOpen(lista), true);
    for (int n = 1; n <= 3; ++n)
        for (const Entidad& e : kEntidades) EXPECT_EQ(Bandera(e, n), 0);
    // the toolbar follows the rows all the same
    EXPECT_TRUE(Accion("EXPORTA")->isEnabled());
    EXPECT_TRUE(Accion("CUENTA")->isEnabled());
}

TEST_F(Lista, AModalBoxClosingOverTheListReadsNothingAgain) {
    Importa();
    FrmEntid* lista = Arranca();
    ASSERT_TRUE(lista);
    ui::Grid* g = Rejilla(lista);
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Down);
    // The new row is inserted while the list is showing, so a reread would make the row count 4.
    Ejecuta(std::string(
        "INSERT INTO TBBSDAGE (DAGEFJ, DAGENIF, DAGEDISCRI, DAGERAZSOCIAL) VALUES ('A', ' 00000001', '0', 'NUEVA')"));
    QDialog caja(ventana.get());
    caja.setModal(true);
    // The handler closes the box so that exec returns. processEvents then delivers any pending
    // activation events before the checks.
    cuandoModal([](QWidget* modal) { modal->close(); });
    caja.exec();
    QApplication::processEvents();
    EXPECT_EQ(g->RowCount(), 3);
    // The selection and globals stay on the third entity after the box closes.
    EXPECT_EQ(g->Row(), 3);
    Comprueba_Seleccion(kEntidades[2]);
}

TEST_F(Lista, AfterAnImportTheImportedEntityIsSelectedAndTheAccountPickerOpens) {
    Importa();
    // These globals describe a just-finished import. Arranca selects the matching row and opens
    // the account picker once.
    gbImportado = true;
    gsNIFImportado = " 95123456";
    gsDiscriImportado = "0";
    FrmEntid* lista = Arranca();
    ASSERT_TRUE(lista);
    EXPECT_EQ(Rejilla(lista)->Row(), 2);
    Comprueba_Seleccion(kEntidades[1]);
    EXPECT_EQ(cuentas, 1);
    // The flag is cleared after use, so a later start does not open the picker again.
    EXPECT_FALSE(gbImportado);

    // an imported key that is not listed: the last row, and the picker all the same
    gbImportado = true;
    gsNIFImportado = " 99999999";
    // Muestra_Entidades shows the list again, and the list is fetched afresh rather than reusing
    // the old pointer.
    ventana->Muestra_Entidades();
    lista = Actual();
    ASSERT_TRUE(lista);
    // Example: key " 99999999" matches no row, so row 3, the last, is selected.
    EXPECT_EQ(Rejilla(lista)->Row(), 3);
    Comprueba_Seleccion(kEntidades[2]);
    EXPECT_EQ(cuentas, 2);
    EXPECT_FALSE(gbImportado);

    // without a picker the flag is cleared too
    ventana->Cambia_Pantalla("FrmSelCu", {});
    gbImportado = true;
    ventana->Muestra_Entidades();
    EXPECT_FALSE(gbImportado);
    EXPECT_EQ(cuentas, 2);
}

// The list as it looks, saved where QZ_CAPTURAS names a folder.
TEST_F(Lista, LooksInBothLanguages) {
    // When QZ_CAPTURAS is unset, the test only checks that each grab gives an image.
    const QByteArray carpeta = qgetenv("QZ_CAPTURAS");
    // The first grab shows the empty list before any import, with its import hint.
    Arranca();
    if (!carpeta.isEmpty())
        ventana->grab().save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/FrmEntid_vacia.png"));
    ventana.reset();
    Importa();
    for (const char* idioma : {"C", "E"}) {
        // CONFIGURA is emptied each round so the user has a single language row.
        Ejecuta("DELETE FROM CONFIGURA");
        Usuario(idioma);
        FrmEntid* lista = Arranca();
        ASSERT_TRUE(lista);
        QTest::keyClick(Rejilla(lista), Qt::Key_Down);
        const QImage imagen = ventana->grab().toImage();
        EXPECT_FALSE(imagen.isNull());
        if (!carpeta.isEmpty())
            imagen.save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/FrmEntid_%1.png").arg(idioma));
        ventana.reset();
    }
}

}  // namespace
