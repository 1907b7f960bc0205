#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QRadioButton>

#include <functional>

#include "ContratoFixture.h"
#include "EligeMunicipio.h"
#include "editors/Frm80I.h"
#include "editors/Frm80T.h"
#include "shell/ModVar.h"
#include "support/Accessible.h"
#include "support/Controls.h"
#include "support/Dana.h"
#include "support/Registro.h"
#include "ui/ConsultLock.h"
#include "ui/PictureButton.h"
#include "ui/TextBox.h"
#include "ui/TitleBar.h"

using namespace qztest;

namespace {

// A change to a valid page and the failure it gives (none: passes).
struct Caso {
    // Printed with each failed expectation to name the case.
    const char* nombre;
    std::function<void()> cambia;
    // A text id passed to Carga_Texto for the expected title.
    int titulo;  // 0: the checks pass
    // Otherwise the number of the Etiqueta_ label whose text precedes the message, joined by a
    // carriage return.
    int rotulo;  // -1: the text alone
    int texto;
    // Object name of the failing control: Dato for a box, a list's name, or empty for the
    // working-day options.
    const char* control;
    // Box number for Dato, -1 for a list or none.
    int indice;
};

class Paginas : public ContratoFixture {
protected:
    // The line's contract page of a new worker (fila 0) or of the list's row,
    // opened by the person page's Next with the record as the person page
    // leaves it.
    FrmContrato* Abre_Contrato(int n, int fila = 0) {
        // An open list is reused, so tests that switch lines reset ventana first to avoid keeping
        // the other line's list.
        if (!ventana || !Lista()) Abre_Linea(n);
        if (!Abre_Persona(fila)) return nullptr;
        // A new worker clears both line records, so values from an earlier round or test do not
        // show.
        if (fila == 0) {
            goProyecto->Limpia_Datos_80T(gt80T);
            goProyecto->Limpia_Datos_80I(gt80I);
        }
        // Shown by name instead of through Next, so the record is exactly as the person page left
        // it, with no checks on its boxes.
        ventana->Muestra_Pantalla(n == 1 ? "Frm80T" : "Frm80I");
        pagina = Pagina();
        EXPECT_TRUE(pagina);
        if (pagina) {
            // Waits until the page is exposed so later clicks and focus reach it.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(pagina));
        }
        // Messages raised while opening are discarded.
        guion::Reinicia();
        return pagina;
    }

    FrmContrato* Pagina() const {
        // Frm80T is tried first, then Frm80I; nullptr when neither is open.
        if (FrmContrato* t = Nav()->find<Frm80T>()) return t;
        return Nav()->find<Frm80I>();
    }

    template <class T = QWidget>
    T* Control(const QString& nombre) const {
        // Searches below pagina, so it works only while a page is open.
        return pagina->findChild<T*>(nombre);
    }
    ui::TextBox* Dato(int i) const { return Control<ui::TextBox>(QStringLiteral("Dato_%1").arg(i)); }
    QString Rotulo(int i) const { return Control<QLabel>(QStringLiteral("Etiqueta_%1").arg(i))->text(); }
    QComboBox* Lista_(const char* nombre) const { return Control<QComboBox>(nombre); }
    // OptJC_0 stores working day 1 and OptJC_1 stores 2; Pon_Opcion with 0 clears both.
    QRadioButton* Opcion(int i) const { return Control<QRadioButton>(QStringLiteral("OptJC_%1").arg(i)); }
    ui::PictureButton* Boton(int i) const { return Control<ui::PictureButton>(QStringLiteral("Boton_%1").arg(i)); }

    // Every box, list and option as a valid record of the line has them.
    void Llena() {
        const bool t = pagina->objectName() == "Frm80T";
        // Index 1 is the first item after the empty one a new worker shows at 0.
        Lista_(t ? "CmboTCT" : "CmboTCI")->setCurrentIndex(1);
        for (const char* l : {"CmboSector", "CmboTitAc", "CmboGCOT"}) Lista_(l)->setCurrentIndex(1);
        Opcion(0)->setChecked(true);
        const char* textos[] = {"01/02/2004",    "31/12/2004", "01/01/2005", "1700", "1750",      "METAL",
                                "CALLE MAYOR 1", "48001",      "48006",      "12",   "SOLDADURA", "SOLDADOR",
                                "18.000",        "5.000",      "23.000",     "120"};
        for (int i = 0; i < 16; ++i)
            if (Dato(i)) Dato(i)->setText(QString::fromUtf8(textos[i]));
    }

