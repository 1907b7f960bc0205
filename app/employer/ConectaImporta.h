#pragma once

class MDIQZ05;

// Hooks the import and the payment account picker into the main window and the
// entity list: the toolbar's "IMPORTA" and "CUENTA", and the picker that the list
// opens once it has selected an imported entity.
void Conecta_Importa(MDIQZ05& ventana);

// Shows the account picker modally over the main window, for the entity
// selected in the list.
void Muestra_Cuenta();
