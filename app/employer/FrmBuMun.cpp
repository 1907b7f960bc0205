/*
 * Modal dialog that lists municipalities of TBBSMUNI in a grid, filtered by LIKE matches on the
 * name and province boxes, and answers the row chosen. The constructor fetches the widgets of the
 * control table, sets the tab order, and sets captions in the language of gsIdioma. The first show
 * fills the province box with a default text and runs a search. Every button goes through
 * Boton_Click: choose copies the selected row into elegido_ and the globals, cancel and Escape
 * clear gbMunicipioElegido, and search reruns the query.
 */
#include "employer/FrmBuMun.h"

#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include "shell/ModIni.h"
#include "shell/ModVar.h"
#include "ui/Grid.h"
#include "ui/Modal.h"
#include "ui/PictureButton.h"
#include "ui/TitleBar.h"
#include "ui/Twips.h"

namespace {

// The dialog's texts, Spanish and Basque.
struct Literal {
    const char* c;
    const char* e;
};
QString Texto(const Literal& l) {
    // Any value of gsIdioma other than "E" gives the Spanish text.
    return QString::fromUtf8(gsIdioma == QLatin1String("E") ? l.e : l.c);
}

// Numbered as the captions of the control table.
constexpr Literal kLiterales[] = {
    {"Búsqueda de Municipio", "Udalerriaren bilaketa"},   // 1
    {"Resultado de la búsqueda", "Bilaketaren emaitza"},  // 2
    {"Municipio", "Udalerria"},                           // 3
    {"Provincia", "Probintzia"},                          // 4
    {"Seleccionar", "Aukeratu"},                          // 5
    {"Cancelar", "Ezeztatu"},                             // 6
    {"Buscar", "Bilatu"},                                 // 7
};
// Indexed by grid column minus one, in the SELECT order of name, province and code.
constexpr Literal kColumnas[3] = {{"MUNICIPIO", "UDALERRIA"}, {"PROVINCIA", "PROBINTZIA"}, {"CODIGO", "KODEA"}};
constexpr int kAnchos[3] = {4500, 3000, 1000};
constexpr Literal kAvisoTitulo{"Datos incompletos.", "Datuak ez daude osorik."};
constexpr Literal kAvisoTexto{"Debe seleccionar un municipio.", "Udalerri bat hautatu behar duzu."};

// The picker's answer in the globals that other code reads: a choice fills
// them all, none clears gbMunicipioElegido alone.
void Anota_Eleccion(const std::optional<Municipio>& elegido) {
    // Set before the early return, so a cancel still records that nothing was chosen.
    gbMunicipioElegido = elegido.has_value();
    if (!elegido) return;
    gsCodMunicipio = elegido->codigo;
    gsMunicipio = elegido->nombre;
    gsProvincia = elegido->provincia;
}

using K = ui::ControlKind;
// Rows with an index suffix (Etiqueta_0, Boton_2) are fetched by base name and index; the trailing
// number is the caption number n that loadCaptions turns into kLiterales[n - 1].
constexpr ui::ControlSpec kControles[] = {
    {"BarraKW22", K::TitleBar, 120, 60, 9345, 360, 1},
    {"Etiqueta_0", K::Label, 120, 540, 1335, 315, 3, "TxtMunicipio"},
    {"TxtMunicipio", K::TextBox, 1500, 510, 5400, 315},
    {"Etiqueta_1", K::Label, 120, 930, 1335, 315, 4, "TxtProvincia"},
    {"TxtProvincia", K::TextBox, 1500, 900, 5400, 315},
    {"Boton_2", K::PictureButton, 7080, 480, 1695, 735, 7},
    {"BarraKW21", K::TitleBar, 120, 1320, 9345, 240, 2},
    {"GridMun", K::Grid, 120, 1560, 9345, 2310, 2},
    {"Boton_0", K::PictureButton, 2880, 3990, 1695, 735, 5},
    {"Boton_1", K::PictureButton, 5010, 3990, 1695, 735, 6},
};

}  // namespace

ui::ControlTable FrmBuMun::Controles() {
    return kControles;
}

