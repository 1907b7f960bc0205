#pragma once
#include "employer/FrmDatos.h"

// Page 7 of the general data: the documentation to present, and whether each
// document was delivered.
class FrmDat07 : public FrmDatos {
    Q_OBJECT

public:
    explicit FrmDat07(QWidget* parent = nullptr);

    static ui::ControlTable Controles();

private:
    void Carga_Documentacion();

    ui::Grid* GridDoc;
};
