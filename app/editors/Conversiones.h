#pragma once
// Conversions between the text of a data page's box and the value of its
// record field, fixed to the Spanish conventions, and the Windows-1252 codes
// that the stored texts hold. No widgets: QtCore only.
#include <QChar>
#include <QString>

QString Texto_Importe(double pdValor);         // display form, at most 15 digits
double Importe_Texto(const QString& psTexto);  // a text that is no number gives 0
QString Texto_Entero(long plValor);
long Entero_Texto(const QString& psTexto);   // a text that is no number gives 0
QString Texto_Fecha(double pdFecha);         // dd/mm/yyyy; 01/01/1900 gives ""
double Fecha_Texto(const QString& psTexto);  // "" and a text that is no date give 01/01/1900
double Fecha_Ausente();                      // 01/01/1900
// A date as the data pages read it: day, month and year as the Spanish regional
// settings take them (ado::ParseSpanishDate), a date that exists, no time.
// False, and pdFecha unchanged, for any other text.
bool Lee_Fecha(const QString& psTexto, double& pdFecha);
bool Es_Fecha(const QString& psTexto);
// The text of a failure: the caption, a carriage return and the message.
QString Texto_Fallo(const QString& psEtiqueta, const QString& psTexto);

// A typed character as the stored text holds it: its Windows-1252 code,
// upper-cased when asked; 0 for a character that the code page cannot hold.
short Codigo_Tecla(QChar pcTecla, bool pbMayusculas);
// The character of a Windows-1252 code.
QChar Caracter_Codigo(short piCodigo);
