/*
 * Builds page 2 on the address-page base with nine lines, then fills them from the entity's
 * registered-address fields before calling Bloquea_Datos.
 */
#include "employer/FrmDat02.h"

namespace {

constexpr FrmDomicilio::Linea kLineas[] = {
    {114, 50}, {115, 5}, {116, 5}, {117}, {118, 50}, {119, 50}, {120, 15}, {121, 15}, {122, 15},
};

}  // namespace

ui::ControlTable FrmDat02::Controles() {
    static const std::vector<ui::ControlSpec> tabla = Controles_Domicilio(2, kLineas);
    return tabla;
}

FrmDat02::FrmDat02(QWidget* parent) : FrmDomicilio(2, Controles(), kLineas, parent) {
    // Load
    Inicializa_Pantalla();
    Carga_Domicilio_Social();
    Bloquea_Datos();
}

void FrmDat02::Carga_Domicilio_Social() {
    const QZ8005LIB::T_clsDG r = Datos_Entidad();
    // The values follow the order of the lines in kLineas, taken from the record that
    // Datos_Entidad returns.
    Muestra_Campos({r.DAGEDOMSOCIAL, r.DAGECPOSSOCIAL, r.DAGEMUNSOCIAL, r.DAGEWEBSOCIAL, r.DAGEEMAILSOCIAL,
                    r.DAGETFNOSOCIAL, r.DAGETFNOSOCIAL2, r.DAGEFAXSOCIAL});
}
