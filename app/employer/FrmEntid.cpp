#include "FrmEntid.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QToolBar>

#include <initializer_list>

#include "MDIQZ05.h"
#include "ModIni.h"
#include "ModVar.h"
#include "Textos.h"
#include "ado/ConnectionString.h"
#include "resources/Recursos.h"
#include "ui/Grid.h"
#include "ui/Hourglass.h"
#include "ui/PictureButton.h"
#include "ui/TitleBar.h"
#include "ui/Twips.h"

namespace {

FrmEntid::Pantallas& pantallas()
{
    static FrmEntid::Pantallas p;
    return p;
}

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

MDIQZ05* principal()
{
    return MDIQZ05::actual();
}

// One button of the main window's toolbar, by its key, on or off.
void Estado_Boton_Barra(const QString& psClave, bool pbEstado)
{
    if (MDIQZ05* mdi = principal())
        mdi->Estado_Boton(psClave, pbEstado);
}

// Captions wider than their buttons get a smaller letter, down to 7 points.
void Ajusta_Letra(std::initializer_list<QPushButton*> botones)
{
    QFont letra = (*botones.begin())->parentWidget()->font();
    auto cabe = [&] {
        for (QPushButton* b : botones)
            if (QFontMetrics(letra).horizontalAdvance(b->text()) > b->width() - 16)
                return false;
        return true;
    };
    while (letra.pointSizeF() > 7.0 && !cabe())
        letra.setPointSizeF(letra.pointSizeF() - 0.5);
    for (QPushButton* b : botones)
        b->setFont(letra);
}

}  // namespace

void FrmEntid::Cambia_Pantallas(Pantallas p)
{
    pantallas() = std::move(p);
}

const FrmEntid::Pantallas& FrmEntid::Pantallas_Actuales()
{
    return pantallas();
}

FrmEntid::FrmEntid(QWidget* parent) : ui::ChildScreen(parent)
{
    setObjectName(QStringLiteral("FrmEntid"));
    setWindowTitle(QString::fromUtf8("IDENTIFICACIÓN"));

    // frames and picture first: they lie under the controls
    Marco_0 = new QFrame(this);
    Marco_0->setObjectName(QStringLiteral("Marco_0"));
    Marco_0->setFrameShape(QFrame::StyledPanel);
    ui::setTwipsGeometry(Marco_0, 2040, 5400, 4455, 1215);
    Marco_1 = new QFrame(this);
    Marco_1->setObjectName(QStringLiteral("Marco_1"));
    Marco_1->setFrameShape(QFrame::StyledPanel);
    ui::setTwipsGeometry(Marco_1, 6840, 0, 4935, 6615);
    Imagen = new QLabel(this);
    Imagen->setObjectName(QStringLiteral("Imagen"));
    Imagen->setAlignment(Qt::AlignCenter);
    ui::setTwipsGeometry(Imagen, 120, 5340, 2055, 2175);

    BarraKW21 = new ui::TitleBar(this);
    BarraKW21->setObjectName(QStringLiteral("BarraKW21"));
    BarraKW21->setTitleSize(14);
    BarraKW21->setColorScheme(2);
    ui::setTwipsGeometry(BarraKW21, 120, 240, 6615, 360);

    Entidades = new ui::Grid(this);
    Entidades->setObjectName(QStringLiteral("Entidades"));
    ui::setTwipsGeometry(Entidades, 120, 600, 6615, 4455);
    Entidades->SetHeaderHeight(285);
    connect(Entidades, &ui::Grid::RowChange, this, [this] { Entidades_RowChange(); });

    BarraKW22 = new ui::TitleBar(this);
    BarraKW22->setObjectName(QStringLiteral("BarraKW22"));
    BarraKW22->setTitleSize(8);
    ui::setTwipsGeometry(BarraKW22, 120, 5040, 6615, 240);

    BarraKW23 = new ui::TitleBar(this);
    BarraKW23->setObjectName(QStringLiteral("BarraKW23"));
    BarraKW23->setTitleSize(14);
    BarraKW23->setColorScheme(2);
    ui::setTwipsGeometry(BarraKW23, 6960, 240, 4695, 360);

    struct Sitio {
        int left, top, width, height;
    };
    const Sitio sitios[4] = {{2160, 5640, 4215, 855}, {6960, 840, 4695, 855}, {6960, 1800, 4695, 855},
                             {6960, 2760, 4695, 855}};
    for (int i = 0; i < 4; ++i) {
        Boton[i] = new ui::PictureButton(this);
        Boton[i]->setObjectName(QStringLiteral("Boton_%1").arg(i));
        Boton[i]->setEnabled(false);
        ui::setTwipsGeometry(Boton[i], sitios[i].left, sitios[i].top, sitios[i].width, sitios[i].height);
        connect(Boton[i], &QPushButton::clicked, this, [this, i] { Boton_Click(i); });
    }

    Etiqueta[0] = new QLabel(this);
    Etiqueta[0]->setObjectName(QStringLiteral("Etiqueta_0"));
    Etiqueta[0]->setWordWrap(true);
    Etiqueta[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont fuente = Etiqueta[0]->font();
    fuente.setPointSize(12);
    fuente.setBold(true);
    Etiqueta[0]->setFont(fuente);
    QPalette azul = Etiqueta[0]->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 192));
    Etiqueta[0]->setPalette(azul);
    Etiqueta[0]->hide();
    ui::setTwipsGeometry(Etiqueta[0], 2400, 6720, 9255, 735);

    setTabOrder(Entidades, Boton[0]);
    setTabOrder(Boton[0], Boton[1]);
    setTabOrder(Boton[1], Boton[2]);
    setTabOrder(Boton[2], Boton[3]);

    // Load
    ui::Hourglass reloj;
    Carga_Textos();
}

