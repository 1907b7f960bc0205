/*
 * Shows the salary complements of the open contract for one situation and one type as a modal list
 * over the table TBBS80DCC. The key is the contract key (Contrato_Abierto) plus gsSitMejora and
 * gsTipoComplemento, which the caller sets before the dialog opens. Buttons 0 to 2 (new, modify,
 * delete) and 5 (back) act on the list. New and modify show FrameABM over the list, with a
 * description box and an amount box, and buttons 3 and 4 store or cancel. A new complement is
 * numbered MAX + 1 within the key. Suma_Complementos and the key helpers are free functions, so
 * the contract page can add up the complements after the dialog closes.
 */
#include "editors/Frm80Comp.h"

#include <QFont>
#include <QFrame>
#include <QLabel>

#include <cmath>

#include "QZ8005LIB/RowKey.h"
#include "ado/Connection.h"
#include "ado/ConnectionString.h"
#include "ado/Recordset.h"
#include "editors/CajaLineas.h"
#include "editors/ModCampos.h"
#include "resources/Recursos.h"
#include "shell/ModConexion.h"
#include "shell/ModFallos.h"
#include "shell/ModIni.h"
#include "shell/ModUtil.h"
#include "shell/ModUtilGui.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "ui/Grid.h"
#include "ui/Modal.h"
#include "ui/PictureButton.h"
#include "ui/TextBox.h"
#include "ui/TitleBar.h"
#include "ui/Twips.h"

namespace {

using K = ui::ControlKind;
// The frame lies over the list and its three buttons.
constexpr ui::ControlSpec kControles[] = {
    {"BarraKW21", K::TitleBar, 0, 0, 10575, 300},
    {"GridComp", K::Grid, 360, 360, 7575, 2775, 247},
    {"Boton_0", K::PictureButton, 8040, 600, 2175, 735, 9015},
    {"Boton_1", K::PictureButton, 8040, 1440, 2175, 735, 9016},
    {"Boton_2", K::PictureButton, 8040, 2280, 2175, 735, 9011},
    {"Boton_5", K::PictureButton, 7800, 3240, 2415, 735, 9008},
    {.name = "FrameABM", .kind = K::Frame, .left = 360, .top = 360, .width = 9855, .height = 2775, .hidden = true},
    {.name = "Etiqueta_0",
     .kind = K::Label,
     .left = 120,
     .top = 720,
     .width = 6615,
     .height = 255,
     .caption = 247,
     .parent = "FrameABM"},
    {.name = "Boton_3",
     .kind = K::PictureButton,
     .left = 7200,
     .top = 360,
     .width = 2415,
     .height = 735,
     .caption = 9010,
     .parent = "FrameABM"},
    {.name = "Boton_4",
     .kind = K::PictureButton,
     .left = 7200,
     .top = 1440,
     .width = 2415,
     .height = 735,
     .caption = 9017,
     .parent = "FrameABM"},
};

// The one amount box of the edit frame: index 1, with caption 248 as its label, placed in
// FrameABM.
const Caja kCajas[] = {
    {1,
     Clase::Importe,
     {2160, 1680, 1095, 285},
     248,
     {120, 1680, 2055, 255},
     9,
     opcion::kSinMayusculas | opcion::kColorSiempre | opcion::kEdicionAntes,
     "FrameABM"},
};

// Icon names in the order of Boton_0 to Boton_5.
const char* const kIconos[6] = {"NUEVO", "MODIFICAR", "BORRAR", "GENERAR", "CANCELAR", "ANTERIOR"};

// Whether the connection is open; a connection that cannot open is logged
// with what it was for.
bool Abierta(const Conexion& cn, const QString& psQueSeHace) {
    // Only a connection that failed is logged; the result is still taken from Abierta().
    if (!cn) Registra_Fallo(psQueSeHace, cn.Error(), QStringLiteral("The application database cannot be opened"));
    return cn.Abierta();
}

// The key of the open contract: the entity, the aid line, glIDEC.
QZ8005LIB::RowKey Contrato_Abierto() {
    // The four values of the contract key, in the order that where() and values() use.
    return {gsNIF.toStdString(), gsDiscri.toStdString(), giProyecto, static_cast<std::int32_t>(glIDEC)};
}

}  // namespace

