#pragma once
#include "employer/FrmDomicilio.h"

// Page 2 of the general data: the entity's registered address.
class FrmDat02 : public FrmDomicilio {
    Q_OBJECT

public:
    explicit FrmDat02(QWidget* parent = nullptr);

    static ui::ControlTable Controles();

private:
    void Carga_Domicilio_Social();
};
