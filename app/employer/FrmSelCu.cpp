/*
 * A modal dialog in which the user picks the selected entity's payment account from its active
 * accounts in TBBSCUBA, and stores it in the entity's TBBS80CB row. On opening, it fills the list
 * and then the eight boxes from the stored row, both keyed by gsNIF and gsDiscri through Clave.
 * Choose copies the current list row into the boxes. Accept checks the four visible boxes, writes
 * all eight to TBBS80CB and closes, and Cancel or Escape rejects. Choose and accept are disabled
 * when either read fails.
 */
#include "employer/FrmSelCu.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "ado/ConnectionString.h"
#include "ado/Recordset.h"
#include "mensajes/ServicioMensajes.h"
#include "resources/Recursos.h"
#include "shell/ModConexion.h"
#include "shell/ModFallos.h"
#include "shell/ModIni.h"
#include "shell/ModUtilGui.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "ui/ConsultLock.h"
#include "ui/Grid.h"
#include "ui/Modal.h"
#include "ui/PictureButton.h"
#include "ui/TitleBar.h"
#include "ui/Twips.h"

using namespace QZ8005LIB;

namespace {

// Columns of TBBS80CB in the order of the boxes Dato(0) to Dato(7).
const char* const kColumnas[8] = {"BSQZCEF", "BSQZCS",  "BSQZDIGC",   "BSQZNCB",
                                  "BSQZFJ",  "BSQZNIF", "BSQZDISCRI", "BSQZNCU"};
// Column of the account list copied into each box: CUENTA is 1, then the
// columns of TBBSCUBA in the table's order.
constexpr int kColumnaLista[8] = {6, 7, 8, 9, 2, 3, 4, 5};

using K = ui::ControlKind;
// Boxes Dato_0 to Dato_3 and their captions are positioned within FrameRELE. Boxes Dato_4 to
// Dato_7 carry no geometry, since they are never shown.
constexpr ui::ControlSpec kControles[] = {
    {"BarraKW21", K::TitleBar, 120, 60, 9210, 420, 262},
    {"Etiqueta_0", K::Label, 120, 540, 9210, 645, 261},
    {"GridCuba", K::Grid, 120, 1260, 4695, 2175},
    {"Etiqueta_5", K::Label, 120, 3480, 4695, 615, 268, "GridCuba"},
    {"FrameRELE", K::Frame, 6360, 1260, 2970, 2175},
    // the four visible boxes, each under its caption
    {"Dato_0", K::TextBox, 120, 420, 735, 315, 0, nullptr, "FrameRELE"},
    {"Etiqueta_1", K::Label, 120, 165, 1095, 255, 127, "Dato_0", "FrameRELE"},
    {"Dato_1", K::TextBox, 1080, 420, 735, 315, 0, nullptr, "FrameRELE"},
    {"Etiqueta_2", K::Label, 1080, 165, 1095, 255, 128, "Dato_1", "FrameRELE"},
    {"Dato_2", K::TextBox, 2040, 420, 540, 315, 0, nullptr, "FrameRELE"},
    {"Etiqueta_3", K::Label, 2040, 165, 900, 255, 129, "Dato_2", "FrameRELE"},
    {"Dato_3", K::TextBox, 120, 1260, 1695, 315, 0, nullptr, "FrameRELE"},
    {"Etiqueta_4", K::Label, 120, 1005, 2055, 255, 130, "Dato_3", "FrameRELE"},
    // the rest of the chosen row, kept out of sight
    {.name = "Dato_4", .kind = K::TextBox, .hidden = true},
    {.name = "Dato_5", .kind = K::TextBox, .hidden = true},
    {.name = "Dato_6", .kind = K::TextBox, .hidden = true},
    {.name = "Dato_7", .kind = K::TextBox, .hidden = true},
    {"Boton_0", K::PictureButton, 4905, 1920, 1380, 855, 9020},
    {"Boton_1", K::PictureButton, 2520, 4200, 1815, 855, 9013},
    {"Boton_2", K::PictureButton, 5115, 4200, 1815, 855, 9017},
};

// This one query both reads the stored account and opens the row that Graba_Cuenta_Asignada
// writes, with Clave's two values for the markers.
const char* const kCuentaAsignada = "SELECT * FROM TBBS80CB WHERE BSQZNIF = ? AND BSQZDISCRI = ?";

// The key is read at each call, so it always follows the current gsNIF and gsDiscri.
std::vector<ado::Variant> Clave() {
    return {ado::Variant(gsNIF.toStdString()), ado::Variant(gsDiscri.toStdString())};
}

}  // namespace

