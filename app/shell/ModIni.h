#pragma once
#include <QString>

#include "ado/ConnectionString.h"
#include "settings/Cifrado.h"
#include "settings/Ini.h"

// The program's settings read into its globals, and the settings of its
// connections. The settings file itself and the key file are in settings/.

// Loads every setting into the globals of ModVar (gsFicheroIni first). The
// stored password is deciphered with psClaveCifrado, the installation's cipher
// key, which is kept outside the settings file.
void Lee_Parametros(const QString& psClaveCifrado, const QString& psFicheroIni = Fichero_Ini());

// The workgroup database of the connections that join BASSYS to the data
// folder (the flag clearing at start-up, the import): none when gsBaseSys is
// empty, gsBaseSys itself when it is a full path, else gsUbica + gsBaseSys.
// Every other connection passes gsBaseSys as it is.
QString Base_Sys_Ubicada();

// The settings of every connection of the program to a database file: the
// database psBase, the workgroup psBaseSys and the password psClave, none of
// the last two when empty.
ado::ConnectionParams Datos_Conexion(const QString& psBase, const QString& psBaseSys, const QString& psClave);
// Those of the application database (gsUbica + gsBaseDatos, password gsClave)
// with the workgroup psBaseSys.
ado::ConnectionParams Datos_Aplicacion(const QString& psBaseSys);