std::string Condicion_Complementos() {
    // The two extra placeholders must stay last, because Clave_Complementos appends their values
    // after the contract key's.
    return Contrato_Abierto().where() + " AND BSQZSITMEJ = ? AND BSQZTICOM = ?";
}

std::vector<ado::Variant> Clave_Complementos() {
    // The values follow the placeholders of Condicion_Complementos in order: the contract key,
    // then situation, then type.
    std::vector<ado::Variant> valores = Contrato_Abierto().values();
    valores.emplace_back(gsSitMejora.toStdString());
    valores.emplace_back(gsTipoComplemento.toStdString());
    return valores;
}

ui::ControlTable Frm80Comp::Controles() {
    return kControles;
}

Frm80Comp::Frm80Comp(QWidget* parent) : QDialog(parent), controles_(this, kControles) {
    setObjectName(QStringLiteral("Frm80Comp"));
    // A modal window with a caption-only title bar, 10575 by 4110 twips.
    ui::makeModal(this, ui::ModalFrame::Caption, ui::twipsSize(10575, 4110));  // a title bar with the caption alone

    BarraKW21 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW21"));
    BarraKW21->setColorScheme(2);
    BarraKW21->setTitleSize(10);
    GridComp = controles_.get<ui::Grid>(QStringLiteral("GridComp"));
    // Moving through the list refills the edit boxes from the selected row.
    connect(GridComp, &ui::Grid::RowChange, this, [this] { GridComp_RowChange(); });
    FrameABM = controles_.get<QFrame>(QStringLiteral("FrameABM"));
    FrameABM->setAutoFillBackground(true);  // it hides the list beneath
    for (int i = 0; i < 6; ++i) {
        Boton[i] = controles_.get<ui::PictureButton>(QStringLiteral("Boton"), i);
        // Without auto-default, Enter does not press whichever button has the focus.
        Boton[i]->setAutoDefault(false);
        connect(Boton[i], &QPushButton::clicked, this, [this, i] { Boton_Click(i); });
    }
    Etiqueta_0 = controles_.get<QLabel>(QStringLiteral("Etiqueta_0"));
    // The multi-line description box is created by hand inside the frame, below Etiqueta_0, which
    // names it.
    Dato_0 = new CajaLineas(FrameABM);
    Dato_0->setObjectName(QStringLiteral("Dato_0"));
    Dato_0->setTypingLimit(100);
    ui::setTwipsGeometry(Dato_0, 120, 1080, 6615, 495);
    Etiqueta_0->setBuddy(Dato_0);
    campos_ = new Campos(this);
    campos_->Construye(std::span<const Caja>(kCajas));
    Dato_1 = campos_->Dato(1);
    QFont negrita = Etiqueta_0->font();
    negrita.setBold(true);
    Etiqueta_0->setFont(negrita);
    campos_->Etiqueta(1)->setFont(negrita);
    // Tab order inside the edit frame: description, amount, store, cancel.
    setTabOrder(Dato_0, Dato_1);
    setTabOrder(Dato_1, Boton[3]);
    setTabOrder(Boton[3], Boton[4]);

    // Load
    Carga_Rejilla();
    Inicializa_Pantalla();

    ui::centerModal(this, ui::CenterOn::OwnerFrame);
}

