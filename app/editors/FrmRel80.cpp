/*
 * Shows the workers of the open aid line in a grid, read from the line's table for the current
 * gsNIF and gsDiscri, with each row coloured by its BSQZDAOK column. Buttons 0 to 4 add, modify,
 * delete, consult and leave. Add, modify and consult set glIDEC and gsModo, close this screen and
 * show the person page. Modify and consult also keep the row in giFilaRel, so that shown() can
 * make it current again. The constructor must run Inicializa_Pantalla, Carga_Rejilla and
 * Estado_Botones in that order, because the button states depend on the row count and on leida_,
 * both of which Carga_Rejilla sets.
 */
#include "editors/FrmRel80.h"

#include <cmath>

#include "QZ8005LIB/RowKey.h"
#include "ado/Connection.h"
#include "ado/ConnectionString.h"
#include "resources/Recursos.h"
#include "shell/Lineas.h"
#include "shell/MDIQZ05.h"
#include "shell/ModConexion.h"
#include "shell/ModFallos.h"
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
// The seventh value is the caption's text number, which loadCaptions reads through Carga_Texto.
// Boton_3 (consult) starts hidden and only appears, in Boton_0's place, in read-only mode.
constexpr ui::ControlSpec kControles[] = {
    {"BarraKW21", K::TitleBar, 0, 0, 11895, 300},
    {"BarraKW22", K::TitleBar, 120, 360, 11535, 240},
    {"GridPro", K::Grid, 120, 600, 11535, 5535},
    {"Boton_0", K::PictureButton, 120, 6360, 1740, 870, 9015},
    {"Boton_1", K::PictureButton, 1920, 6360, 1740, 870, 9016},
    {"Boton_2", K::PictureButton, 3720, 6360, 1740, 870, 9011},
    {.name = "Boton_3",
     .kind = K::PictureButton,
     .left = 5520,
     .top = 6360,
     .width = 1740,
     .height = 870,
     .caption = 9022,
     .hidden = true},
    {"Boton_4", K::PictureButton, 9960, 6360, 1740, 870, 9014},
};

// The icons are indexed like Boton; the consult button reuses the modify icon.
const char* const kIconos[5] = {"NUEVO", "MODIFICAR", "BORRAR", "MODIFICAR", "PANPRIN"};

const QColor kVerde(48, 152, 64);
const QColor kRojoOscuro(192, 0, 0);
// Used as the selection colour of a row whose BSQZDAOK is false or missing.
const QColor kRojoClaro(255, 128, 128);

// False when there is no current MDI window as well as when it has no person screen.
bool Hay_Persona() {
    const MDIQZ05* mdi = MDIQZ05::actual();
    return mdi && mdi->Hay_Pantalla(QLatin1String(pantalla::kPersona));
}

}  // namespace

// With no open line, only the size, weight and colour scheme are set; the title and picture stay
// as they were.
void Barra_Linea(ui::TitleBar* barra) {
    barra->setTitleSize(12);
    barra->setTitleBold(true);
    barra->setColorScheme(2);
    if (const Linea* l = Linea_Abierta()) {
        barra->setTitulo(Carga_Texto(l->titulo));
        barra->setPicture(Icono(QString::fromLatin1(l->icono)));
    }
}

ui::ControlTable FrmRel80::Controles() {
    return kControles;
}

FrmRel80::FrmRel80(QWidget* parent) : ui::ChildScreen(parent), controles_(this, kControles) {
    setObjectName(QStringLiteral("FrmRel80"));
    BarraKW21 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW21"));
    BarraKW22 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW22"));
    BarraKW22->setTitleSize(10);
    BarraKW22->setTitleBold(true);
    GridPro = controles_.get<ui::Grid>(QStringLiteral("GridPro"));
    GridPro->SetHeaderHeight(285);
    // The grid's RowChange is routed here so that the selection colour follows the current row;
    // KeyUp covers moves made from the keyboard.
    connect(GridPro, &ui::Grid::RowChange, this, [this] { GridPro_RowChange(); });
    connect(GridPro, &ui::Grid::KeyUp, this, &FrmRel80::GridPro_KeyUp);
    for (int i = 0; i < 5; ++i) {
        Boton[i] = controles_.get<ui::PictureButton>(QStringLiteral("Boton"), i);
        connect(Boton[i], &QPushButton::clicked, this, [this, i] { Boton_Click(i); });
    }

    // Load
    ui::Hourglass reloj;
    Inicializa_Pantalla();
    Carga_Rejilla();
    Estado_Botones();
}

