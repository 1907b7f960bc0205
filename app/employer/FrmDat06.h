#pragma once
#include <QString>

#include <array>

#include "employer/FrmDatos.h"

class QLabel;

// Page 6 of the general data: the entity's activities; under the list, the
// principal activity, then the one of the row the user moves to.
class FrmDat06 : public FrmDatos {
    Q_OBJECT

public:
    explicit FrmDat06(QWidget* parent = nullptr);

    static ui::ControlTable Controles();

private:
    void Carga_Actividades();
    void Muestra_Actividad_Principal();
    void GridCNAE_RowChange();
    // The CNAE-93 line of a code in Etiqueta_2: code, group and description;
    // empty when the code is not in TBBSCNAE93 or the auxiliary database
    // cannot be read (logged, and told once for the page).
    void Busca_CNAE93(const QString& psCodigo);

    ui::Grid* GridCNAE;
    std::array<QLabel*, 4> Etiqueta{};
    bool avisado_ = false;  // whether the code tables' failure has been told
};
