#include "ConectaEditores.h"

#include "Frm80I.h"
#include "Frm80T.h"
#include "FrmRel80.h"
#include "MDIQZ05.h"
#include "ui/Navigator.h"

namespace {

// A new contract page of the line, maximised.
template <class Pagina>
void Muestra_Contrato() {
    if (MDIQZ05* mdi = MDIQZ05::actual()) mdi->Navegador()->open(new Pagina, ui::Navigator::Placement::Maximized);
}

}  // namespace

void Muestra_Trabajadores() {
    if (MDIQZ05* mdi = MDIQZ05::actual()) mdi->Navegador()->open(new FrmRel80, ui::Navigator::Placement::TopLeft);
}

void Conecta_Editores(MDIQZ05& ventana) {
    ventana.Cambia_Pantalla(QStringLiteral("FrmRel80"), &Muestra_Trabajadores);
    ventana.Cambia_Pantalla(QStringLiteral("Frm80T"), &Muestra_Contrato<Frm80T>);
    ventana.Cambia_Pantalla(QStringLiteral("Frm80I"), &Muestra_Contrato<Frm80I>);
}
