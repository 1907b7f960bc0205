#include "employer/FrmEntid.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QToolBar>

#include <initializer_list>

#include "employer/ModProyecto.h"
#include "resources/Recursos.h"
#include "shell/Lineas.h"
#include "shell/MDIQZ05.h"
#include "shell/ModIni.h"
#include "shell/ModUtilGui.h"
#include "shell/ModVar.h"
#include "shell/Pantallas.h"
#include "shell/Textos.h"
#include "ui/Grid.h"
#include "ui/Hourglass.h"
#include "ui/PictureButton.h"
#include "ui/TitleBar.h"

namespace {

using K = ui::ControlKind;
// Frames and picture first: they lie under the controls.
constexpr ui::ControlSpec kControles[] = {
    {"Marco_0", K::Frame, 2040, 5400, 4455, 1215},
    {"Marco_1", K::Frame, 6840, 0, 4935, 6615},
    {"Imagen", K::Picture, 120, 5340, 2055, 2175},
    {"BarraKW21", K::TitleBar, 120, 240, 6615, 360, 101},
    {"Entidades", K::Grid, 120, 600, 6615, 4455, 101},
    {"BarraKW22", K::TitleBar, 120, 5040, 6615, 240, 104},
    {"BarraKW23", K::TitleBar, 6960, 240, 4695, 360, 157},
    {"Boton_0", K::PictureButton, 2160, 5640, 4215, 855, 9005},
    // the three aid lines, in the table's order
    {"Boton_1", K::PictureButton, 6960, 840, 4695, 855, kLineas[0].titulo},
    {"Boton_2", K::PictureButton, 6960, 1800, 4695, 855, kLineas[1].titulo},
    {"Boton_3", K::PictureButton, 6960, 2760, 4695, 855, kLineas[2].titulo},
    // shown only while the list is empty
    {.name = "Etiqueta_0",
     .kind = K::Label,
     .left = 2400,
     .top = 6720,
     .width = 9255,
     .height = 735,
     .caption = 257,
     .hidden = true},
};

// The nine columns, by position: the key and the name parts (hidden), then the
// tax number and the name as shown, joined with a Null part counting as ""
// (|| alone would make the whole text Null). Rows in the order of the table's
// key, so that it is stable.
const char* const kSqlEntidades =
    "SELECT DAGEFJ, substr(DAGENIF, -8), DAGEDISCRI, DAGERAZSOCIAL, DAGEDEPARTAMENTO, DAGEFJE, DAGEDATOSCOR,"
    " COALESCE(DAGEFJ, '') || COALESCE(substr(DAGENIF, -8), '') AS NIF,"
    " CASE WHEN DAGEDEPARTAMENTO IS NULL OR DAGEDEPARTAMENTO = '' THEN COALESCE(DAGERAZSOCIAL, '')"
    " ELSE COALESCE(DAGERAZSOCIAL, '') || ' - ' || DAGEDEPARTAMENTO END AS RAZON"
    " FROM TBBSDAGE ORDER BY DAGENIF, DAGEDISCRI, rowid";

// The aid line of Boton(1) to Boton(3).
const Linea& Linea_Del_Boton(int piBoton) {
    return kLineas[static_cast<size_t>(piBoton - 1)];
}

MDIQZ05* principal() {
    return MDIQZ05::actual();
}

bool Hay_Pantalla(const char* psPantalla) {
    const MDIQZ05* mdi = principal();
    return mdi && mdi->Hay_Pantalla(QLatin1String(psPantalla));
}

void Muestra_Pantalla(const char* psPantalla) {
    if (MDIQZ05* mdi = principal()) mdi->Muestra_Pantalla(QLatin1String(psPantalla));
}

// One button of the main window's toolbar, by its key, on or off.
void Estado_Boton_Barra(const QString& psClave, bool pbEstado) {
    if (MDIQZ05* mdi = principal()) mdi->Estado_Boton(psClave, pbEstado);
}

// Captions wider than their buttons get a smaller letter, down to 7 points.
void Ajusta_Letra(std::initializer_list<QPushButton*> botones) {
    QFont letra = (*botones.begin())->parentWidget()->font();
    auto cabe = [&] {
        for (QPushButton* b : botones)
            if (QFontMetrics(letra).horizontalAdvance(b->text()) > b->width() - 16) return false;
        return true;
    };
    while (letra.pointSizeF() > 7.0 && !cabe()) letra.setPointSizeF(letra.pointSizeF() - 0.5);
    for (QPushButton* b : botones) b->setFont(letra);
}

}  // namespace