    // The kept failure of the page's checks: title, text, control and index.
    struct Resultado {
        QString titulo, texto, control;
        int indice;
    };
    std::optional<Resultado> Comprueba() const {
        // Runs the page's checks directly, without pressing store, so no message is shown; Fallo
        // is read only after a failure.
        if (pagina->Valida_Datos()) return std::nullopt;
        const FalloDato& f = pagina->Fallo();
        return Resultado{f.msTitulo, f.msTexto, f.msControl, f.miIndice};
    }

    void Pulsa(int i) const { QTest::mouseClick(Boton(i), Qt::LeftButton); }

    std::function<void()> Pon(int i, const char* texto) const {
        // Captures i and the literal's pointer by value, so the closure stays usable after Pon
        // returns.
        return [this, i, texto] { Dato(i)->setText(QString::fromUtf8(texto)); };
    }

    // Each change to a valid page gives its failure, or none.
    void Revisa(std::span<const Caso> casos) {
        for (const Caso& c : casos) {
            // Each case starts from the same valid page, so changes from earlier cases do not pile
            // up.
            Pon_Opcion(Opcion(0), Opcion(1), 0);
            Llena();
            c.cambia();
            const auto r = Comprueba();
            if (c.titulo == 0) {
                EXPECT_FALSE(r) << c.nombre << ": " << (r ? r->texto.toStdString() : "");
                continue;
            }
            ASSERT_TRUE(r) << c.nombre;
            EXPECT_EQ(r->titulo, Carga_Texto(c.titulo)) << c.nombre;
            // For example line T's "no sector" expects Rotulo(12), a carriage return, then text
            // 5007.
            EXPECT_EQ(r->texto, c.rotulo < 0 ? Carga_Texto(c.texto) : Rotulo(c.rotulo) + '\r' + Carga_Texto(c.texto))
                << c.nombre;
            EXPECT_EQ(r->control, c.control) << c.nombre;
            EXPECT_EQ(r->indice, c.indice) << c.nombre;
        }
    }

    // Reset on every Abre_Contrato and nulled when the page closes, which tests wait on.
    QPointer<FrmContrato> pagina;
};

}  // namespace

TEST_F(Paginas, LaidOutAndCaptionedByLine) {
    struct Linea {
        int n;
        const char* nombre;
        ui::ControlTable tabla;
        const char* titulo;
        const char* lista;
        int cajas;
        std::vector<std::pair<int, const char*>> rotulos;
    };
    const Linea lineas[] = {
        {1,
         "Frm80T",
         Frm80T::Controles(),
         "Transformación de Contratos Temporales en Indefinidos",
         "CmboTCT",
         15,
         {{0, "Tipo de contrato temporal:"}, {3, "Fecha de conversión:"}, {11, "Nº empleados:"}, {19, "TOTAL:"}}},
        {2,
         "Frm80I",
         Frm80I::Controles(),
         "Contratación Indefinida",
         "CmboTCI",
         14,
         {{0, "Tipo de contrato indefinido:"}, {2, "Jornada del contrato:"}, {15, "Tiempo en el desempleo (días):"}}},
    };
    for (const Linea& l : lineas) {
        ventana.reset();
        // The window is reset first so each line opens its own list.
        ASSERT_TRUE(Abre_Contrato(l.n)) << l.nombre;
        EXPECT_EQ(pagina->objectName(), l.nombre);
        EXPECT_EQ(qztest::misplacedControls(pagina, l.tabla), QStringList()) << l.nombre;
        EXPECT_EQ(pagina->size(), Nav()->area()->viewport()->size()) << l.nombre;
        for (const QWidget* w : pagina->findChildren<QWidget*>()) {
            // Windows and the internals of combo boxes are skipped; every other child must sit
            // inside its parent's rectangle.
            if (w->isWindow() || !w->parentWidget() || w->parentWidget()->inherits("QComboBox")) continue;
            EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
                << l.nombre << " " << w->objectName().toStdString();
        }
        EXPECT_EQ(Control<ui::TitleBar>("BarraKW21")->titulo(), QString::fromUtf8(l.titulo));
        for (const char* barra : {"BarraKW22", "BarraKW23", "BarraKW24"})
            EXPECT_EQ(Control<ui::TitleBar>(barra)->titulo(), "Contrato:") << barra;
        EXPECT_EQ(Control<ui::TitleBar>("BarraKW24")->subtitulo(), "Datos del trabajador");
        for (const auto& [i, texto] : l.rotulos) EXPECT_EQ(Rotulo(i), QString::fromUtf8(texto)) << l.nombre << i;
        EXPECT_EQ(Boton(0)->text(), "<< Anterior");
        EXPECT_EQ(Boton(1)->text(), "Grabar");
        EXPECT_EQ(Opcion(1)->text(), "Parcial");
        // every caption whole and apart from what stands beside it
        EXPECT_EQ(qztest::crowdedCaptions(pagina), QStringList()) << l.nombre;
        // each control by its own caption, each box by its label's
        EXPECT_EQ(qztest::misnamedControls(pagina), QStringList()) << l.nombre;
        EXPECT_EQ(qztest::unnamedControls(pagina), QStringList()) << l.nombre;
        for (int i : {0, 1}) EXPECT_LE(Opcion(i)->sizeHint().width(), Opcion(i)->width()) << l.nombre << i;
        int cajas = 0;
        // Counts the Dato_ boxes from 0 to 15 present on the page: 15 on line T and 14 on line I.
        for (int i = 0; i < 16; ++i) cajas += Dato(i) ? 1 : 0;
        EXPECT_EQ(cajas, l.cajas) << l.nombre;
        EXPECT_GT(Lista_(l.lista)->count(), 1);
        EXPECT_GT(Lista_("CmboTitAc")->count(), 1);
        // a new worker: empty item, empty dates, no working day, zeros
        EXPECT_EQ(Lista_(l.lista)->currentIndex(), 0);
        EXPECT_EQ(Dato(0)->text(), "");
        EXPECT_FALSE(Opcion(0)->isChecked() || Opcion(1)->isChecked());
        // Numeric boxes start at 0, including the total box 14, which is locked.
        for (int i : {3, 4, 9, 12, 13, 14}) EXPECT_EQ(Dato(i)->text(), "0") << l.nombre << i;
        EXPECT_TRUE(ui::isLocked(Dato(14)));
        // The hours box takes 5 characters on line T and 4 on line I.
        EXPECT_EQ(Dato(3)->typingLimit(), l.n == 1 ? 5 : 4);
        EXPECT_TRUE(Mensajes().empty());
    }
}

