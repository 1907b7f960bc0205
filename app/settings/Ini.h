#pragma once
#include <QString>

#include <string>

#include "system/Profile.h"

// The settings file QZ8005.ini beside the program. Its values are Windows-1252
// bytes; here they are text.

// A value holds at most as many bytes as a path can (the terminating zero
// excluded): settings are read and written whole up to that length.
inline constexpr int kLargoIni = 4095;

// Whether the settings file holds the value as given: no line break, every
// character one of Windows-1252, at most kLargoIni bytes.
bool Cabe_En_Ini(const QString& psValor);

// One value; a missing file, section or key gives "".
QString Lee_Ini(const QString& psSeccion, const QString& psClave, const QString& psFichero);
// One value of a file read once for several (sys::ProfileFile(Ruta_Local(file))).
QString Lee_Ini(const sys::ProfileFile& poFichero, const QString& psSeccion, const QString& psClave);

// Writes one value, creating the section or the file when missing; false when
// the file cannot be written or the value is longer than kLargoIni bytes.
bool Escribe_Ini(const QString& psSeccion, const QString& psClave, const QString& psValor, const QString& psFichero);

// The settings file of the installation: the program's folder + "QZ8005.ini".
QString Fichero_Ini();

// A path as the file system spells it.
std::string Ruta_Local(const QString& ruta);
