#pragma once
#include "employer/FrmDatos.h"

// Page 1 of the general data: the entity's representatives.
class FrmDat01 : public FrmDatos {
    Q_OBJECT

public:
    explicit FrmDat01(QWidget* parent = nullptr);

    static ui::ControlTable Controles();

private:
    void Carga_Representantes();

    ui::Grid* GridRepr;
};
