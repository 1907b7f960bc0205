#pragma once
#include "editors/FrmContrato.h"

// The contract page of line T (a temporary contract made indefinite): the
// temporary contract, the work centre and the worker's job of gt80T.
class Frm80T : public FrmContratoTI {
    Q_OBJECT

public:
    explicit Frm80T(QWidget* parent = nullptr);

    static ui::ControlTable Controles();

    void Guarda_Datos() override;

protected:
    void Muestra_Datos() override;
};
