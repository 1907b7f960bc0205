/*
 * Runs the whole program window MDIQZ05 on a copied installation with sample entities, and walks
 * through the seven pages of an entity's general data. The Datos fixture imports the sample once,
 * and each Arranca rebuilds the window in the language asked for. Consulta opens page 1 from the
 * entity list, and Pulsa clicks a page button, waits for the old page to be deleted, then finds
 * the one new page. The tests check each page's frame and captions, the list hiding while pages
 * show, read-only address boxes, grids filtered to the entity, re-reading on return, and the
 * message and log line when a table or the auxiliary database cannot be read. Actividades swaps
 * the foundation's activity rows to test the two activity labels.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <memory>
#include <optional>
#include <vector>

#include "employer/ConectaDatos.h"
#include "employer/FrmDat01.h"
#include "employer/FrmDat02.h"
#include "employer/FrmDat03.h"
#include "employer/FrmDat04.h"
#include "employer/FrmDat05.h"
#include "employer/FrmDat06.h"
#include "employer/FrmDat07.h"
#include "employer/FrmEntid.h"
#include "resources/Recursos.h"
#include "shell/MDIQZ05.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "support/Accessible.h"
#include "support/Controls.h"
#include "support/Dana.h"
#include "support/Instalado.h"
#include "support/Muestra.h"
#include "support/Pruebas.h"
#include "support/Registro.h"
#include "ui/Grid.h"
#include "ui/Navigator.h"
#include "ui/TitleBar.h"
#include "ui/Twips.h"

namespace {

// The accented test literals are UTF-8, so they are decoded before being compared with widget
// texts.
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// The sample entities in the order of the list.
enum Fila { Fundacion = 1, Construcciones = 2, Particular = 3 };

class Datos : public Instalado {
protected:
    void SetUp() override {
        Instalado::SetUp();
        Local();
    }

    void TearDown() override {
        // The window is destroyed before the installation's teardown, so its pages are gone first.
        ventana.reset();
        Instalado::TearDown();
    }

    // The sample entities with every table of their general data.
    void Importa() {
        auto cn = Abre();
        fixture::ImportaMuestra(tmp, cn);
        cn->Close();
    }

    // CONFIGURA is emptied first, so a single row for the current user decides the language the
    // window starts in.
    void Usuario(const char* idioma) {
        Ejecuta("DELETE FROM CONFIGURA");
        Ejecuta("INSERT INTO CONFIGURA (USUARIO, IDIOMA, NEGRITA) VALUES (?, ?, 1)",
                {ado::Variant(Nombre_Usuario().toStdString()), ado::Variant(idioma)});
    }

    // The program started (again) in the user's language, with the entity list
    // and its general data wired.
    void Arranca(const char* idioma = "C") {
        ventana.reset();
        Usuario(idioma);
        // The sample is imported only on the first start in a test. Later restarts keep any rows
        // the test changed in between.
        if (!importado_) Importa();
        importado_ = true;
        ventana = std::make_unique<MDIQZ05>(instalacion);
        Conecta_Entidades(*ventana);
        Conecta_Datos_Generales(*ventana);
        ASSERT_TRUE(ventana->Carga());
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    }

    FrmEntid* Lista() const { return ventana->Navegador()->find<FrmEntid>(); }

    // The page on show, when it is the only screen of the general data open.
    FrmDatos* Pagina() const {
        // Returns null both when no general-data page is open and when more than one is. A test
        // that leaves an old page alive therefore gets null.
        FrmDatos* pagina = nullptr;
        for (ui::ChildScreen* s : ventana->Navegador()->screens()) {
            if (auto* p = qobject_cast<FrmDatos*>(s)) {
                if (pagina) return nullptr;
                pagina = p;
            }
        }
        return pagina;
    }

    // The general data of the entity on the list's row, as the user opens them.
    FrmDatos* Consulta(int fila) {
        FrmEntid* lista = Lista();
        auto* g = lista->findChild<ui::Grid*>("Entidades");
        // The grid needs focus for the Down keys to move its current row. The loop only moves
        // down, stopping at the 1-based row asked for.
        g->setFocus();
        while (g->Row() < fila) QTest::keyClick(g, Qt::Key_Down);
        QTest::mouseClick(lista->findChild<QPushButton*>("Boton_0"), Qt::LeftButton);
        return Pagina();
    }

    // Clicks a button of the page on show and waits for the page it leads to.
    FrmDatos* Pulsa(const char* boton) {
        // The QPointer turns null once the old page is deleted. That is how the wait below knows
        // the page change has finished.
        QPointer<FrmDatos> antes = Pagina();
        EXPECT_TRUE(antes);
        if (!antes) return nullptr;
        QTest::mouseClick(antes->findChild<QPushButton*>(boton), Qt::LeftButton);
        ESPERA(!antes);
        return Pagina();
    }

    // The buttons by page: next, previous and main screen.
    static const char* Siguiente(int) { return "Boton_1"; }
    static const char* Anterior(int) { return "Boton_0"; }
    // The main-screen button's index shifts with the page, because page 1 has no previous button
    // and page 7 has no next. For example, Principal(1) is Boton_0, Principal(7) is Boton_1 and
    // Principal(4) is Boton_2.
    static const char* Principal(int pagina) {
        return pagina == 1 ? "Boton_0" : pagina == FrmDatos::kPaginas ? "Boton_1" : "Boton_2";
    }

    // Page n of the entity on the row, reached with the next button.
    FrmDatos* Hasta(int fila, int pagina) {
        FrmDatos* p = Consulta(fila);
        while (p && p->Pagina() < pagina) p = Pulsa(Siguiente(p->Pagina()));
        return p;
    }

    QAction* Accion(const char* clave) const {
        for (QAction* a : ventana->findChild<QToolBar*>("Barra")->actions())
            if (a->objectName() == QLatin1String(clave)) return a;
        return nullptr;
    }

    // True when no visible toolbar action is disabled. Hidden actions do not count.
    bool Barra_Encendida() const {
        for (QAction* a : ventana->findChild<QToolBar*>("Barra")->actions())
            if (a->isVisible() && !a->isEnabled()) return false;
        return true;
    }

    static QString Texto(QWidget* pagina, const QString& nombre) {
        if (auto* caja = pagina->findChild<QLineEdit*>(nombre)) return caja->text();
        if (auto* etiqueta = pagina->findChild<QLabel*>(nombre)) return etiqueta->text();
        // A missing control yields a text naming it. A wrong name then fails visibly instead of
        // matching an empty expectation.
        return QStringLiteral("(no %1)").arg(nombre);
    }

    static ui::Grid* Rejilla(QWidget* pagina) { return pagina->findChild<ui::Grid*>(); }

    // Whether the one message shown is the pages' read failure: text n, then the file.
    static bool Aviso_Lectura(int n, const QString& fichero) {
        // Any second message makes this false. The title, the carriage return and the path must
        // all match exactly.
        const auto llamadas = guion::Llamadas();
        return llamadas.size() == 1 && llamadas[0].titulo == Carga_Texto(9005).toStdString() &&
               llamadas[0].mensaje == (Carga_Texto(n) + QChar(13) + fichero).toStdString();
    }

    std::unique_ptr<MDIQZ05> ventana;
    bool importado_ = false;
};

// --- The frame ---------------------------------------------------------------

struct Marco {
    int pagina;
    const char* clase;
    const char* subtitulo;
    std::vector<std::pair<const char*, const char*>> botones;  // text, icon, by index
};

// Icon resource names that each button's pixmap is compared against.
const char* const kAnterior = "ANTERIOR";
const char* const kSiguiente = "SIGUIENTE";
const char* const kPrincipal = "PANPRIN";

TEST_F(Datos, TheFrameOfTheSevenPages) {
    const std::vector<Marco> paginas = {
        {1,
         "FrmDat01",
         "Representantes de la entidad",
         {{"Pantalla principal", kPrincipal}, {"Siguiente >>", kSiguiente}}},
        {2,
         "FrmDat02",
         "Domicilio Social",
         {{"<< Anterior", kAnterior}, {"Siguiente >>", kSiguiente}, {"Pantalla principal", kPrincipal}}},
        {3,
         "FrmDat03",
         "Domicilio Fiscal",
         {{"<< Anterior", kAnterior}, {"Siguiente >>", kSiguiente}, {"Pantalla principal", kPrincipal}}},
        {4,
         "FrmDat04",
         "Responsable notificación y domicilio notificación",
         {{"<< Anterior", kAnterior}, {"Siguiente >>", kSiguiente}, {"Pantalla principal", kPrincipal}}},
        {5,
         "FrmDat05",
         "Cuentas bancarias",
         {{"<< Anterior", kAnterior}, {"Siguiente >>", kSiguiente}, {"Pantalla principal", kPrincipal}}},
        {6,
         "FrmDat06",
         "Actividad de la entidad",
         {{"<< Anterior", kAnterior}, {"Siguiente >>", kSiguiente}, {"Pantalla principal", kPrincipal}}},
        {7, "FrmDat07", "Documentación a presentar", {{"<< Anterior", kAnterior}, {"Pantalla principal", kPrincipal}}},
    };
    // Indexed by page number minus one.
    const ui::ControlTable tablas[7] = {FrmDat01::Controles(), FrmDat02::Controles(), FrmDat03::Controles(),
                                        FrmDat04::Controles(), FrmDat05::Controles(), FrmDat06::Controles(),
                                        FrmDat07::Controles()};
    Arranca();
    // with a letter and a department; with a letter, no department; neither
    const std::pair<Fila, std::pair<const char*, const char*>> entidades[] = {
        {Fundacion, {"G  48765432", "FUNDACIÓN ARGIA D'ELEXALDE CENTRO DE FORMACIÓN"}},
        {Construcciones, {"B  95123456", "CONSTRUCCIONES IBÁÑEZ & HIJOS, S.L."}},
        {Particular, {"06052417G", "MIREN ARRIETA OLAÑETA"}},
    };
    // Positions are taken in the MDI area's viewport, where a maximized subwindow starts at the
    // origin and fills the whole area.
    QWidget* area = ventana->findChild<QMdiArea*>("Area")->viewport();
    for (const auto& [fila, titulos] : entidades) {
        FrmDatos* p = Consulta(fila);
        for (const Marco& m : paginas) {
            SCOPED_TRACE(QStringLiteral("row %1, page %2").arg(fila).arg(m.pagina).toStdString());
            ASSERT_TRUE(p);
            EXPECT_EQ(p->Pagina(), m.pagina);
            EXPECT_EQ(p->objectName(), m.clase);
            EXPECT_EQ(QString::fromLatin1(p->metaObject()->className()), m.clase);
            EXPECT_EQ(qztest::misplacedControls(p, tablas[m.pagina - 1]), QStringList());
            EXPECT_EQ(qztest::unnamedControls(p), QStringList()) << qztest::accessibleTree(p).toStdString();
            EXPECT_EQ(qztest::misnamedControls(p), QStringList()) << qztest::accessibleTree(p).toStdString();
            // maximized in the workspace
            EXPECT_EQ(p->mapTo(area, QPoint(0, 0)), QPoint(0, 0));
            EXPECT_EQ(p->size(), area->size());
            auto* barra21 = p->findChild<ui::TitleBar*>("BarraKW21");
            auto* barra22 = p->findChild<ui::TitleBar*>("BarraKW22");
            EXPECT_EQ(barra21->titulo(), U(titulos.first));
            EXPECT_EQ(barra21->subtitulo(), U(titulos.second));
            // The counter keeps a trailing blank, so page 3 reads "3 / 7 ".
            EXPECT_EQ(barra22->titulo(), QStringLiteral("%1 / 7 ").arg(m.pagina));
            EXPECT_EQ(barra22->subtitulo(), U(m.subtitulo));
            for (size_t i = 0; i < m.botones.size(); ++i) {
                auto* b = p->findChild<QPushButton*>(QStringLiteral("Boton_%1").arg(i));
                ASSERT_TRUE(b) << i;
                EXPECT_EQ(b->text(), m.botones[i].first) << i;
                // Every button has the same size, given as 2415 by 735 in twips.
                EXPECT_EQ(b->size(), ui::twipsSize(2415, 735)) << i;
                EXPECT_EQ(b->icon().pixmap(32).toImage(), Icono(m.botones[i].second).pixmap(32).toImage()) << i;
            }
            // No button past the listed ones, so pages 1 and 7 have exactly two.
            EXPECT_FALSE(p->findChild<QPushButton*>(QStringLiteral("Boton_%1").arg(m.botones.size())));
            // the previous page on the left, the main screen in the middle, the next on the right
            std::vector<int> lugares;
            // Slots are previous 0, main screen 1 and next 2, and a lower slot must sit further
            // left. On page 1 this puts the main-screen button Boton_0 left of next, Boton_1.
            for (const auto& [texto, icono] : m.botones)
                lugares.push_back(icono == kAnterior ? 0 : icono == kPrincipal ? 1 : 2);
            for (size_t i = 0; i < m.botones.size(); ++i)
                for (size_t j = 0; j < m.botones.size(); ++j)
                    if (lugares[i] < lugares[j]) {
                        EXPECT_LT(p->findChild<QPushButton*>(QStringLiteral("Boton_%1").arg(i))->x(),
                                  p->findChild<QPushButton*>(QStringLiteral("Boton_%1").arg(j))->x());
                    }
            EXPECT_FALSE(Lista()->isVisible());
            if (m.pagina < 7) p = Pulsa(Siguiente(m.pagina));
        }
        // From page 7 the main screen is Boton_1. The list has to be back before the next entity
        // is opened from it.
        Pulsa(Principal(7));
        ASSERT_TRUE(Lista()->isVisible());
    }
}

TEST_F(Datos, BasqueFrame) {
    Arranca("E");
    // In Basque too, page 5's subtitle stays in Spanish, and page 7's ends with a blank.
    const char* const subtitulos[7] = {"Entitatearen ordezkariak",
                                       "Helbide Soziala",
                                       "Zerga egoitza",
                                       "Jakinarazpenaren arduraduna eta jakinarazpenaren helbidea",
                                       "Cuentas bancarias",
                                       "Entitatearen aktibitatea",
                                       "Aurkeztu behar den dokumentazioa "};
    FrmDatos* p = Consulta(Construcciones);
    for (int n = 1; n <= 7; ++n) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->findChild<ui::TitleBar*>("BarraKW22")->subtitulo(), subtitulos[n - 1]) << n;
        EXPECT_EQ(p->findChild<QPushButton*>(Principal(n))->text(), "Pantaila nagusia") << n;
        if (n > 1) {
            EXPECT_EQ(p->findChild<QPushButton*>(Anterior(n))->text(), "<< Aurrekoa") << n;
        }
        if (n < 7) {
            EXPECT_EQ(p->findChild<QPushButton*>(Siguiente(n))->text(), "Hurrengoa >>") << n;
            p = Pulsa(Siguiente(n));
        }
    }
}

// --- Leafing through ---------------------------------------------------------

TEST_F(Datos, LeafingThroughShowsOnlyTheEntitysRows) {
    Arranca();
    // The foundation, the third entity of the sample: 1 representative, 1 of
    // its 2 accounts active, 2 activities, 4 documents.
    const int filas[8] = {0, 1, 0, 0, 0, 1, 2, 4};
    const auto comprueba = [&](FrmDatos* p) {
        ASSERT_TRUE(p);
        SCOPED_TRACE(p->Pagina());
        EXPECT_EQ(p->findChild<ui::TitleBar*>("BarraKW21")->titulo(), "G  48765432");
        if (ui::Grid* g = Rejilla(p)) {
            EXPECT_EQ(g->RowCount(), filas[p->Pagina()]);
            for (int r = 1; r <= g->RowCount(); ++r) {
                g->SetRow(r);
                // Every row must carry this entity's number, stored with a leading blank, and 1 in
                // column 3. A row belonging to another entity would fail here.
                EXPECT_EQ(g->Text(2), " 48765432");
                EXPECT_EQ(g->Text(3), "1");
            }
            g->SetRow(1);
        } else {
            // Address pages have no grid, so their first box is checked for a value instead.
            EXPECT_FALSE(Texto(p, "Dato_0").isEmpty());
        }
        EXPECT_FALSE(Lista()->isVisible());
        EXPECT_FALSE(Accion("SALIR")->isEnabled());
    };
    FrmDatos* p = Consulta(Fundacion);
    comprueba(p);
    for (int n = 2; n <= 7; ++n) {
        p = Pulsa(Siguiente(n - 1));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Pagina(), n);
        comprueba(p);
    }
    // Going back with the previous button, each page is checked again on the way.
    for (int n = 6; n >= 1; --n) {
        p = Pulsa(Anterior(n + 1));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Pagina(), n);
        comprueba(p);
    }
    // The whole walk forwards and back may show no message.
    EXPECT_TRUE(guion::Llamadas().empty());
}

TEST_F(Datos, TheMainScreenGivesTheListBack) {
    Arranca();
    // Leaves from both ends, because the main-screen button has a different index on page 1 and on
    // page 7.
    for (int ultima : {1, 7}) {
        SCOPED_TRACE(ultima);
        FrmDatos* p = Hasta(Particular, ultima);
        ASSERT_TRUE(p);
        // While an entity's pages are open, status panel 2 shows its name.
        EXPECT_EQ(ventana->Texto_Panel(2), U("MIREN ARRIETA OLAÑETA"));
        EXPECT_FALSE(Barra_Encendida());
        Pulsa(Principal(ultima));
        EXPECT_FALSE(Pagina());
        ASSERT_TRUE(Lista());
        EXPECT_TRUE(Lista()->isVisible());
        EXPECT_TRUE(Barra_Encendida());
        // the list is read again: its first row is current
        EXPECT_EQ(Lista()->findChild<ui::Grid*>("Entidades")->Row(), 1);
        EXPECT_EQ(ventana->Texto_Panel(2), U("FUNDACIÓN ARGIA D'ELEXALDE - CENTRO DE FORMACIÓN"));
        // and the general data open for that row
        p = Consulta(Fundacion);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->findChild<ui::TitleBar*>("BarraKW21")->titulo(), "G  48765432");
        // Column 6 of the representatives grid holds the name.
        EXPECT_EQ(Rejilla(p)->Text(6), U("IÑAKI D'ANDRÉS ETXEBARRIA"));
        Pulsa(Principal(1));
    }
}

TEST_F(Datos, TheListOffersTheGeneralData) {
    Arranca();
    // Wiring the general data registers FrmDat01 as a screen. It also enables the list's first
    // button, which Consulta clicks.
    EXPECT_TRUE(ventana->Hay_Pantalla("FrmDat01"));
    EXPECT_TRUE(Lista()->findChild<QPushButton*>("Boton_0")->isEnabled());
}

// --- Address pages -------------------------------------------------------------

struct Caja {
    const char* nombre;
    const char* texto;
    int largo;  // 0 for a label
};

struct Domicilio {
    int pagina;
    std::vector<const char*> etiquetas;
    std::vector<Caja> cajas;
};

TEST_F(Datos, AddressPagesShowTheirRecordReadOnly) {
    // Etiqueta_N follows the order of the caption list, and Dato_N counts only the boxes. The
    // municipality and province values are labels with length 0, so page 4's municipality code box
    // is Dato_5.
    const std::vector<Domicilio> paginas = {
        {2,
         {"Domicilio:", "C.P.:", "Municipio:", "Provincia", "WEB:", "E-mail:", "Teléfono:", "2º Teléfono:", "Fax:"},
         {{"Dato_0", "Kale Nagusia, 14 - 2º izda.", 50},
          {"Dato_1", "48210", 5},
          {"Dato_2", "48053", 5},
          {"LblMUNICIPIO", "Morveda", 0},
          {"LblPROVINCIA", "MORVEDA", 0},
          {"Dato_3", "www.ibanezhijos.example", 50},
          {"Dato_4", "info@ibanezhijos.example", 50},
          {"Dato_5", "944100201", 15},
          {"Dato_6", "944100202", 15},
          {"Dato_7", "944100209", 15}}},
        {3,
         {"Domicilio:", "C.P.:", "Municipio:", "Provincia", "E-mail:", "Teléfono:", "2º Teléfono:", "Fax:"},
         {{"Dato_0", "Polígono Ugaldeguren, pabellón 7", 50},
          {"Dato_1", "48250", 5},
          {"Dato_2", "48026", 5},
          {"LblMUNICIPIO", "Elexalde", 0},
          {"LblPROVINCIA", "MORVEDA", 0},
          {"Dato_3", "administracion@ibanezhijos.example", 50},
          {"Dato_4", "944100210", 15},
          {"Dato_5", "", 15},
          {"Dato_6", "944100219", 15}}},
        {4,
         {"D.N.I. del responsable:", "Nombre del responsable:", "Domicilio:", "C.P.:", "Municipio:", "Provincia",
          "E-mail:", "Teléfono:", "2º Teléfono:", "Fax:"},
         {{"Dato_0", "14956302", 8},
          {"Dato_1", "T", 1},
          {"Dato_2", "AINHOA IBÁÑEZ URIARTE", 50},
          {"Dato_3", "Kale Nagusia, 14 - 2º izda.", 50},
          {"Dato_4", "48210", 5},
          {"Dato_5", "48053", 5},
          {"LblMUNICIPIO", "Morveda", 0},
          {"LblPROVINCIA", "MORVEDA", 0},
          {"Dato_6", "ainhoa@ibanezhijos.example", 50},
          {"Dato_7", "944100201", 15},
          {"Dato_8", "600112233", 15},
          {"Dato_9", "944100209", 15}}},
    };
    Arranca();
    FrmDatos* p = Hasta(Construcciones, 2);
    for (const Domicilio& d : paginas) {
        SCOPED_TRACE(d.pagina);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->Pagina(), d.pagina);
        for (size_t i = 0; i < d.etiquetas.size(); ++i) {
            auto* e = p->findChild<QLabel*>(QStringLiteral("Etiqueta_%1").arg(i));
            ASSERT_TRUE(e) << i;
            EXPECT_EQ(e->text(), U(d.etiquetas[i])) << i;
            ASSERT_TRUE(e->buddy()) << i;
            // the caption names its box, left of it on the same line; the label of
            // a value goes by the value it shows, by the caption while it shows none
            const auto* valor = qobject_cast<QLabel*>(e->buddy());
            EXPECT_EQ(QAccessible::queryAccessibleInterface(e->buddy())->text(QAccessible::Name),
                      valor && !valor->text().isEmpty() ? valor->text() : e->text())
                << i;
            EXPECT_LT(e->x(), e->buddy()->x()) << i;
            EXPECT_EQ(e->y(), e->buddy()->y()) << i;
        }
        // No caption past the listed ones.
        EXPECT_FALSE(p->findChild<QLabel*>(QStringLiteral("Etiqueta_%1").arg(d.etiquetas.size())));
        int cajas = 0;
        for (const Caja& c : d.cajas) {
            SCOPED_TRACE(c.nombre);
            EXPECT_EQ(Texto(p, c.nombre), U(c.texto));
            if (!c.largo) {
                QLabel* l = p->findChild<QLabel*>(c.nombre);
                EXPECT_TRUE(l->font().bold());
                EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0, 0, 192));
                continue;
            }
            // Only boxes are counted, so the check after the loop finds no Dato_N past the last
            // box.
            ++cajas;
            auto* caja = p->findChild<QLineEdit*>(c.nombre);
            EXPECT_EQ(caja->maxLength(), c.largo);
            EXPECT_TRUE(caja->isReadOnly());
            // With click focus only, a click can reach the box but Tab cannot, as the loop below
            // checks.
            EXPECT_EQ(caja->focusPolicy(), Qt::ClickFocus);
            // refuses typing; the text can still be selected
            QTest::mouseClick(caja, Qt::LeftButton);
            EXPECT_TRUE(caja->hasFocus());
            // Both a typed x and a Backspace must leave the text as it was.
            QTest::keyClicks(caja, "x");
            QTest::keyClick(caja, Qt::Key_Backspace);
            EXPECT_EQ(caja->text(), U(c.texto));
            caja->selectAll();
            EXPECT_EQ(caja->selectedText(), U(c.texto));
        }
        EXPECT_FALSE(p->findChild<QLineEdit*>(QStringLiteral("Dato_%1").arg(cajas)));
        // the municipality label beside its code box, the province under it
        auto* lblMunicipio = p->findChild<QLabel*>("LblMUNICIPIO");
        // On page 4 the responsible's number, letter and name come first, which moves the
        // municipality code to Dato_5.
        auto* codigo = p->findChild<QLineEdit*>(d.pagina == 4 ? "Dato_5" : "Dato_2");
        EXPECT_EQ(lblMunicipio->y(), codigo->y());
        EXPECT_GT(lblMunicipio->x(), codigo->x() + codigo->width());
        // The code box keeps a white base even though it is read-only.
        EXPECT_EQ(codigo->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_GT(p->findChild<QLabel*>("LblPROVINCIA")->y(), codigo->y());

        // Tab skips every box
        QWidget* primero = p->findChild<QPushButton*>("Boton_0");
        primero->setFocus();
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget())) << i;
        }
        if (d.pagina < 4) p = Pulsa(Siguiente(d.pagina));
    }
    EXPECT_TRUE(guion::Llamadas().empty());
}

TEST_F(Datos, AddressPagesWithoutTheirDataStayEmptyAndQuiet) {
    Arranca();
    // no contact person
    FrmDatos* p = Hasta(Particular, 4);
    ASSERT_TRUE(p);
    // Page 4 has boxes Dato_0 to Dato_9. The third entity has no contact person row, so all ten
    // stay empty.
    for (int i = 0; i <= 9; ++i) EXPECT_EQ(Texto(p, QStringLiteral("Dato_%1").arg(i)), "") << i;
    EXPECT_EQ(Texto(p, "LblMUNICIPIO"), "");
    EXPECT_EQ(Texto(p, "LblPROVINCIA"), "");
    Pulsa(Principal(4));

    // a code that the municipalities do not hold
    Ejecuta("UPDATE TBBSDAGE SET DAGEMUNSOCIAL = '99999', DAGEMUNFISCAL = '' WHERE DAGENIF = '06052417G'");
    p = Hasta(Particular, 2);
    ASSERT_TRUE(p);
    // The unknown code still shows in its box while both names stay empty, and the rest of the
    // record still loads.
    EXPECT_EQ(Texto(p, "Dato_2"), "99999");
    EXPECT_EQ(Texto(p, "LblMUNICIPIO"), "");
    EXPECT_EQ(Texto(p, "LblPROVINCIA"), "");
    EXPECT_EQ(Texto(p, "Dato_0"), "Plaza Zaharra, 3 - bajo");
    // an empty code
    p = Pulsa(Siguiente(2));
    ASSERT_TRUE(p);
    EXPECT_EQ(Texto(p, "Dato_2"), "");
    EXPECT_EQ(Texto(p, "LblMUNICIPIO"), "");

    EXPECT_TRUE(guion::Llamadas().empty());

    // no auxiliary database: the page says that it cannot tell
    Pulsa(Principal(3));
    // The auxiliary file is renamed, not deleted, so the lookup fails while the main database
    // still reads.
    ASSERT_TRUE(QFile::rename(gsUbica + gsBaseAux, gsUbica + gsBaseAux + ".fuera"));
    Registro registro;
    p = Hasta(Construcciones, 2);
    ASSERT_TRUE(p);
    // The record comes from the main database and still shows. Only the lookup of the names fails.
    EXPECT_EQ(Texto(p, "Dato_2"), "48053");
    EXPECT_EQ(Texto(p, "LblMUNICIPIO"), "");
    EXPECT_EQ(Texto(p, "LblPROVINCIA"), "");
    EXPECT_EQ(Texto(p, "Dato_0"), "Kale Nagusia, 14 - 2º izda.");
    EXPECT_TRUE(Aviso_Lectura(5044, gsUbica + gsBaseAux));
    EXPECT_TRUE(registro.Tiene({"Looking municipality 48053 up in ", (gsUbica + gsBaseAux).toStdString()}));
}

TEST_F(Datos, ComingBackToThePageReadsAgain) {
    Arranca();
    FrmDatos* p = Hasta(Construcciones, 4);
    ASSERT_TRUE(p);
    EXPECT_EQ(Texto(p, "Dato_2"), U("AINHOA IBÁÑEZ URIARTE"));
    // The record changes behind the open page. Leaving and coming back must show the new name and
    // the municipality name for the new code.
    Ejecuta("UPDATE TBBSPECO SET PECONOMBRE = 'OTRA PERSONA', PECOMUN = '48071' WHERE PECONIF = ' 95123456'");
    p = Pulsa(Anterior(4));
    p = Pulsa(Siguiente(3));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Pagina(), 4);
    EXPECT_EQ(Texto(p, "Dato_2"), "OTRA PERSONA");
    EXPECT_EQ(Texto(p, "LblMUNICIPIO"), "Zubiaur");
}

// --- Read failures ---------------------------------------------------------------

TEST_F(Datos, APageWhoseTableCannotBeReadSaysSo) {
    struct Caso {
        int pagina;
        const char* tabla;
        const char* paso;  // what the log says was being done
    };
    const Caso casos[] = {
        {1, "TBBSREPR", "Reading the list GridRepr"},
        {2, "TBBSDAGE", "Reading the entity's row of TBBSDAGE"},
        {4, "TBBSPECO", "Reading the entity's row of TBBSPECO"},
        {5, "TBBSCUBA", "Reading the list GridCuba"},
        {6, "TBBSCNAE", "Reading the list GridCNAE"},
        {7, "TBBSDOCU", "Reading the list GridDoc"},
    };
    Arranca();
    // A copy of the database file, so Restaura gives each case an undamaged table again.
    const qztest::Copia sana(base);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        // the page before is read whole; the damage comes on the way to the page
        FrmDatos* antes = c.pagina > 1 ? Hasta(Construcciones, c.pagina - 1) : nullptr;
        qztest::Dana_Tabla(base, contrasena, c.tabla);
        // Clears the messages from reaching the previous page, so Aviso_Lectura sees only the read
        // failure.
        guion::Reinicia();
        Registro registro;
        FrmDatos* p = antes ? Pulsa(Siguiente(c.pagina - 1)) : Consulta(Construcciones);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Pagina(), c.pagina);
        // Here the message carries text 5043 and the main database path. The auxiliary-file
        // failures carry 5044 and that file's path instead.
        EXPECT_TRUE(Aviso_Lectura(5043, base));
        // The log line pairs the step being done with the error text.
        EXPECT_TRUE(registro.Tiene({c.paso, "Formato de base de datos"}));
        // After a failed read the page still opens, with an empty grid or empty boxes.
        if (ui::Grid* g = Rejilla(p)) EXPECT_EQ(g->RowCount(), 0);
        else EXPECT_EQ(Texto(p, "Dato_0"), "");
        // the file whole again, then back to the list
        sana.Restaura();
        // The file is restored before leaving, because returning to the main screen reads the list
        // again.
        Pulsa(Principal(c.pagina));
    }
}

// --- List pages ----------------------------------------------------------------

TEST_F(Datos, RepresentativesInBothLanguages) {
    for (const char* idioma : {"C", "E"}) {
        SCOPED_TRACE(idioma);
        // A fresh start for each language, and the second start reuses the sample imported by the
        // first.
        Arranca(idioma);
        FrmDatos* p = Consulta(Construcciones);
        ASSERT_TRUE(p);
        ui::Grid* g = p->findChild<ui::Grid*>("GridRepr");
        ASSERT_TRUE(g);
        ASSERT_EQ(g->ColumnCount(), 7);
        // Only the number, the letter and the name show. Columns 1 to 3 and 7 are hidden.
        for (int c : {1, 2, 3, 7}) EXPECT_FALSE(g->Columns(c).Visible()) << c;
        const bool es = idioma[0] == 'C';
        EXPECT_EQ(g->Columns(4).Caption(), es ? "D.N.I." : "NAN");
        EXPECT_EQ(g->Columns(5).Caption(), "Letra");
        EXPECT_EQ(g->Columns(6).Caption(), es ? "Nombre del representante" : "Ordezkariaren izena");
        // the widths given, or wider where the number, the letter or a caption needs it
        const int dni = g->Columns(4).Width(), letra = g->Columns(5).Width();
        EXPECT_GE(dni, 1000);
        EXPECT_GE(letra, 700);
        // The name column takes the grid's width left after the other two columns and a further
        // 500 twips.
        EXPECT_EQ(g->Columns(6).Width(), g->WidthTwips() - (dni + letra + 500));
        for (int c : {4, 5}) {
            // AutoSize gives the width the content and caption need. Staying within the set width
            // shows that width already fits them.
            g->Columns(c).AutoSize();
            EXPECT_LE(g->Columns(c).Width(), c == 4 ? dni : letra) << c;
        }
        ASSERT_EQ(g->RowCount(), 2);
        // Row 1 is current, so Text reads the first representative.
        EXPECT_EQ(g->Text(4), "72318845");
        EXPECT_EQ(g->Text(5), "Z");
        EXPECT_EQ(g->Text(6), U("JOSÉ MARÍA IBÁÑEZ GOIKOETXEA"));
        Pulsa(Principal(1));
    }
}

TEST_F(Datos, ActiveAccountsOnly) {
    Arranca();
    // Opens page 5 of the entity, checks the grid layout and collects the four visible parts of
    // each row. It then returns to the list so the next call can open another entity.
    const auto cuentas = [&](Fila fila) {
        FrmDatos* p = Hasta(fila, 5);
        ui::Grid* g = p ? p->findChild<ui::Grid*>("GridCuba") : nullptr;
        std::vector<QStringList> filas;
        // A missing page or grid yields no rows, which then fails the comparison.
        if (!g) return filas;
        EXPECT_TRUE(g->Bold());
        for (int c : {1, 2, 3, 4, 9, 10}) EXPECT_FALSE(g->Columns(c).Visible()) << c;
        const char* const titulos[4] = {"Entidad", "Sucursal", "D.C.", "Nº Cuenta"};
        const int anchos[4] = {1500, 1500, 1500, 3500};
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(g->Columns(5 + i).Visible());
            EXPECT_EQ(g->Columns(5 + i).Caption(), U(titulos[i]));
            EXPECT_EQ(g->Columns(5 + i).Width(), anchos[i]);
        }
        for (int r = 1; r <= g->RowCount(); ++r) {
            g->SetRow(r);
            filas.push_back({g->Text(5), g->Text(6), g->Text(7), g->Text(8)});
        }
        Pulsa(Principal(5));
        return filas;
    };
    // one of the two accounts is active
    EXPECT_EQ(cuentas(Fundacion), (std::vector<QStringList>{{"2095", "0470", "22", "3800456123"}}));
    // a Null part shows empty
    EXPECT_EQ(cuentas(Particular),
              (std::vector<QStringList>{{"3035", "0212", "", "2120004567"}, {"2101", "0480", "16", "0101234567"}}));
    // the third one is inactive
    EXPECT_EQ(cuentas(Construcciones),
              (std::vector<QStringList>{{"2095", "0611", "08", "9100012345"}, {"3035", "0150", "03", "1500067890"}}));
}

TEST_F(Datos, DocumentationInTheUsersLanguage) {
    for (const char* idioma : {"C", "E"}) {
        SCOPED_TRACE(idioma);
        Arranca(idioma);
        FrmDatos* p = Hasta(Fundacion, 7);
        ASSERT_TRUE(p);
        ui::Grid* g = p->findChild<ui::Grid*>("GridDoc");
        ASSERT_TRUE(g);
        ASSERT_EQ(g->ColumnCount(), 7);
        for (int c = 1; c <= 4; ++c) EXPECT_FALSE(g->Columns(c).Visible()) << c;
        const bool es = idioma[0] == 'C';
        // Spanish shows the description in grid column 5 and Basque in column 6. The other of the
        // two is hidden.
        const int vista = es ? 5 : 6;
        EXPECT_TRUE(g->Columns(vista).Visible());
        EXPECT_FALSE(g->Columns(es ? 6 : 5).Visible());
        EXPECT_EQ(g->Columns(vista).Caption(), es ? U("DESCRIPCIÓN DEL DOCUMENTO") : U("DOCUMENTUAREN DESKRIBAPENA"));
        EXPECT_TRUE(g->Columns(vista).WordWrap());
        // The description takes the width left after column 7 and a further 700 twips.
        EXPECT_EQ(g->Columns(vista).Width(), g->WidthTwips() - g->Columns(7).Width() - 700);
        EXPECT_EQ(g->Columns(7).Caption(), es ? "ENTREGADO" : "EMANDAKOA");
        // the view shows the description, then the flag
        EXPECT_GE(g->columnWidth(1), g->horizontalHeader()->fontMetrics().horizontalAdvance(g->Columns(7).Caption()));
        ASSERT_EQ(g->RowCount(), 4);
        EXPECT_EQ(g->Text(4), "01");
        EXPECT_EQ(g->Text(vista), es ? U("Escritura de constitución y estatutos de la entidad, inscritos en el "
                                         "registro correspondiente")
                                     : U("Erakundearen eraketa-eskritura eta estatutuak, dagokion erregistroan "
                                         "inskribatuak"));
        // the delivered flag as a check box
        const auto marca = [&](int fila) { return g->model()->index(fila, 1).data(Qt::CheckStateRole); };
        EXPECT_EQ(marca(0).toInt(), Qt::Checked);
        EXPECT_EQ(marca(2).toInt(), Qt::Unchecked);
        Pulsa(Principal(7));
    }
}

TEST_F(Datos, DocumentationRowsAreThreeLinesHighAndKeepUnknownCodes) {
    Arranca();
    Ejecuta(
        "INSERT INTO TBBSDOCU (DOCUFJ, DOCUNIF, DOCUDISCRI, DOCUCODDOC, DOCUENTREGADO)"
        " VALUES ('G', ' 48765432', '1', '99', NULL)");
    // A default grid gives the single-line row height to compare against.
    ui::Grid referencia;
    FrmDatos* p = Hasta(Fundacion, 7);
    ASSERT_TRUE(p);
    ui::Grid* g = p->findChild<ui::Grid*>("GridDoc");
    EXPECT_EQ(g->RowHeight(), referencia.RowHeight() * 3);
    ASSERT_EQ(g->RowCount(), 5);
    g->SetRow(5);
    // Code 99 has no description but the row is kept. Its Null delivered flag gives no check state
    // at all, not Unchecked.
    EXPECT_EQ(g->Text(4), "99");
    EXPECT_EQ(g->Text(5), "");
    EXPECT_FALSE(g->model()->index(4, 1).data(Qt::CheckStateRole).isValid());
}

// --- Activities ------------------------------------------------------------------

struct Actividad {
    const char* codigo;             // nullptr: Null
    const char* descripcion;        // likewise
    std::optional<bool> principal;  // none: Null
};

struct CasoActividades {
    const char* caso;
    std::vector<Actividad> filas;
    const char* cnae93;  // the labels after opening
    const char* descripcion;
};

class Actividades : public Datos {
protected:
    // The foundation's activities replaced by the rows, in that order.
    void Pon(const std::vector<Actividad>& filas) {
        // Deleting first means each case sees only its own rows. The rows go in in the order
        // given, which the cursor tests rely on.
        Ejecuta("DELETE FROM TBBSCNAE WHERE CNAENIF = ' 48765432'");
        for (const Actividad& a : filas)
            Ejecuta(
                "INSERT INTO TBBSCNAE (CNAEFJ, CNAENIF, CNAEDISCRI, CNAECOD, CNAEDESC, CNAEREEF)"
                " VALUES ('G', ' 48765432', '1', ?, ?, ?)",
                {a.codigo ? ado::Variant(a.codigo) : ado::Variant::Null(),
                 a.descripcion ? ado::Variant(a.descripcion) : ado::Variant::Null(),
                 a.principal ? ado::Variant(*a.principal) : ado::Variant::Null()});
    }
};

TEST_F(Actividades, ThePrincipalActivityAfterOpening) {
    // Etiqueta_2 shows code and names, and Etiqueta_3 the row's own description, taken from the
    // flagged row. With several flagged rows the last wins: 45 and 85 are flagged and 85 shows. A
    // flagged row whose code is empty, Null or unknown shows only its description.
    const std::vector<CasoActividades> casos = {
        {"none flagged", {{"85", "Mayores", false}, {"80", "Formación", false}}, "", ""},
        {"the third flagged",
         {{"85", "Mayores", false}, {"70", "Locales", false}, {"80", "Formación", true}},
         "80 - Educación - Hezkuntza",
         "Formación"},
        {"several flagged: the last",
         {{"45", "Obras", true}, {"85", "Mayores", true}, {"70", "Locales", false}},
         "85 - Actividades sanitarias y veterinarias, servicio social - Osasun- eta albaitaritza-jarduerak, "
         "gizarte-zerbitzuak",
         "Mayores"},
        {"flagged without code", {{"45", "Obras", false}, {"", "Sin código", true}}, "", "Sin código"},
        {"flagged with a Null code", {{nullptr, "Nulo", true}}, "", "Nulo"},
        {"a Null flag", {{"45", "Obras", std::nullopt}, {"70", "Locales", std::nullopt}}, "", ""},
        {"a code CNAE-93 lacks", {{"45", "Obras", false}, {"98", "Desconocida", true}}, "", "Desconocida"},
        {"no activities", {}, "", ""},
    };
    Arranca();
    for (const CasoActividades& c : casos) {
        SCOPED_TRACE(c.caso);
        // The rows change while the list is shown, and Hasta opens page 6 afresh so it reads them.
        Pon(c.filas);
        FrmDatos* p = Hasta(Fundacion, 6);
        ASSERT_TRUE(p);
        ui::Grid* g = p->findChild<ui::Grid*>("GridCNAE");
        ASSERT_EQ(g->RowCount(), static_cast<int>(c.filas.size()));
        // Row 1 is current after opening even when the labels show a later, flagged row.
        EXPECT_EQ(g->Row(), c.filas.empty() ? 0 : 1);
        EXPECT_EQ(Texto(p, "Etiqueta_2"), U(c.cnae93));
        EXPECT_EQ(Texto(p, "Etiqueta_3"), U(c.descripcion));
        Pulsa(Principal(6));
    }
}

TEST_F(Actividades, TheLabelsFollowTheCursor) {
    Arranca();
    Pon({{"45", "Obras", false}, {"70", "Locales", true}, {"98", "Desconocida", false}, {"80", nullptr, false}});
    FrmDatos* p = Hasta(Fundacion, 6);
    ASSERT_TRUE(p);
    ui::Grid* g = p->findChild<ui::Grid*>("GridCNAE");
    ASSERT_EQ(g->RowCount(), 4);
    // On opening, the labels show the flagged row 2 while the cursor is on row 1.
    EXPECT_EQ(Texto(p, "Etiqueta_2"), "70 - Actividades inmobiliarias - Higiezinen jarduerak");
    EXPECT_EQ(Texto(p, "Etiqueta_3"), "Locales");
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(Texto(p, "Etiqueta_3"), "Locales");
    QTest::keyClick(g, Qt::Key_Down);
    // a code that CNAE-93 lacks empties the line
    EXPECT_EQ(Texto(p, "Etiqueta_2"), "");
    EXPECT_EQ(Texto(p, "Etiqueta_3"), "Desconocida");
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(Texto(p, "Etiqueta_2"), U("80 - Educación - Hezkuntza"));
    EXPECT_EQ(Texto(p, "Etiqueta_3"), "");  // a Null description
    QTest::keyClick(g, Qt::Key_Up);
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(Texto(p, "Etiqueta_3"), "Locales");
    // A click on the first cell moves the current row to 1 and updates the labels, just as the
    // keys do.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 0)).center());
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(Texto(p, "Etiqueta_2"), U("45 - Construcción - Eraikuntza"));
    EXPECT_EQ(Texto(p, "Etiqueta_3"), "Obras");
}

TEST_F(Actividades, CaptionsLayoutAndBasque) {
    Arranca("E");
    FrmDatos* p = Hasta(Fundacion, 6);
    ASSERT_TRUE(p);
    ui::Grid* g = p->findChild<ui::Grid*>("GridCNAE");
    ASSERT_EQ(g->ColumnCount(), 6);
    for (int c : {1, 2, 3, 6}) EXPECT_FALSE(g->Columns(c).Visible()) << c;
    EXPECT_EQ(g->Columns(4).Caption(), "EJKN kodea");
    EXPECT_EQ(g->Columns(5).Caption(), "Aktibitatea");
    const int codigo = g->Columns(4).Width();
    EXPECT_GE(codigo, 800);
    // The activity column takes what is left after the code column and a further 700 twips.
    EXPECT_EQ(g->Columns(5).Width(), g->WidthTwips() - (codigo + 700));
    g->Columns(4).AutoSize();  // the caption whole
    EXPECT_LE(g->Columns(4).Width(), codigo);
    EXPECT_EQ(Texto(p, "Etiqueta_0"), "Jarduera eta produktuaren zerrenda.");
    EXPECT_EQ(Texto(p, "Etiqueta_1"), "Aktibitatearen deskripzioa");
    // The description stays as stored, in Spanish, under the Basque captions.
    EXPECT_EQ(Texto(p, "Etiqueta_3"), U("Formación profesional para el empleo"));
    // the two lines: as wide as the frame, grey with dark blue text, wrapped
    auto* marco = p->findChild<QFrame*>("Marco");
    for (const char* nombre : {"Etiqueta_2", "Etiqueta_3"}) {
        auto* l = p->findChild<QLabel*>(nombre);
        EXPECT_EQ(l->width(), marco->width()) << nombre;
        EXPECT_EQ(l->x(), marco->x()) << nombre;
        EXPECT_GT(l->y(), g->mapTo(p, QPoint(0, g->height())).y()) << nombre;
        EXPECT_TRUE(l->wordWrap()) << nombre;
        EXPECT_TRUE(l->autoFillBackground()) << nombre;
        EXPECT_EQ(l->palette().color(QPalette::Window), QColor(192, 192, 192)) << nombre;
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0, 0, 128)) << nombre;
    }
    EXPECT_EQ(p->findChild<QLabel*>("Etiqueta_2")->height(), ui::twipsToPixels(495));
    EXPECT_EQ(p->findChild<QLabel*>("Etiqueta_3")->height(), ui::twipsToPixels(735));
}

TEST_F(Actividades, NoAuxiliaryDatabaseLeavesTheLineEmptyAndIsToldOnce) {
    Arranca();
    Pon({{"45", "Obras", false}, {"70", "Locales", true}});
    // The file is hidden before page 5 opens, and messages are cleared after, so only page 6's
    // lookups can warn.
    ASSERT_TRUE(QFile::rename(gsUbica + gsBaseAux, gsUbica + gsBaseAux + ".fuera"));
    FrmDatos* p = Hasta(Fundacion, 5);
    ASSERT_TRUE(p);
    guion::Reinicia();
    Registro registro;
    p = Pulsa(Siguiente(5));
    ASSERT_TRUE(p);
    EXPECT_EQ(Texto(p, "Etiqueta_2"), "");
    EXPECT_EQ(Texto(p, "Etiqueta_3"), "Locales");
    // moving to another row tells nothing more
    ui::Grid* g = p->findChild<ui::Grid*>("GridCNAE");
    g->setFocus();
    // Moving to row 2 looks up another code. Aviso_Lectura then requires that only one message was
    // shown in all.
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(Texto(p, "Etiqueta_3"), "Locales");
    EXPECT_TRUE(Aviso_Lectura(5044, gsUbica + gsBaseAux));
    // The logged lookup is for 70, the flagged row shown on opening.
    EXPECT_TRUE(registro.Tiene({"Looking CNAE-93 activity 70 up in ", (gsUbica + gsBaseAux).toStdString()}));
}

}  // namespace