void Frm80Comp::Inicializa_Pantalla() {
    controles_.loadCaptions(&Carga_Texto);
    // Type "S" takes caption 241, and any other type takes 242.
    BarraKW21->setTitulo(Carga_Texto(gsTipoComplemento == QLatin1String("S") ? 241 : 242));
    BarraKW21->setPicture(Icono(QStringLiteral("COMP")));
    setWindowTitle(BarraKW21->titulo());
    for (int i = 0; i < 6; ++i) Boton[i]->setIcon(Icono(QString::fromLatin1(kIconos[i])));
    Dato_0->setAccessibleName(Etiqueta_0->text());
    Dato_1->setAccessibleName(campos_->Etiqueta(1)->text());
    // The dialog opens in list mode, with the edit frame hidden.
    Estado_Edicion(false);
}

void Frm80Comp::Carga_Rejilla(std::int32_t plIdCom) {
    GridComp->SetDatos(Datos_Aplicacion({}),
                       QStringLiteral("SELECT BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZSITMEJ, BSQZTICOM,"
                                      " BSQZIDCOM, BSQZDESC, BSQZCOMP FROM TBBS80DCC%1 ORDER BY BSQZIDCOM")
                           .arg(QString::fromStdString(Condicion_Complementos())),
                       Clave_Complementos());
    // leida_ records whether the grid could be read; when it could not, Nuevo stays disabled.
    leida_ = Lee_Rejilla(GridComp, gsTipoComplemento == QLatin1String("S") ? 241 : 242);
    // Columns 1 to 7 are the key and the id (column 7 is BSQZIDCOM); only the description (8) and
    // the amount (9) are shown.
    for (int c = 1; c <= 7; ++c) GridComp->Columns(c).SetVisible(false);
    GridComp->Columns(8).SetCaption(Carga_Texto(247));
    GridComp->Columns(9).SetCaption(Carga_Texto(248));
    GridComp->Columns(9).AutoSize();
    // The description takes the rest of the width. For example, a grid 7575 twips wide with an
    // amount column 1200 wide gives 7575 − 1200 − 300 = 6075.
    GridComp->Columns(8).SetWidth(
        static_cast<int>(std::lround(GridComp->WidthTwips() - GridComp->Columns(9).Width() - 300.0)));
    // With the default id of 0, the search is skipped. Otherwise the rows are scanned until column
    // 7 equals the id that was stored.
    if (plIdCom != 0)
        for (int r = 1; r <= GridComp->RowCount(); ++r) {
            GridComp->SetRow(r);
            if (GridComp->Value(7).AsLong() == plIdCom) break;
        }
    // An empty selection, or an id that was not found (the scan stops on the last row), falls back
    // to the first row.
    if (GridComp->Row() == 0 || GridComp->Value(7).AsLong() != plIdCom) GridComp->SetRow(1);
    const bool filas = GridComp->RowCount() > 0;
    Boton[1]->setEnabled(filas);
    Boton[2]->setEnabled(filas);
    if (!leida_) Boton[0]->setEnabled(false);
    // Refills the edit boxes from the row just chosen.
    GridComp_RowChange();
}

void Frm80Comp::GridComp_RowChange() {
    // An empty list leaves the edit boxes as they are.
    if (GridComp->RowCount() == 0) return;
    Dato_0->setText(GridComp->Text(8));
    const ado::Variant importe = GridComp->Value(9);
    // A null amount shows as 0.
    Dato_1->setText(Texto_Importe(importe.IsMissing() ? 0.0 : importe.AsDouble()));
}

void Frm80Comp::Estado_Edicion(bool pbEditando) {
    const bool filas = GridComp->RowCount() > 0;
    // nothing is stored over complements that could not be read
    Boton[0]->setEnabled(!pbEditando && leida_);
    Boton[1]->setEnabled(!pbEditando && filas);
    Boton[2]->setEnabled(!pbEditando && filas);
    Boton[3]->setEnabled(pbEditando);
    Boton[4]->setEnabled(pbEditando);
    // Anterior is off while editing, so the dialog cannot be left with the edit half done.
    Boton[5]->setEnabled(!pbEditando);
    GridComp->setEnabled(!pbEditando);
    FrameABM->setVisible(pbEditando);
    // Raised so that the filled frame covers the grid beneath it.
    if (pbEditando) FrameABM->raise();
}

