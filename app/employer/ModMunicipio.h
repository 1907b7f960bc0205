#pragma once
#include <QString>

// Looks a municipality code up in TBBSMUNI of the auxiliary database (gsUbica +
// gsBaseAux) through the shared goADO: its name and province. False, with both
// emptied, when the database cannot be read or has no such code.
bool Busca_Municipio(const QString& psCodigo, QString& psMunicipio, QString& psProvincia);