void FrmRel80::Inicializa_Pantalla() {
    move(0, 0);
    resize(788, 502);
    controles_.loadCaptions(&Carga_Texto);
    for (int i = 0; i < 5; ++i) Boton[i]->setIcon(Icono(QString::fromLatin1(kIconos[i])));
    Barra_Linea(BarraKW21);
    if (const Linea* l = Linea_Abierta()) {
        BarraKW22->setTitulo(Carga_Texto(l->lista));
        GridPro->setAccessibleName(Carga_Texto(l->lista));
    }
}

void FrmRel80::Carga_Rejilla() {
    const Linea* l = Linea_Abierta();
    if (!l) return;
    GridPro->SetDatos(Datos_Aplicacion({}),
                      QStringLiteral("SELECT BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZDNI, BSQZDNILTR, BSQZNOMBRE,"
                                     " BSQZAPELLIDO1, BSQZAPELLIDO2, BSQZDAOK FROM %1"
                                     " WHERE BSQZNIF = ? AND BSQZDISCRI = ? ORDER BY BSQZIDEC")
                          .arg(QLatin1String(l->tabla)),
                      {ado::Variant(gsNIF.toStdString()), ado::Variant(gsDiscri.toStdString())});
    leida_ = Lee_Rejilla(GridPro, l->titulo);
    for (int c = 1; c <= 4; ++c) GridPro->Columns(c).SetVisible(false);
    GridPro->Columns(5).SetCaption(Carga_Texto(169));
    GridPro->Columns(5).AutoSize();
    GridPro->Columns(6).SetCaption(QStringLiteral("LETRA"));
    GridPro->Columns(6).AutoSize();
    GridPro->Columns(6).SetTextAlignment(Qt::AlignCenter);
    // The three name columns share the width left by columns 5 and 6, less 300 twips. Example:
    // 11535 - 1500 - 600 - 300 = 9135, which gives 3045 each.
    const int ancho = static_cast<int>(
        std::lround((GridPro->WidthTwips() - GridPro->Columns(5).Width() - GridPro->Columns(6).Width() - 300) / 3.0));
    for (int c = 7; c <= 9; ++c) {
        // Columns 7 to 9 take texts 170 to 172.
        GridPro->Columns(c).SetCaption(Carga_Texto(163 + c));
        GridPro->Columns(c).SetWidth(ancho);
    }
    GridPro->Columns(10).SetVisible(false);
    GridPro->ClearFmtConditions();
    // Rows whose hidden column 10 is true show in green and those where it is false in dark red;
    // any other value gets neither colour.
    GridPro->AddFmtCondition(QStringLiteral("CORRECTO"), 10, ado::Variant(true), kVerde);
    GridPro->AddFmtCondition(QStringLiteral("INCORRECTO"), 10, ado::Variant(false), kRojoOscuro);
    GridPro_RowChange();
}

void FrmRel80::Estado_Botones() {
    // With no rows there is nothing to modify, delete or consult; only add and leave stay usable.
    if (GridPro->RowCount() == 0) {
        for (int i = 1; i <= 3; ++i) Boton[i]->setEnabled(false);
    } else {
        if (gbSoloLectura) {
            // In read-only mode the add, modify and delete buttons are hidden, and consult takes
            // add's place. This happens only when there are rows.
            for (int i = 0; i <= 2; ++i) Boton[i]->hide();
            Boton[3]->move(Boton[0]->pos());
            Boton[3]->show();
        }
        for (int i = 1; i <= 3; ++i) Boton[i]->setEnabled(true);
    }
    // the person page opens from Nuevo, Modificar and Consultar
    if (!Hay_Persona())
        for (int i : {0, 1, 3}) Boton[i]->setEnabled(false);
    // nothing is stored over workers that could not be read
    if (!leida_)
        for (int i = 0; i <= 3; ++i) Boton[i]->setEnabled(false);
}

void FrmRel80::GridPro_RowChange() {
    // Reads column 10 of the current row; a missing value is treated like false and gives light
    // red.
    const ado::Variant ok = GridPro->Value(10);
    GridPro->SetSelectedColour(!ok.IsMissing() && ok.AsBool() ? kVerde : kRojoClaro);
}

