#pragma once
#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ado/Variant.h"
#include "ui/Controls.h"

class Campos;
class CajaLineas;
class QFrame;
class QLabel;

namespace ui {
class Grid;
class PictureButton;
class TitleBar;
class TextBox;
}  // namespace ui

// The rows of TBBS80DCC of the open contract (glIDEC), situation (gsSitMejora)
// and type (gsTipoComplemento): the condition, and its six values.
std::string Condicion_Complementos();
std::vector<ado::Variant> Clave_Complementos();
// The sum of the amounts of those rows: 0 for none; no value when they cannot be read.
std::optional<double> Suma_Complementos();

// The salary complements of one line-C contract (glIDEC of the open entity) in
// one situation (gsSitMejora) and of one type (gsTipoComplemento): a modal list
// of their descriptions and monthly amounts, each change written at once.
class Frm80Comp : public QDialog {
    Q_OBJECT

public:
    explicit Frm80Comp(QWidget* parent = nullptr);

    static ui::ControlTable Controles();

    // Escape and the window manager's close never close the dialog: Anterior does.
    void reject() override;

private:
    void Inicializa_Pantalla();
    void Carga_Rejilla(std::int32_t plIdCom = 0);
    void GridComp_RowChange();
    void Estado_Edicion(bool pbEditando);
    void Boton_Click(int index);
    bool Valida_Datos();
    bool Graba_Complemento(const QString& psModo, std::int32_t& plIdCom);
    std::int32_t Obten_ID_Complemento();
    bool Borra_Complemento();

    QString msModo;
    std::int32_t mlIdCom = 0;  // the complement that Modificar took
    bool leida_ = true;        // whether the list could be read

    ui::Controls controles_;
    Campos* campos_;
    ui::TitleBar* BarraKW21;
    ui::Grid* GridComp;
    QFrame* FrameABM;
    std::array<ui::PictureButton*, 6> Boton{};
    QLabel* Etiqueta_0;
    CajaLineas* Dato_0;
    ui::TextBox* Dato_1;
};