void Frm80Comp::Boton_Click(int index) {
    switch (index) {
    case 0:  // Nuevo
    case 1:  // Modificar
        // msModo tells Graba_Complemento whether to number a new row ("A") or to rewrite mlIdCom
        // ("M").
        msModo = index == 0 ? QStringLiteral("A") : QStringLiteral("M");
        if (index == 0) {
            Dato_0->setText(QString());
            Dato_1->setText(QStringLiteral("0"));
        } else {
            // The id is taken now, so the row that is stored is the one that was selected when
            // Modificar was pressed.
            mlIdCom = GridComp->Value(7).AsLong();
            GridComp_RowChange();
        }
        Estado_Edicion(true);
        Dato_0->setFocus(Qt::OtherFocusReason);
        return;
    case 2:  // Borrar
        // Deletion needs a Yes answer. The boxes are cleared and the list reloaded even when
        // deletion fails.
        if (Mensaje(9011, 5022, mensajes::Pregunta, mensajes::SiNo) != mensajes::RespuestaSi) return;
        if (!Borra_Complemento()) Mensaje(9011, 5021, mensajes::Aviso, mensajes::Aceptar);
        Dato_0->setText(QString());
        Dato_1->setText(QString());
        Carga_Rejilla();
        return;
    case 3: {  // Grabar
        // A failed check leaves the frame open with the focus on the box at fault.
        if (!Valida_Datos()) return;
        std::int32_t id = 0;
        if (!Graba_Complemento(msModo, id)) {
            Mensaje(9010, 5040, mensajes::Aviso, mensajes::Aceptar);
            return;
        }
        Estado_Edicion(false);
        // Reloading with the stored id selects that row again, whether it is new or modified.
        Carga_Rejilla(id);
        return;
    }
    case 4:  // Cancelar
        Dato_0->setText(QString());
        Dato_1->setText(QString());
        Estado_Edicion(false);
        // The boxes are refilled from the row that is still selected.
        GridComp_RowChange();
        return;
    default:  // Anterior
        // Anterior is the only way out, because reject() does nothing.
        accept();
    }
}

// Left empty, so Escape, and a close that goes through reject, do not close the dialog.
void Frm80Comp::reject() {}

bool Frm80Comp::Valida_Datos() {
    auto falla = [](int titulo, int texto, QWidget* caja) {
        Mensaje(titulo, texto, mensajes::Aviso, mensajes::Aceptar);
        caja->setFocus(Qt::OtherFocusReason);
        return false;
    };
    // The checks run in order: description, then amount. The first one that fails warns and takes
    // the focus.
    if (Dato_0->text().isEmpty()) return falla(6001, 5007, Dato_0);
    if (Dato_1->text().isEmpty()) return falla(6001, 5007, Dato_1);
    // A text that is not a number reads as 0, so "abc" fails here with message 5013, as 0 and
    // negative amounts do.
    if (Importe_Texto(Dato_1->text()) <= 0) return falla(6002, 5013, Dato_1);
    return true;
}

std::optional<double> Suma_Complementos() {
    const QString queSeHace = QStringLiteral("Adding up the salary complements of a contract");
    // nullopt when the data layer cannot start, when the connection cannot open, or when the query
    // fails inside Intenta and suma is left unset.
    if (!Nuevo_ADO()) return std::nullopt;
    Conexion cn;
    if (!Abierta(cn, queSeHace)) return std::nullopt;
    std::optional<double> suma;
    Intenta(queSeHace, [&] {
        const ado::Variant v =
            cn.Valor("SELECT SUM(BSQZCOMP) AS IMPORTE FROM TBBS80DCC" + Condicion_Complementos(), Clave_Complementos());
        // SUM over no rows gives no value, which is taken as 0.
        suma = v.IsMissing() ? 0.0 : v.AsDouble();
    });
    return suma;
}

