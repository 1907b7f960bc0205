#include "ConectaImporta.h"

#include "FrmSelCu.h"
#include "MDIQZ05.h"
#include "ModImporta.h"

void Muestra_Cuenta() {
    FrmSelCu cuenta(MDIQZ05::actual());
    cuenta.exec();
}

void Conecta_Importa(MDIQZ05& ventana) {
    ventana.Cambia_Orden(QStringLiteral("IMPORTA"), [&ventana] {
        IMPORTA(
            &ventana, [&ventana] { ventana.Descarga_Entidades(); }, [&ventana] { ventana.Muestra_Entidades(); });
    });
    ventana.Cambia_Orden(QStringLiteral("CUENTA"), &Muestra_Cuenta);
    ventana.Cambia_Pantalla(QStringLiteral("FrmSelCu"), &Muestra_Cuenta);
}
