#pragma once
#include <array>

#include "ui/Controls.h"
#include "ui/Navigator.h"

class Campos;
struct Linea;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {
class PictureButton;
class TitleBar;
}  // namespace ui

// The person page of a worker of the open aid line (Linea_Abierta): the first
// of the two pages of a worker's record. Its Next button hides it and opens the
// line's contract page, which closes it or shows it again as it was left. With
// no line open it has no record to show: it tells so and goes back to the list.
class Frm80DP : public ui::ChildScreen {
    Q_OBJECT

public:
    explicit Frm80DP(QWidget* parent = nullptr);

    static ui::ControlTable Controles();

protected:
    // The first time: the record is cleared or read and shown. Later times (back
    // from the contract page) the boxes keep what the user left in them.
    void shown() override;

private:
    void Inicializa_Pantalla();
    // False when the worker's record could not be read, or no line is open.
    bool Recupera_Datos();
    void Muestra_Datos();
    void Guarda_Datos();
    bool Valida_Datos();
    bool Hay_Cambios() const;
    // Whether the worker's sex is asked: line C only.
    bool Pide_Sexo() const;
    void Boton_Click(int index);
    void Siguiente();
    void Salir();
    void Vuelve_Lista();

    ui::Controls controles_;
    Campos* campos_;
    const Linea* linea_;  // none while no line is open
    bool mbCargado = false;
    ui::TitleBar* BarraKW21;
    ui::TitleBar* BarraKW22;
    QFrame* fraTipo;
    QLabel* Etiqueta_5;
    QRadioButton* OpH;
    QRadioButton* OpM;
    QLabel* LblMUNICIPIO;
    QLabel* LblPROVINCIA;
    std::array<QPushButton*, 3> Boton{};
};
