/*
 * Builds and runs the export screen of the selected entity (gsNIF, gsDiscri). The screen shows a
 * grid of the entity's ENVIO rows, the last export as the EXPORTA table records it, and buttons
 * back, export and print. Export runs a fixed chain. A bank account row must exist. FrmTiEnv then
 * picks the sending type and names the archive through globals. ModExporta prepares the copy and
 * sends it to the diskette or the folder, and only after that is the EXPORTA row written. The
 * members msUbicacion, msFichero and msFechaExp hold both what the labels show and what
 * Graba_Ultima_Exportacion writes. Printing goes through a replaceable hook so tests can record
 * it.
 */
#include "export/FrmExpor.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>

#include <cmath>

#include "QZ8005LIB/QZ8005LIB.h"
#include "ado/Recordset.h"
#include "com/Error.h"
#include "com/Runtime.h"
#include "export/FrmTiEnv.h"
#include "export/ImprimeSolicitud.h"
#include "export/ModExporta.h"
#include "mensajes/ServicioMensajes.h"
#include "resources/Recursos.h"
#include "shell/MDIQZ05.h"
#include "shell/MensajeSimple.h"
#include "shell/ModConexion.h"
#include "shell/ModFallos.h"
#include "shell/ModIni.h"
#include "shell/ModUtilGui.h"
#include "shell/ModVar.h"
#include "shell/Pantallas.h"
#include "shell/Textos.h"
#include "ui/Grid.h"
#include "ui/Modal.h"
#include "ui/PictureButton.h"
#include "ui/TitleBar.h"
#include "ui/Twips.h"

using namespace QZ8005LIB;

namespace {

using K = ui::ControlKind;
// Positions and sizes are in twips, inside a dialog of 10605 by 8400. controles_ creates every
// control from this table, and the constructor fetches each one by the name given here, so a
// renamed entry breaks that lookup.
constexpr ui::ControlSpec kControles[] = {
    {"BarraKW21", K::TitleBar, 120, 60, 10335, 540, 9018},
    {"GridPro", K::Grid, 120, 660, 10335, 5535},
    {"DatosExp", K::GroupBox, 120, 6255, 10335, 1095, 249},
    // each caption names the label of its value while that shows nothing
    {"Etiqueta_0", K::Label, 240, 360, 1635, 255, 250, "Etiqueta_2", "DatosExp"},
    {"Etiqueta_2", K::Label, 1935, 360, 2715, 255, 0, nullptr, "DatosExp"},
    {"Etiqueta_1", K::Label, 4770, 360, 1095, 255, 251, "Etiqueta_3", "DatosExp"},
    {"Etiqueta_3", K::Label, 5925, 300, 4290, 510, 0, nullptr, "DatosExp"},
    {"Boton_0", K::PictureButton, 120, 7485, 2415, 735, 9014},
    {"Boton_1", K::PictureButton, 5625, 7485, 2415, 735, 9019},
    {"Boton_2", K::PictureButton, 8040, 7485, 2415, 735, 9004},
};

// Readers use only the first row this returns. Graba_Ultima_Exportacion updates that row, or adds
// one when the entity has none. The two parameters come from Clave in NIF, DISCRI order.
const char* const kUltima = "SELECT * FROM EXPORTA WHERE NIF = ? AND DISCRI = ?";

// Bind values for every NIF = ? AND DISCRI = ? query in this file, always in that order. They are
// read from the globals at call time, so they follow the entity selected when the query runs.
std::vector<ado::Variant> Clave() {
    return {ado::Variant(gsNIF.toStdString()), ado::Variant(gsDiscri.toStdString())};
}

// Empty by default, so Imprime falls back to Imprime_Solicitud. Every FrmExpor shares this one
// hook.
FrmExpor::Impresion gImpresion;

// Null or missing values read as an empty string instead of being converted to text.
QString Texto_Campo(const ado::RecordsetPtr& rs, const char* campo) {
    const ado::Variant v = rs->Fields()[campo].Value();
    return v.IsNull() || v.IsMissing() ? QString() : QString::fromStdString(v.AsText());
}

}  // namespace

ui::ControlTable FrmExpor::Controles() {
    return kControles;
}

// Swaps the new hook in and hands back the previous one, so a test can put it back with a second
// call.
FrmExpor::Impresion FrmExpor::Cambia_Impresion(Impresion nueva) {
    std::swap(gImpresion, nueva);
    return nueva;
}

