/*
 * Runs the modal choice between the diskette and the hard-disk folder for an export. Loading the
 * dialog also fixes, in globals, the export time, the sending folder and the archive name, which
 * ModExporta, FrmExpor and the XML later use. The answer is stored through Cambia_Tipo_Envio: it
 * is Cancelado from the start, and only the accept button replaces it. Muestra_Ruta, which
 * FrmExpor also uses, fits a folder and a file name into a word-wrapped label.
 */
#include "export/FrmTiEnv.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>

#include "export/ModExporta.h"
#include "resources/Recursos.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "ui/ElidedLabel.h"
#include "ui/Hourglass.h"
#include "ui/Modal.h"
#include "ui/OptionButton.h"
#include "ui/PictureButton.h"
#include "ui/Twips.h"

namespace {

using K = ui::ControlKind;
constexpr ui::ControlSpec kControles[] = {
    {"Frame1", K::Frame, 120, 120, 7695, 2535},
    {"Image1", K::Picture, 240, 255, 480, 480, 0, nullptr, "Frame1"},
    {"TipoGen_0", K::OptionButton, 840, 180, 6735, 615, 252, nullptr, "Frame1"},
    {"Image2", K::Picture, 240, 1035, 480, 480, 0, nullptr, "Frame1"},
    {"TipoGen_1", K::OptionButton, 840, 960, 6735, 615, 253, nullptr, "Frame1"},
    {"Etiqueta_0", K::Label, 840, 1740, 6735, 615, 0, nullptr, "Frame1"},
    {"Boton_0", K::PictureButton, 1560, 2760, 2175, 735, 9013},
    {"Boton_1", K::PictureButton, 4200, 2760, 2175, 735, 9017},
};

}  // namespace

ui::ControlTable FrmTiEnv::Controles() {
    return kControles;
}

FrmTiEnv::FrmTiEnv(QWidget* parent) : QDialog(parent), controles_(this, kControles) {
    setObjectName(QStringLiteral("FrmTiEnv"));
    ui::makeModal(this, ui::ModalFrame::None, ui::twipsSize(7935, 3555));  // no title bar
    // Set first, so closing the dialog any way other than the accept button leaves the answer
    // cancelled.
    Cambia_Tipo_Envio(TipoEnvio::Cancelado);

    Frame1 = controles_.get<QFrame>(QStringLiteral("Frame1"));
    Image1 = controles_.get<QLabel>(QStringLiteral("Image1"));
    Image2 = controles_.get<QLabel>(QStringLiteral("Image2"));
    Image1->setPixmap(Icono(QStringLiteral("DISQUETE")).pixmap(32, 32));
    Image2->setPixmap(Icono(QStringLiteral("DISCODURO")).pixmap(32, 32));
    for (int i = 0; i < 2; ++i) {
        TipoGen[i] = controles_.get<ui::OptionButton>(QStringLiteral("TipoGen"), i);
        // Both arrays are indexed alike, and each click handler is told its index.
        connect(TipoGen[i], &QAbstractButton::clicked, this, [this, i] { TipoGen_Click(i); });
        Boton[i] = controles_.get<ui::PictureButton>(QStringLiteral("Boton"), i);
        connect(Boton[i], &QPushButton::clicked, this, [this, i] { Boton_Click(i); });
    }
    Etiqueta[0] = controles_.get<QLabel>(QStringLiteral("Etiqueta_0"));
    // A boxed white label, which Muestra_Ruta later fills with the sending path.
    Etiqueta[0]->setWordWrap(true);
    Etiqueta[0]->setFrameShape(QFrame::Box);
    Etiqueta[0]->setAutoFillBackground(true);
    QPalette blanco = Etiqueta[0]->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    Etiqueta[0]->setPalette(blanco);
    // The folder is the default choice, which matches the path label starting out enabled.
    TipoGen[1]->setChecked(true);
    Boton[0]->setDefault(true);  // Enter accepts, unless the focus is on the cancel button

    // Load
    {
        // The hourglass shows while captions, icons and names are prepared. It ends with the
        // block, before the dialog is centred.
        ui::Hourglass reloj;
        Prepara_Envio();
    }

    ui::centerModal(this, ui::CenterOn::OwnerElseScreen);
}

void FrmTiEnv::Prepara_Envio() {
    controles_.loadCaptions(&Carga_Texto);
    Boton[0]->setIcon(Icono(QStringLiteral("ACEPTAR")));
    Boton[1]->setIcon(Icono(QStringLiteral("CANCELAR")));

    // Folder, time and file name are computed once per dialog. This way the time inside the
    // archive name matches the gsFechaHoraExp that the XML and EXPORTA later record.
    gsUbicacionEnvio = Ubicacion_Envio(gsUbica, gsRazon, gsDepartamento, gsNIF, gsDiscri);
    // Sello_Envio's fixed character positions depend on exactly this format.
    gsFechaHoraExp = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // The name is Nombre_Envio's prefix plus stamp, then gsExtenXmlC as the extension.
    gsFicheroEnvio = Nombre_Envio(gsFechaHoraExp) + QLatin1Char('.') + gsExtenXmlC;
    Muestra_Ruta(Etiqueta[0], gsUbicacionEnvio, gsFicheroEnvio);
    // The label may show the path shortened, so the whole path is given to the folder option for
    // accessibility.
    TipoGen[1]->setAccessibleDescription(gsUbicacionEnvio + gsFicheroEnvio);
}

void FrmTiEnv::TipoGen_Click(int index) {
    // Choosing the diskette greys out the folder path, and choosing the folder enables it again.
    Etiqueta[0]->setEnabled(index != 0);
}

void FrmTiEnv::Boton_Click(int index) {
    if (index == 0) {
        // The diskette when its option is checked, otherwise the folder.
        Cambia_Tipo_Envio(TipoGen[0]->isChecked() ? TipoEnvio::Disquete : TipoEnvio::Carpeta);
        accept();
    } else {
        Cambia_Tipo_Envio(TipoEnvio::Cancelado);
        // Calls QDialog::reject directly, because this class's reject calls back into this method.
        QDialog::reject();
    }
}

void FrmTiEnv::reject() {
    Boton_Click(1);
}

// The full path is set first and kept whenever it fits.
void Muestra_Ruta(QLabel* etiqueta, const QString& carpeta, const QString& fichero) {
    const QString ruta = carpeta + fichero;
    const QFontMetrics fm(etiqueta->font());
    // as the label itself lays its lines out: within its width and its height
    const int ancho = ui::textRoom(etiqueta);
    auto cabe = [etiqueta, &fm, ancho] {
        // The text fits when its wrapped height is no more than the label's height and no wrapped
        // line, such as an unbreakable word, is wider than the room.
        return etiqueta->heightForWidth(etiqueta->width()) <= etiqueta->height() &&
               fm.boundingRect(QRect(0, 0, ancho, QWIDGETSIZE_MAX), Qt::TextWordWrap, etiqueta->text()).width() <=
                   ancho;
    };
    etiqueta->setText(ruta);
    // else the folder shortened in the middle above the file name, each on a line of its own
    for (int linea = ancho; !cabe() && linea > 0; linea -= fm.averageCharWidth())
        etiqueta->setText(fm.elidedText(carpeta, Qt::ElideMiddle, linea) + QLatin1Char('\n') +
                          fm.elidedText(fichero, Qt::ElideMiddle, linea));
    etiqueta->setToolTip(ruta);
}