void Conecta_Entidades(MDIQZ05& ventana) {
    ventana.Cambia_Lista_Entidades([] { return new FrmEntid; });
    // the flags the list's claims set, left by a program that ended inside its aid lines
    ventana.Cambia_Desbloqueo(&Libera_Proyectos);
}

ui::ControlTable FrmEntid::Controles() {
    return kControles;
}

FrmEntid::FrmEntid(QWidget* parent) : ListaEntidades(parent), controles_(this, kControles) {
    setObjectName(QStringLiteral("FrmEntid"));
    setWindowTitle(QString::fromUtf8("IDENTIFICACIÓN"));

    Marco_0 = controles_.get<QFrame>(QStringLiteral("Marco_0"));
    Marco_1 = controles_.get<QFrame>(QStringLiteral("Marco_1"));
    Imagen = controles_.get<QLabel>(QStringLiteral("Imagen"));

    BarraKW21 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW21"));
    BarraKW21->setTitleSize(14);
    BarraKW21->setColorScheme(2);

    Entidades = controles_.get<ui::Grid>(QStringLiteral("Entidades"));
    Entidades->SetHeaderHeight(285);
    connect(Entidades, &ui::Grid::RowChange, this, [this] { Entidades_RowChange(); });

    BarraKW22 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW22"));
    BarraKW22->setTitleSize(8);

    BarraKW23 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW23"));
    BarraKW23->setTitleSize(14);
    BarraKW23->setColorScheme(2);

    for (int i = 0; i < 4; ++i) {
        Boton[i] = controles_.get<ui::PictureButton>(QStringLiteral("Boton"), i);
        Boton[i]->setEnabled(false);
        connect(Boton[i], &QPushButton::clicked, this, [this, i] { Boton_Click(i); });
    }

    Etiqueta[0] = controles_.get<QLabel>(QStringLiteral("Etiqueta_0"));
    Etiqueta[0]->setWordWrap(true);
    Etiqueta[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont fuente = Etiqueta[0]->font();
    fuente.setPointSize(12);
    fuente.setBold(true);
    Etiqueta[0]->setFont(fuente);
    QPalette azul = Etiqueta[0]->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 192));
    Etiqueta[0]->setPalette(azul);

    setTabOrder(Entidades, Boton[0]);
    setTabOrder(Boton[0], Boton[1]);
    setTabOrder(Boton[1], Boton[2]);
    setTabOrder(Boton[2], Boton[3]);

    // Load
    ui::Hourglass reloj;
    Carga_Textos();
}

FrmEntid::~FrmEntid() = default;

void FrmEntid::Carga_Textos() {
    move(0, 0);
    resize(788, 502);
    controles_.loadCaptions(&Carga_Texto);
    {
        // the instruction in bold while it fits the band
        QFont letra = BarraKW22->font();
        letra.setPointSize(BarraKW22->titleSize());
        letra.setBold(true);
        BarraKW22->setTitleBold(QFontMetrics(letra).horizontalAdvance(BarraKW22->titulo()) + 12 <= BarraKW22->width());
    }
    Boton[0]->setIcon(Icono(QStringLiteral("DATOS")));
    for (int i = 1; i <= 3; ++i) Boton[i]->setIcon(Icono(QString::fromLatin1(Linea_Del_Boton(i).icono)));
    // the three aid lines in one letter size, the one that fits them all
    Ajusta_Letra({Boton[0]});
    Ajusta_Letra({Boton[1], Boton[2], Boton[3]});
    Imagen->setPixmap(Icono(QStringLiteral("0RQ05")).pixmap(96, 96));
}

void FrmEntid::shown() {
    {
        ui::Hourglass reloj;
        Carga_Entidades();
        Entidades_RowChange();
    }
    Estado_Botones();
    Entidades->setFocus();
    if (gbImportado) {
        while ((gsNIF != gsNIFImportado || gsDiscri != gsDiscriImportado) && Entidades->Row() < Entidades->RowCount()) {
            Entidades->SetRow(Entidades->Row() + 1);
            Entidades_RowChange();
        }
        Muestra_Pantalla(pantalla::kCuenta);
        gbImportado = false;
    }
}

bool FrmEntid::Hay_Entidades() const {
    return Entidades->RowCount() > 0;
}

void FrmEntid::Estado_Botones() {
    const bool hay = Hay_Entidades();
    Boton[0]->setEnabled(hay && Hay_Pantalla(pantalla::kDatosGenerales));
    for (int i = 1; i <= 3; ++i) Boton[i]->setEnabled(hay && Hay_Pantalla(pantalla::kTrabajadores));
    Estado_Boton_Barra(QStringLiteral("EXPORTA"), hay);
    Estado_Boton_Barra(QStringLiteral("CUENTA"), hay);
}

