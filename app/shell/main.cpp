// The program QZ8005: the main window, which runs the start-up, and its event loop.
#include <QApplication>

#include "ConectaImporta.h"
#include "FrmEntid.h"
#include "MDIQZ05.h"
#include "Programa.h"
#include "resources/Recursos.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QZ8005"));
    QApplication::setWindowIcon(Icono(QStringLiteral("0RQ05")));

    MDIQZ05 ventana;
    ventana.Cambia_Lista_Entidades([] { return new FrmEntid; });
    Conecta_Importa(ventana);
    int estado = 1;
    if (!ventana.Carga()) {
        Programa_Terminado(&estado);
        return estado;
    }
    ventana.show();
    const int resultado = app.exec();
    return Programa_Terminado(&estado) ? estado : resultado;
}
