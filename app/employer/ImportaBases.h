#pragma once
#include <QString>

#include <string>

#include "QZ8005LIB/QZ8005LIB.h"
#include "com/Ptr.h"

// What the import and the account picker hand the data library.

// A path as the file system spells it.
std::string Ruta_Local(const QString& ruta);
// The application database: data folder and file name of the settings.
std::string Base_Aplicacion();
// The workgroup database of the settings; empty when they name none.
std::string Base_Sistema();
// A new connections object of the data library; empty when it cannot be created.
com::Ptr<QZ8005LIB::_QZADO05> Nuevo_ADO();
