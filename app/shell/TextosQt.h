#pragma once

// The texts that Qt itself shows (context menus of the boxes, standard
// buttons, the buttons of the plain message boxes) in the session language:
// Spanish from the system's Qt translation, Basque from a small translation of
// the program's own. Follows giIdioma (2 Basque, anything else Spanish); call
// it again whenever giIdioma changes.
void Aplica_Idioma_Qt();