FrmEntid::~FrmEntid() = default;

void FrmEntid::Carga_Textos()
{
    move(0, 0);
    resize(788, 502);
    BarraKW21->setTitulo(Carga_Texto(101));
    BarraKW22->setTitulo(Carga_Texto(104));
    {
        // the instruction in bold while it fits the band
        QFont letra = BarraKW22->font();
        letra.setPointSize(BarraKW22->titleSize());
        letra.setBold(true);
        BarraKW22->setTitleBold(QFontMetrics(letra).horizontalAdvance(BarraKW22->titulo()) + 12 <= BarraKW22->width());
    }
    BarraKW23->setTitulo(Carga_Texto(157));
    Entidades->setAccessibleName(Carga_Texto(101));
    Boton[0]->setText(Carga_Texto(9005));
    Boton[0]->setIcon(Icono(QStringLiteral("DATOS")));
    const char* const iconos[3] = {"TRANSFORMA", "INDEFINIDO", "CALIDAD"};
    for (int i = 1; i <= 3; ++i) {
        Boton[i]->setText(Carga_Texto(157 + i));
        Boton[i]->setIcon(Icono(QString::fromLatin1(iconos[i - 1])));
    }
    // the three aid lines in one letter size, the one that fits them all
    Ajusta_Letra({Boton[0]});
    Ajusta_Letra({Boton[1], Boton[2], Boton[3]});
    Etiqueta[0]->setText(Carga_Texto(257));
    Imagen->setPixmap(Icono(QStringLiteral("0RQ05")).pixmap(96, 96));
}

void FrmEntid::shown()
{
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
        if (pantallas().cuentaTrasImportar)
            pantallas().cuentaTrasImportar();
        gbImportado = false;
    }
}

void FrmEntid::Estado_Botones()
{
    const bool hay = Entidades->RowCount() > 0;
    Boton[0]->setEnabled(hay && bool(pantallas().datosGenerales));
    for (int i = 1; i <= 3; ++i)
        Boton[i]->setEnabled(hay && bool(pantallas().trabajadores));
    Estado_Boton_Barra(QStringLiteral("EXPORTA"), hay);
    Estado_Boton_Barra(QStringLiteral("CUENTA"), hay);
}

