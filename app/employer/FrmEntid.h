#pragma once
#include <QString>

#include <array>
#include <functional>

#include "employer/ModProyecto.h"
#include "shell/MDIQZ05.h"
#include "ui/Controls.h"

class QLabel;
class QFrame;

namespace ui {
class Grid;
class PictureButton;
class TitleBar;
}  // namespace ui

// The entity list: the entities imported into the application database, from
// which the user opens an entity's general data or one of its three aid lines.
// The screen the user always returns to. It opens the screens of the main
// window's registry by their names in Pantallas.h: the entity's general data
// kDatosGenerales (with the list hidden), the workers list kTrabajadores of the
// aid line just opened and, right after an import, the payment account picker
// kCuenta. A button whose screen no folder registered stays disabled, so that
// nothing marks an aid line in use that no screen would clear again.
class FrmEntid : public ListaEntidades {
    Q_OBJECT

public:
    explicit FrmEntid(QWidget* parent = nullptr);
    ~FrmEntid() override;

    // The controls of the list.
    static ui::ControlTable Controles();

    bool Hay_Entidades() const override;

protected:
    // The list is put on show (opened, or returned to): it reads the entities again.
    void shown() override;

private:
    void Carga_Textos();
    void Carga_Entidades();
    void Entidades_RowChange();
    void Toma_Entidad();
    void Boton_Click(int index);
    void Consulta_Entidad();
    void Abre_Linea(int piBoton);
    void Estado_Botones();

    ui::Controls controles_;
    ui::TitleBar* BarraKW21;
    ui::TitleBar* BarraKW22;
    ui::TitleBar* BarraKW23;
    ui::Grid* Entidades;
    std::array<ui::PictureButton*, 4> Boton{};
    std::array<QLabel*, 1> Etiqueta{};
    bool leida_ = true;  // whether the list could be read
    QFrame* Marco_0;
    QFrame* Marco_1;
    QLabel* Imagen;
};

// Makes the entity list the main window's first screen, and has the start-up
// clear the in-use flags of the project rows.
void Conecta_Entidades(MDIQZ05& ventana);
