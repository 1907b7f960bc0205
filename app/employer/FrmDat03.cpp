/*
 * Builds page 3 on the same address base as page 2, with the web line left out, and shows the
 * fiscal fields of the entity's general data before calling Bloquea_Datos.
 */
#include "employer/FrmDat03.h"

namespace {

// As the registered address, without the web line.
constexpr FrmDomicilio::Linea kLineas[] = {
    {114, 50}, {115, 5}, {116, 5}, {117}, {119, 50}, {120, 15}, {121, 15}, {122, 15},
};

}  // namespace

ui::ControlTable FrmDat03::Controles() {
    static const std::vector<ui::ControlSpec> tabla = Controles_Domicilio(3, kLineas);
    return tabla;
}

FrmDat03::FrmDat03(QWidget* parent) : FrmDomicilio(3, Controles(), kLineas, parent) {
    // Load
    Inicializa_Pantalla();
    Carga_Domicilio_Fiscal();
    Bloquea_Datos();
}

void FrmDat03::Carga_Domicilio_Fiscal() {
    const QZ8005LIB::T_clsDG r = Datos_Entidad();
    // There is no web field here, matching the line left out of kLineas.
    Muestra_Campos({r.DAGEDOMFISCAL, r.DAGECPOSFISCAL, r.DAGEMUNFISCAL, r.DAGEEMAILFISCAL, r.DAGETFNOFISCAL,
                    r.DAGETFNOFISCAL2, r.DAGEFAXFISCAL});
}
