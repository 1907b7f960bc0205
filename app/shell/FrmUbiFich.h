#pragma once
#include <QDialog>

#include "ui/Controls.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class OptionButton;
class PictureButton;
class TitleBar;
}  // namespace ui

// First-run dialog: are the data on this computer or in a network folder? Its
// answer is left in gsSeleccion: "L" (local), the chosen folder (network), or ""
// (cancelled). It writes the choice into the settings file gsFicheroIni.
class FrmUbiFich : public QDialog {
    Q_OBJECT

public:
    explicit FrmUbiFich(QWidget* parent = nullptr);

    void reject() override;  // Escape and the window manager: as the cancel button

private:
    void NETCONFIG_Click();
    void Buscar_Click();
    void Boton_Click(int index);
    void Pinta_UBICA(bool activo);

    ui::Controls controles_;
    ui::TitleBar* BarraKW21;
    QGroupBox* Frame1;
    ui::OptionButton* NETCONFIG[2];
    QLabel* Etiqueta_0;
    QLineEdit* UBICA;
    QPushButton* Buscar;
    ui::PictureButton* Boton[2];
};
