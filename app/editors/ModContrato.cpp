/*
 * Stores the record of the open aid line and closes the contract pages. Graba_Linea works on a
 * copy of the line's global record, fills in the entity keys and the correctness flag, and numbers
 * the record when glIDEC is 0. It writes through the project object's member functions for that
 * line. Graba_Contrato runs the page's confirmation, copies the boxes into the record, writes it
 * and only then closes the pages. Vuelve_Persona copies the boxes and returns to the person page,
 * or falls back to the workers list.
 */
#include "editors/ModContrato.h"

#include "editors/Frm80DP.h"
#include "editors/ModCampos.h"
#include "shell/Lineas.h"
#include "shell/MDIQZ05.h"
#include "shell/ModIni.h"
#include "shell/ModVar.h"
#include "shell/Pantallas.h"
#include "ui/Hourglass.h"
#include "ui/Navigator.h"

namespace {

using QZ8005LIB::_cls8005;
using QZ8005LIB::T_Bloqueo;

using Numerador = std::int32_t (_cls8005::*)(const std::string&, const std::string&, const std::string&, std::int32_t,
                                             T_Bloqueo, const std::string&, const std::string&);
template <class R>
using Escritor = bool (_cls8005::*)(const std::string&, const std::string&, const std::string&, std::int32_t,
                                    std::int32_t, const R&, T_Bloqueo, const std::string&, const std::string&);

// The record of one line: keys, flag, id when new, written. The global record
// and glIDEC take the result only when the write went through.
template <class R>
bool Graba_Linea(R& registro, bool pbCorrecto, Numerador obten, Escritor<R> graba) {
    // With no project object nothing is touched and the answer is false.
    if (!goProyecto) return false;
    const ado::ConnectionParams datos = Datos_Aplicacion(gsBaseSys);
    const std::string nif = gsNIF.toStdString();
    const std::string discri = gsDiscri.toStdString();
    ui::Hourglass reloj;
    // The write goes from a copy, so a failed numbering or write leaves the global record and
    // glIDEC as they were.
    R nuevo = registro;
    nuevo.BSQZNIF = nif;
    nuevo.BSQZDISCRI = discri;
    nuevo.BSQZIDPRO = giProyecto;
    nuevo.BSQZDAOK = pbCorrecto;
    std::int32_t idec = static_cast<std::int32_t>(glIDEC);
    if (idec == 0)
        idec = (goProyecto.get()->*obten)(datos.dataSource, nif, discri, giProyecto, QZ8005LIB::Solo_Lectura,
                                          datos.systemDatabase, datos.password);
    // A zero id means numbering failed; no write is tried.
    if (idec == 0) return false;
    nuevo.BSQZIDEC = idec;
    if (!(goProyecto.get()->*graba)(datos.dataSource, nif, discri, giProyecto, idec, nuevo, QZ8005LIB::Sin_Bloqueo,
                                    datos.systemDatabase, datos.password))
        return false;
    // Both globals are committed only after a successful write, so the next store of the same line
    // reuses idec instead of numbering again.
    registro = nuevo;
    glIDEC = idec;
    return true;
}

// The record of the open line; with no line open there is none to store.
bool Graba_Linea_Abierta(bool pbCorrecto) {
    const Linea* l = Linea_Abierta();
    if (!l) return false;
    switch (l->letra) {
    case 'T': return Graba_Linea(gt80T, pbCorrecto, &_cls8005::Obten_ID_80T, &_cls8005::Graba_80T);
    case 'I': return Graba_Linea(gt80I, pbCorrecto, &_cls8005::Obten_ID_80I, &_cls8005::Graba_80I);
    // Any letter other than 'T' or 'I' uses the C record.
    default: return Graba_Linea(gt80C, pbCorrecto, &_cls8005::Obten_ID_80C, &_cls8005::Graba_80C);
    }
}

// Both pages off the workspace and a fresh workers list.
void Cierra_Paginas(PaginaContrato& pagina) {
    // The person page is closed before this page; with no navigator, neither page is closed, but
    // the workers list is still asked for.
    if (ui::Navigator* nav = pagina.Pantalla().navigator()) {
        if (Frm80DP* persona = nav->find<Frm80DP>()) nav->close(persona);
        nav->close(&pagina.Pantalla());
    }
    if (MDIQZ05* mdi = MDIQZ05::actual()) mdi->Muestra_Pantalla(QLatin1String(pantalla::kTrabajadores));
}

}  // namespace

bool Graba_Registro(bool pbCorrecto) {
    const bool grabado = Graba_Linea_Abierta(pbCorrecto);
    if (!grabado) Mensaje(9010, 5040, mensajes::Aviso, mensajes::Aceptar);
    return grabado;
}

void Graba_Contrato(PaginaContrato& pagina) {
    if (!gbSoloLectura) {
        const std::optional<bool> correcto =
            pagina.Campos_Pagina().Confirma_Grabacion(pagina.Valida_Datos(), [&pagina] { pagina.Situa_Foco(); });
        // No value means the user went back to the kept failure: the page stays open and nothing
        // is stored.
        if (!correcto) return;
        // The boxes must reach the global record before Graba_Registro copies it; *correcto
        // becomes BSQZDAOK.
        pagina.Guarda_Datos();
        // On a failed write the pages stay open; the message has already been shown.
        if (!Graba_Registro(*correcto)) return;
    }
    Cierra_Paginas(pagina);
}

void Vuelve_Persona(PaginaContrato& pagina, bool pbGuarda) {
    if (!gbSoloLectura && pbGuarda) pagina.Guarda_Datos();
    ui::Navigator* nav = pagina.Pantalla().navigator();
    // The person page is found before this page closes. Without a navigator or a person page, the
    // workers list is shown.
    Frm80DP* persona = nav ? nav->find<Frm80DP>() : nullptr;
    if (nav) nav->close(&pagina.Pantalla());
    if (persona) nav->show(persona);
    // without the person page the worker can only be left
    else if (MDIQZ05* mdi = MDIQZ05::actual()) mdi->Muestra_Pantalla(QLatin1String(pantalla::kTrabajadores));
}
