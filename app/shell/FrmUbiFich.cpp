/*
 * Builds the first-run dialog from the control table kControles, then wires its two option
 * buttons, the folder field with its browse button, and the accept and cancel buttons. Choosing
 * the local option empties and disables the folder field, and choosing the network option enables
 * it. Buscar fills the field from the folder chooser FrmBuFic. On accept, Boton_Click writes the
 * choice into gsFicheroIni and sets gsSeleccion. Cancel, Escape and the window manager all pass
 * through Boton_Click(1), which leaves gsSeleccion empty.
 */
#include "shell/FrmUbiFich.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <optional>

#include "resources/Recursos.h"
#include "shell/FrmBuFic.h"
#include "shell/MensajeSimple.h"
#include "shell/ModIni.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "ui/Hourglass.h"
#include "ui/Modal.h"
#include "ui/OptionButton.h"
#include "ui/PictureButton.h"
#include "ui/TitleBar.h"
#include "ui/Twips.h"

namespace {

using K = ui::ControlKind;
// The constructor fetches the entries whose names end in _0 and _1 as arrays, by base name and
// index (NETCONFIG, Boton); the numbers after the kind are geometry and a caption text id.
constexpr ui::ControlSpec kControles[] = {
    {"BarraKW21", K::TitleBar, 0, 0, 10785, 450},
    {"Frame1", K::GroupBox, 120, 540, 10545, 2100},
    {"NETCONFIG_0", K::OptionButton, 180, 150, 10185, 540, 258, nullptr, "Frame1"},
    {"NETCONFIG_1", K::OptionButton, 180, 720, 10185, 540, 259, nullptr, "Frame1"},
    {"Etiqueta_0", K::Label, 180, 1440, 2250, 360, 260, "UBICA", "Frame1"},
    {"UBICA", K::TextBox, 2460, 1440, 7200, 360, 0, nullptr, "Frame1"},
    {"Buscar", K::Button, 9720, 1425, 420, 390, 0, nullptr, "Frame1"},
    {"Boton_0", K::PictureButton, 3525, 2760, 1815, 720, 9013},
    {"Boton_1", K::PictureButton, 5445, 2760, 1815, 720, 9017},
};

}  // namespace

FrmUbiFich::FrmUbiFich(QWidget* parent) : QDialog(parent), controles_(this, kControles) {
    setObjectName(QStringLiteral("FrmUbiFich"));
    // The title bar is 10785 wide, the dialog's full width, since the dialog itself has no frame.
    ui::makeModal(this, ui::ModalFrame::None, ui::twipsSize(10785, 3600));  // no title bar

    BarraKW21 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW21"));
    // the dialog's fixed title, the same in both languages: not a text of the string table
    BarraKW21->setTitulo(
        QStringLiteral("Configuración de la ubicación de los archivos de la aplicación de solicitudes."));
    BarraKW21->setTitleSize(10);
    BarraKW21->setColorScheme(2);
    setAccessibleName(BarraKW21->titulo());  // the window has no title of its own

    Frame1 = controles_.get<QGroupBox>(QStringLiteral("Frame1"));
    for (int i = 0; i < 2; ++i) {
        NETCONFIG[i] = controles_.get<ui::OptionButton>(QStringLiteral("NETCONFIG"), i);
        connect(NETCONFIG[i], &QAbstractButton::clicked, this, &FrmUbiFich::NETCONFIG_Click);
    }

    Etiqueta_0 = controles_.get<QLabel>(QStringLiteral("Etiqueta_0"));
    Etiqueta_0->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    UBICA = controles_.get<QLineEdit>(QStringLiteral("UBICA"));
    UBICA->setReadOnly(true);  // filled only through Buscar

    Buscar = controles_.get<QPushButton>(QStringLiteral("Buscar"));
    Buscar->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    // Only Boton[0] may be the default button; with autoDefault on, Enter in the focused Buscar
    // would open the folder chooser instead of accepting.
    Buscar->setAutoDefault(false);
    connect(Buscar, &QPushButton::clicked, this, &FrmUbiFich::Buscar_Click);

    for (int i = 0; i < 2; ++i) {
        Boton[i] = controles_.get<ui::PictureButton>(QStringLiteral("Boton"), i);
        Boton[i]->setAutoDefault(false);
        connect(Boton[i], &QPushButton::clicked, this, [this, i] { Boton_Click(i); });
    }
    Boton[0]->setDefault(true);  // Enter accepts

    // texts in the current language
    controles_.loadCaptions(&Carga_Texto);
    Buscar->setAccessibleName(Etiqueta_0->text());
    Buscar->setToolTip(Etiqueta_0->text());
    Boton[0]->setIcon(Icono(QStringLiteral("ACEPTAR")));
    Boton[1]->setIcon(Icono(QStringLiteral("CANCELAR")));

    // The dialog starts on the local option, so the folder field starts grey and disabled.
    NETCONFIG[0]->setChecked(true);
    Pinta_UBICA(false);

    setTabOrder(NETCONFIG[0], NETCONFIG[1]);
    setTabOrder(NETCONFIG[1], UBICA);
    setTabOrder(UBICA, Buscar);
    setTabOrder(Buscar, Boton[0]);
    setTabOrder(Boton[0], Boton[1]);
}

