#pragma once
#include <QDialog>

#include "ui/Controls.h"

class QGroupBox;

namespace ui {
class OptionButton;
class PictureButton;
}  // namespace ui

// Modal dialog in which the user chooses the language of the program. Accept
// stores it for the user (Graba_Idioma), makes it the current language and
// shows a fresh entity list; cancel changes nothing.
class FrmIdioma : public QDialog {
    Q_OBJECT

public:
    explicit FrmIdioma(QWidget* parent = nullptr);

    void reject() override;  // Escape: as the cancel button

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Boton_Click(int index);

    ui::Controls controles_;
    QGroupBox* FrameID;
    ui::OptionButton* Idioma[2];
    ui::PictureButton* Boton[2];
};