void FrmRel80::GridPro_KeyUp(int piKeyCode, int) {
    // Key codes 38, 40 and 13 are Up, Down and Enter.
    if (piKeyCode == 38 || piKeyCode == 40 || piKeyCode == 13) GridPro_RowChange();
}

void FrmRel80::shown() {
    const int filas = GridPro->RowCount();
    if (filas == 0) return;
    // If the kept row is now beyond the end, the row before it is used instead. Example: giFilaRel
    // 6 with 5 rows selects row 5. Only one step back is taken.
    GridPro->SetRow(giFilaRel <= filas ? giFilaRel : giFilaRel - 1);
    GridPro_RowChange();
}

void FrmRel80::Boton_Click(int index) {
    switch (index) {
    case 0:
        // An id of 0 with mode A tells the person page to start a new worker.
        glIDEC = 0;
        Abre_Persona(QStringLiteral("A"));
        return;
    case 1:
    case 3:
        // Row 0 means there is no current row, so nothing is opened.
        if (GridPro->Row() == 0) return;
        // Column 4 holds BSQZIDEC, the worker id, in the order of the SELECT.
        glIDEC = GridPro->Value(4).AsLong();
        giFilaRel = GridPro->Row();
        Abre_Persona(index == 1 ? QStringLiteral("M") : QStringLiteral("C"));
        return;
    case 2:
        if (Mensaje(9011, 5020, mensajes::Pregunta, mensajes::SiNo) != mensajes::RespuestaSi) return;
        if (Borra_Persona()) {
            // After a deletion the grid is reloaded and the buttons are set again, since the row
            // count may now be 0.
            Carga_Rejilla();
            Estado_Botones();
        } else {
            Mensaje(9011, 5021, mensajes::Aviso, mensajes::Aceptar);
        }
        return;
    default: Sale_Linea();
    }
}

void FrmRel80::Abre_Persona(const QString& psModo) {
    // This screen is closed before gsModo is set and the person page is shown, which reads that
    // mode.
    if (navigator()) navigator()->close(this);
    gsModo = psModo;
    if (MDIQZ05* mdi = MDIQZ05::actual()) mdi->Muestra_Pantalla(QLatin1String(pantalla::kPersona));
}

bool FrmRel80::Borra_Persona() {
    const Linea* l = Linea_Abierta();
    if (!l || GridPro->Row() == 0) return false;
    std::int32_t idec = 0;
    if (!Intenta(QStringLiteral("Reading the worker to delete from the list"),
                 [&] { idec = GridPro->Value(4).AsLong(); }))
        return false;
    Conexion cn;
    if (!cn) {
        Registra_Fallo(QStringLiteral("Opening the database to delete a worker"), cn.Error(),
                       QStringLiteral("ConectaADO"));
        return false;
    }
    // The key combines the entity, the discriminator, the open project and the worker id; its
    // WHERE text and values serve both deletes.
    const QZ8005LIB::RowKey fila{gsNIF.toStdString(), gsDiscri.toStdString(), giProyecto, idec};
    const std::string donde = fila.where();
    const std::vector<ado::Variant> clave = fila.values();
    return Intenta(QStringLiteral("Deleting a worker"), [&] {
        ado::Transaction transaccion(cn.cn());
        cn.cn()->Execute(std::string("DELETE FROM ") + l->tabla + donde, clave);
        // a later worker given the same id would take the complements over
        if (l->letra == 'C') cn.cn()->Execute("DELETE FROM TBBS80DCC" + donde, clave);
        // Both deletes are committed together; a failure in either one leaves Intenta returning
        // false before Commit is reached.
        transaccion.Commit();
    });
}

void FrmRel80::Sale_Linea() {
    const Linea* l = Linea_Abierta();
    // The project is only stored when it can be written: never in read-only mode, and only when
    // there is a project object and an open line.
    if (!gbSoloLectura && goProyecto && l) {
        const ado::ConnectionParams datos = Datos_Aplicacion(gsBaseSys);
        goProyecto->Graba_Proyecto(datos.dataSource, gsNIF.toStdString(), gsDiscri.toStdString(), l->proyecto,
                                   gtProyecto, false, datos.systemDatabase, datos.password);
    }
    if (navigator()) navigator()->close(this);
    // Back on the entities screen, the main window's bar is enabled again.
    if (MDIQZ05* mdi = MDIQZ05::actual()) {
        mdi->Estado_Barra(true);
        mdi->Muestra_Entidades();
    }
}