ui::ControlTable FrmSelCu::Controles() {
    return kControles;
}

FrmSelCu::FrmSelCu(QWidget* parent) : QDialog(parent), controles_(this, kControles) {
    setObjectName(QStringLiteral("FrmSelCu"));
    ui::makeModal(this, ui::ModalFrame::Caption, ui::twipsSize(9450, 5175));  // a title bar with the caption alone

    BarraKW21 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW21"));
    BarraKW21->setColorScheme(2);
    BarraKW21->setTitleSize(12);

    for (int i = 0; i < 6; ++i) Etiqueta[i] = controles_.get<QLabel>(QStringLiteral("Etiqueta"), i);
    Etiqueta[0]->setWordWrap(true);

    GridCuba = controles_.get<ui::Grid>(QStringLiteral("GridCuba"));

    QFont negrita = Etiqueta[5]->font();
    negrita.setBold(true);
    Etiqueta[5]->setFont(negrita);
    Etiqueta[5]->setWordWrap(true);
    QPalette verde = Etiqueta[5]->palette();
    verde.setColor(QPalette::WindowText, QColor(0, 128, 0));
    Etiqueta[5]->setPalette(verde);

    FrameRELE = controles_.get<QFrame>(QStringLiteral("FrameRELE"));

    // the four visible boxes, each under its caption; the other four are hidden
    constexpr int kLargos[4] = {4, 4, 2, 10};
    // The four visible boxes are capped at 4, 4, 2 and 10 characters and locked, so they change
    // only through the choose button. The hidden four are neither capped nor locked.
    for (int i = 0; i < 8; ++i) {
        Dato[i] = controles_.get<QLineEdit>(QStringLiteral("Dato"), i);
        if (i < 4) {
            Dato[i]->setMaxLength(kLargos[i]);
            ui::lockTextBox(Dato[i]);
        }
    }

    for (int i = 0; i < 3; ++i) {
        Boton[i] = controles_.get<ui::PictureButton>(QStringLiteral("Boton"), i);
        // Without auto-default, a focused button does not become the dialog's default, so Enter
        // does not click it.
        Boton[i]->setAutoDefault(false);
        connect(Boton[i], &QPushButton::clicked, this, [this, i] { Boton_Click(i); });
    }

    setTabOrder(GridCuba, Boton[0]);
    setTabOrder(Boton[0], Boton[1]);
    setTabOrder(Boton[1], Boton[2]);

    // Load
    Carga_Textos();
    // Both reads run even when the list could not be read.
    const bool cuentas = Carga_Cuentas();
    const bool asignada = Recupera_Cuenta_Asignada();
    // A failed read may have filled some boxes before it stopped, so all of them are cleared. The
    // warning is given only when the list read fine; a list that failed has already been told by
    // Lee_Rejilla.
    if (!asignada) {
        for (QLineEdit* d : Dato) d->clear();
        if (cuentas) Avisa_Lectura(9021, 5043, QString::fromStdString(Datos_Aplicacion(gsBaseSys).dataSource));
    }
    // no account is chosen or stored over accounts that could not be read
    if (!cuentas || !asignada)
        for (int i : {0, 1}) Boton[i]->setEnabled(false);

    // The dialog is centred only after makeModal has given it its size.
    ui::centerModal(this, ui::CenterOn::Screen);
}

void FrmSelCu::Carga_Textos() {
    setWindowTitle(Carga_Texto(262));
    controles_.loadCaptions(&Carga_Texto);
    BarraKW21->setSubtitulo(Carga_Texto(269));
    Boton[0]->setIcon(Icono(QStringLiteral("SELEC")));
    Boton[1]->setIcon(Icono(QStringLiteral("ACEPTAR")));
    Boton[2]->setIcon(Icono(QStringLiteral("CANCELAR")));
}

