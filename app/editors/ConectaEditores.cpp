#include "editors/ConectaEditores.h"

#include "editors/Frm80C.h"
#include "editors/Frm80DP.h"
#include "editors/Frm80I.h"
#include "editors/Frm80T.h"
#include "editors/FrmRel80.h"
#include "shell/Lineas.h"
#include "shell/MDIQZ05.h"
#include "shell/Pantallas.h"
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

// The name of the contract page of a line, by its letter.
QString Contrato(char letra) {
    for (const Linea& l : kLineas)
        if (l.letra == letra) return QLatin1String(l.contrato);
    return {};
}

}  // namespace

void Conecta_Editores(MDIQZ05& ventana) {
    ventana.Cambia_Pantalla(QLatin1String(pantalla::kTrabajadores), &Muestra_Trabajadores);
    ventana.Cambia_Pantalla(QLatin1String(pantalla::kPersona), &Muestra_Pagina<Frm80DP>);
    ventana.Cambia_Pantalla(Contrato('T'), &Muestra_Pagina<Frm80T>);
    ventana.Cambia_Pantalla(Contrato('I'), &Muestra_Pagina<Frm80I>);
    ventana.Cambia_Pantalla(Contrato('C'), &Muestra_Pagina<Frm80C>);
}
