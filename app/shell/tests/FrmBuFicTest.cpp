/*
 * Drives the FrmBuFic file chooser through its real widgets with Qt Test, in both Importar and
 * Ubicar modes, and checks what it leaves in gsSeleccion, in Elegido() and in the dialog's result.
 * SetUp builds a temporary tree with an import folder and a home folder, points HOME at the home
 * folder and sets the language, import-path and database globals. These must all be in place
 * before abre() creates the dialog, which looks up its controls by object name. Tests then click
 * or type into the folder and file lists and press Aceptar, Cancel or Escape. The expectations
 * show that Importar lists only the RQ05 ".mdb" files in either case and answers a file path,
 * while Ubicar lists only the file named exactly gsBaseDatos and answers its folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "shell/FrmBuFic.h"
#include "shell/ModVar.h"
#include "support/Accessible.h"
#include "support/Globales.h"
#include "ui/FileLists.h"
#include "ui/PictureButton.h"

namespace {

// Item texts in row order, so a whole listing compares in one expectation.
QStringList textos(const QListWidget* lista) {
    QStringList out;
    for (int i = 0; i < lista->count(); ++i) out << lista->item(i)->text();
    return out;
}

// Opening for writing is enough to create an empty file. An ASSERT in a void helper only leaves
// the helper, so SetUp goes on after a failure that is already recorded.
void crea(const QString& ruta) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Exact, case-sensitive match; -1 when absent, which elige reports as a failure with the name.
int fila(const QListWidget* lista, const QString& texto) {
    const auto items = lista->findItems(texto, Qt::MatchExactly);
    return items.isEmpty() ? -1 : lista->row(items.first());
}

class Selector : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // Runs before the assignments below, so the language, import and database values set here
        // are the ones the dialog reads.
        qztest::Reinicia_Globales();
        // base ends with a separator, as the plain concatenations of "casa/" and "Importa/" rely
        // on.
        base = ui::folderPath(tmp.path());
        casa = base + "casa/";
        importa = base + "Importa/";
        QDir d(base);
        ASSERT_TRUE(d.mkpath("casa/Datos"));
        ASSERT_TRUE(d.mkpath("Importa/Sub"));
        ASSERT_TRUE(d.mkpath("Importa/beta"));
        // Only the two RQ05 ".mdb" files should be listed. otro.mdb and RQ05.txt test the filter,
        // and Sub/RQ05Sub.mdb only shows once Sub is opened.
        crea(importa + "RQ05Uno.MDB");
        crea(importa + "rq05dos.mdb");
        crea(importa + "otro.mdb");
        crea(importa + "RQ05.txt");
        crea(importa + "Sub/RQ05Sub.mdb");
        ASSERT_TRUE(d.mkpath("casa/Buena"));
        crea(casa + "Datos/basqz05.mdb");  // not the name the start-up opens
        // Neither name in Datos matches gsBaseDatos exactly, so in Ubicar mode that folder lists
        // nothing, while Buena holds the exact name.
        crea(casa + "Datos/BASAX05.MDB");
        crea(casa + "Buena/BASQZ05.MDB");
        // HOME is saved for TearDown and then set to the home folder without its trailing slash.
        // The dialog is expected to report that folder with the slash when it starts at home.
        casaAnterior = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(casa.chopped(1)));
        // Language 1 with "C" gives the Spanish texts the first test expects. gsBaseDatos is the
        // exact name Ubicar mode lists.
        giIdioma = 1;
        gsIdioma = "C";
        gsRutaImporta = importa;
        gsBaseDatos = "BASQZ05.MDB";
    }
    void TearDown() override { qputenv("HOME", casaAnterior); }

    // Each call replaces any earlier dialog, which lets one test open a second one after
    // cancelling. The wait for exposure makes later mouse clicks land on mapped widgets.
    void abre() {
        dialogo = std::make_unique<FrmBuFic>(modo);
        dialogo->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogo.get()));
        unidad = dialogo->findChild<ui::DriveList*>("UNIDAD");
        directorio = dialogo->findChild<ui::FolderList*>("DIRECTORIO");
        ficheros = dialogo->findChild<ui::FileList*>("FICHEROS");
        aceptar = dialogo->findChild<QPushButton*>("Boton_0");
        cancelar = dialogo->findChild<QPushButton*>("Boton_1");
        etiqueta = dialogo->findChild<QLabel*>("Etiqueta_0");
        ASSERT_TRUE(unidad && directorio && ficheros && aceptar && cancelar && etiqueta);
    }

    // Clicks the centre of the item's rectangle in the viewport, so the file is selected by the
    // mouse path a user takes. The Ubicar test shows that a listed but unselected file does not
    // accept.
    void elige(const QString& nombre) {
        const int f = fila(ficheros, nombre);
        ASSERT_GE(f, 0) << nombre.toStdString();
        QTest::mouseClick(ficheros->viewport(), Qt::LeftButton, {},
                          ficheros->visualItemRect(ficheros->item(f)).center());
    }

    QTemporaryDir tmp;
    QString base, casa, importa;
    QByteArray casaAnterior;
    // Importar unless a test sets another mode before calling abre().
    ModoBuFic modo = ModoBuFic::Importar;
    std::unique_ptr<FrmBuFic> dialogo;
    ui::DriveList* unidad = nullptr;
    ui::FolderList* directorio = nullptr;
    ui::FileList* ficheros = nullptr;
    QPushButton* aceptar = nullptr;
    QPushButton* cancelar = nullptr;
    QLabel* etiqueta = nullptr;
};

}  // namespace

TEST_F(Selector, ImportListsTheFolderAndAnswersTheFileAsSpelled) {
    abre();
    EXPECT_EQ(dialogo->size(), QSize(460, 269));
    EXPECT_EQ(dialogo->windowTitle(), "Entidades");
    EXPECT_EQ(etiqueta->text(),
              "Seleccione la unidad, el directorio y el fichero (MDB) de la entidad que desea importar.");
    EXPECT_EQ(etiqueta->buddy(), unidad);
    EXPECT_EQ(aceptar->text(), "Aceptar");
    EXPECT_EQ(cancelar->text(), "Pantalla principal");
    EXPECT_FALSE(aceptar->icon().isNull());
    EXPECT_EQ(unidad->geometry(), QRect(8, 32, 233, 21));
    EXPECT_EQ(ficheros->geometry(), QRect(248, 32, 201, 149));

    // The import folder exists, so the dialog starts there.
    EXPECT_EQ(directorio->path(), importa);
    // Only the last three entries are compared, because the ones above depend on where the
    // temporary folder lies. "beta" before "Sub" shows the subfolders sort without regard to case.
    EXPECT_EQ(textos(directorio).mid(textos(directorio).size() - 3), (QStringList{"Importa", "beta", "Sub"}));
    // Case-insensitive order again. otro.mdb lacks the RQ05 prefix and RQ05.txt the extension, so
    // neither appears.
    EXPECT_EQ(textos(ficheros), (QStringList{"rq05dos.mdb", "RQ05Uno.MDB"}));
    EXPECT_EQ(ficheros->accessibleName(), "Fichero");
    EXPECT_EQ(qztest::unnamedControls(dialogo.get()), QStringList())
        << qztest::accessibleTree(dialogo.get()).toStdString();
    EXPECT_EQ(qztest::misnamedControls(dialogo.get()), QStringList())
        << qztest::accessibleTree(dialogo.get()).toStdString();

    elige("rq05dos.mdb");
    QTest::mouseClick(aceptar, Qt::LeftButton);
    // The answer is the folder plus the file name as it is spelled on disk, in lower case here.
    EXPECT_EQ(gsSeleccion, importa + "rq05dos.mdb");
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
    EXPECT_FALSE(dialogo->isVisible());
}

TEST_F(Selector, TheKeyboardAloneChoosesAFile) {
    abre();
    // Aceptar is the default button, yet the two lists handle Enter themselves, as the steps below
    // check.
    EXPECT_TRUE(aceptar->isDefault());
    // Enter in the folder list opens the folder and does not accept
    directorio->setFocus();
    directorio->setCurrentRow(fila(directorio, "beta"));
    QTest::keyClick(directorio, Qt::Key_Return);
    EXPECT_EQ(directorio->path(), importa + "beta/");
    EXPECT_TRUE(dialogo->isVisible());
    // The current folder's own entry ("Importa") sits above its subfolders in the beta listing, so
    // opening it goes back up.
    directorio->setCurrentRow(fila(directorio, "Importa"));
    QTest::keyClick(directorio, Qt::Key_Return);
    ASSERT_EQ(directorio->path(), importa);

    // Tab into the file list: a file current and selected, Enter accepts it
    dialogo->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialogo.get()));
    QTest::keyClick(directorio, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ficheros->hasFocus(); }, 5000));
    // Gaining focus makes the first file current without a click.
    EXPECT_EQ(ficheros->fileName(), "rq05dos.mdb");
    QTest::keyClick(ficheros, Qt::Key_Down);
    EXPECT_EQ(ficheros->fileName(), "RQ05Uno.MDB");
    // Enter on the current file accepts it directly.
    QTest::keyClick(ficheros, Qt::Key_Return);
    EXPECT_EQ(gsSeleccion, importa + "RQ05Uno.MDB");
    EXPECT_FALSE(dialogo->isVisible());
}

TEST_F(Selector, EnterOpensAFolderAndTheFileListFollows) {
    abre();
    directorio->setFocus();
    directorio->setCurrentRow(fila(directorio, "Sub"));
    QTest::keyClick(directorio, Qt::Key_Return);
    EXPECT_EQ(directorio->path(), importa + "Sub/");
    // Opening a folder refreshes the file list to that folder's matching files.
    EXPECT_EQ(textos(ficheros), QStringList{"RQ05Sub.mdb"});
    elige("RQ05Sub.mdb");
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_EQ(gsSeleccion, importa + "Sub/RQ05Sub.mdb");
}

TEST_F(Selector, AcceptWithoutAFileDoesNothingAndCancelAnswersEmpty) {
    abre();
    // Nothing is selected yet, so Aceptar is ignored and the answer stays empty.
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_EQ(gsSeleccion, "");

    // A non-empty value proves that Cancel clears the answer instead of leaving it as it was.
    gsSeleccion = "X";
    QTest::mouseClick(cancelar, Qt::LeftButton);
    EXPECT_EQ(gsSeleccion, "");
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(dialogo->result(), QDialog::Rejected);

    // Escape is the cancel button too
    abre();
    gsSeleccion = "X";
    QTest::keyClick(dialogo.get(), Qt::Key_Escape);
    EXPECT_EQ(gsSeleccion, "");
    EXPECT_FALSE(dialogo->isVisible());
}

// The import path does not exist, and Basque (2, "E") is chosen to check the texts of the fallback
// start.
TEST_F(Selector, MissingImportFolderOpensAtHome) {
    gsRutaImporta = base + "no-existe/";
    gsIdioma = "E";
    giIdioma = 2;
    abre();
    EXPECT_EQ(dialogo->windowTitle(), "Entitateak");
    EXPECT_EQ(cancelar->text(), "Pantaila nagusia");
    EXPECT_EQ(directorio->path(), casa);
    // The home folder is offered as the drive as well as the folder.
    EXPECT_EQ(unidad->drive(), casa);
    EXPECT_TRUE(dialogo->isVisible());
}

TEST_F(Selector, LocateAnswersTheFolderOfTheDatabase) {
    modo = ModoBuFic::Ubicar;
    giIdioma = 2;
    gsIdioma = "E";
    abre();
    EXPECT_EQ(dialogo->windowTitle(), "Configuración de la ubicación de archivos de la aplicación de solicitudes._E");
    EXPECT_EQ(etiqueta->text(), "Hautatu datu baseek duten kokapena.");
    EXPECT_EQ(aceptar->text(), "Aceptar");
    // In this mode the second button reads "Cancelar" and not the "Pantalla principal" of
    // Importar.
    EXPECT_EQ(cancelar->text(), "Cancelar");
    EXPECT_EQ(directorio->path(), casa);

    // a database spelled otherwise is not the one the start-up would open
    directorio->setCurrentRow(fila(directorio, "Datos"));
    EXPECT_TRUE(directorio->openHighlighted());
    // Datos holds basqz05.mdb and BASAX05.MDB, neither spelled exactly as gsBaseDatos, so the list
    // is empty and Aceptar below does nothing.
    EXPECT_EQ(textos(ficheros), QStringList{});
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_EQ(gsSeleccion, "");

    directorio->setCurrentRow(0);  // back up to the home folder
    ASSERT_TRUE(directorio->openHighlighted());
    directorio->setCurrentRow(fila(directorio, "Buena"));
    ASSERT_TRUE(directorio->openHighlighted());
    EXPECT_EQ(textos(ficheros), QStringList{"BASQZ05.MDB"});
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_TRUE(dialogo->isVisible());  // the database file must be selected
    elige("BASQZ05.MDB");
    QTest::mouseClick(aceptar, Qt::LeftButton);
    // Ubicar answers the folder with its trailing slash, not the file's path.
    EXPECT_EQ(gsSeleccion, casa + "Buena/");
}

TEST_F(Selector, ARootThatCannotBeReadRevertsSilently) {
    abre();
    // The last root does not exist, so choosing it cannot be read.
    unidad->setRoots({"/", casa, importa, base + "no-montado/"});
    unidad->setDrive(importa);
    ASSERT_EQ(directorio->root(), "/");  // the start folder lay under "/" before the roots changed
    // Puts the folder list on the import folder, with that folder as its root, before the drive is
    // changed.
    directorio->setLocation(importa, importa);

    unidad->setCurrentIndex(unidad->findData(base + "no-montado/"));
    // Choosing the unreadable root reverts the drive to the previous one and leaves the folder
    // list and the dialog as they were, with no message.
    EXPECT_EQ(unidad->drive(), importa);
    EXPECT_EQ(directorio->path(), importa);
    EXPECT_TRUE(dialogo->isVisible());

    // a readable root moves the lists there; a file at the root has a single "/"
    unidad->setCurrentIndex(unidad->findData(casa));
    EXPECT_EQ(directorio->path(), casa);
    unidad->setCurrentIndex(unidad->findData(importa));
    EXPECT_EQ(directorio->path(), importa);
    elige("RQ05Uno.MDB");
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_EQ(gsSeleccion, importa + "RQ05Uno.MDB");
}

TEST_F(Selector, AnswersTheChoiceAndLeavesItAndTheModeInTheGlobals) {
    struct Caso {
        ModoBuFic modo;
        const char* palabra;
        // A null subfolder means the file is listed in the start folder itself.
        const char* subcarpeta;  // of the start folder; none: the file is there
        QString fichero, respuesta;
    };
    // Uses importa and casa, which SetUp filled before the test body runs.
    const Caso casos[] = {
        {ModoBuFic::Importar, "IMPORTAR", nullptr, "RQ05Uno.MDB", importa + "RQ05Uno.MDB"},
        {ModoBuFic::Ubicar, "UBICAR", "Buena", "BASQZ05.MDB", casa + "Buena/"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.palabra);
        modo = c.modo;
        // Any non-empty word would do. Opening the dialog must overwrite it with the mode's own
        // word.
        gsOperacion = "CALIDAD";  // the open aid line's word
        abre();
        EXPECT_EQ(gsOperacion, c.palabra);
        // No choice exists before Aceptar.
        EXPECT_EQ(dialogo->Elegido(), std::nullopt);
        if (c.subcarpeta) {
            directorio->setCurrentRow(fila(directorio, c.subcarpeta));
            ASSERT_TRUE(directorio->openHighlighted());
        }
        elige(c.fichero);
        QTest::mouseClick(aceptar, Qt::LeftButton);
        EXPECT_EQ(dialogo->Elegido(), std::optional<QString>(c.respuesta));
        EXPECT_EQ(gsSeleccion, c.respuesta);

        // A fresh dialog in the same mode, cancelled, has no choice and clears gsSeleccion, even
        // though the previous dialog had answered.
        abre();
        QTest::mouseClick(cancelar, Qt::LeftButton);
        EXPECT_EQ(dialogo->Elegido(), std::nullopt);
        EXPECT_EQ(gsSeleccion, "");
    }
}