TEST_F(Paginas, TabFollowsTheReadingOrderPastTheTotal) {
    const std::pair<int, QStringList> lineas[] = {
        {1, {"CmboTCT", "Dato_0",   "Dato_1",  "OptJC_0",  "Dato_2",  "Dato_3",     "Dato_4",    "Dato_5",
             "Dato_6",  "Dato_7",   "Dato_8",  "BotonMun", "Dato_9",  "CmboSector", "CmboTitAc", "Dato_10",
             "Dato_11", "CmboGCOT", "Dato_12", "Dato_13",  "Boton_0", "Boton_1",    "CmboTCT"}},
        {2, {"CmboTCI", "Dato_0",   "OptJC_0", "Dato_3",     "Dato_4",    "Dato_5",  "Dato_6",  "Dato_7",
             "Dato_8",  "BotonMun", "Dato_9",  "CmboSector", "CmboTitAc", "Dato_10", "Dato_11", "CmboGCOT",
             "Dato_15", "Dato_12",  "Dato_13", "Boton_0",    "Boton_1",   "CmboTCI"}},
    };
    for (const auto& [n, esperado] : lineas) {
        ventana.reset();
        ASSERT_TRUE(Abre_Contrato(n));
        QWidget* primero = Control(esperado.front());
        primero->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([primero] { return primero->hasFocus(); }));
        QStringList orden;
        // One Tab press per expected name, so the last press returns to the first control.
        for (qsizetype i = 0; i < esperado.size(); ++i) {
            orden << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(orden, esperado) << n;
        EXPECT_TRUE(Mensajes().empty());
    }
}

