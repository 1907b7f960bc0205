#include "shell/FrmBuFic.h"

#include <QDir>
#include <QLabel>

#include "resources/Recursos.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "ui/FileLists.h"
#include "ui/Modal.h"
#include "ui/PictureButton.h"
#include "ui/Twips.h"

namespace {

using K = ui::ControlKind;
// The label's and the buttons' captions depend on the mode (Inicializa_Pantalla);
// the three lists have none of their own, so theirs name them for screen readers.
// clang-format off
constexpr ui::ControlSpec kControles[] = {
    {"Etiqueta_0", K::Label, 120, 0, 6615, 495, 0, "UNIDAD"},
    {"UNIDAD", K::DriveList, 120, 480, 3495, 315, 173},
    {"DIRECTORIO", K::FolderList, 120, 840, 3495, 1890, 174},
    {"FICHEROS", K::FileList, 3720, 480, 3015, 2235, 175},
    {"Boton_0", K::PictureButton, 960, 3000, 1815, 855},
    {"Boton_1", K::PictureButton, 4080, 3000, 1815, 855},
};
// clang-format on

// The mode's word, as gsOperacion holds it.
QString Palabra(ModoBuFic modo) {
    return modo == ModoBuFic::Importar ? QStringLiteral("IMPORTAR") : QStringLiteral("UBICAR");
}

}  // namespace

FrmBuFic::FrmBuFic(ModoBuFic modo, QWidget* parent) : QDialog(parent), modo_(modo), controles_(this, kControles) {
    setObjectName(QStringLiteral("FrmBuFic"));
    gsOperacion = Palabra(modo_);
    ui::makeModal(this, ui::ModalFrame::Caption, ui::twipsSize(6900, 4035));  // a title bar with the caption alone

    Etiqueta_0 = controles_.get<QLabel>(QStringLiteral("Etiqueta_0"));
    QFont negrita = Etiqueta_0->font();
    negrita.setBold(true);
    Etiqueta_0->setFont(negrita);
    Etiqueta_0->setWordWrap(true);
    Etiqueta_0->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    UNIDAD = controles_.get<ui::DriveList>(QStringLiteral("UNIDAD"));
    DIRECTORIO = controles_.get<ui::FolderList>(QStringLiteral("DIRECTORIO"));
    FICHEROS = controles_.get<ui::FileList>(QStringLiteral("FICHEROS"));

    for (int i = 0; i < 2; ++i) {
        Boton[i] = controles_.get<ui::PictureButton>(QStringLiteral("Boton"), i);
        Boton[i]->setAutoDefault(false);
        connect(Boton[i], &QPushButton::clicked, this, [this, i] { Boton_Click(i); });
    }
    Boton[0]->setDefault(true);  // Enter accepts

    connect(UNIDAD, &ui::DriveList::driveChosen, this, &FrmBuFic::UNIDAD_Change);
    connect(DIRECTORIO, &ui::FolderList::pathChanged, this, &FrmBuFic::DIRECTORIO_Change);

    // the lists start at the home folder
    UNIDAD->setRoots(ui::DriveList::defaultRoots());
    const QString casa = ui::folderPath(QDir::homePath());
    const QString raiz = UNIDAD->driveOf(casa);
    UNIDAD->setDrive(raiz);
    DIRECTORIO->setLocation(raiz, casa);

    controles_.loadCaptions(&Carga_Texto);

    setTabOrder(UNIDAD, DIRECTORIO);
    setTabOrder(DIRECTORIO, FICHEROS);
    setTabOrder(FICHEROS, Boton[0]);
    setTabOrder(Boton[0], Boton[1]);

    Inicializa_Pantalla();
}

std::optional<QString> FrmBuFic::Elige(ModoBuFic modo, QWidget* padre) {
    FrmBuFic selector(modo, padre);
    selector.exec();
    return selector.Elegido();
}

void FrmBuFic::Inicializa_Pantalla() {
    if (modo_ == ModoBuFic::Importar) {
        // fixed words of the chooser, in both languages: not texts of the string table
        setWindowTitle(gsIdioma == QLatin1String("C") ? QStringLiteral("Entidades") : QStringLiteral("Entitateak"));
        Etiqueta_0->setText(Carga_Texto(263));
        Boton[0]->setText(Carga_Texto(9013));
        Boton[0]->setIcon(Icono(QStringLiteral("ACEPTAR")));
        Boton[1]->setText(Carga_Texto(9014));
        Boton[1]->setIcon(Icono(QStringLiteral("CANCELAR")));
        FICHEROS->setPattern(QStringLiteral("RQ05*.MDB"));
        Situa(gsRutaImporta);
    } else {
        setWindowTitle(Carga_Texto(265));
        Etiqueta_0->setText(Carga_Texto(264));
        // the folder mode's buttons read "Aceptar" and "Cancelar" in either language
        Boton[0]->setText(QStringLiteral("Aceptar"));
        Boton[0]->setIcon(Icono(QStringLiteral("ACEPTAR")));
        Boton[1]->setText(QStringLiteral("Cancelar"));
        Boton[1]->setIcon(Icono(QStringLiteral("CANCELAR")));
        // the start-up opens the database by this very spelling
        FICHEROS->setPattern(gsBaseDatos, Qt::CaseSensitive);
        Situa(QDir::homePath());
    }
}

// Moves the lists to a start folder; one that cannot be read leaves them where they are.
void FrmBuFic::Situa(const QString& carpeta) {
    const QString ruta = ui::folderPath(carpeta);
    const QString raiz = UNIDAD->driveOf(ruta);
    if (raiz.isEmpty() || !ui::canReadFolder(ruta)) return;
    if (DIRECTORIO->setLocation(raiz, ruta)) UNIDAD->setDrive(raiz);
}

void FrmBuFic::UNIDAD_Change(const QString& unidad) {
    if (!DIRECTORIO->setLocation(unidad, unidad)) {
        // a root that cannot be read: back to the folder list's own
        UNIDAD->setDrive(DIRECTORIO->root());
        UNIDAD->hidePopup();
    }
}

void FrmBuFic::DIRECTORIO_Change(const QString& carpeta) {
    FICHEROS->setPath(carpeta);
}

void FrmBuFic::Boton_Click(int index) {
    if (index == 1) {
        Responde(std::nullopt);
        QDialog::reject();
        return;
    }
    const QString fichero = FICHEROS->fileName();
    if (fichero.isEmpty()) return;
    Responde(modo_ == ModoBuFic::Importar ? FICHEROS->path() + fichero : FICHEROS->path());
    accept();
}

void FrmBuFic::Responde(std::optional<QString> elegido) {
    elegido_ = std::move(elegido);
    gsSeleccion = elegido_.value_or(QString());
}

void FrmBuFic::reject() {
    Boton_Click(1);
}