// Grey and disabled for local data; white with black text for a network folder.
void FrmUbiFich::Pinta_UBICA(bool activo) {
    QPalette p = UBICA->palette();
    if (activo) {
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(g, QPalette::Base, Qt::white);
            p.setColor(g, QPalette::Text, Qt::black);
        }
    } else {
        // The disabled state only needs the Disabled colour group, since the field is disabled in
        // this case.
        p.setColor(QPalette::Disabled, QPalette::Base, QColor(0xc8, 0xc8, 0xc8));
    }
    UBICA->setPalette(p);
    UBICA->setEnabled(activo);
    Buscar->setEnabled(activo);
}

void FrmUbiFich::NETCONFIG_Click() {
    if (NETCONFIG[1]->isChecked()) {
        Pinta_UBICA(true);
    } else {
        // Going back to local forgets the folder, so choosing network again starts empty and
        // accept asks for a folder.
        UBICA->clear();
        Pinta_UBICA(false);
    }
}

void FrmUbiFich::Buscar_Click() {
    if (const std::optional<QString> carpeta = FrmBuFic::Elige(ModoBuFic::Ubicar, this)) {
        // The hourglass lives only for this block and ends when the field has been set.
        ui::Hourglass reloj;
        UBICA->setText(*carpeta);
    }
}

void FrmUbiFich::Boton_Click(int index) {
    // Cancel leaves gsSeleccion empty, which tells the caller nothing was chosen; it calls
    // QDialog::reject directly, because this->reject would come back here.
    if (index == 1) {
        gsSeleccion.clear();
        QDialog::reject();
        return;
    }
    const QString parametros = QStringLiteral("Parametros");
    // A local choice writes only NETCONFIG=L and leaves any UBICA and UBIDISK values already in
    // the file as they are.
    if (NETCONFIG[0]->isChecked()) {
        gsSeleccion = QStringLiteral("L");
        Escribe_Ini(parametros, QStringLiteral("NETCONFIG"), QStringLiteral("L"), gsFicheroIni);
        accept();
        return;
    }
    const QString carpeta = UBICA->text();
    // With no folder chosen, the error message is shown and the dialog stays open.
    if (carpeta.isEmpty()) {
        Muestra_Mensaje_Simple(this, Carga_Texto(6001), Carga_Texto(264), QMessageBox::Critical);
        return;
    }
    // No separator is added: a chosen folder of /srv/datos/ gives /srv/datos/DISK/.
    const QString disco = carpeta + QStringLiteral("DISK/");
    Escribe_Ini(parametros, QStringLiteral("NETCONFIG"), QStringLiteral("R"), gsFicheroIni);
    Escribe_Ini(parametros, QStringLiteral("UBICA"), carpeta, gsFicheroIni);
    Escribe_Ini(parametros, QStringLiteral("UBIDISK"), disco, gsFicheroIni);
    // The export folder is the same DISK folder, but it is stored under the Exporta section.
    Escribe_Ini(QStringLiteral("Exporta"), QStringLiteral("UBIEXP"), disco, gsFicheroIni);
    gsSeleccion = carpeta;
    accept();
}

// Escape and the window manager's close follow the same path as the cancel button.
void FrmUbiFich::reject() {
    Boton_Click(1);
}