bool Frm80Comp::Graba_Complemento(const QString& psModo, std::int32_t& plIdCom) {
    const QString queSeHace = QStringLiteral("Storing a salary complement");
    // An id of 0 means numbering failed, and nothing is stored.
    plIdCom = psModo == QLatin1String("A") ? Obten_ID_Complemento() : mlIdCom;
    if (plIdCom == 0) return false;
    Conexion cn;
    if (!Abierta(cn, queSeHace)) return false;
    std::vector<ado::Variant> valores = Clave_Complementos();
    valores.emplace_back(plIdCom);
    ado::RecordsetPtr rs;
    // A nonzero result from Abre is a failure code, which is logged.
    if (const std::int32_t n = cn.Abre(rs, "SELECT * FROM TBBS80DCC" + Condicion_Complementos() + " AND BSQZIDCOM = ?",
                                       QZ8005LIB::Sin_Bloqueo, valores)) {
        Registra_Fallo(queSeHace, n, QStringLiteral("The complements cannot be read"));
        return false;
    }
    return Intenta(queSeHace, [&] {
        // The key columns are written only when the row is new; a modified row keeps them and gets
        // a new description and amount.
        ado::StoreRow(*rs, [&](bool nueva) {
            if (nueva) {
                // These names follow the order of valores: the key values of Clave_Complementos,
                // then the id.
                const char* const columnas[] = {"BSQZNIF",    "BSQZDISCRI", "BSQZIDPRO", "BSQZIDEC",
                                                "BSQZSITMEJ", "BSQZTICOM",  "BSQZIDCOM"};
                for (std::size_t i = 0; i < valores.size(); ++i) rs->Fields()[columnas[i]].SetValue(valores[i]);
            }
            rs->Fields()["BSQZDESC"].SetValue(ado::Variant(Dato_0->text().toStdString()));
            // The amount is stored as the number read from the box; a text that is not a number
            // stores 0.
            rs->Fields()["BSQZCOMP"].SetValue(ado::Variant(Importe_Texto(Dato_1->text())));
        });
    });
}

std::int32_t Frm80Comp::Obten_ID_Complemento() {
    const QString queSeHace = QStringLiteral("Numbering a salary complement");
    Conexion cn;
    if (!Abierta(cn, queSeHace)) return 0;
    std::int32_t id = 0;
    Intenta(queSeHace, [&] {
        const ado::Variant maximo =
            cn.Valor("SELECT MAX(BSQZIDCOM) AS ID FROM TBBS80DCC" + Condicion_Complementos(), Clave_Complementos());
        // The new id is one above the highest in the key, so a maximum of 7 gives 8, and a key
        // with no rows gives 1.
        id = maximo.IsMissing() ? 1 : maximo.AsLong() + 1;
        // A result below 1 becomes 0, which Graba_Complemento treats as failure.
        if (id < 1) id = 0;
    });
    return id;
}

bool Frm80Comp::Borra_Complemento() {
    const QString queSeHace = QStringLiteral("Deleting a salary complement");
    // No row is selected, so nothing is deleted.
    if (GridComp->Row() == 0) return false;
    Conexion cn;
    if (!Abierta(cn, queSeHace)) return false;
    // Deletes by the key plus the id in grid column 7.
    const std::int32_t id = GridComp->Value(7).AsLong();
    std::vector<ado::Variant> valores = Clave_Complementos();
    valores.emplace_back(id);
    long filas = 0;
    const bool hecho = Intenta(queSeHace, [&] {
        cn.cn()->Execute("DELETE FROM TBBS80DCC" + Condicion_Complementos() + " AND BSQZIDCOM = ?", valores, &filas);
    });
    // Success needs the statement to run and at least one row to be deleted.
    return hecho && filas > 0;
}
