#pragma once
#include <QString>

// Check letter of a DNI or NIE number.

// The letter of index 0 to 22 of "TRWAGMYFPDXBNJZSQVHLCKET"; "" out of range.
QString Letra_DNI(short piIndice);

// The check letter of a document "0" + number: for a foreigner the second
// character is X, T or W and the number is characters 3 to 9; otherwise the
// second character is a digit (number = characters 2 to 9) or K, L or W (number =
// characters 3 to 9). "" for any other document. psTexto takes no part.
QString Calcula_Letra_NIF(bool pbExtranjero, const QString& psTexto, const QString& psDocumento);
