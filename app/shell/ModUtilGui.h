#pragma once

class QWidget;

namespace ui {
class Grid;
}  // namespace ui

// The routines of ModUtil that work on screens (qzshell).

// Consult-only mode of a screen: every text box and combo box locked, every
// option button disabled.
void Bloquea_Controles(QWidget* pfPantalla);

// The window shows no close button and refuses the window manager's close
// requests; the program can still close it.
void Quita_Cerrar(QWidget* pwVentana);

// Fills a list from its database (Grid::Rebind). A list that cannot be read
// stays empty, its error goes to the system log and the user is told that
// the data of its file could not be read (text 5043 under title piTitulo):
// false.
bool Lee_Rejilla(ui::Grid* pgRejilla, int piTitulo);
