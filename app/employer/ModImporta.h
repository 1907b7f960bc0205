#pragma once
#include <QString>

#include <functional>

#include "QZ8005LIB/Types.h"

class QWidget;

// Import of an entity's general data from a general-data file (RQ05*.MDB): its
// six entity tables are copied into the application database and the entity
// gets its three project rows.

// The toolbar command: the file chooser, the import and, when it succeeds,
// gbImportado set and the entity list reloaded: descargaLista unloads it and,
// after a one-second wait, muestraLista shows it again (the list then selects the
// imported entity and opens the account picker).
void IMPORTA(QWidget* padre, const std::function<void()>& descargaLista, const std::function<void()>& muestraLista);

// Checks the file with the engine's own check, then copies the rows of the
// file's entities (those of its TBBSDAGE) from its six entity tables and adds the
// missing project rows of each of them, all in one transaction; asks first when
// the first entity was imported before (and answers false, nothing changed,
// unless the answer is yes). The stored rows of every entity that the file holds
// are replaced, never doubled; rows of no entity of the file are left out;
// project and contract rows are not touched. True when the data were copied.
// When the application database cannot be opened: false, nothing shown. Any
// other failure: message 270 and the database as it was. Either way the cause
// goes to the system log.
bool Importa_Entidad(const QString& psFichero);

// Reads the key of the first entity of the file in gsSeleccion into
// gsNIFImportado and gsDiscriImportado and looks for it in the application
// database. Error when the file cannot be read, is not a general-data file (the
// six tables with the application database's columns, of the same types) or holds no entity.
QZ8005LIB::Cod_Retorno Existe_Entidad();
