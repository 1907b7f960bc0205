/*
 * Registers the import and account-picker orders with the main window. The import gets two
 * callbacks on the window, one to unload the entities and one to show them again.
 */
#include "employer/ConectaImporta.h"

#include <QApplication>

#include "employer/FrmSelCu.h"
#include "employer/ModImporta.h"
#include "shell/MDIQZ05.h"
#include "shell/Pantallas.h"

void Muestra_Cuenta() {
    // over the modal dialog that opens it (the export's), else over the main window
    QWidget* sobre = QApplication::activeModalWidget();
    // Modal and on the stack: exec returns only once the picker is closed.
    FrmSelCu cuenta(sobre ? sobre : MDIQZ05::actual());
    cuenta.exec();
}

void Conecta_Importa(MDIQZ05& ventana) {
    ventana.Cambia_Orden(QStringLiteral("IMPORTA"), [&ventana] {
        IMPORTA(
            &ventana, [&ventana] { ventana.Descarga_Entidades(); }, [&ventana] { ventana.Muestra_Entidades(); });
    });
    ventana.Cambia_Orden(QStringLiteral("CUENTA"), &Muestra_Cuenta);
    ventana.Cambia_Pantalla(QLatin1String(pantalla::kCuenta), &Muestra_Cuenta);
}
