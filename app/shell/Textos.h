#pragma once
#include <QString>

#include <functional>

// Interface texts by number. Text n of language L (1 Spanish, 2 Basque) has the
// id L * 10000 + n.

// The source of the texts: the text of an id, "" when there is none.
using FuenteTextos = std::function<QString(int id)>;

// Text n in the current language (giIdioma), loaded at each call.
QString Carga_Texto(int n);
// Text by its full id.
QString Texto_Id(int id);

// Replaces the source of the texts; an empty function restores the built-in one.
void Cambia_Fuente_Textos(FuenteTextos fuente);
