/*
 * Registers one opener per general-data page with the main window, keyed by FrmDatos::Pantalla of
 * the page number, and a selector under pantalla::kMunicipios that runs the municipality picker.
 * Every opener and the selector capture the window by reference, so the window must outlive what
 * it registers.
 */
#include "employer/ConectaDatos.h"

#include <QApplication>

#include <any>
#include <optional>

#include "employer/FrmBuMun.h"
#include "employer/FrmDat01.h"
#include "employer/FrmDat02.h"
#include "employer/FrmDat03.h"
#include "employer/FrmDat04.h"
#include "employer/FrmDat05.h"
#include "employer/FrmDat06.h"
#include "employer/FrmDat07.h"
#include "shell/MDIQZ05.h"
#include "shell/Pantallas.h"

namespace {

// A new page in the workspace, maximized.
template <class Pagina>
MDIQZ05::Orden Muestra_Pagina(MDIQZ05& ventana) {
    // Each run of the order builds a new Pagina, so reopening a page reads its data again.
    return [&ventana] { ventana.Navegador()->open(new Pagina, ui::Navigator::Placement::Maximized); };
}

}  // namespace

void Conecta_Datos_Generales(MDIQZ05& ventana) {
    ventana.Cambia_Pantalla(FrmDatos::Pantalla(1), Muestra_Pagina<FrmDat01>(ventana));
    ventana.Cambia_Pantalla(FrmDatos::Pantalla(2), Muestra_Pagina<FrmDat02>(ventana));
    ventana.Cambia_Pantalla(FrmDatos::Pantalla(3), Muestra_Pagina<FrmDat03>(ventana));
    ventana.Cambia_Pantalla(FrmDatos::Pantalla(4), Muestra_Pagina<FrmDat04>(ventana));
    ventana.Cambia_Pantalla(FrmDatos::Pantalla(5), Muestra_Pagina<FrmDat05>(ventana));
    ventana.Cambia_Pantalla(FrmDatos::Pantalla(6), Muestra_Pagina<FrmDat06>(ventana));
    ventana.Cambia_Pantalla(FrmDatos::Pantalla(7), Muestra_Pagina<FrmDat07>(ventana));
    // the municipality picker, over the window it is asked from: it answers the
    // Municipio chosen
    ventana.Cambia_Selector(QLatin1String(pantalla::kMunicipios), [&ventana]() -> std::any {
        // The active window is used as parent so the picker sits over the page asking; with none
        // active, the main window is used.
        QWidget* sobre = QApplication::activeWindow();
        if (std::optional<Municipio> elegido = FrmBuMun::Elige(sobre ? sobre : &ventana)) return *elegido;
        // An empty std::any tells the caller the picker was cancelled.
        return {};
    });
}
