/*
 * Linear lookups over kLineas by project number or operation word; each returns the first match,
 * or nullptr when nothing matches.
 */
#include "shell/Lineas.h"

#include "shell/ModVar.h"

const Linea* Linea_De_Proyecto(int piProyecto) {
    for (const Linea& l : kLineas)
        if (l.proyecto == piProyecto) return &l;
    return nullptr;
}

const Linea* Linea_De_Operacion(const QString& psOperacion) {
    for (const Linea& l : kLineas)
        if (psOperacion == QLatin1String(l.operacion)) return &l;
    return nullptr;
}

const Linea* Linea_Abierta() {
    return Linea_De_Operacion(gsOperacion);
}
