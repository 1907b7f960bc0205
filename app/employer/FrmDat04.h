#pragma once
#include "employer/FrmDomicilio.h"

// Page 4 of the general data: the person responsible for notifications and
// the notification address.
class FrmDat04 : public FrmDomicilio {
    Q_OBJECT

public:
    explicit FrmDat04(QWidget* parent = nullptr);

    static ui::ControlTable Controles();

private:
    void Carga_Responsable_Notificacion();
};
