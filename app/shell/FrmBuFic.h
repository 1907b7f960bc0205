#pragma once
#include <QDialog>

#include "ui/Controls.h"

class QLabel;

namespace ui {
class DriveList;
class FileList;
class FolderList;
class PictureButton;
}  // namespace ui

// Modal chooser of a file (mode "IMPORTAR") or of the folder that holds the
// application database (mode "UBICAR"), by gsOperacion. Its answer is left in
// gsSeleccion: the file path, or the folder ending in "/"; callers set it to ""
// before they show the chooser.
class FrmBuFic : public QDialog {
    Q_OBJECT

public:
    explicit FrmBuFic(QWidget* parent = nullptr);

    void reject() override;  // Escape and the window manager: as the cancel button

private:
    void Inicializa_Pantalla();
    void Boton_Click(int index);
    void UNIDAD_Change(const QString& unidad);
    void DIRECTORIO_Change(const QString& carpeta);
    void Situa(const QString& carpeta);

    ui::Controls controles_;
    QLabel* Etiqueta_0;
    ui::DriveList* UNIDAD;
    ui::FolderList* DIRECTORIO;
    ui::FileList* FICHEROS;
    ui::PictureButton* Boton[2];
};
