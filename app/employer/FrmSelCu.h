#pragma once
#include <QDialog>

#include "ui/Controls.h"

class QFrame;
class QLabel;
class QLineEdit;

namespace ui {
class Grid;
class PictureButton;
class TitleBar;
}  // namespace ui

// Modal picker of the payment account of the entity selected in the entity list
// (gsNIF, gsDiscri), among its active bank accounts. The choice is stored as the
// entity's one row of TBBS80CB; callers that need it read that table. exec()
// answers Accepted when a choice was stored, Rejected when cancelled.
class FrmSelCu : public QDialog {
    Q_OBJECT

public:
    explicit FrmSelCu(QWidget* parent = nullptr);

    void reject() override;  // Escape: as the cancel button

    // The controls of the dialog.
    static ui::ControlTable Controles();

private:
    void Carga_Textos();
    // Whether each could be read. Both log a failure; the list tells the user too.
    bool Carga_Cuentas();
    bool Recupera_Cuenta_Asignada();
    bool Graba_Cuenta_Asignada();
    void Boton_Click(int index);

    ui::Controls controles_;
    ui::TitleBar* BarraKW21;
    QLabel* Etiqueta[6];
    ui::Grid* GridCuba;
    QFrame* FrameRELE;
    QLineEdit* Dato[8];
    ui::PictureButton* Boton[3];
};
