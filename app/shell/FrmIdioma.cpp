#include "FrmIdioma.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QScreen>

#include "MDIQZ05.h"
#include "ModIdioma.h"
#include "ModVar.h"
#include "Textos.h"
#include "TextosQt.h"
#include "resources/Recursos.h"
#include "ui/Modal.h"
#include "ui/PictureButton.h"
#include "ui/Twips.h"

FrmIdioma::FrmIdioma(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmIdioma"));
    ui::makeModal(this, ui::ModalFrame::Caption, ui::twipsSize(6225, 1860));  // a title bar with the caption alone

    FrameID = new QGroupBox(this);
    FrameID->setObjectName(QStringLiteral("FrameID"));
    ui::setTwipsGeometry(FrameID, 120, 90, 3600, 1650);
    for (int i = 0; i < 2; ++i) {
        Idioma[i] = new QRadioButton(FrameID);
        Idioma[i]->setObjectName(QStringLiteral("Idioma_%1").arg(i));
    }
    ui::setTwipsGeometry(Idioma[0], 360, 480, 3000, 375);
    ui::setTwipsGeometry(Idioma[1], 360, 1020, 3000, 375);

    for (int i = 0; i < 2; ++i) {
        Boton[i] = new ui::PictureButton(this);
        Boton[i]->setObjectName(QStringLiteral("Boton_%1").arg(i));
        Boton[i]->setAutoDefault(false);
        connect(Boton[i], &QPushButton::clicked, this, [this, i] { Boton_Click(i); });
    }
    ui::setTwipsGeometry(Boton[0], 3900, 120, 2205, 810);
    ui::setTwipsGeometry(Boton[1], 3900, 990, 2205, 810);
    Boton[0]->setIcon(Icono(QStringLiteral("ACEPTAR")));
    Boton[1]->setIcon(Icono(QStringLiteral("CANCELAR")));
    Boton[0]->setDefault(true);

    // texts in the current language
    setWindowTitle(Carga_Texto(108));
    FrameID->setTitle(Carga_Texto(107));
    Idioma[0]->setText(Carga_Texto(105));
    Idioma[1]->setText(Carga_Texto(106));
    Boton[0]->setText(Carga_Texto(9006));
    Boton[1]->setText(Carga_Texto(9007));

    Idioma[giIdioma == 1 ? 0 : 1]->setChecked(true);

    setTabOrder(Idioma[0], Idioma[1]);
    setTabOrder(Idioma[1], Boton[0]);
    setTabOrder(Boton[0], Boton[1]);
}

void FrmIdioma::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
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
    const int idioma = Idioma[0]->isChecked() ? 1 : 2;
    Graba_Idioma(gsUsuario, idioma);
    giIdioma = idioma;
    gsIdioma = idioma == 1 ? QStringLiteral("C") : QStringLiteral("E");
    Aplica_Idioma_Qt();
    // the entity list loads its texts again in the new language
    MDIQZ05* principal = MDIQZ05::actual();
    if (principal) principal->Descarga_Entidades();
    accept();
    if (principal) principal->Muestra_Entidades();
}

void FrmIdioma::reject() {
    Boton_Click(1);
}
