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

// Text n as the bilingual forms print it: Basque, " / ", Spanish, each without
// its trailing blanks and colon; the one alone when the other is missing, empty
// when the program has neither.
QString Texto_Formulario(int n);

// Replaces the source of the texts; an empty function restores the built-in one.
void Cambia_Fuente_Textos(FuenteTextos fuente);
