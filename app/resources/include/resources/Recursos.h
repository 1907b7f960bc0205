#pragma once
#include <QIcon>
#include <QString>

// Text of the string table by id = language * 10000 + n (1 Spanish, 2 Basque);
// an empty string when the table has no such text.
QString Texto_Recurso(int id);

// Whether the string table holds a text with that id.
bool TextoExiste(int id);

// Named icon of the program ("ACEPTAR", "CANCELAR", ...): the desktop theme's
// icon when it has one, else the program's own drawing. A null icon for an
// unknown name.
QIcon Icono(const QString& nombre);
