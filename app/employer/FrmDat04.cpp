#include "employer/FrmDat04.h"

#include <QLineEdit>

namespace {

// The responsible's DNI with its check letter beside it, the name, then the
// notification address.
constexpr FrmDomicilio::Linea kLineas[] = {
    {123, 8, 1}, {124, 50}, {114, 50}, {115, 5}, {116, 5}, {117}, {119, 50}, {120, 15}, {121, 15}, {122, 15},
};

}  // namespace

ui::ControlTable FrmDat04::Controles() {
    static const std::vector<ui::ControlSpec> tabla = Controles_Domicilio(4, kLineas);
    return tabla;
}

FrmDat04::FrmDat04(QWidget* parent) : FrmDomicilio(4, Controles(), kLineas, parent) {
    // Load
    Inicializa_Pantalla();
    // the check letter has no caption of its own: it goes by the DNI's
    Dato[1]->setAccessibleName(Dato[0]->accessibleName());
    Carga_Responsable_Notificacion();
    Bloquea_Datos();
}

void FrmDat04::Carga_Responsable_Notificacion() {
    const QZ8005LIB::T_clsPC r = Datos_Persona_Contacto();
    Muestra_Campos({r.PECODNI, r.PECOLETRA, r.PECONOMBRE, r.PECODOM, r.PECOCPOS, r.PECOMUN, r.PECOEMAIL, r.PECOTFNO,
                    r.PECOTFNO2, r.PECOFAX});
}