void FrmEntid::Carga_Entidades()
{
    // The connection text of the screens: provider, data source, no security
    // information kept, the password; no workgroup file.
    const QString conexion = QString::fromStdString(ado::BuildConnectionString(Datos_Aplicacion({})));
    Entidades->SetDatos(conexion, QString::fromLatin1(kSqlEntidades));
    Entidades->Rebind();
    for (int c = 1; c <= 7; ++c)
        Entidades->Columns(c).SetVisible(false);
    Entidades->SetRowHeight(499);
    Entidades->Columns(8).SetCaption(Carga_Texto(102));
    Entidades->Columns(8).AutoSize();
    Entidades->Columns(9).SetCaption(Carga_Texto(103));
    Entidades->Columns(9).SetWidth(Entidades->WidthTwips() - Entidades->Columns(8).Width() - 300);
}

void FrmEntid::Entidades_RowChange()
{
    if (Entidades->RowCount() == 0) {
        Etiqueta[0]->show();
        return;
    }
    gsFJ = Entidades->Text(1);
    gsNIF = (gsFJ.isEmpty() ? QStringLiteral("0") : QStringLiteral(" ")) + Entidades->Text(2);
    gsDiscri = Entidades->Text(3);
    gsRazon = Entidades->Text(4);
    gsDepartamento = Entidades->Text(5);
    if (MDIQZ05* mdi = principal())
        mdi->Texto_Panel(2, gsDepartamento.isEmpty() ? gsRazon : gsRazon + QStringLiteral(" - ") + gsDepartamento);
    Etiqueta[0]->hide();
}

void FrmEntid::Boton_Click(int index)
{
    ui::Hourglass reloj;
    if (index == 0)
        Consulta_Entidad();
    else
        Abre_Linea(index);
}

void FrmEntid::Consulta_Entidad()
{
    if (Entidades->Text(3).isEmpty() || Entidades->Text(2).isEmpty()) {
        Mensaje(6003, 5001, mensajes::Aviso, mensajes::Aceptar);
        return;
    }
    gsFJ = Entidades->Text(1);
    gsNIF = (gsFJ.isEmpty() ? QStringLiteral("0") : QStringLiteral(" ")) + Entidades->Text(2);
    gsDiscri = Entidades->Text(3);
    gsRazon = Entidades->Text(4);
    gsDepartamento = Entidades->Text(5);
    gsFJE = Entidades->Text(6);
    if (navigator())
        navigator()->hide(this);
    else
        hide();
    if (MDIQZ05* mdi = principal()) {
        mdi->Estado_Barra(false);
        mdi->Texto_Panel(2, (gsRazon + QStringLiteral(" ") + gsDepartamento).trimmed());
    }
    if (pantallas().datosGenerales)
        pantallas().datosGenerales();
}

void FrmEntid::Abre_Linea(int n)
{
    static const char* const palabras[3] = {"TRANSFORMACION", "INDEFINIDO", "CALIDAD"};
    // The list unloads; it is deleted once control is back in the event loop.
    if (navigator())
        navigator()->close(this);
    else
        deleteLater();
    gsOperacion = QString::fromLatin1(palabras[n - 1]);
    const QString base = gsUbica + gsBaseDatos;
    gtProyecto = QZ8005LIB::T_clsPR80{};
    if (goProyecto)
        gtProyecto = goProyecto->Recupera_Proyecto(base.toStdString(), gsNIF.toStdString(), gsDiscri.toStdString(), n,
                                                   QZ8005LIB::Con_Bloqueo, gsBaseSys.toStdString(),
                                                   gsClave.toStdString());
    // Reading and setting the in-use flag are one step: the flag is set only
    // where it is clear, and whether it was set decides.
    Reclamo reclamo = Reclamo::Fallo;
    if (!gtProyecto.BSQZBLOQUEO)
        reclamo = Reclama_Proyecto(base, gsBaseSys, gsClave, gsNIF, gsDiscri, n);
    gbSoloLectura = !Edita_Linea(gtProyecto.BSQZBLOQUEO, gtProyecto.BSQZIDPRO != 0, reclamo);
    if (gbSoloLectura)
        gtProyecto.BSQZBLOQUEO = true;
    giProyecto = n;
    if (MDIQZ05* mdi = principal())
        mdi->Estado_Barra(false);
    if (pantallas().trabajadores)
        pantallas().trabajadores();
}