// controles_ creates the whole control table before the body runs, so every get below finds its
// widget. Loading starts only after fonts, palettes and button signals are set up.
FrmExpor::FrmExpor(QWidget* parent) : QDialog(parent), controles_(this, kControles) {
    setObjectName(QStringLiteral("FrmExpor"));
    ui::makeModal(this, ui::ModalFrame::None, ui::twipsSize(10605, 8400));  // no title bar

    BarraKW21 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW21"));
    BarraKW21->setTitleSize(12);
    BarraKW21->setTitleBold(true);
    GridPro = controles_.get<ui::Grid>(QStringLiteral("GridPro"));
    GridPro->horizontalHeader()->setSectionsMovable(false);
    DatosExp = controles_.get<QGroupBox>(QStringLiteral("DatosExp"));
    QFont negrita = DatosExp->font();
    negrita.setBold(true);
    DatosExp->setFont(negrita);
    for (int i = 0; i < 4; ++i) {
        Etiqueta[i] = controles_.get<QLabel>(QStringLiteral("Etiqueta"), i);
        // Captions 0 and 1 keep the dialog font, while the value labels 2 and 3 are bold.
        Etiqueta[i]->setFont(i >= 2 ? negrita : font());
    }
    QPalette azul = Etiqueta[2]->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Etiqueta[2]->setPalette(azul);
    Etiqueta[3]->setPalette(azul);
    // Muestra_Ruta measures the path against this word-wrapped, top-aligned label.
    Etiqueta[3]->setWordWrap(true);
    Etiqueta[3]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (int i = 0; i < 3; ++i) {
        Boton[i] = controles_.get<ui::PictureButton>(QStringLiteral("Boton"), i);
        // Not auto-default, so giving focus to a picture button does not make Enter press it.
        Boton[i]->setAutoDefault(false);
        connect(Boton[i], &QPushButton::clicked, this, [this, i] { Boton_Click(i); });
    }

    // Load
    Carga_Literales();
    // The grid is filled before the buttons are enabled, because the export button depends on its
    // row count.
    Carga_Grid();
    // Printing stays off until an export in this dialog has copied its archive; Boton_Click turns
    // it on then.
    Boton[2]->setEnabled(false);
    // An entity with no ENVIO rows has nothing to export.
    Boton[1]->setEnabled(GridPro->RowCount() > 0);

    ui::centerModal(this, ui::CenterOn::OwnerElseScreen);
}

// Captions come from the text table before the title and icons are set. Muestra_Registrada then
// fills the value labels from EXPORTA.
void FrmExpor::Carga_Literales() {
    controles_.loadCaptions(&Carga_Texto);
    BarraKW21->setPicture(Icono(QStringLiteral("ENVIO")));
    BarraKW21->setTitulo(Carga_Texto(9018));
    setAccessibleName(BarraKW21->titulo());  // the window has no title of its own
    Muestra_Registrada();
    Boton[0]->setIcon(Icono(QStringLiteral("PANPRIN")));
    Boton[1]->setIcon(Icono(QStringLiteral("ENVIO")));
    Boton[2]->setIcon(Icono(QStringLiteral("IMPRIMIR")));
}

// Shows the members as they stand, without touching the database, so callers set the members
// first.
void FrmExpor::Muestra_Ultima() {
    Etiqueta[2]->setText(msFechaExp);
    Muestra_Ruta(Etiqueta[3], msUbicacion, msFichero);
}

void FrmExpor::Muestra_Registrada() {
    // On a failed read the members are cleared, so the labels never keep the values of an export
    // that was not recorded.
    if (!Lee_Ultima_Exportacion()) {
        msUbicacion.clear();
        msFichero.clear();
        msFechaExp.clear();
    }
    Muestra_Ultima();
}

