#pragma once
#include <QDialog>
#include <QString>

#include <optional>

#include "ui/Controls.h"

class QLabel;
class QLineEdit;

namespace ui {
class Grid;
class PictureButton;
class TitleBar;
}  // namespace ui

// A municipality of TBBSMUNI.
struct Municipio {
    QString codigo;     // MUNICINE
    QString nombre;     // MUNIMUNI
    QString provincia;  // MUNIPROV
};

// Modal picker of a municipality of the auxiliary database, found by part of
// its name and part of its province. A choice is answered (Elegido, Elige) and
// goes into gsCodMunicipio, gsMunicipio, gsProvincia and sets gbMunicipioElegido;
// a cancel clears gbMunicipioElegido and touches none of the others.
class FrmBuMun : public QDialog {
    Q_OBJECT

public:
    explicit FrmBuMun(QWidget* parent = nullptr);

    // Shows the picker modally over padre: the municipality chosen, none when
    // it was cancelled.
    static std::optional<Municipio> Elige(QWidget* padre);

    // The municipality chosen; none until a choice closes the picker.
    const std::optional<Municipio>& Elegido() const { return elegido_; }

    static ui::ControlTable Controles();

    void reject() override;  // Escape: as the cancel button

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Prepara_Columnas();
    void Busca_Municipios();
    void Boton_Click(int index);

    bool mbMostrado = false;
    std::optional<Municipio> elegido_;
    ui::Controls controles_;
    ui::TitleBar* BarraKW22;
    ui::TitleBar* BarraKW21;
    QLabel* Etiqueta[2];
    QLineEdit* TxtMunicipio;
    QLineEdit* TxtProvincia;
    ui::Grid* GridMun;
    ui::PictureButton* Boton[3];
};
