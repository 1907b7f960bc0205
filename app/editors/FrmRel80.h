#pragma once
#include <array>

#include "ui/Controls.h"
#include "ui/Navigator.h"

namespace ui {
class Grid;
class PictureButton;
class TitleBar;
}  // namespace ui

// The workers list of the open aid line: the entity's workers stored in the
// line's contract table, coloured by whether their record passed the checks,
// from which the user adds, modifies, deletes or consults one, and leaves the
// aid line.
class FrmRel80 : public ui::ChildScreen {
    Q_OBJECT

public:
    explicit FrmRel80(QWidget* parent = nullptr);

    static ui::ControlTable Controles();

protected:
    // Activation: the row of the last Modificar or Consultar becomes current again.
    void shown() override;

private:
    void Inicializa_Pantalla();
    void Carga_Rejilla();
    void Estado_Botones();
    void GridPro_RowChange();
    void GridPro_KeyUp(int piKeyCode, int piShift);
    void Boton_Click(int index);
    void Abre_Persona(const QString& psModo);
    bool Borra_Persona();
    void Sale_Linea();

    ui::Controls controles_;
    ui::TitleBar* BarraKW21;
    ui::TitleBar* BarraKW22;
    ui::Grid* GridPro;
    std::array<ui::PictureButton*, 5> Boton{};
    bool leida_ = true;  // whether the list could be read
};

// The title bar of the open aid line's screens (gsOperacion): the line's title
// and icon, 12 points bold, colour scheme 2.
void Barra_Linea(ui::TitleBar* barra);
