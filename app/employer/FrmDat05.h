#pragma once
#include "employer/FrmDatos.h"

// Page 5 of the general data: the entity's active bank accounts.
class FrmDat05 : public FrmDatos {
    Q_OBJECT

public:
    explicit FrmDat05(QWidget* parent = nullptr);

    static ui::ControlTable Controles();

private:
    void Carga_Cuentas();

    ui::Grid* GridCuba;
};
