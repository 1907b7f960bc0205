#pragma once
#include <QString>

#include <string>

#include "ado/ConnectionString.h"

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

// Writes one value, creating the section or the file when missing; false when
// the file cannot be written or the value is longer than kLargoIni bytes.
bool Escribe_Ini(const QString& psSeccion, const QString& psClave, const QString& psValor, const QString& psFichero);

// The settings file of the installation: the program's folder + "QZ8005.ini".
QString Fichero_Ini();

// The installation's cipher key of the stored password lives in a file of its
// own beside the program, readable by its owner alone.
inline constexpr const char* kFicheroClave = "QZ8005.key";
QString Fichero_Clave();

// The cipher key read from that file (its first line); "" when it cannot be read.
QString Lee_Clave_Cifrado(const QString& psFichero = Fichero_Clave());

// The key file as read: the key, or why there is none.
struct Lectura_Clave {
    enum Fallo { Ninguno, Falta, Vacio, Ilegible, No_Valido };
    QString clave;
    Fallo fallo = Ninguno;
    QString causa;  // for the log: what the file system or the check said
};
// A key of fewer than two characters, or holding control characters or bytes
// that are not UTF-8, is no key the installation makes.
Lectura_Clave Lee_Fichero_Clave(const QString& psFichero);

// Loads every setting into the globals of ModVar (gsFicheroIni first). The
// stored password is deciphered with psClaveCifrado, the installation's cipher
// key, which is kept outside the settings file.
void Lee_Parametros(const QString& psClaveCifrado, const QString& psFicheroIni = Fichero_Ini());

// The workgroup database of the connections that join BASSYS to the data
// folder (the flag clearing at start-up, the import): none when gsBaseSys is
// empty, gsBaseSys itself when it is a full path, else gsUbica + gsBaseSys.
// Every other connection passes gsBaseSys as it is.
QString Base_Sys_Ubicada();

// A path as the file system spells it.
std::string Ruta_Local(const QString& ruta);

// The settings of every connection of the program to a database file: the
// database psBase, the workgroup psBaseSys and the password psClave, none of
// the last two when empty.
ado::ConnectionParams Datos_Conexion(const QString& psBase, const QString& psBaseSys, const QString& psClave);
// Those of the application database (gsUbica + gsBaseDatos, password gsClave)
// with the workgroup psBaseSys.
ado::ConnectionParams Datos_Aplicacion(const QString& psBaseSys);
