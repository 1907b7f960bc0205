#pragma once
#include <QIcon>
#include <QString>

// The program's named icons ("ACEPTAR", "CANCELAR", ...): the desktop theme's
// icon of the same meaning, else one of our own. A null icon for an unknown name.
QIcon Icono(const QString& nombre);
