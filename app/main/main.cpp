// The program QZ8005: the main window, which runs the start-up, and its event loop.
//
// This folder is the one place that knows every screen folder. A folder plugs
// in with one function, Conecta_X(MDIQZ05&), called below: it gives the main
// window the toolbar commands it carries out (MDIQZ05::Cambia_Orden) and the
// screens it shows, by their class names (MDIQZ05::Cambia_Pantalla), through
// which other screens open them. A new folder adds its library to
// CMakeLists.txt here and its call to Conecta_Pantallas; no other folder
// changes.
#include <QApplication>

#include "editors/ConectaEditores.h"
#include "employer/ConectaDatos.h"
#include "employer/ConectaImporta.h"
#include "employer/FrmEntid.h"
#include "export/ConectaExporta.h"
#include "resources/Recursos.h"
#include "shell/MDIQZ05.h"
#include "shell/Programa.h"

namespace {

void Conecta_Pantallas(MDIQZ05& ventana) {
    Conecta_Entidades(ventana);
    Conecta_Datos_Generales(ventana);
    Conecta_Importa(ventana);
    Conecta_Editores(ventana);
    Conecta_Exporta(ventana);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QZ8005"));
    QApplication::setWindowIcon(Icono(QStringLiteral("0RQ05")));

    MDIQZ05 ventana;
    Conecta_Pantallas(ventana);
    int estado = 1;
    if (!ventana.Carga()) {
        Programa_Terminado(&estado);
        return estado;
    }
    ventana.show();
    const int resultado = app.exec();
    return Programa_Terminado(&estado) ? estado : resultado;
}