FrmBuMun::FrmBuMun(QWidget* parent) : QDialog(parent), controles_(this, kControles) {
    setObjectName(QStringLiteral("FrmBuMun"));
    ui::makeModal(this, ui::ModalFrame::Caption, ui::twipsSize(9585, 4920));  // a title bar with the caption alone

    BarraKW22 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW22"));
    BarraKW22->setColorScheme(2);
    BarraKW22->setTitleSize(12);
    BarraKW21 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW21"));
    BarraKW21->setTitleSize(8);
    for (int i = 0; i < 2; ++i) Etiqueta[i] = controles_.get<QLabel>(QStringLiteral("Etiqueta"), i);
    TxtMunicipio = controles_.get<QLineEdit>(QStringLiteral("TxtMunicipio"));
    TxtMunicipio->setMaxLength(50);
    TxtProvincia = controles_.get<QLineEdit>(QStringLiteral("TxtProvincia"));
    TxtProvincia->setMaxLength(50);
    GridMun = controles_.get<ui::Grid>(QStringLiteral("GridMun"));
    for (int i = 0; i < 3; ++i) {
        Boton[i] = controles_.get<ui::PictureButton>(QStringLiteral("Boton"), i);
        // With no auto-default button, Enter does not click a button merely because it has focus.
        Boton[i]->setAutoDefault(false);
        // Index i selects the action in Boton_Click: 0 choose, 1 cancel, 2 search.
        connect(Boton[i], &QPushButton::clicked, this, [this, i] { Boton_Click(i); });
    }

    setTabOrder(TxtMunicipio, TxtProvincia);
    setTabOrder(TxtProvincia, Boton[2]);
    setTabOrder(Boton[2], GridMun);
    setTabOrder(GridMun, Boton[0]);
    setTabOrder(Boton[0], Boton[1]);

    // Load
    Prepara_Columnas();
    controles_.loadCaptions([](int n) { return Texto(kLiterales[n - 1]); });
    setWindowTitle(BarraKW22->titulo());

    ui::centerModal(this, ui::CenterOn::OwnerFrame);
}

std::optional<Municipio> FrmBuMun::Elige(QWidget* padre) {
    FrmBuMun picker(padre);
    // The result of exec is ignored; only elegido_ tells whether a choice was made.
    picker.exec();
    return picker.Elegido();
}

void FrmBuMun::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // once per showing, whatever activations follow
    if (mbMostrado) return;
    mbMostrado = true;
    TxtProvincia->setText(QStringLiteral("MORVEDA"));
    Busca_Municipios();
}

void FrmBuMun::Prepara_Columnas() {
    for (int c = 1; c <= 3; ++c) {
        GridMun->Columns(c).SetCaption(Texto(kColumnas[c - 1]));
        GridMun->Columns(c).SetWidth(kAnchos[c - 1]);
    }
}

void FrmBuMun::Busca_Municipios() {
    QString sql = QStringLiteral("SELECT MUNIMUNI, MUNIPROV, MUNICINE FROM TBBSMUNI");
    QStringList condiciones;
    std::vector<ado::Variant> parametros;
    // A blank box adds no condition; with both blank the query lists every municipality.
    if (!TxtMunicipio->text().trimmed().isEmpty()) {
        condiciones << QStringLiteral("MUNIMUNI LIKE ?");
        // The text is wrapped untrimmed, so "Bil " becomes "%Bil %" and its trailing space still
        // has to match.
        parametros.emplace_back((QLatin1Char('%') + TxtMunicipio->text() + QLatin1Char('%')).toStdString());
    }
    if (!TxtProvincia->text().trimmed().isEmpty()) {
        condiciones << QStringLiteral("MUNIPROV LIKE ?");
        parametros.emplace_back((QLatin1Char('%') + TxtProvincia->text() + QLatin1Char('%')).toStdString());
    }
    // With both boxes filled this gives WHERE MUNIMUNI LIKE ? AND MUNIPROV LIKE ?, with the
    // parameters in the same order as the conditions.
    if (!condiciones.isEmpty()) sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY MUNIPROV COLLATE SPANISH, MUNIMUNI COLLATE SPANISH");
    GridMun->SetDatos(Datos_Conexion(gsUbica + gsBaseAux, {}, gsClave), sql, parametros);
    GridMun->Rebind();
    Prepara_Columnas();
    GridMun->ClearSortKeys();
    // Key 2 is the province column, matching the ORDER BY that puts the province first.
    GridMun->SetSortKey(2);
}

void FrmBuMun::Boton_Click(int index) {
    switch (index) {
    case 0:  // choose
        // Row 0 means no row is selected; a row with no code in column 3 is refused with the same
        // warning.
        if (GridMun->Row() > 0 && !GridMun->Value(3).IsMissing()) {
            // Columns 3, 1 and 2 hold code, name and province, in the field order of Municipio.
            elegido_ = Municipio{GridMun->Text(3), GridMun->Text(1), GridMun->Text(2)};
            Anota_Eleccion(elegido_);
            accept();
            return;
        }
        Mensaje(Texto(kAvisoTitulo), Texto(kAvisoTexto), mensajes::Aviso, mensajes::Aceptar);
        return;
    case 1:  // cancel
        Anota_Eleccion(std::nullopt);
        // Calls QDialog::reject directly, because this class's reject calls Boton_Click(1) and
        // would recurse.
        QDialog::reject();
        return;
    default:  // search
        Busca_Municipios();
    }
}

void FrmBuMun::reject() {
    // Escape and closing the window go through the cancel path, so the globals are cleared the
    // same way.
    Boton_Click(1);
}
