#include "ConectaDatos.h"

#include "FrmDat01.h"
#include "FrmDat02.h"
#include "FrmDat03.h"
#include "FrmDat04.h"
#include "FrmDat05.h"
#include "FrmDat06.h"
#include "FrmDat07.h"
#include "MDIQZ05.h"

FrmDatos* Nueva_Pagina_Datos(int piPagina) {
    switch (piPagina) {
    case 1: return new FrmDat01;
    case 2: return new FrmDat02;
    case 3: return new FrmDat03;
    case 4: return new FrmDat04;
    case 5: return new FrmDat05;
    case 6: return new FrmDat06;
    case 7: return new FrmDat07;
    default: return nullptr;
    }
}

void Conecta_Datos_Generales(MDIQZ05& ventana) {
    ventana.Cambia_Pantalla(QStringLiteral("FrmDat01"), [&ventana] { Muestra_Pagina_Datos(ventana.Navegador(), 1); });
}
