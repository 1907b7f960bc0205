#pragma once
#include <QString>

#include <string>

#include "ado/Connection.h"

// The project rows (TBBS80PR) of the entities, one per aid line, and their in-use
// flag (BSQZBLOQUEO), which tells running programs which of them edits the line.
// The program's statements on that table are all here.

enum class Reclamo {
    Obtenido,  // the flag was clear and this program has set it: edit the line
    EnUso,     // the flag was set already: another program edits the line
    SinFila,   // the line has no project row: nothing to set
    Fallo,     // the database could not be opened or written
};

// Sets the flag of the entity's aid line where it is clear, as one statement, so
// that of two programs claiming the line at the same moment exactly one obtains it.
// The database file psBase is opened with the workgroup file psBasSys (when not
// empty) and the password psClave.
Reclamo Reclama_Proyecto(const QString& psBase, const QString& psBasSys, const QString& psClave, const QString& psNIF,
                         const QString& psDiscri, int piProyecto);

// Whether an aid line opens for editing, after its project row was read (its
// BSQZBLOQUEO, and whether a row was read at all) and, when it was not flagged,
// claimed. False: the line opens for consultation only.
bool Edita_Linea(bool pbBloqueado, bool pbFilaLeida, Reclamo peReclamo);

// The project rows of the entity's three aid lines (kLineas: its project number
// and letter) that it lacks, flag clear, on the open connection cn. Raises
// com::Error on failure.
void Crea_Proyectos(const ado::ConnectionPtr& cn, const std::string& psNIF, const std::string& psDiscri);

// Clears the flag of every aid line, on the open connection cn. Raises com::Error
// on failure.
void Libera_Proyectos(const ado::ConnectionPtr& cn);
