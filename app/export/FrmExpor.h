#pragma once
#include <QDialog>

#include <functional>

#include "ui/Controls.h"

class QGroupBox;
class QLabel;

namespace ui {
class Grid;
class PictureButton;
class TitleBar;
}  // namespace ui

// Modal export screen of the entity selected in the entity list (gsNIF,
// gsDiscri): its workers in the three aid lines, its last export, and the
// buttons back, export and print.
class FrmExpor : public QDialog {
    Q_OBJECT

public:
    explicit FrmExpor(QWidget* parent = nullptr);

    static ui::ControlTable Controles();

    // How the forms are printed (Imprime_Solicitud); tests record it instead.
    // An empty function restores the real printing. Answers the one it replaces.
    using Impresion = std::function<void()>;
    static Impresion Cambia_Impresion(Impresion nueva);

    void reject() override;  // Escape: back to the main window

private:
    void Carga_Literales();
    void Carga_Grid();
    void Boton_Click(int index);
    bool Existe_Cuenta_Bancaria();
    bool Lee_Ultima_Exportacion();
    // True when the row was written.
    bool Graba_Ultima_Exportacion();
    void Muestra_Ultima();
    // The last export as EXPORTA holds it, read again; nothing when it cannot be read.
    void Muestra_Registrada();
    void Imprime();

    ui::Controls controles_;
    ui::TitleBar* BarraKW21;
    ui::Grid* GridPro;
    QGroupBox* DatosExp;
    QLabel* Etiqueta[4];
    ui::PictureButton* Boton[3];

    QString msUbicacion;
    QString msFichero;
    QString msFechaExp;
};
