#pragma once
#include <array>
#include <memory>
#include <optional>

#include "ModContrato.h"
#include "ui/Controls.h"
#include "ui/Navigator.h"

class CajaLineas;
class Campos;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace ui {
class OptionButton;
class PictureButton;
class TitleBar;
}  // namespace ui

// The contract page of a worker of line C (gt80C): the indefinite contract, the
// work centre and, on the two pages of MEJORA, the working conditions before
// and after the improvement, with the lists of salary complements behind the
// four "..." buttons.
class Frm80C : public ui::ChildScreen, public PaginaContrato {
    Q_OBJECT

public:
    explicit Frm80C(QWidget* parent = nullptr);
    ~Frm80C() override;

    static ui::ControlTable Controles();

    ui::ChildScreen& Pantalla() override { return *this; }
    Campos& Campos_Pagina() override { return *campos_; }
    bool Valida_Datos() override;
    void Situa_Foco() override;
    void Guarda_Datos() override;

private:
    void Inicializa_Pantalla();
    void Carga_TiposContrato();
    void Carga_Sectores();
    void Carga_GruposCotizacion();
    void Muestra_Datos();
    void Busca_Municipio(const QString& psCodigo);
    std::optional<double> Suma_Complementos();
    void CmdComple_Click(int index);
    void Boton_Click(int index);
    void Modo_Consulta();

    ui::Controls controles_;
    std::unique_ptr<ui::Controls> paginas_[2];
    Campos* campos_;
    ui::TitleBar* BarraKW21;
    ui::TitleBar* BarraKW22;
    ui::TitleBar* BarraKW23;
    QComboBox* CmboTCI;
    QComboBox* CmboSector;
    QComboBox* CmboGCOTAM;
    QComboBox* CmboGCOTDM;
    QTabWidget* MEJORA;
    CajaLineas* Dato_98;
    CajaLineas* Dato_99;
    QLabel* LblMUNICIPIO;
    ui::PictureButton* BotonMun;
    std::array<ui::OptionButton*, 4> OptJC{};
    std::array<QPushButton*, 4> CmdComple{};
    std::array<ui::PictureButton*, 2> Boton{};
};