TEST_F(Paginas, ChecksOfLineTInTheirOrder) {
    ASSERT_TRUE(Abre_Contrato(1));
    const Caso casos[] = {
        {"valid", [] {}, 0, 0, 0, "", 0},
        {"no type", [this] { Lista_("CmboTCT")->setCurrentIndex(0); }, 6001, 0, 5007, "CmboTCT", -1},
        {"no sector", [this] { Lista_("CmboSector")->setCurrentIndex(-1); }, 6001, 12, 5007, "CmboSector", -1},
        {"no qualification", [this] { Lista_("CmboTitAc")->setCurrentIndex(0); }, 6001, 13, 5007, "CmboTitAc", -1},
        {"no group", [this] { Lista_("CmboGCOT")->setCurrentIndex(0); }, 6001, 16, 5007, "CmboGCOT", -1},
        {"empty end", Pon(1, ""), 6001, -1, 5007, "Dato", 1},
        {"empty postcode", Pon(7, ""), 6001, -1, 5007, "Dato", 7},
        {"empty end, early conversion",
         [this] {
             // An empty end beats an early conversion date, so emptiness is checked before the
             // date relations.
             Dato(1)->clear();
             Dato(2)->setText("05/05/2004");
         },
         6001, -1, 5007, "Dato", 1},
        {"not a date", Pon(2, "31/02/2005"), 6001, -1, 5012, "Dato", 2},
        {"hours 0 and no working day",
         [this] {
             // Zero hours beats the missing working day, so values come before the working day.
             Dato(3)->setText("0");
             Pon_Opcion(Opcion(0), Opcion(1), 0);
         },
         6002, -1, 5013, "Dato", 3},
        {"no salary", Pon(12, "0"), 6002, -1, 5013, "Dato", 12},
        {"no working day", [this] { Pon_Opcion(Opcion(0), Opcion(1), 0); }, 6001, 4, 5014, "", -1},
        {"start = end", Pon(1, "01/02/2004"), 0, 0, 0, "", 0},
        {"start > end", Pon(1, "31/01/2004"), 6002, 1, 5015, "Dato", 0},
        {"start > end, short forms", Pon(1, "31-1-04"), 6002, 1, 5015, "Dato", 0},
        {"conversion 05/05/2004", Pon(2, "05/05/2004"), 6002, 3, 5016, "Dato", 2},
        {"conversion 06/05/2004", Pon(2, "6/5/2004"), 0, 0, 0, "", 0},
        {"conversion 31/05/2005", Pon(2, "31/05/2005"), 0, 0, 0, "", 0},
        {"conversion 5-5-04", Pon(2, "5-5-04"), 6002, 3, 5016, "Dato", 2},
        {"conversion 01/06/2005", Pon(2, "01/06/2005"), 6002, 3, 5017, "Dato", 2},
        {"49 employees", Pon(9, "49"), 0, 0, 0, "", 0},
        {"50 employees", Pon(9, "50"), 6002, 11, 5024, "Dato", 9},
    };
    Revisa(casos);
}

TEST_F(Paginas, ChecksOfLineIInTheirOrder) {
    ASSERT_TRUE(Abre_Contrato(2));
    const Caso casos[] = {
        {"valid", [] {}, 0, 0, 0, "", 0},
        {"no type", [this] { Lista_("CmboTCI")->setCurrentIndex(0); }, 6001, 0, 5007, "CmboTCI", -1},
        {"no sector", [this] { Lista_("CmboSector")->setCurrentIndex(0); }, 6001, 10, 5007, "CmboSector", -1},
        {"no qualification", [this] { Lista_("CmboTitAc")->setCurrentIndex(0); }, 6001, 11, 5007, "CmboTitAc", -1},
        {"no group", [this] { Lista_("CmboGCOT")->setCurrentIndex(0); }, 6001, 14, 5007, "CmboGCOT", -1},
        {"empty start", Pon(0, ""), 6001, -1, 5007, "Dato", 0},
        {"empty costs", Pon(13, ""), 6001, -1, 5007, "Dato", 13},
        {"not a date", Pon(0, "31/04/2005"), 6002, -1, 5012, "Dato", 0},
        {"two-digit year", Pon(0, "1-2-05"), 0, 0, 0, "", 0},
        {"empty days", Pon(15, ""), 6002, -1, 5013, "Dato", 15},
        {"0 employees", Pon(9, "0"), 6002, -1, 5013, "Dato", 9},
        {"start 30/09/2005", Pon(0, "30/09/2005"), 0, 0, 0, "", 0},
        {"start 01/10/2005", Pon(0, "01/10/2005"), 6002, 1, 5025, "Dato", 0},
        {"50 employees, 10 days",
         [this] {
             // 50 employees together with too few days fail on the employees, so that check comes
             // first.
             Dato(9)->setText("50");
             Dato(15)->setText("10");
         },
         6002, 9, 5024, "Dato", 9},
        {"90 days", Pon(15, "90"), 0, 0, 0, "", 0},
        {"89 days", Pon(15, "89"), 6002, 15, 5037, "Dato", 15},
        {"99999 days", Pon(15, "99999"), 0, 0, 0, "", 0},
        {"89 days and no working day",
         [this] {
             // Too few days beats the missing working day.
             Dato(15)->setText("89");
             Pon_Opcion(Opcion(0), Opcion(1), 0);
         },
         6002, 15, 5037, "Dato", 15},
        {"no working day", [this] { Pon_Opcion(Opcion(0), Opcion(1), 0); }, 6001, 2, 5014, "", -1},
    };
    Revisa(casos);
    // The exact caption and text in the default language, joined as Revisa joins them.
    EXPECT_EQ(Rotulo(15) + '\r' + Carga_Texto(5037),
              QString::fromUtf8("Tiempo en el desempleo (días):\rEl límite mínimo de antigüedad debe ser de 90 días."));
}

