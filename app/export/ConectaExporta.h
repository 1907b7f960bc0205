#pragma once

class MDIQZ05;

// Hooks the export screen into the main window: the toolbar's "EXPORTA" shows
// it modally for the entity selected in the list.
void Conecta_Exporta(MDIQZ05& ventana);
