#pragma once
#include <QString>

#include <string>

// What the import and the account picker hand the data library.

// Makes a new connections object of the data library the shared goADO; false
// when it cannot be created.
bool Nuevo_ADO();
