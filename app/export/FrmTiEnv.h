#pragma once
#include <QDialog>

#include "ui/Controls.h"

class QFrame;
class QLabel;

namespace ui {
class OptionButton;
class PictureButton;
}  // namespace ui

// Modal dialog of the sending type of an export. Loading it takes the export
// time and names the sending folder and the archive (gsFechaHoraExp,
// gsUbicacionEnvio, gsFicheroEnvio); its answer is gsTipoEnvio (Tipo_Envio):
// the diskette, the hard-disk folder, or cancelled (also by Escape).
class FrmTiEnv : public QDialog {
    Q_OBJECT

public:
    explicit FrmTiEnv(QWidget* parent = nullptr);

    void reject() override;  // Escape: as the cancel button

    static ui::ControlTable Controles();

private:
    void Prepara_Envio();
    void TipoGen_Click(int index);
    void Boton_Click(int index);

    ui::Controls controles_;
    QFrame* Frame1;
    ui::OptionButton* TipoGen[2];
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Etiqueta[1];
    ui::PictureButton* Boton[2];
};

// A folder and a file name in a word-wrapped label: whole when they fit its
// lines, else the folder shortened in the middle above the file name; the
// whole path is the label's tip.
void Muestra_Ruta(QLabel* etiqueta, const QString& carpeta, const QString& fichero);
