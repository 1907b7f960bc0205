#pragma once
#include "employer/FrmDomicilio.h"

// Page 3 of the general data: the entity's fiscal address.
class FrmDat03 : public FrmDomicilio {
    Q_OBJECT

public:
    explicit FrmDat03(QWidget* parent = nullptr);

    static ui::ControlTable Controles();

private:
    void Carga_Domicilio_Fiscal();
};
