#pragma once
#include <QString>

namespace report {
class Informe;
}

// Printing of the application forms, as the export screen does after an
// export and from its print button.

// Prints both forms of the entity gsNIF + gsDiscri through the main window's
// report control, or through the one given; any failure stops the printing
// (what was printed stays printed) and shows the message 9004 / 5035.
void Imprime_Solicitud();
void Imprime_Solicitud(report::Informe& Informe);

// "T" when the entity has contract records in the aid line of the letter
// ("T", "I" or "C"), "F" when it has none; "" when they cannot be read.
QString Existe_Linea(const QString& psLetra);
