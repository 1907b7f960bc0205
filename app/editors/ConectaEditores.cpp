#include "ConectaEditores.h"

#include "Frm80DP.h"
#include "FrmRel80.h"
#include "MDIQZ05.h"
#include "ui/Navigator.h"

void Muestra_Trabajadores() {
    if (MDIQZ05* mdi = MDIQZ05::actual()) mdi->Navegador()->open(new FrmRel80, ui::Navigator::Placement::TopLeft);
}

namespace {

void Muestra_Persona() {
    if (MDIQZ05* mdi = MDIQZ05::actual()) mdi->Navegador()->open(new Frm80DP, ui::Navigator::Placement::Maximized);
}

}  // namespace

void Conecta_Editores(MDIQZ05& ventana) {
    ventana.Cambia_Pantalla(QStringLiteral("FrmRel80"), &Muestra_Trabajadores);
    ventana.Cambia_Pantalla(QStringLiteral("Frm80DP"), &Muestra_Persona);
}
