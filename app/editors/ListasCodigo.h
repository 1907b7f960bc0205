#pragma once
// The code lists of the data pages: a combo box of the rows of a code table of
// the application database.
#include <QString>

class QComboBox;

// The empty item, then each row of a code table as its code filled with
// blanks up to the width and the description in the user's language, the code
// kept as the item's data. A table that cannot be read leaves the list without
// items and the cause in the system log: false, for the caller to tell.
bool Carga_Lista(QComboBox* pcLista, const QString& psTabla, int piAncho);
// Selects the item of a code ("" the empty item); none when no item has it.
void Muestra_Codigo(QComboBox* pcLista, const QString& psCodigo, int piAncho);
// The chosen code; "" for the empty item or none.
QString Lee_Codigo(const QComboBox* pcLista, int piAncho);
