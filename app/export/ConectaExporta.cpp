/*
 * Registers the modal export dialog, parented to the current main window, under the main window's
 * order "EXPORTA" and its screen name "FrmExpor".
 */
#include "export/ConectaExporta.h"

#include "export/FrmExpor.h"
#include "shell/MDIQZ05.h"

namespace {

void Muestra_Exporta() {
    FrmExpor exporta(MDIQZ05::actual());
    exporta.exec();
}

}  // namespace

void Conecta_Exporta(MDIQZ05& ventana) {
    ventana.Cambia_Orden(QStringLiteral("EXPORTA"), &Muestra_Exporta);
    ventana.Cambia_Pantalla(QStringLiteral("FrmExpor"), &Muestra_Exporta);
}
