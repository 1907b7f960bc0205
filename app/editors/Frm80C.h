#pragma once
#include <array>
#include <memory>

#include "editors/FrmContrato.h"

class CajaLineas;
class QComboBox;
class QPushButton;
class QTabWidget;

namespace ui {
class OptionButton;
class TitleBar;
}  // namespace ui

// The contract page of a worker of line C (gt80C): the indefinite contract, the
// work centre and, on the two pages of MEJORA, the working conditions before
// and after the improvement, with the lists of salary complements behind the
// four "..." buttons.
class Frm80C : public FrmContrato {
    Q_OBJECT

public:
    explicit Frm80C(QWidget* parent = nullptr);
    ~Frm80C() override;

    static ui::ControlTable Controles();

    void Guarda_Datos() override;

protected:
    void Prepara_Linea() override;
    void Estilo_Linea() override;
    void Muestra_Datos() override;
    void Pon_Delante(int pagina) override;

private:
    void CmdComple_Click(int index);

    std::unique_ptr<ui::Controls> paginas_[2];
    ui::TitleBar* BarraKW22;
    ui::TitleBar* BarraKW23;
    QComboBox* CmboTCI;
    QComboBox* CmboSector;
    QComboBox* CmboGCOTAM;
    QComboBox* CmboGCOTDM;
    QTabWidget* MEJORA;
    CajaLineas* Dato_98 = nullptr;
    CajaLineas* Dato_99 = nullptr;
    std::array<ui::OptionButton*, 4> OptJC{};
    std::array<QPushButton*, 4> CmdComple{};
};