TEST_F(Paginas, StoresTheWholeRecordAndKeepsTheIdOnModify) {
    // Stored ids 1, 2 and 5, so the new worker should get 6, one above the highest.
    for (int id : {1, 2, 5}) Trabajador(id);
    ASSERT_TRUE(Abre_Contrato(1));
    gt80T.BSQZNOMBRE = "ANE";
    Llena();
    // the total follows the amounts as they are left
    for (auto [i, texto] : {std::pair{12, "1000"}, std::pair{13, "250,5"}}) {
        // Each amount is typed over a selection and left with Tab, the moment the total is
        // recomputed.
        Dato(i)->setFocus();
        ESPERA(Dato(i)->hasFocus());
        Dato(i)->selectAll();
        QTest::keyClicks(Dato(i), texto);
        QTest::keyClick(Dato(i), Qt::Key_Tab);
    }
    // Typed 1000 shows as 1.000; total 1000 + 250,5 shows as 1.250,5, the amounts being written
    // with dot thousands and comma decimals.
    EXPECT_EQ(Dato(12)->text(), "1.000");
    EXPECT_EQ(Dato(14)->text(), "1.250,5");
    // The stored type code should be the first four characters of the chosen item, trimmed.
    const QString tipo = Lista_("CmboTCT")->currentText().left(4).trimmed();
    Pulsa(1);
    EXPECT_TRUE(Mensajes().empty());
    ESPERA(!pagina && !Persona() && Lista());
    EXPECT_EQ(glIDEC, 6);
    EXPECT_TRUE(Valor("BSQZDAOK", 6).AsBool());
    EXPECT_EQ(Valor("BSQZNOMBRE", 6).AsText(), "ANE");
    EXPECT_EQ(Valor("BSQZTIPCON", 6).AsText(), tipo.toStdString());
    // OptJC_0 from Llena stores working day 1; box 4 stores 1750 and box 8 the centre's 48006.
    EXPECT_EQ(Valor("BSQZTIPJOR", 6).AsLong(), 1);
    EXPECT_EQ(Valor("BSQZHOCONV", 6).AsLong(), 1750);
    EXPECT_EQ(Valor("BSQZCENTRAMUN", 6).AsText(), "48006");
    // The total is stored as the pay and box 12 as the salary.
    EXPECT_EQ(Valor("BSQZRETRIBUCION", 6).AsDouble(), 1250.5);
    EXPECT_EQ(Valor("BSQZSALARIO", 6).AsDouble(), 1000);
    EXPECT_EQ(Texto_Fecha(Valor("BSQZFECTRA", 6).AsDate()), "01/01/2005");

    // Modificar on the stored worker: the same row
    ASSERT_TRUE(Abre_Contrato(1, 4));
    EXPECT_EQ(glIDEC, 6);
    Dato(11)->setText("PINTOR");
    Pulsa(1);
    ESPERA(!pagina && Lista());
    EXPECT_EQ(Filas(), 4);
    EXPECT_EQ(Valor("BSQZPUESTO", 6).AsText(), "PINTOR");
}

