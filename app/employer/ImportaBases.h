#pragma once
#include <QString>

#include <string>

// What the import and the account picker hand the data library.

// A path as the file system spells it.
std::string Ruta_Local(const QString& ruta);
// The application database: data folder and file name of the settings.
std::string Base_Aplicacion();
