#pragma once

class MDIQZ05;

// Gives the entity list's general-data button its screen: page 1 of the
// general data, "FrmDat01"; and the data pages their municipality picker,
// "FrmBuMun".
void Conecta_Datos_Generales(MDIQZ05& ventana);
