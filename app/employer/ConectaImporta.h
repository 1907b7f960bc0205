#pragma once

class MDIQZ05;

// Hooks the import and the payment account picker into the main window and the
// entity list: the toolbar's "IMPORTA" and "CUENTA", and the picker under its
// screen name pantalla::kCuenta, which the list opens once it has selected an
// imported entity.
void Conecta_Importa(MDIQZ05& ventana);

// Shows the account picker modally, for the entity selected in the list, over
// the modal dialog open (the export's) or else the main window. The choice is
// stored in TBBS80CB.
void Muestra_Cuenta();
