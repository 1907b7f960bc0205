#pragma once
#include <QString>

// The language of each user, kept in table CONFIGURA of the application
// database (gsUbica + gsBaseDatos, workgroup gsBaseSys, password gsClave).

// "1" (Spanish) when the user's IDIOMA is "C", "2" for any other value, Null
// included. A user without a row gets one (IDIOMA "C", NEGRITA True) and "1".
// Raises com::Error when the database cannot be opened, read or written.
QString Obten_Idioma(const QString& psUsuario);

// Stores the user's language (1 Spanish "C", 2 Basque "E") through goADO,
// creating the row when missing. A failure leaves the table as it was and
// shows nothing.
void Graba_Idioma(const QString& psUsuario, int piIdioma);