void FrmEntid::Carga_Entidades() {
    // The application database with its password; no workgroup file.
    Entidades->SetDatos(Datos_Aplicacion({}), QString::fromLatin1(kSqlEntidades));
    leida_ = Lee_Rejilla(Entidades, 101);
    for (int c = 1; c <= 7; ++c) Entidades->Columns(c).SetVisible(false);
    Entidades->SetRowHeight(499);
    Entidades->Columns(8).SetCaption(Carga_Texto(102));
    Entidades->Columns(8).AutoSize();
    Entidades->Columns(9).SetCaption(Carga_Texto(103));
    Entidades->Columns(9).SetWidth(Entidades->WidthTwips() - Entidades->Columns(8).Width() - 300);
}

void FrmEntid::Entidades_RowChange() {
    if (Entidades->RowCount() == 0) {
        // a list that could not be read does not ask for an import
        Etiqueta[0]->setVisible(leida_);
        return;
    }
    Toma_Entidad();
    if (MDIQZ05* mdi = principal())
        mdi->Texto_Panel(2, gsDepartamento.isEmpty() ? gsRazon : gsRazon + QStringLiteral(" - ") + gsDepartamento);
    Etiqueta[0]->hide();
}

// The current row's entity becomes the selected one: its key (the tax number
// with its leading character: "0" without a legal-form letter, " " with one) and
// its name.
void FrmEntid::Toma_Entidad() {
    gsFJ = Entidades->Text(1);
    gsNIF = (gsFJ.isEmpty() ? QStringLiteral("0") : QStringLiteral(" ")) + Entidades->Text(2);
    gsDiscri = Entidades->Text(3);
    gsRazon = Entidades->Text(4);
    gsDepartamento = Entidades->Text(5);
}

void FrmEntid::Boton_Click(int index) {
    ui::Hourglass reloj;
    if (index == 0) Consulta_Entidad();
    else Abre_Linea(index);
}

void FrmEntid::Consulta_Entidad() {
    if (Entidades->Text(3).isEmpty() || Entidades->Text(2).isEmpty()) {
        Mensaje(6003, 5001, mensajes::Aviso, mensajes::Aceptar);
        return;
    }
    Toma_Entidad();
    gsFJE = Entidades->Text(6);
    if (navigator()) navigator()->hide(this);
    else hide();
    if (MDIQZ05* mdi = principal()) {
        mdi->Estado_Barra(false);
        mdi->Texto_Panel(2, (gsRazon + QStringLiteral(" ") + gsDepartamento).trimmed());
    }
    Muestra_Pantalla(pantalla::kDatosGenerales);
}

void FrmEntid::Abre_Linea(int piBoton) {
    const Linea& linea = Linea_Del_Boton(piBoton);
    // The list unloads; it is deleted once control is back in the event loop.
    if (navigator()) navigator()->close(this);
    else deleteLater();
    gsOperacion = QString::fromLatin1(linea.operacion);
    const QString base = gsUbica + gsBaseDatos;
    gtProyecto = QZ8005LIB::T_clsPR80{};
    if (goProyecto)
        gtProyecto = goProyecto->Recupera_Proyecto(base.toStdString(), gsNIF.toStdString(), gsDiscri.toStdString(),
                                                   linea.proyecto, QZ8005LIB::Con_Bloqueo, gsBaseSys.toStdString(),
                                                   gsClave.toStdString());
    // Reading and setting the in-use flag are one step: the flag is set only
    // where it is clear, and whether it was set decides.
    Reclamo reclamo = Reclamo::Fallo;
    const bool enUso = gtProyecto.BSQZBLOQUEO;
    if (!enUso) reclamo = Reclama_Proyecto(base, gsBaseSys, gsClave, gsNIF, gsDiscri, linea.proyecto);
    gbSoloLectura = !Edita_Linea(enUso, gtProyecto.BSQZIDPRO != 0, reclamo);
    if (gbSoloLectura) gtProyecto.BSQZBLOQUEO = true;
    giProyecto = linea.proyecto;
    if (MDIQZ05* mdi = principal()) mdi->Estado_Barra(false);
    Muestra_Pantalla(pantalla::kTrabajadores);
    // A line that could not be marked in use (the cause is in the system log)
    // says why it opened consult-only; one in use elsewhere opens so silently.
    if (gbSoloLectura && !enUso && reclamo == Reclamo::Fallo)
        Mensaje(linea.titulo, Carga_Texto(5050) + QChar(13) + base, mensajes::Aviso, mensajes::Aceptar);
}
