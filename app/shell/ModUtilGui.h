#pragma once

class QWidget;

// The routines of ModUtil that work on screens (qzshell).

// Consult-only mode of a screen: every text box and combo box locked, every
// option button disabled.
void Bloquea_Controles(QWidget* pfPantalla);

// The window shows no close button and refuses the window manager's close
// requests; the program can still close it.
void Quita_Cerrar(QWidget* pwVentana);