TEST_F(Paginas, StoredAnywayOrKeptAtTheFailure) {
    ASSERT_TRUE(Abre_Contrato(2));
    // A date that does not exist plus an empty days box make the page fail its checks.
    Dato(0)->setText("31/02/2005");
    Dato(15)->clear();
    guion::Responde(mensajes::RespuestaNo);
    Pulsa(1);
    // Text 5023 first, then the first failure, the empty type list.
    ASSERT_EQ(Mensajes().size(), 2u);
    EXPECT_EQ(Mensajes()[0].mensaje, Texto(5023));
    EXPECT_EQ(Mensajes()[1].titulo, "Datos incompletos.");
    EXPECT_EQ(Mensajes()[1].mensaje, "Tipo de contrato indefinido:\rDebe introducir el dato.");
    // Answering No keeps the page, stores nothing and moves the focus to the failing list.
    ESPERA(Lista_("CmboTCI")->hasFocus());
    EXPECT_EQ(Filas(), 0);
    EXPECT_TRUE(pagina);

    guion::Reinicia();
    guion::Responde(mensajes::RespuestaSi);
    Pulsa(1);
    // Answering Yes shows only the question, then stores a row flagged BSQZDAOK false with empty
    // codes, a null start date and zeros.
    EXPECT_EQ(Mensajes().size(), 1u);
    ESPERA(!pagina && Lista());
    ASSERT_EQ(Filas(), 1);
    EXPECT_FALSE(Valor("BSQZDAOK", 1).AsBool());
    EXPECT_EQ(Valor("BSQZTIPCON", 1).AsText(), "");
    EXPECT_EQ(Valor("BSQZCENTRASEC", 1).AsText(), "");
    EXPECT_TRUE(Valor("BSQZFECINI", 1).IsNull());
    EXPECT_EQ(Valor("BSQZTIPJOR", 1).AsLong(), 0);
    EXPECT_EQ(Valor("BSQZANTIGU", 1).AsLong(), 0);
}

