#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

// Helpers shared by the screens. They keep no state between calls.

// Key filter of the data pages, on Windows-1252 codes: a-z and the accented
// lower-case letters á ç é í ñ ó ú ü become upper case; the acute accent and
// the diaeresis typed alone become a blank; every other code is kept.
short Mayusculas(short piTecla);

// Display form of an amount typed with a decimal comma and no thousands dots:
// leading zeros dropped, "." between thousands groups, at most two decimals (cut),
// ",", ",00" and ",0" dropped at the end. Other characters pass through.
QString Formatea_Numero(const QString& psNumero);
// Editing form of an amount: the text without any ".".
QString Quita_Puntos(const QString& psNumero);

// Compares two dates by year, month and day (the time of day takes no part):
// "<", ">" or "=".
QString Compara_Fechas(const QDate& pdFecha1, const QDate& pdFecha2);
QString Compara_Fechas(const QDateTime& pdFecha1, const QDateTime& pdFecha2);

// Suspends the program for the given seconds (rounded to whole milliseconds).
void Espera(double pdSegundos);

// Creates every missing folder of psRuta, the outermost first (psCarpeta empty),
// or the folder psRuta + psCarpeta after the missing folders of psRuta. The
// answer is whether the whole path (psRuta + psCarpeta) exists as a folder
// afterwards.
bool Crea_Directorio(const QString& psRuta, const QString& psCarpeta);
QString Invierte_Cadena(const QString& psCadena);

// Computer and user name, "DEFAULT" when the system gives none.
QString Nombre_Equipo();
QString Nombre_Usuario();

// A date given as text "dd/mm/yyyy" (a time may follow) written out: "5 de marzo
// de 2005" and "2005eko martxoaren 5a". An unreadable date gives "".
QString Fecha_Larga_Castellano(const QString& psFecha);
QString Fecha_Larga_Euskera(const QString& psFecha);
