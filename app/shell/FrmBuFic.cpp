#include "FrmBuFic.h"

#include <QDir>
#include <QLabel>

#include "ModVar.h"
#include "Textos.h"
#include "resources/Recursos.h"
#include "ui/FileLists.h"
#include "ui/Modal.h"
#include "ui/PictureButton.h"
#include "ui/Twips.h"

FrmBuFic::FrmBuFic(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmBuFic"));
    ui::makeModal(this, ui::ModalFrame::Caption, ui::twipsSize(6900, 4035));  // a title bar with the caption alone

    Etiqueta_0 = new QLabel(this);
    Etiqueta_0->setObjectName(QStringLiteral("Etiqueta_0"));
    QFont negrita = Etiqueta_0->font();
    negrita.setBold(true);
    Etiqueta_0->setFont(negrita);
    Etiqueta_0->setWordWrap(true);
    Etiqueta_0->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui::setTwipsGeometry(Etiqueta_0, 120, 0, 6615, 495);

    UNIDAD = new ui::DriveList(this);
    UNIDAD->setObjectName(QStringLiteral("UNIDAD"));
    ui::setTwipsGeometry(UNIDAD, 120, 480, 3495, 315);
    Etiqueta_0->setBuddy(UNIDAD);

    DIRECTORIO = new ui::FolderList(this);
    DIRECTORIO->setObjectName(QStringLiteral("DIRECTORIO"));
    ui::setTwipsGeometry(DIRECTORIO, 120, 840, 3495, 1890);

    FICHEROS = new ui::FileList(this);
    FICHEROS->setObjectName(QStringLiteral("FICHEROS"));
    ui::setTwipsGeometry(FICHEROS, 3720, 480, 3015, 2235);

    for (int i = 0; i < 2; ++i) {
        Boton[i] = new ui::PictureButton(this);
        Boton[i]->setObjectName(QStringLiteral("Boton_%1").arg(i));
        Boton[i]->setAutoDefault(false);
        connect(Boton[i], &QPushButton::clicked, this, [this, i] { Boton_Click(i); });
    }
    Boton[0]->setDefault(true);  // Enter accepts
    ui::setTwipsGeometry(Boton[0], 960, 3000, 1815, 855);
    ui::setTwipsGeometry(Boton[1], 4080, 3000, 1815, 855);
    Boton[0]->setText(QStringLiteral("Aceptar"));
    Boton[1]->setText(QStringLiteral("Cancelar"));

    connect(UNIDAD, &ui::DriveList::driveChosen, this, &FrmBuFic::UNIDAD_Change);
    connect(DIRECTORIO, &ui::FolderList::pathChanged, this, &FrmBuFic::DIRECTORIO_Change);

    // the lists start at the home folder
    UNIDAD->setRoots(ui::DriveList::defaultRoots());
    const QString casa = ui::folderPath(QDir::homePath());
    const QString raiz = UNIDAD->driveOf(casa);
    UNIDAD->setDrive(raiz);
    DIRECTORIO->setLocation(raiz, casa);

    // The three lists have no caption of their own: named by the words of the
    // instruction, for screen readers.
    const bool castellano = giIdioma == 1;
    UNIDAD->setAccessibleName(castellano ? QStringLiteral("Unidad") : QStringLiteral("Unitatea"));
    DIRECTORIO->setAccessibleName(castellano ? QStringLiteral("Directorio") : QStringLiteral("Direktorioa"));
    FICHEROS->setAccessibleName(castellano ? QStringLiteral("Fichero") : QStringLiteral("Fitxategia"));

    setTabOrder(UNIDAD, DIRECTORIO);
    setTabOrder(DIRECTORIO, FICHEROS);
    setTabOrder(FICHEROS, Boton[0]);
    setTabOrder(Boton[0], Boton[1]);

    Inicializa_Pantalla();
}

void FrmBuFic::Inicializa_Pantalla() {
    if (gsOperacion == QLatin1String("IMPORTAR")) {
        setWindowTitle(gsIdioma == QLatin1String("C") ? QStringLiteral("Entidades") : QStringLiteral("Entitateak"));
        Etiqueta_0->setText(Carga_Texto(263));
        Boton[0]->setText(Carga_Texto(9013));
        Boton[0]->setIcon(Icono(QStringLiteral("ACEPTAR")));
        Boton[1]->setText(Carga_Texto(9014));
        Boton[1]->setIcon(Icono(QStringLiteral("CANCELAR")));
        FICHEROS->setPattern(QStringLiteral("RQ05*.MDB"));
        Situa(gsRutaImporta);
    } else if (gsOperacion == QLatin1String("UBICAR")) {
        setWindowTitle(Carga_Texto(265));
        Etiqueta_0->setText(Carga_Texto(264));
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
        gsSeleccion.clear();
        QDialog::reject();
        return;
    }
    const QString fichero = FICHEROS->fileName();
    if (fichero.isEmpty()) return;
    if (gsOperacion == QLatin1String("IMPORTAR")) gsSeleccion = FICHEROS->path() + fichero;
    else if (gsOperacion == QLatin1String("UBICAR")) gsSeleccion = FICHEROS->path();
    accept();
}

void FrmBuFic::reject() {
    Boton_Click(1);
}