// Only accounts whose CUBAACT is not 0 are listed, in CUBANCU order. Column 1 shows the joined
// account, and columns 2 to 11 are hidden but kept for choosing. Returns whether the list could be
// read.
bool FrmSelCu::Carga_Cuentas() {
    // "||" gives Null when any part is Null: such an account shows an empty entry
    GridCuba->SetDatos(Datos_Aplicacion({}),
                       QStringLiteral("SELECT CUBACEF || ' ' || CUBACS || ' ' || CUBADIGC || ' ' || CUBANCB "
                                      "AS CUENTA, TBBSCUBA.* FROM TBBSCUBA "
                                      "WHERE CUBANIF = ? AND CUBADISCRI = ? AND CUBAACT <> 0 ORDER BY CUBANCU"),
                       Clave());
    const bool leida = Lee_Rejilla(GridCuba, 9021);
    GridCuba->Columns(1).SetCaption(Carga_Texto(262));
    GridCuba->Columns(1).SetWidth(GridCuba->WidthTwips() - 300);
    for (int i = 2; i <= 11; ++i) GridCuba->Columns(i).SetVisible(false);
    GridCuba->SetBold(true);
    return leida;
}

// Returns false, with a log entry, when there is no ADO object. A missing row leaves the boxes
// untouched and still counts as a successful read. Fields are read by name, in kColumnas order.
bool FrmSelCu::Recupera_Cuenta_Asignada() {
    if (!Nuevo_ADO()) {
        Registra_Fallo(QStringLiteral("Reading the payment account"), QStringLiteral("no QZADO05 object"));
        return false;
    }
    Conexion cn;
    return Intenta(QStringLiteral("Reading the payment account"), [&] {
        const ado::RecordsetPtr rs = cn.Lee(kCuentaAsignada, Clave());
        if (!rs->Eof())
            for (int i = 0; i < 8; ++i)
                Dato[i]->setText(QString::fromStdString(rs->Fields()[kColumnas[i]].Value().AsText()));
        rs->Close();
    });
}

bool FrmSelCu::Graba_Cuenta_Asignada() {
    const QString queSeHace = QStringLiteral("Storing the payment account in ") + gsUbica + gsBaseDatos;
    if (!Nuevo_ADO()) {
        Registra_Fallo(queSeHace, QStringLiteral("no QZADO05 object"));
        return false;
    }
    Conexion cn;
    ado::RecordsetPtr rs;
    // If the connection did not open, its own error code is used. Any nonzero code is logged with
    // the table and returns false.
    if (const std::int32_t n = cn ? cn.Abre(rs, kCuentaAsignada, Sin_Bloqueo, Clave()) : cn.Error()) {
        Registra_Fallo(queSeHace, n, QStringLiteral("TBBS80CB could not be opened"));
        return false;
    }
    // a change that fails is dropped; the recordset closes with the connection
    return Intenta(queSeHace, [&] {
        // The flag that StoreRow passes is ignored: all eight boxes are written by column name
        // either way.
        ado::StoreRow(*rs, [&](bool) {
            for (int i = 0; i < 8; ++i) rs->Fields()[kColumnas[i]] = ado::Variant(Dato[i]->text().toStdString());
        });
    });
}

void FrmSelCu::Boton_Click(int index) {
    switch (index) {
    case 0:  // choose: the current account into the boxes
        // Row 0 means there is no current account, for example in an empty list, so nothing is
        // copied. Otherwise Dato_0 takes list column 6 and Dato_4 takes column 2, following
        // kColumnaLista.
        if (GridCuba->Row() == 0) return;
        for (int i = 0; i < 8; ++i) Dato[i]->setText(GridCuba->Text(kColumnaLista[i]));
        return;
    case 1:  // accept
        // Only the four visible boxes must be filled; the hidden ones may be empty.
        for (int i = 0; i < 4; ++i) {
            if (Dato[i]->text().isEmpty()) {
                Mensaje(6001, 5036, mensajes::Aviso, mensajes::Aceptar);
                return;
            }
        }
        if (Graba_Cuenta_Asignada()) {
            accept();
            return;
        }
        // the choice stays in the boxes, to accept again or cancel
        Mensaje(262, Carga_Texto(5051) + QChar(13) + gsUbica + gsBaseDatos, mensajes::Aviso, mensajes::Aceptar);
        return;
    default:  // cancel
        // The base reject closes the dialog as rejected, which avoids calling the override below
        // again.
        QDialog::reject();
    }
}

// Escape and the close button reach this override, and go through Boton_Click(2) like the cancel
// button.
void FrmSelCu::reject() {
    Boton_Click(2);
}
