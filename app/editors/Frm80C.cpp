/*
 * Builds the contract page of line C on FrmContrato. The fixed controls come from kControles, and
 * a two-page tab widget, MEJORA, has both pages built from one table, kAntes, with the controls
 * renamed for the after page. Data boxes come from kCampos and are bound to fields of the gt80C
 * record. kLinea hands the base class the code lists, the checks, the reading order and the label
 * names. Prepara_Linea, Estilo_Linea, Muestra_Datos and Guarda_Datos cover what the field table
 * does not: code lists, option pairs, the two multi-line category boxes and the totals. Each "..."
 * button stores the record, opens Frm80Comp on one set of complements and writes their sum back
 * into its box.
 */
#include "editors/Frm80C.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ado/Variant.h"
#include "editors/CajaLineas.h"
#include "editors/Frm80Comp.h"
#include "editors/ModCampos.h"
#include "resources/Recursos.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "ui/OptionButton.h"
#include "ui/TextBox.h"
#include "ui/TitleBar.h"
#include "ui/Twips.h"

namespace {

using K = ui::ControlKind;
using QZ8005LIB::T_cls80C;

// Short aliases of the two frame names; they fill the parent column (the last text column) of the
// kControles rows.
constexpr const char* k1 = contrato::kMarco1;
constexpr const char* k2 = contrato::kMarco2;

// The controls outside MEJORA: name, kind, place, caption, the control a label
// names, frame.
constexpr ui::ControlSpec kControles[] = {
    {"BarraKW21", K::TitleBar, 0, 0, 11820, 300, 160},
    {"BarraKW22", K::TitleBar, 120, 360, 11580, 240, 210},
    {"Frame1", K::Frame, 120, 600, 11580, 1110},
    {"Etiqueta_0", K::Label, 120, 90, 2880, 255, 233, "CmboTCI", k1},
    {"CmboTCI", K::ComboBox, 3060, 60, 8400, 315, 0, nullptr, k1},
    {"Etiqueta_1", K::Label, 120, 450, 2880, 255, 266, nullptr, k1},
    {"Etiqueta_34", K::Label, 5400, 450, 2700, 255, 267, nullptr, k1},
    {"Etiqueta_2", K::Label, 120, 810, 2880, 255, 221, nullptr, k1},
    {"BarraKW23", K::TitleBar, 120, 1770, 11580, 240, 210},
    {"Frame2", K::Frame, 120, 2010, 11580, 1110},
    {"Etiqueta_3", K::Label, 120, 90, 2880, 255, 206, nullptr, k2},
    {"Etiqueta_4", K::Label, 8460, 90, 1200, 255, 207, nullptr, k2},
    {"Etiqueta_5", K::Label, 120, 450, 2880, 255, 208, nullptr, k2},
    {"BotonMun", K::PictureButton, 3900, 405, 375, 345, 0, nullptr, k2},
    {"LblMUNICIPIO", K::Label, 4380, 450, 7080, 255, 0, nullptr, k2},
    {"Etiqueta_6", K::Label, 120, 810, 2880, 255, 223, nullptr, k2},
    {"Etiqueta_7", K::Label, 5400, 810, 1200, 255, 224, "CmboSector", k2},
    {"CmboSector", K::ComboBox, 6660, 780, 4800, 315, 0, nullptr, k2},
    {"Boton_0", K::PictureButton, 120, 6960, 1740, 690},
    {"Boton_1", K::PictureButton, 9960, 6960, 1740, 690, 9010},
};

// The before page of MEJORA.
constexpr ui::ControlSpec kAntes[] = {
    {"Etiqueta_8", K::Label, 120, 90, 2400, 255, 216},
    {"Frame3", K::Frame, 2580, 30, 3600, 375},
    {"OptJC_0", K::OptionButton, 60, 45, 1500, 285, 217, nullptr, "Frame3"},
    {"OptJC_1", K::OptionButton, 1680, 45, 1800, 285, 218, nullptr, "Frame3"},
    {"Etiqueta_9", K::Label, 7920, 90, 2220, 255, 237},
    {"Etiqueta_10", K::Label, 120, 450, 2400, 255, 228},
    {"Etiqueta_11", K::Label, 120, 810, 2400, 255, 238},
    {"Etiqueta_12", K::Label, 120, 1380, 2400, 255, 229, "CmboGCOTAM"},
    {"CmboGCOTAM", K::ComboBox, 2580, 1350, 8860, 315},
    // two lines of a long caption
    {"Etiqueta_13", K::Label, 120, 1710, 2700, 450, 239},
    {"Etiqueta_14", K::Label, 4320, 1710, 2400, 450, 240},
    {"Etiqueta_15", K::Label, 7920, 1710, 2220, 450, 241},
    {"CmdComple_0", K::Button, 11190, 1770, 270, 315},
    {"Etiqueta_16", K::Label, 120, 2160, 2700, 600, 242},
    {"CmdComple_2", K::Button, 3900, 2190, 270, 315},
    {"Etiqueta_17", K::Label, 4320, 2160, 2400, 600, 243},
    {"Etiqueta_18", K::Label, 7920, 2160, 2220, 690, 244},  // three lines in Basque
    {"Etiqueta_19", K::Label, 120, 2610, 2400, 255, 232, nullptr, nullptr, true},
};

// The after page has the rows of the before page, each control under the
// second name here, and two rows of its own.
constexpr std::pair<const char*, const char*> kNombresDespues[] = {
    {"Etiqueta_8", "Etiqueta_20"},  {"Frame3", "Frame4"},           {"OptJC_0", "OptJC_2"},
    {"OptJC_1", "OptJC_3"},         {"Etiqueta_9", "Etiqueta_21"},  {"Etiqueta_10", "Etiqueta_22"},
    {"Etiqueta_11", "Etiqueta_23"}, {"Etiqueta_12", "Etiqueta_24"}, {"CmboGCOTAM", "CmboGCOTDM"},
    {"Etiqueta_13", "Etiqueta_25"}, {"Etiqueta_14", "Etiqueta_26"}, {"Etiqueta_15", "Etiqueta_27"},
    {"CmdComple_0", "CmdComple_1"}, {"Etiqueta_16", "Etiqueta_28"}, {"CmdComple_2", "CmdComple_3"},
    {"Etiqueta_17", "Etiqueta_29"}, {"Etiqueta_18", "Etiqueta_30"}, {"Etiqueta_19", "Etiqueta_31"},
};
// These two rows exist only on the after page and are appended after the renamed rows of kAntes.
constexpr ui::ControlSpec kSoloDespues[] = {
    {"Etiqueta_32", K::Label, 120, 2790, 5640, 450, 245},
    {"Etiqueta_33", K::Label, 7920, 2880, 2220, 255, 246},
};

// The name on the after page of a control of the before page.
const char* Despues(const char* antes) {
    // A null buddy or parent stays null, so rows without a label target or a frame keep none.
    if (!antes) return nullptr;
    // A linear search is enough for eighteen pairs; each name, buddy and parent in kAntes has an
    // entry here.
    for (const auto& [a, d] : kNombresDespues)
        if (std::string_view(a) == antes) return d;
    // A name that is absent from the map keeps its name from the before page.
    return antes;
}

// The controls of page p of MEJORA.
ui::ControlTable Tabla_Pagina(int p) {
    // Built once, on the first call, and kept for the rest of the program, so every later page
    // gets the same table.
    static const std::vector<ui::ControlSpec> despues = [] {
        std::vector<ui::ControlSpec> tabla;
        // Each row is copied by value, so kAntes itself keeps the names of the before page.
        for (ui::ControlSpec c : kAntes) {
            // The name, the label target and the frame are all renamed, so that, for example,
            // Etiqueta_12 (naming CmboGCOTAM) becomes Etiqueta_24 (naming CmboGCOTDM).
            c.name = Despues(c.name);
            c.buddy = Despues(c.buddy);
            c.parent = Despues(c.parent);
            tabla.push_back(c);
        }
        tabla.insert(tabla.end(), std::begin(kSoloDespues), std::end(kSoloDespues));
        return tabla;
    }();
    // Any index other than 0 gives the after page.
    return p == 0 ? ui::ControlTable(kAntes) : ui::ControlTable(despues);
}

// Option sets for the whole-number boxes (kNumero) and the amount boxes (kImporte) in kCampos.
constexpr unsigned kNumero = opcion::kEdicion | opcion::kEdicionAntes | opcion::kFormato;
constexpr unsigned kImporte = opcion::kEdicionAntes;

// The boxes in the order of the Tab key.
const Campo<T_cls80C> kCampos[] = {
    {{0, Clase::Fecha, {3060, 420, 1200, 315}, 0, {}, 10, 0, "Frame1"}, &T_cls80C::BSQZFECINI},
    {{1, Clase::Fecha, {8160, 420, 1200, 315}, 0, {}, 10, 0, "Frame1"}, &T_cls80C::BSQZFECINM},
    {{5, Clase::Texto, {3060, 780, 8400, 315}, 0, {}, 50, 0, "Frame1"}, &T_cls80C::BSQZCONVENIO},
    {{6, Clase::Texto, {3060, 60, 5220, 315}, 0, {}, 50, 0, "Frame2"}, &T_cls80C::BSQZCENTRADIR},
    {{7, Clase::Texto, {9720, 60, 800, 315}, 0, {}, 5, 0, "Frame2"}, &T_cls80C::BSQZCENTRACP},
    {{8, Clase::Municipio, {3060, 420, 800, 315}, 0, {}, 5, 0, "Frame2"}, &T_cls80C::BSQZCENTRAMUN},
    {{9, Clase::Entero, {3060, 780, 800, 315}, 0, {}, 4, kNumero, "Frame2"}, &T_cls80C::BSQZCENTRANEM},
    {{100, Clase::Entero, {10200, 60, 960, 315}, 0, {}, 5, kNumero, "MEJORA_0"}, &T_cls80C::BSQZAMNUMHOR},
    {{101, Clase::Texto, {2580, 420, 8860, 315}, 0, {}, 50, 0, "MEJORA_0"}, &T_cls80C::BSQZAMPUETRA},
    {{102, Clase::Importe, {2880, 1770, 1000, 315}, 0, {}, 9, kImporte, "MEJORA_0"}, &T_cls80C::BSQZAMRETABRU},
    {{103, Clase::Importe, {6780, 1770, 1000, 315}, 0, {}, 9, kImporte, "MEJORA_0"}, &T_cls80C::BSQZAMSALBAS},
    {{104, Clase::Calculado, {10200, 1770, 960, 315}, 0, {}, 9, 0, "MEJORA_0"}, &T_cls80C::BSQZAMCOMP},
    {{105, Clase::Calculado, {2880, 2190, 1000, 315}, 0, {}, 9, 0, "MEJORA_0"}, &T_cls80C::BSQZAMCOMEXT},
    {{106, Clase::Importe, {6780, 2190, 1000, 315}, 0, {}, 9, kImporte, "MEJORA_0"}, &T_cls80C::BSQZAMPAEXT},
    {{107, Clase::Importe, {10200, 2190, 960, 315}, 0, {}, 9, kImporte, "MEJORA_0"}, &T_cls80C::BSQZAMBASCOT},
    {{108, Clase::Calculado, {2580, 2580, 1200, 315}, 0, {}, 9, 0, "MEJORA_0"}, &T_cls80C::BSQZAMTOTAL},
    {{109, Clase::Entero, {10200, 60, 960, 315}, 0, {}, 5, kNumero, "MEJORA_1"}, &T_cls80C::BSQZDMNUMHOR},
    {{110, Clase::Texto, {2580, 420, 8860, 315}, 0, {}, 50, 0, "MEJORA_1"}, &T_cls80C::BSQZDMPUETRA},
    {{111, Clase::Importe, {2880, 1770, 1000, 315}, 0, {}, 9, kImporte, "MEJORA_1"}, &T_cls80C::BSQZDMRETABRU},
    {{112, Clase::Importe, {6780, 1770, 1000, 315}, 0, {}, 9, kImporte, "MEJORA_1"}, &T_cls80C::BSQZDMSALBAS},
    {{113, Clase::Calculado, {10200, 1770, 960, 315}, 0, {}, 9, 0, "MEJORA_1"}, &T_cls80C::BSQZDMCOMP},
    {{114, Clase::Calculado, {2880, 2190, 1000, 315}, 0, {}, 9, 0, "MEJORA_1"}, &T_cls80C::BSQZDMCOMEXT},
    {{115, Clase::Importe, {6780, 2190, 1000, 315}, 0, {}, 9, kImporte, "MEJORA_1"}, &T_cls80C::BSQZDMPAEXT},
    {{116, Clase::Importe, {10200, 2190, 960, 315}, 0, {}, 9, kImporte, "MEJORA_1"}, &T_cls80C::BSQZDMBASCOT},
    {{117, Clase::Calculado, {2580, 2580, 1200, 315}, 0, {}, 9, 0, "MEJORA_1"}, &T_cls80C::BSQZDMTOTAL},
    {{118, Clase::Fecha, {5880, 2820, 1200, 315}, 0, {}, 10, 0, "MEJORA_1"}, &T_cls80C::BSQZFACC},
    {{119, Clase::Entero, {10200, 2850, 960, 315}, 0, {}, 3, kNumero, "MEJORA_1"}, &T_cls80C::BSQZPORCEN},
};

// Each label and the control it names.
constexpr Nombra kNombres[] = {
    {1, "Dato_0"},       {34, "Dato_1"},      {2, "Dato_5"},       {3, "Dato_6"},    {4, "Dato_7"},
    {5, "Dato_8"},       {6, "Dato_9"},       {9, "Dato_100"},     {10, "Dato_101"}, {11, "Dato_98"},
    {13, "Dato_102"},    {14, "Dato_103"},    {15, "Dato_104"},    {16, "Dato_105"}, {17, "Dato_106"},
    {18, "Dato_107"},    {19, "Dato_108"},    {21, "Dato_109"},    {22, "Dato_110"}, {23, "Dato_99"},
    {25, "Dato_111"},    {26, "Dato_112"},    {27, "Dato_113"},    {28, "Dato_114"}, {29, "Dato_115"},
    {30, "Dato_116"},    {31, "Dato_117"},    {32, "Dato_118"},    {33, "Dato_119"}, {15, "CmdComple_0"},
    {27, "CmdComple_1"}, {16, "CmdComple_2"}, {28, "CmdComple_3"}, {5, "BotonMun"},
};

// The complements buttons: situation, type, and the box of their sum.
struct Complementos {
    // The situation letter that CmdComple_Click puts in gsSitMejora, which keys the complements in
    // Frm80Comp.
    const char* situacion;
    // The type letter that goes into gsTipoComplemento; "S" picks caption 241 and message 241, and
    // any other letter picks 242.
    const char* tipo;
    // The Campos index of the box that receives the sum of the complements.
    int caja;
};
// This table is indexed like CmdComple. Button i lies on page i % 2, so entries 0 and 2 (situation
// A) fill boxes 104 and 105 of the before page, and entries 1 and 3 (situation D) fill boxes 113
// and 114 of the after page.
constexpr Complementos kComplementos[4] = {{"A", "S", 104}, {"D", "S", 113}, {"A", "E", 105}, {"D", "E", 114}};

// The code lists: list, code table, width of the codes.
const Lista kListas[] = {
    {"CmboTCI", "TBAXTICI", 5},
    {"CmboSector", "TBAXSECT", 3},
    {"CmboGCOTAM", "TBAXCAPR", 3},
    {"CmboGCOTDM", "TBAXCAPR", 3},
};

// The checks, in their order: what fails, title, label, text, the page of
// MEJORA brought to the front, focus. The boxes of the amounts rows of MEJORA
// are each told with the label in front of it.
constexpr int kPaginaAntes = 0;
// The page values in kPasos are MEJORA tab indices, matching the order in which the constructor
// adds the tabs.
constexpr int kPaginaDespues = 1;
// Boxes 98 and 99 are the CajaLineas that Prepara_Linea creates, not kCampos entries, so these
// checks need them to exist. Box 9 is checked against a lower bound of 1 and an upper bound of
// programa::kEmpleadosMaximo. Boxes 104 and 105 (and 113 and 114), which only the complements
// buttons fill, are among those that must not be empty.
const Paso kPasos[] = {
    {Prueba::SinElegir, {}, 6001, 0, 5007, kSinPagina, "CmboTCI"},
    {Prueba::SinElegir, {}, 6001, 7, 5007, kSinPagina, "CmboSector"},
    {Prueba::Vacia, {0}, 6001, 1, 5007},
    {Prueba::Vacia, {1}, 6001, 34, 5007},
    {Prueba::NoFecha, {0}, 6001, -1, 5012},
    {Prueba::NoFecha, {1}, 6002, -1, 5012},
    {Prueba::Posterior, {1}, 6002, -1, 5025, kSinPagina, "Dato", programa::kInicioHasta},
    {Prueba::Vacia, {5, 6, 7, 8}, 6001, kSuEtiqueta, 5007},
    {Prueba::EnteroMenor, {9}, 6002, 6, 5013, kSinPagina, "Dato", nullptr, 1},
    {Prueba::EnteroMayor, {9}, 6002, 6, 5024, kSinPagina, "Dato", nullptr, programa::kEmpleadosMaximo},
    {Prueba::Vacia, {98}, 6001, 11, 5007, kPaginaAntes},
    {Prueba::SinElegir, {}, 6001, 12, 5007, kPaginaAntes, "CmboGCOTAM"},
    {Prueba::SinJornada, {0, 1}, 6001, -1, 5014, kPaginaAntes, ""},
    {Prueba::Vacia, {100, 101, 102, 103, 104, 105, 106, 107}, 6001, kSuEtiqueta, 5007, kPaginaAntes},
    {Prueba::Cero, {100, 102, 103, 106, 107}, 6002, kSuEtiqueta, 5013, kPaginaAntes},
    {Prueba::Vacia, {99}, 6001, 23, 5007, kPaginaDespues},
    {Prueba::SinElegir, {}, 6001, 24, 5007, kPaginaDespues, "CmboGCOTDM"},
    {Prueba::SinJornada, {2, 3}, 6001, -1, 5014, kPaginaDespues, ""},
    {Prueba::Vacia, {109, 110, 111, 112, 113, 114, 115, 116}, 6001, kSuEtiqueta, 5007, kPaginaDespues},
    {Prueba::Cero, {109, 111, 112, 115, 116}, 6002, kSuEtiqueta, 5013, kPaginaDespues},
    {Prueba::Vacia, {118}, 6001, 32, 5007, kPaginaDespues},
    {Prueba::NoFecha, {118}, 6002, 32, 5012, kPaginaDespues},
    {Prueba::Cero, {119}, 6002, 33, 5013, kPaginaDespues},
};

// The reading order of the page: the tab bar of MEJORA, then the before and the
// after page, each in the order of its rows.
const char* const kOrden[] = {"CmboTCI",  "Dato_0",      "Dato_1",      "Dato_5",      "Dato_6",      "Dato_7",
                              "Dato_8",   "BotonMun",    "Dato_9",      "CmboSector",  "MEJORA",      "OptJC_0",
                              "OptJC_1",  "Dato_100",    "Dato_101",    "Dato_98",     "CmboGCOTAM",  "Dato_102",
                              "Dato_103", "CmdComple_0", "Dato_105",    "CmdComple_2", "Dato_106",    "Dato_107",
                              "OptJC_2",  "OptJC_3",     "Dato_109",    "Dato_110",    "Dato_99",     "CmboGCOTDM",
                              "Dato_111", "Dato_112",    "CmdComple_1", "Dato_114",    "CmdComple_3", "Dato_115",
                              "Dato_116", "Dato_118",    "Dato_119",    "Boton_0",     "Boton_1"};

// The tables that FrmContrato receives for this line; the page's boxes come separately from
// kCampos through Carga.
const PaginaLinea kLinea = {kControles, kListas, kPasos, kOrden, kNombres};

// Maps a stored choice to an option pair: "1" and "2" select the first or second option, and any
// other text, such as "", gives 0, meaning neither is selected.
long Opcion(const std::string& v) {
    return v == "1" ? 1 : v == "2" ? 2 : 0;
}
// The reverse of the mapping above, so a record read with "" is written back as "0".
std::string Opcion(long v) {
    return v == 1 ? "1" : v == 2 ? "2" : "0";
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// Returns only the fixed controls; the controls of the MEJORA pages are built separately in the
// constructor.
ui::ControlTable Frm80C::Controles() {
    return kControles;
}

// The base constructor has already built controles_ from kLinea's kControles, so the lookups below
// find the fixed controls.
Frm80C::Frm80C(QWidget* parent) : FrmContrato(kLinea, parent) {
    setObjectName(QStringLiteral("Frm80C"));
    BarraKW22 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW22"));
    BarraKW23 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW23"));
    CmboTCI = controles_.get<QComboBox>(QStringLiteral("CmboTCI"));
    CmboSector = controles_.get<QComboBox>(QStringLiteral("CmboSector"));

    // MEJORA is not in kControles; it is built here so that each of its pages can have its own
    // ui::Controls table.
    MEJORA = new QTabWidget(this);
    MEJORA->setObjectName(QStringLiteral("MEJORA"));
    ui::setTwipsGeometry(MEJORA, 120, 3180, 11580, 3720);
    for (int p = 0; p < 2; ++p) {
        auto* pagina = new QWidget;
        // The pages are named MEJORA_0 and MEJORA_1, the frame names that kCampos gives its MEJORA
        // boxes, so the pages must exist before Carga runs below.
        pagina->setObjectName(QStringLiteral("MEJORA_%1").arg(p));
        // The tabs start without titles; Estilo_Linea sets them from the text resources.
        MEJORA->addTab(pagina, QString());
        paginas_[p] = std::make_unique<ui::Controls>(pagina, Tabla_Pagina(p));
    }
    CmboGCOTAM = paginas_[0]->get<QComboBox>(QStringLiteral("CmboGCOTAM"));
    CmboGCOTDM = paginas_[1]->get<QComboBox>(QStringLiteral("CmboGCOTDM"));
    for (int i = 0; i < 4; ++i) {
        // Options 0 and 1 are on the before page and 2 and 3 on the after page (i / 2). Buttons
        // alternate pages (i % 2), so CmdComple_0 and CmdComple_2 are before, and 1 and 3 are
        // after, matching kComplementos.
        OptJC[i] = paginas_[i / 2]->get<ui::OptionButton>(QStringLiteral("OptJC"), i);
        CmdComple[i] = paginas_[i % 2]->get<QPushButton>(QStringLiteral("CmdComple"), i);
        connect(CmdComple[i], &QPushButton::clicked, this, [this, i] { CmdComple_Click(i); });
    }

    // Creates the boxes of kCampos, including those on the MEJORA pages, which are found by their
    // frame names.
    Carga(std::span<const Campo<T_cls80C>>(kCampos));
    // consult-only: no complements to edit either
    if (gbSoloLectura)
        for (QPushButton* b : CmdComple) b->hide();
}

Frm80C::~Frm80C() = default;

void Frm80C::Prepara_Linea() {
    // Box 108 is tied to boxes 103 to 107, and box 117 to boxes 112 to 116. CmdComple_Click calls
    // campos_->Recalcula() after filling one of these boxes.
    campos_->Cambia_Suma(108, {103, 104, 105, 106, 107});
    campos_->Cambia_Suma(117, {112, 113, 114, 115, 116});
    CajaLineas* lineas[2] = {};
    for (int p = 0; p < 2; ++p) {
        // One multi-line category box per MEJORA page, at the row of Etiqueta_11 or Etiqueta_23.
        lineas[p] = new CajaLineas(MEJORA->widget(p));
        // The names Dato_98 and Dato_99 are how kPasos, kOrden and kNombres reach these boxes.
        lineas[p]->setObjectName(QStringLiteral("Dato_%1").arg(98 + p));
        lineas[p]->setTypingLimit(100);
        ui::setTwipsGeometry(lineas[p], 2580, 780, 8860, 495);
    }
    Dato_98 = lineas[0];
    Dato_99 = lineas[1];
    // The totals stay filled (see Muestra_Datos) but are not shown.
    for (int i : {108, 117}) campos_->Dato(i)->hide();
    // the tab control takes the Tab through its tab bar
    MEJORA->setFocusProxy(nullptr);
    // With no focus of its own, the tab widget is not a Tab stop itself; only its tab bar is.
    MEJORA->setFocusPolicy(Qt::NoFocus);
}

void Frm80C::Estilo_Linea() {
    // Both MEJORA pages load their captions; the fixed controls are handled by the base class's
    // controles_.
    for (const auto& p : paginas_) p->loadCaptions(&Carga_Texto);
    BarraKW21->setTitulo(Carga_Texto(160));
    BarraKW21->setPicture(Icono(QStringLiteral("CALIDAD")));
    BarraKW22->setSubtitulo(Carga_Texto(211));
    BarraKW23->setSubtitulo(Carga_Texto(222));
    BotonMun->setIcon(Icono(QStringLiteral("SELEC")));
    MEJORA->setTabText(0, Carga_Texto(235));
    MEJORA->setTabText(1, Carga_Texto(236));
    // One accessible name covers both tab titles, joined by " / ".
    MEJORA->setAccessibleName(Carga_Texto(235).trimmed() + QStringLiteral(" / ") + Carga_Texto(236));
    // The before page is the one that shows first.
    MEJORA->setCurrentIndex(0);

    QFont negrita = font();
    negrita.setBold(true);
    // The four boxes that the complements buttons fill are drawn in bold blue on white.
    for (int i : {104, 105, 113, 114}) {
        ui::TextBox* box = campos_->Dato(i);
        QPalette p = box->palette();
        p.setColor(QPalette::Text, Qt::blue);
        p.setColor(QPalette::Base, Qt::white);
        box->setPalette(p);
        box->setFont(negrita);
    }
    for (QPushButton* b : CmdComple) {
        b->setText(QStringLiteral("..."));
        b->setFont(negrita);
    }
}

// The pagina argument is a MEJORA tab index: kPaginaAntes is 0 and kPaginaDespues is 1.
void Frm80C::Pon_Delante(int pagina) {
    MEJORA->setCurrentIndex(pagina);
}

void Frm80C::Muestra_Datos() {
    const T_cls80C& r = gt80C;
    // The code widths passed here (5, and 3 below) match the widths in kListas.
    Muestra_Codigo(CmboTCI, Q(r.BSQZTIPCON), 5);
    // The generic fill runs first; the lines that follow override some of what it shows.
    campos_->Muestra(std::span<const Campo<T_cls80C>>(kCampos), r);
    Muestra_Codigo(CmboSector, Q(r.BSQZCENTRASEC), 3);
    Pon_Opcion(OptJC[0], OptJC[1], Opcion(r.BSQZAMTIPJOR));
    Dato_98->setText(Q(r.BSQZAMCATPR));
    Muestra_Codigo(CmboGCOTAM, Q(r.BSQZAMGRUCOT), 3);
    Pon_Opcion(OptJC[2], OptJC[3], Opcion(r.BSQZDMTIPJOR));
    Dato_99->setText(Q(r.BSQZDMCATPR));
    Muestra_Codigo(CmboGCOTDM, Q(r.BSQZDMGRUCOT), 3);
    // the numbers as digits, the totals as stored
    campos_->Dato(9)->setText(Texto_Entero(r.BSQZCENTRANEM));
    campos_->Dato(100)->setText(Texto_Entero(r.BSQZAMNUMHOR));
    campos_->Dato(109)->setText(Texto_Entero(r.BSQZDMNUMHOR));
    // The percentage is shown as the plain text of the double, not through Texto_Importe.
    campos_->Dato(119)->setText(QString::fromStdString(ado::DoubleToText(r.BSQZPORCEN)));
    campos_->Dato(108)->setText(Texto_Importe(r.BSQZAMTOTAL));
    campos_->Dato(117)->setText(Texto_Importe(r.BSQZDMTOTAL));
}

void Frm80C::Guarda_Datos() {
    T_cls80C& r = gt80C;
    // The kCampos fields are stored first; the code lists, option pairs and category boxes that
    // follow are not part of that table.
    campos_->Guarda(std::span<const Campo<T_cls80C>>(kCampos), r);
    r.BSQZTIPCON = Lee_Codigo(CmboTCI, 5).toStdString();
    r.BSQZCENTRASEC = Lee_Codigo(CmboSector, 3).toStdString();
    // The option pair is stored back as "0", "1" or "2".
    r.BSQZAMTIPJOR = Opcion(Lee_Opcion(OptJC[0], OptJC[1]));
    r.BSQZAMCATPR = Dato_98->text().toStdString();
    r.BSQZAMGRUCOT = Lee_Codigo(CmboGCOTAM, 3).toStdString();
    r.BSQZDMTIPJOR = Opcion(Lee_Opcion(OptJC[2], OptJC[3]));
    r.BSQZDMCATPR = Dato_99->text().toStdString();
    r.BSQZDMGRUCOT = Lee_Codigo(CmboGCOTDM, 3).toStdString();
}

void Frm80C::CmdComple_Click(int index) {
    const Complementos& c = kComplementos[index];
    // These globals key the complements for Frm80Comp and for Suma_Complementos, so they are set
    // before both are used.
    gsSitMejora = QString::fromLatin1(c.situacion);
    gsTipoComplemento = QString::fromLatin1(c.tipo);
    Guarda_Datos();
    // The page is stored before the list opens; if storing fails, the list does not open.
    if (!Graba_Registro(false)) return;
    {
        Frm80Comp lista(window());
        // The dialog is scoped so that it is gone before the sum is read.
        lista.exec();
    }
    // The sum is read back from the database with the same key, so it reflects what the dialog
    // stored. An empty set of complements gives 0, and nullopt means the database could not be
    // read.
    const std::optional<double> suma = Suma_Complementos();
    if (!suma) {
        // On failure the warning names the complement type, and the box and the record are left as
        // they were.
        Mensaje(gsTipoComplemento == QLatin1String("S") ? 241 : 242, 5042, mensajes::Aviso, mensajes::Aceptar);
        return;
    }
    campos_->Dato(c.caja)->setText(Texto_Importe(*suma));
    // The totals are recomputed because boxes 104, 105, 113 and 114 are part of the sums for boxes
    // 108 and 117.
    campos_->Recalcula();
    // The record is stored again so that it carries the new sum and totals.
    Guarda_Datos();
    Graba_Registro(false);
}
