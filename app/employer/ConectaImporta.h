#pragma once

class MDIQZ05;

// Hooks the import and the payment account picker into the main window: the
// toolbar's "IMPORTA" and "CUENTA".
void Conecta_Importa(MDIQZ05& ventana);

// Shows the account picker modally over the main window, for the entity
// selected in the list.
void Muestra_Cuenta();
