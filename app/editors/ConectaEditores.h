#pragma once

class MDIQZ05;

// Hooks the aid-line screens into the main window: the workers list
// "FrmRel80", which the entity list opens for an aid line and the person and
// contract pages show again when they are left, the person page "Frm80DP",
// which the list opens for a new, modified or consulted worker, and the
// contract page of each line (Linea::contrato), each opened anew by its Next.
void Conecta_Editores(MDIQZ05& ventana);

// A fresh workers list of the open aid line in the main window's workspace.
void Muestra_Trabajadores();
