#pragma once
#include <QString>

#include <array>
#include <functional>

#include "ModProyecto.h"
#include "ui/Navigator.h"

class QLabel;
class QFrame;

namespace ui {
class Grid;
class PictureButton;
class TitleBar;
}  // namespace ui

// The entity list: the entities imported into the application database, from
// which the user opens an entity's general data or one of its three aid lines.
// The screen the user always returns to.
class FrmEntid : public ui::ChildScreen {
    Q_OBJECT

public:
    explicit FrmEntid(QWidget* parent = nullptr);
    ~FrmEntid() override;

    // The screens that the list opens. Each comes with its own screen; until it
    // is given here, the button that opens it stays disabled, so that nothing
    // marks an aid line in use that no screen would clear again.
    struct Pantallas {
        // Page 1 of the entity's general data (FrmDat01), with the list hidden.
        std::function<void()> datosGenerales;
        // The workers list (FrmRel80) of the aid line just opened.
        std::function<void()> trabajadores;
        // The payment account picker (FrmSelCu), modal, right after an import.
        std::function<void()> cuentaTrasImportar;
    };
    static void Cambia_Pantallas(Pantallas pantallas);
    static const Pantallas& Pantallas_Actuales();

protected:
    // The list is put on show (opened, or returned to): it reads the entities again.
    void shown() override;

private:
    void Carga_Textos();
    void Carga_Entidades();
    void Entidades_RowChange();
    void Boton_Click(int index);
    void Consulta_Entidad();
    void Abre_Linea(int n);
    void Estado_Botones();

    ui::TitleBar* BarraKW21;
    ui::TitleBar* BarraKW22;
    ui::TitleBar* BarraKW23;
    ui::Grid* Entidades;
    std::array<ui::PictureButton*, 4> Boton{};
    std::array<QLabel*, 1> Etiqueta{};
    QFrame* Marco_0;
    QFrame* Marco_1;
    QLabel* Imagen;
};