// Loads the entity's ENVIO rows ordered by project, then by line, and applies Lee_Rejilla with
// 9018. The columns are reshaped only when Lee_Rejilla succeeds and at least 13 columns exist;
// otherwise the grid is left as it is.
void FrmExpor::Carga_Grid() {
    GridPro->SetDatos(Datos_Aplicacion({}),
                      QStringLiteral("SELECT * FROM ENVIO WHERE BSQZNIF = ? AND BSQZDISCRI = ? "
                                     "ORDER BY BSQZIDPRO, BSQZIDEC"),
                      Clave());
    if (!Lee_Rejilla(GridPro, 9018)) return;
    if (GridPro->ColumnCount() < 13) return;
    // The sort column follows the language: 2 when giIdioma is 1, otherwise 3.
    GridPro->SetSortKey(giIdioma == 1 ? 2 : 3);
    // Columns 1 to 7 are hidden. Columns 8, 9 and 13 are sized to their content before the
    // remaining width is measured.
    for (int c = 1; c <= 7; ++c) GridPro->Columns(c).SetVisible(false);
    GridPro->Columns(8).SetCaption(Carga_Texto(169));
    GridPro->Columns(8).AutoSize();
    GridPro->Columns(9).SetCaption(QStringLiteral("L"));
    GridPro->Columns(9).AutoSize();
    GridPro->Columns(13).AutoSize();
    // the three names share what the others leave inside the list, so that the
    // last column stays in sight
    const int resto = GridPro->InnerWidthTwips() - GridPro->Columns(8).Width() - GridPro->Columns(9).Width() -
                      GridPro->Columns(13).Width();
    // The result is rounded down to whole pixels, so the three columns never take more than resto.
    // Suppose kTwipsPerPixel were 15 and resto 7000. A third is 2333.3 twips, or 155.5 pixels,
    // which floors to 155 pixels, so ancho is 2325 twips.
    const int ancho = static_cast<int>(std::floor(resto / 3.0 / ui::kTwipsPerPixel)) * ui::kTwipsPerPixel;
    for (int c = 10; c <= 12; ++c) {
        // Columns 10, 11 and 12 take texts 170, 171 and 172 as captions.
        GridPro->Columns(c).SetCaption(Carga_Texto(160 + c));
        GridPro->Columns(c).SetWidth(ancho);
    }
}

// Index 0 is back, 1 is export and 2 is print.
void FrmExpor::Boton_Click(int index) {
    if (index == 0) {
        accept();
        return;
    }
    if (index == 2) {
        Imprime();
        return;
    }

    // With no row in TBBS80CB the export is not attempted, and the account screen opens instead.
    if (!Existe_Cuenta_Bancaria()) {
        if (MDIQZ05* mdi = MDIQZ05::actual()) mdi->Muestra_Pantalla(pantalla::kCuenta);
        return;
    }
    {
        // The dialog lives only inside this block. Its choice, folder, archive name and time
        // survive in the globals it set, which Tipo_Envio and ModExporta read.
        FrmTiEnv tipo(this);
        tipo.exec();
    }
    const TipoEnvio envio = Tipo_Envio();
    // Cancel or Escape in FrmTiEnv ends the export here, with nothing changed.
    if (envio == TipoEnvio::Cancelado) return;
    // Prepara_Exportacion shows its own failure message.
    if (!Prepara_Exportacion()) return;

    bool copiado;
    if (envio == TipoEnvio::Disquete) {
        // While the diskette copy runs, any extra error detail appears as a plain message over
        // this window. The previous hook is put back afterwards.
        const CajaPlana antes = Cambia_Caja_Plana(
            [this](const QString& titulo, const QString& texto) { Muestra_Mensaje_Simple(this, titulo, texto); });
        copiado = Copia_A_Disquete();
        Cambia_Caja_Plana(antes);
    } else {
        copiado = Copia_A_Carpeta();
    }
    // Shows text 5027 after any message the copy itself gave. The labels and EXPORTA are left
    // untouched.
    if (!copiado) {
        Mensaje(9018, 5027, mensajes::Aviso, mensajes::Aceptar);
        return;
    }
    // The recorded location is the diskette root or the sending folder, whichever received the
    // archive.
    msUbicacion = envio == TipoEnvio::Disquete ? gsDisquete : gsUbicacionEnvio;
    msFichero = gsFicheroEnvio;
    msFechaExp = gsFechaHoraExp;
    Muestra_Ultima();
    if (Graba_Ultima_Exportacion()) {
        // The older archives go only once EXPORTA names the new one: at every
        // moment the recorded export is a file in the folder.
        if (envio == TipoEnvio::Carpeta) Borra_Envios_Anteriores();
        // The working folder's plain copies go; one that stays is in the system
        // log, and the next export empties the folder first.
        Vacia_Temporal();
        Mensaje(9018, 5026, mensajes::Informacion, mensajes::Aceptar);
    } else {
        // Done but not recorded: every archive of the sending folder stays.
        // EXPORTA still names an older one, which must stay a file there; the
        // new one is the export just done; and the others are told apart by a
        // record that has just failed. The next recorded export clears them. The
        // working folder stays too, until the next export empties it.
        const QString archivo = msUbicacion + msFichero;
        // The labels go back to what EXPORTA still records. archivo keeps the path just written,
        // so the warning can name it.
        Muestra_Registrada();
        // Character 13 separates the lines of the warning text.
        const QChar linea(13);
        Mensaje(9018,
                Carga_Texto(5052) + linea + gsUbica + gsBaseDatos + linea + Carga_Texto(5053) + QLatin1Char(' ') +
                    archivo + linea + Carga_Texto(5054),
                mensajes::Aviso, mensajes::Aceptar);
    }
    // The forms print after every successful copy, whether or not EXPORTA was written. The print
    // button stays enabled from then on.
    Imprime();
    Boton[2]->setEnabled(true);
}

