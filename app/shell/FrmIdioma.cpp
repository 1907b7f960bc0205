/*
 * A modal dialog for choosing the user's language. The constructor builds the frame, the two
 * option buttons and the two buttons from kControles, loads their captions in the current language
 * and checks the option that matches giIdioma. Accepting saves the choice for gsUsuario, updates
 * giIdioma and gsIdioma, re-applies Qt's own texts and rebuilds the main window's entity list so
 * it shows the new language. Cancel, Escape and closing the window change nothing.
 */
#include "shell/FrmIdioma.h"

#include <QGroupBox>
#include <QScreen>

#include "resources/Recursos.h"
#include "shell/MDIQZ05.h"
#include "shell/ModIdioma.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "shell/TextosQt.h"
#include "ui/Modal.h"
#include "ui/OptionButton.h"
#include "ui/PictureButton.h"
#include "ui/Twips.h"

namespace {

using K = ui::ControlKind;
constexpr ui::ControlSpec kControles[] = {
    {"FrameID", K::GroupBox, 120, 90, 3600, 1650, 107},
    {"Idioma_0", K::OptionButton, 360, 480, 3000, 375, 105, nullptr, "FrameID"},
    {"Idioma_1", K::OptionButton, 360, 1020, 3000, 375, 106, nullptr, "FrameID"},
    {"Boton_0", K::PictureButton, 3900, 120, 2205, 810, 9006},
    {"Boton_1", K::PictureButton, 3900, 990, 2205, 810, 9007},
};

}  // namespace

FrmIdioma::FrmIdioma(QWidget* parent) : QDialog(parent), controles_(this, kControles) {
    setObjectName(QStringLiteral("FrmIdioma"));
    ui::makeModal(this, ui::ModalFrame::Caption, ui::twipsSize(6225, 1860));  // a title bar with the caption alone

    FrameID = controles_.get<QGroupBox>(QStringLiteral("FrameID"));
    for (int i = 0; i < 2; ++i) {
        Idioma[i] = controles_.get<ui::OptionButton>(QStringLiteral("Idioma"), i);
        Boton[i] = controles_.get<ui::PictureButton>(QStringLiteral("Boton"), i);
        Boton[i]->setAutoDefault(false);
        connect(Boton[i], &QPushButton::clicked, this, [this, i] { Boton_Click(i); });
    }
    Boton[0]->setIcon(Icono(QStringLiteral("ACEPTAR")));
    Boton[1]->setIcon(Icono(QStringLiteral("CANCELAR")));
    Boton[0]->setDefault(true);

    // texts in the current language
    setWindowTitle(Carga_Texto(108));
    controles_.loadCaptions(&Carga_Texto);

    // giIdioma 1 checks the first option; any other value checks the second.
    Idioma[giIdioma == 1 ? 0 : 1]->setChecked(true);

    setTabOrder(Idioma[0], Idioma[1]);
    setTabOrder(Idioma[1], Boton[0]);
    setTabOrder(Boton[0], Boton[1]);
}

void FrmIdioma::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centring happens after the show, once the frame geometry includes the window frame. Example:
    // on a 1920 by 1080 screen at 0,0, a 640 by 220 frame moves to 640, 430.
    if (const QScreen* pantalla = screen()) {
        const QRect area = pantalla->geometry();
        const QSize marco = frameGeometry().size();
        move(area.x() + (area.width() - marco.width()) / 2, area.y() + (area.height() - marco.height()) / 2);
    }
}

void FrmIdioma::Boton_Click(int index) {
    if (index == 1) {
        QDialog::reject();
        return;
    }
    // Option 0 maps to 1, written as "C"; option 1 maps to 2, written as "E".
    const int idioma = Idioma[0]->isChecked() ? 1 : 2;
    Graba_Idioma(gsUsuario, idioma);
    giIdioma = idioma;
    gsIdioma = idioma == 1 ? QStringLiteral("C") : QStringLiteral("E");
    Aplica_Idioma_Qt();
    // the entity list loads its texts again in the new language
    MDIQZ05* principal = MDIQZ05::actual();
    // The entity list is unloaded while the dialog is still open and shown again only after
    // accept() has closed it.
    if (principal) principal->Descarga_Entidades();
    accept();
    if (principal) principal->Muestra_Entidades();
}

void FrmIdioma::reject() {
    // Escape and the window manager's close go through the cancel button's path.
    Boton_Click(1);
}
