#include "ConectaEditores.h"

#include "Frm80C.h"
#include "Frm80DP.h"
#include "Frm80I.h"
#include "Frm80T.h"
#include "FrmRel80.h"
#include "MDIQZ05.h"
#include "ui/Navigator.h"

void Muestra_Trabajadores() {
    if (MDIQZ05* mdi = MDIQZ05::actual()) mdi->Navegador()->open(new FrmRel80, ui::Navigator::Placement::TopLeft);
}

namespace {

// A new page, maximised: the person page, or the line's contract page.
template <class Pagina>
void Muestra_Pagina() {
    if (MDIQZ05* mdi = MDIQZ05::actual()) mdi->Navegador()->open(new Pagina, ui::Navigator::Placement::Maximized);
}

}  // namespace

void Conecta_Editores(MDIQZ05& ventana) {
    ventana.Cambia_Pantalla(QStringLiteral("FrmRel80"), &Muestra_Trabajadores);
    ventana.Cambia_Pantalla(QStringLiteral("Frm80DP"), &Muestra_Pagina<Frm80DP>);
    ventana.Cambia_Pantalla(QStringLiteral("Frm80T"), &Muestra_Pagina<Frm80T>);
    ventana.Cambia_Pantalla(QStringLiteral("Frm80I"), &Muestra_Pagina<Frm80I>);
    ventana.Cambia_Pantalla(QStringLiteral("Frm80C"), &Muestra_Pagina<Frm80C>);
}