void FrmExpor::Imprime() {
    if (gImpresion) gImpresion();
    else Imprime_Solicitud();
}

// Creates the _QZADO05 instance and stores it in goADO before reading. If that creation fails the
// answer is false, which sends the user to the account screen.
bool FrmExpor::Existe_Cuenta_Bancaria() {
    com::Ptr<_QZADO05> ado;
    if (com::Failed(com::CreateInstance(CLSID_QZADO05, ado))) return false;
    goADO = std::move(ado);
    bool hay = false;
    Intenta(QStringLiteral("Lectura de la cuenta bancaria de la entidad"), [&hay] {
        Conexion cn;
        ado::RecordsetPtr rs;
        // An open that fails, or one that finds no rows (Bof and Eof both true), counts as no
        // account.
        hay = cn &&
              cn.Abre(rs, "SELECT * FROM TBBS80CB WHERE BSQZNIF = ? AND BSQZDISCRI = ?", Solo_Lectura, Clave()) == 0 &&
              !(rs->Bof() && rs->Eof());
    });
    return hay;
}

// Reads straight into the members. A failed connection, a failed open or no row leaves the members
// untouched and returns false.
bool FrmExpor::Lee_Ultima_Exportacion() {
    bool leida = false;
    Intenta(QStringLiteral("Lectura de la última exportación en EXPORTA"), [this, &leida] {
        Conexion cn;
        ado::RecordsetPtr rs;
        if (!cn || cn.Abre(rs, kUltima, Sin_Bloqueo, Clave()) != 0 || rs->Eof()) return;
        msUbicacion = Texto_Campo(rs, "UBICACION");
        msFichero = Texto_Campo(rs, "FICHERO");
        msFechaExp = Texto_Campo(rs, "FECHAEXP");
        leida = true;
    });
    return leida;
}

// Opens with Sin_Bloqueo so the recordset can be updated. Either the open's error or the
// connection's error is thrown, which ends the lambda before grabado is set.
bool FrmExpor::Graba_Ultima_Exportacion() {
    bool grabado = false;
    const QString queSeHace =
        QStringLiteral("No se ha podido grabar la exportación en EXPORTA de ") + gsUbica + gsBaseDatos;
    Intenta(queSeHace, [this, &grabado] {
        Conexion cn;
        ado::RecordsetPtr rs;
        const std::int32_t n = cn ? cn.Abre(rs, kUltima, Sin_Bloqueo, Clave()) : cn.Error();
        if (n != 0) throw com::Error(n, "no se puede abrir la tabla");
        // The entity has no row yet, so a new one is added with its key before the values are set.
        if (rs->Bof() && rs->Eof()) {
            rs->AddNew();
            rs->Fields()["NIF"] = ado::Variant(gsNIF.toStdString());
            rs->Fields()["DISCRI"] = ado::Variant(gsDiscri.toStdString());
        }
        rs->Fields()["UBICACION"] = ado::Variant(msUbicacion.toStdString());
        rs->Fields()["FICHERO"] = ado::Variant(msFichero.toStdString());
        rs->Fields()["FECHAEXP"] = ado::Variant(msFechaExp.toStdString());
        // The row counts as written only once Update has returned.
        rs->Update();
        grabado = true;
    });
    return grabado;
}

// Escape acts as the back button, which accepts the dialog.
void FrmExpor::reject() {
    Boton_Click(0);
}