TEST_F(Paginas, BackKeepsWhatWasTypedForTheNextShowing) {
    ASSERT_TRUE(Abre_Contrato(1));
    Frm80DP* persona = Persona();
    Llena();
    // The invalid end date goes back into the record as Fecha_Ausente, and OptJC_1 as working day
    // 2.
    Dato(1)->setText("31/02/2005");
    Pon_Opcion(Opcion(0), Opcion(1), 2);
    Pulsa(0);
    ESPERA(!pagina);
    EXPECT_TRUE(Nav()->isShown(persona));
    EXPECT_EQ(gt80T.BSQZFECFIN, Fecha_Ausente());
    EXPECT_EQ(gt80T.BSQZTIPJOR, 2);
    EXPECT_EQ(Filas(), 0);

    // Next again
    Nav()->hide(persona);
    ventana->Muestra_Pantalla("Frm80T");
    pagina = Pagina();
    ASSERT_TRUE(pagina);
    EXPECT_EQ(Dato(0)->text(), "01/02/2004");
    // The absent end date shows as an empty box; the other values come back as typed.
    EXPECT_EQ(Dato(1)->text(), "");
    EXPECT_TRUE(Opcion(1)->isChecked());
    EXPECT_EQ(Dato(13)->text(), "5.000");
    EXPECT_EQ(Lista_("CmboGCOT")->currentIndex(), 1);
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(Paginas, ConsultOnlyShowsAndWritesNothing) {
    Trabajador(3);
    Ejecuta("UPDATE TBBS80DT SET BSQZCENTRAMUN = '48006', BSQZHOCONT = 1700");
    // the line in use by another copy of the program
    Arranca();
    Ejecuta("UPDATE TBBS80PR SET BSQZBLOQUEO = 1 WHERE BSQZIDPRO = 1");
    // Round 0 leaves by Back, round 1 by the store button, which reads Salir in consult mode.
    for (int boton : {0, 1}) {
        ASSERT_TRUE(Abre_Contrato(1, 1));
        ASSERT_TRUE(gbSoloLectura);
        EXPECT_EQ(gt80T.BSQZIDEC, 3);
        // A copy of the record, so the test can show that neither button writes into it.
        const QZ8005LIB::T_cls80T antes = gt80T;
        EXPECT_EQ(Boton(1)->text(), "Salir");
        EXPECT_FALSE(Control<QPushButton>("BotonMun")->isVisible());
        EXPECT_EQ(Control<QLabel>("LblMUNICIPIO")->text(), "Amezti - MORVEDA");
        EXPECT_EQ(Dato(3)->text(), "1700");
        EXPECT_TRUE(ui::isLocked(Dato(3)));
        EXPECT_FALSE(Opcion(0)->isEnabled());
        // Text set straight into the locked box must reach neither the record nor the table.
        Dato(3)->setText("1");
        Pulsa(boton);
        ESPERA(!pagina);
        EXPECT_EQ(gt80T, antes) << boton;
        EXPECT_EQ(Valor("BSQZHOCONT", 3).AsLong(), 1700);
        EXPECT_TRUE(Mensajes().empty());
        if (boton == 0) {
            ASSERT_TRUE(Persona());
            EXPECT_TRUE(Nav()->isShown(Persona()));
            // Round 0 ends on the person page; it is closed and the list shown so round 1 can open
            // again.
            Nav()->close(Persona());
            Muestra_Trabajadores();
        } else {
            ESPERA(!Persona() && Lista());
        }
    }
}

TEST_F(Paginas, ThePersonPagesNextOpensTheLinesPageAnew) {
    Abre_Linea(1);
    QTest::mouseClick(Lista()->findChild<QPushButton*>("Boton_0"), Qt::LeftButton);
    ESPERA(Persona());
    Frm80DP* persona = Persona();
    const char* textos[] = {"12345678",      "",      "ANE",   "URIBE",  "ETXEBERRIA", "01/01/1980",
                            "CALLE MAYOR 1", "48001", "48006", "NINGUNO"};
    for (int i = 0; i < 10; ++i)
        if (i != 1) persona->findChild<ui::TextBox*>(QStringLiteral("Dato_%1").arg(i))->setText(textos[i]);
    QTest::mouseClick(persona->findChild<QPushButton*>("Boton_0"), Qt::LeftButton);
    ESPERA(Pagina());
    pagina = Pagina();
    EXPECT_EQ(pagina->objectName(), "Frm80T");
    // Next hides the person page rather than closing it, so Back shows it again with its boxes.
    EXPECT_FALSE(Nav()->isShown(persona));
    EXPECT_EQ(gt80T.BSQZNOMBRE, "ANE");
    Dato(5)->setText("METAL");

    Pulsa(0);
    ESPERA(!pagina);
    EXPECT_TRUE(Nav()->isShown(persona));
    EXPECT_EQ(persona->findChild<ui::TextBox*>("Dato_2")->text(), "ANE");
    QTest::mouseClick(persona->findChild<QPushButton*>("Boton_0"), Qt::LeftButton);
    ESPERA(Pagina());
    pagina = Pagina();
    // The box typed before Back is back again after Next.
    EXPECT_EQ(Dato(5)->text(), "METAL");
    Llena();
    Pulsa(1);
    ESPERA(!pagina && !Persona() && Lista());
    EXPECT_EQ(Valor("BSQZNOMBRE", 1).AsText(), "ANE");
    // Line T stores sex 2 with no option shown on the person page.
    EXPECT_EQ(Valor("BSQZSEXO", 1).AsLong(), 2);
    EXPECT_TRUE(Valor("BSQZDAOK", 1).AsBool());
    EXPECT_TRUE(Mensajes().empty());
}

// A double-click as the window system gives it, on the middle of a control.
void Doble_Clic(QWidget* control) {
    QWidget* ventana = control->window();
    // Sent to the window, not the widget, so the second click lands on whatever widget is at that
    // spot after the first click has changed the screen.
    QTest::mouseDClick(ventana->windowHandle(), Qt::LeftButton, {}, control->mapTo(ventana, control->rect().center()));
}

TEST_F(Paginas, ADoubleClickPressesNoButtonOfTheScreenItBringsUp) {
    Abre_Linea(1);
    QTest::mouseClick(Lista()->findChild<QPushButton*>("Boton_0"), Qt::LeftButton);
    ESPERA(Persona());
    const char* textos[] = {"12345678",      "",      "ANE",   "URIBE",  "ETXEBERRIA", "01/01/1980",
                            "CALLE MAYOR 1", "48001", "48006", "NINGUNO"};
    for (int i = 0; i < 10; ++i)
        if (i != 1) Persona()->findChild<ui::TextBox*>(QStringLiteral("Dato_%1").arg(i))->setText(textos[i]);
    // Next brings up the contract page, whose store button lies under the pointer
    Doble_Clic(Persona()->findChild<QPushButton*>("Boton_0"));
    ESPERA(Pagina());
    pagina = Pagina();
    // Runs the events left from the double-click before checking that nothing was stored.
    QApplication::processEvents();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_TRUE(Nav()->isShown(pagina));
    EXPECT_EQ(Filas(), 0);
    // the store button brings up the workers list, whose main-screen button lies there
    Llena();
    Doble_Clic(Boton(1));
    ESPERA(!pagina && Lista());
    QApplication::processEvents();
    EXPECT_EQ(Filas(), 1);
    EXPECT_TRUE(Lista() && Nav()->isShown(Lista()));
    const FrmEntid* entidades = Nav()->find<FrmEntid>();
    // The list's button under the pointer must not have opened the entities screen.
    EXPECT_FALSE(entidades && Nav()->isShown(entidades));
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(Paginas, BasqueFailureAfterItsCaption) {
    Ejecuta("INSERT INTO CONFIGURA (USUARIO, IDIOMA, NEGRITA) VALUES (?, 'E', 1)",
            {ado::Variant(Nombre_Usuario().toStdString())});
    // the captions of both lines whole and apart in Basque too
    ASSERT_TRUE(Abre_Contrato(2));
    EXPECT_EQ(qztest::crowdedCaptions(pagina), QStringList());
    ventana.reset();
    ASSERT_TRUE(Abre_Contrato(1));
    EXPECT_EQ(qztest::crowdedCaptions(pagina), QStringList());
    EXPECT_EQ(Control<ui::TitleBar>("BarraKW23")->subtitulo(), "Lan zentroa");
    EXPECT_EQ(Boton(1)->text(), "Grabatu");
    for (int i : {0, 1})
        EXPECT_LE(Opcion(i)->sizeHint().width(), Opcion(i)->width()) << Opcion(i)->text().toStdString();
    Llena();
    // Clearing the working day makes store fail; the second message is that failure, after its
    // caption.
    Pon_Opcion(Opcion(0), Opcion(1), 0);
    Pulsa(1);
    ASSERT_EQ(Mensajes().size(), 2u);
    EXPECT_EQ(Mensajes()[1].titulo, "Datuak ez daude osorik.");
    EXPECT_EQ(Mensajes()[1].mensaje, "Kontratuen lanaldia:\rLansaio mota adierazi behar duzu.");
}

TEST_F(Paginas, PickerFillsTheCentresMunicipalityAndMovesOn) {
    ASSERT_TRUE(Abre_Contrato(2));
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    cuandoModal([](QWidget* w) { Elige_En_Buscador(w, QStringLiteral("48006")); });
    QTest::mouseClick(Control<QPushButton>("BotonMun"), Qt::LeftButton);
    EXPECT_EQ(Dato(8)->text(), "48006");
    // the offscreen platform gives the main window no activation back
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    // the Tab from the box goes on to the picker button beside it
    ESPERA(Control("BotonMun")->hasFocus());
    EXPECT_EQ(Control<QLabel>("LblMUNICIPIO")->text(), "Amezti - MORVEDA");
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(Paginas, CodeListsThatCannotBeReadAreToldOnceAndStoreNothing) {
    struct Fallo {
        const char* caso;
        std::function<void()> falla;
        const char* lista;  // the list that cannot be read
        const char* causa;  // the engine's words in the log
    };
    const Fallo casos[] = {
        {"a damaged page", [this] { Dana_Tabla(base, contrasena, "TBAXTICT"); }, "TBAXTICT",
         "Formato de base de datos"},
        {"no table", [this] { Ejecuta("ALTER TABLE TBAXSECT RENAME TO TBAXSECT_FUERA"); }, "TBAXSECT", "TBAXSECT"},
    };
    // Keeps a copy of the database so each case starts from the undamaged one.
    const Copia sana(base);
    for (const Fallo& c : casos) {
        SCOPED_TRACE(c.caso);
        ventana.reset();
        sana.Restaura();
        Trabajador(1);
        // Gives the worker codes from both lists, so the page must read them to show them.
        Ejecuta("UPDATE TBBS80DT SET BSQZTIPCON = '401', BSQZCENTRASEC = '02'");
        c.falla();
        ASSERT_TRUE(Abre_Linea(1));
        Frm80DP* persona = Abre_Persona(1);
        ASSERT_TRUE(persona);
        guion::Reinicia();
        Registro registro;
        ventana->Muestra_Pantalla("Frm80T");
        pagina = Pagina();
        ASSERT_TRUE(pagina);
        // Exactly one message whether one or both lists fail, with text 5043, a carriage return
        // and the database path.
        ASSERT_EQ(Mensajes().size(), 1u);
        EXPECT_EQ(Mensajes()[0].titulo, Texto(158));
        EXPECT_EQ(Mensajes()[0].mensaje, (Carga_Texto(5043) + QChar(13) + base).toStdString());
        EXPECT_TRUE(registro.Tiene({"Reading the code list ", c.lista, c.causa}));
        // The store button is disabled, so codes that could not be read are never written over.
        EXPECT_FALSE(Boton(1)->isEnabled());  // no store over codes that could not be read
        // back: the record keeps its codes for the next showing
        Pulsa(0);
        ESPERA(!pagina);
        EXPECT_TRUE(Nav()->isShown(persona));
        // Back leaves the codes in the record and the table as they were.
        EXPECT_EQ(gt80T.BSQZTIPCON, "401");
        EXPECT_EQ(gt80T.BSQZCENTRASEC, "02");
        EXPECT_EQ(Valor("BSQZTIPCON", 1).AsText(), "401");
        EXPECT_EQ(Mensajes().size(), 1u);
    }
}
