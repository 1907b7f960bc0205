#pragma once
#include <QDialog>
#include <QString>

#include <optional>

#include "ui/Controls.h"

class QLabel;

namespace ui {
class DriveList;
class FileList;
class FolderList;
class PictureButton;
}  // namespace ui

// What the file chooser chooses: a general-data file to import, or the folder
// that holds the application database.
enum class ModoBuFic { Importar, Ubicar };

// Modal chooser of a file or folder, by its mode. It answers the file path, or
// the folder ending in "/"; none when cancelled. It also writes its mode's word
// into gsOperacion ("IMPORTAR", "UBICAR") when it is made, and its answer into
// gsSeleccion ("" when cancelled) when it closes.
class FrmBuFic : public QDialog {
    Q_OBJECT

public:
    explicit FrmBuFic(ModoBuFic modo, QWidget* parent = nullptr);

    // Shows the chooser modally over padre: the file or folder chosen, none
    // when it was cancelled.
    static std::optional<QString> Elige(ModoBuFic modo, QWidget* padre);

    // The file or folder chosen; none until a choice closes the chooser.
    const std::optional<QString>& Elegido() const { return elegido_; }

    void reject() override;  // Escape and the window manager: as the cancel button

private:
    void Inicializa_Pantalla();
    void Boton_Click(int index);
    void UNIDAD_Change(const QString& unidad);
    void DIRECTORIO_Change(const QString& carpeta);
    void Situa(const QString& carpeta);

    void Responde(std::optional<QString> elegido);

    ModoBuFic modo_;
    std::optional<QString> elegido_;
    ui::Controls controles_;
    QLabel* Etiqueta_0;
    ui::DriveList* UNIDAD;
    ui::FolderList* DIRECTORIO;
    ui::FileList* FICHEROS;
    ui::PictureButton* Boton[2];
};
