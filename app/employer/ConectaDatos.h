#pragma once

class MDIQZ05;

// Gives the main window the seven pages of the general data, each by its name
// (FrmDatos::Pantalla), opened maximized: the first, pantalla::kDatosGenerales,
// is the entity list's general-data button's, and each page opens its
// neighbours by theirs. Also the data pages' municipality picker,
// pantalla::kMunicipios.
void Conecta_Datos_Generales(MDIQZ05& ventana);
