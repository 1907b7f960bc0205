#pragma once
#include "editors/FrmContrato.h"

// The contract page of line I (an indefinite hiring): the indefinite contract,
// the work centre, the worker's job and days unemployed of gt80I.
class Frm80I : public FrmContratoTI {
    Q_OBJECT

public:
    explicit Frm80I(QWidget* parent = nullptr);

    static ui::ControlTable Controles();

    void Guarda_Datos() override;

protected:
    void Muestra_Datos() override;
};
