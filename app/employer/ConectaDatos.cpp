#include "ConectaDatos.h"

#include <QApplication>

#include "FrmBuMun.h"
#include "FrmDat01.h"
#include "FrmDat02.h"
#include "FrmDat03.h"
#include "FrmDat04.h"
#include "FrmDat05.h"
#include "FrmDat06.h"
#include "FrmDat07.h"
#include "MDIQZ05.h"
#include "Pantallas.h"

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
    // over the window it is asked from
    ventana.Cambia_Pantalla(QLatin1String(pantalla::kMunicipios), [&ventana] {
        QWidget* sobre = QApplication::activeWindow();
        FrmBuMun picker(sobre ? sobre : &ventana);
        picker.exec();
    });
}
