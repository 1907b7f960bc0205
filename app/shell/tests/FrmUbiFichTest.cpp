/*
 * Exercises the first-run FrmUbiFich dialog, where the user picks local or network data and, for a
 * network, a folder found with FrmBuFic in Ubicar mode. The tests check what Aceptar writes to the
 * settings file. SetUp writes an installed settings file with CR LF lines, selects Spanish, and
 * replaces the simple-message function with one that records each message, restoring the old one
 * in TearDown. Byte-for-byte comparisons of the file show either that nothing was written or
 * exactly which keys changed and in what order. The nested chooser is driven from a callback given
 * to cuandoModal, which the assertions after the Buscar click expect to have run by then.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "shell/FrmBuFic.h"
#include "shell/FrmUbiFich.h"
#include "shell/MensajeSimple.h"
#include "shell/ModIni.h"
#include "shell/ModVar.h"
#include "support/Accessible.h"
#include "support/Globales.h"
#include "support/Pruebas.h"
#include "ui/FileLists.h"
#include "ui/TitleBar.h"

namespace {

// Settings as installed, with NETCONFIG empty. Tests compare the file against these bytes
// unchanged, or with a single line edited.
const QByteArray kInstalado =
    "[Parametros]\r\nNETCONFIG=\r\nUBICA=/opt/QZ8005/BASES/\r\nEXTENBAS=MDB\r\nBASQZ=BASQZ05\r\n"
    "[Exporta]\r\nUBIEXP=/opt/QZ8005/BASES/DISK/\r\n";

// One recorded call of the replaced message function: title, text and icon.
struct Mensaje {
    QString titulo, texto;
    QMessageBox::Icon icono;
};

// Raw bytes, or empty when the file cannot be opened, so missing and empty files compare alike.
QByteArray lee(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PrimeraVez : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        qztest::Reinicia_Globales();
        base = ui::folderPath(tmp.path());
        // The dialog writes to this global's path, which keeps the writes inside the temporary
        // folder.
        gsFicheroIni = base + "QZ8005.ini";
        QFile f(gsFicheroIni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kInstalado);
        f.close();
        giIdioma = 1;
        gsIdioma = "C";
        gsBaseDatos = "BASQZ05.MDB";
        // Messages are recorded instead of shown, so no modal box blocks the test. The previous
        // function is kept in previo for TearDown.
        previo = Cambia_Mensaje_Simple([this](QWidget*, const QString& t, const QString& x, QMessageBox::Icon i) {
            mensajes.push_back({t, x, i});
        });
    }
    void TearDown() override { Cambia_Mensaje_Simple(previo); }

    void abre() {
        dialogo = std::make_unique<FrmUbiFich>();
        dialogo->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogo.get()));
        // Radio _0 is the local choice and _1 the network one.
        local = dialogo->findChild<QRadioButton*>("NETCONFIG_0");
        red = dialogo->findChild<QRadioButton*>("NETCONFIG_1");
        ubica = dialogo->findChild<QLineEdit*>("UBICA");
        buscar = dialogo->findChild<QPushButton*>("Buscar");
        aceptar = dialogo->findChild<QPushButton*>("Boton_0");
        cancelar = dialogo->findChild<QPushButton*>("Boton_1");
        ASSERT_TRUE(local && red && ubica && buscar && aceptar && cancelar);
    }

    QTemporaryDir tmp;
    QString base;
    MensajeSimple previo;
    std::vector<Mensaje> mensajes;
    std::unique_ptr<FrmUbiFich> dialogo;
    QRadioButton* local = nullptr;
    QRadioButton* red = nullptr;
    QLineEdit* ubica = nullptr;
    QPushButton* buscar = nullptr;
    QPushButton* aceptar = nullptr;
    QPushButton* cancelar = nullptr;
};

}  // namespace

TEST_F(PrimeraVez, OpensOnLocalWithTheFolderBoxOff) {
    abre();
    EXPECT_EQ(dialogo->size(), QSize(719, 240));
    EXPECT_TRUE(dialogo->windowTitle().isEmpty());
    // Without the window manager's title hint, the dialog's own title bar is the only visible
    // title.
    EXPECT_FALSE(dialogo->windowFlags() & Qt::WindowTitleHint);
    // without a title bar of the window manager's, the title bar names the dialog
    EXPECT_EQ(dialogo->accessibleName(),
              "Configuración de la ubicación de los archivos de la aplicación de solicitudes.");
    EXPECT_EQ(dialogo->findChild<ui::TitleBar*>("BarraKW21")->titulo(),
              "Configuración de la ubicación de los archivos de la aplicación de solicitudes.");
    EXPECT_TRUE(local->isChecked());
    EXPECT_TRUE(local->text().startsWith("LOCAL: Seleccione"));
    EXPECT_TRUE(red->text().startsWith("RED: Seleccione"));
    auto* etiqueta = dialogo->findChild<QLabel*>("Etiqueta_0");
    EXPECT_EQ(etiqueta->text(), "Ubicación de los datos:");
    EXPECT_EQ(etiqueta->buddy(), ubica);
    EXPECT_EQ(aceptar->text(), "Aceptar");
    EXPECT_EQ(cancelar->text(), "Cancelar");
    // In local mode the folder box is disabled and read-only, and Buscar is disabled.
    EXPECT_FALSE(ubica->isEnabled());
    EXPECT_TRUE(ubica->isReadOnly());
    EXPECT_FALSE(buscar->isEnabled());

    QTest::mouseClick(red, Qt::LeftButton);
    EXPECT_TRUE(ubica->isEnabled());
    // The box stays read-only in network mode, so a folder can only come from the chooser behind
    // Buscar.
    EXPECT_TRUE(ubica->isReadOnly());
    EXPECT_TRUE(buscar->isEnabled());
    EXPECT_EQ(qztest::unnamedControls(dialogo.get()), QStringList())
        << qztest::accessibleTree(dialogo.get()).toStdString();
    EXPECT_EQ(qztest::misnamedControls(dialogo.get()), QStringList())
        << qztest::accessibleTree(dialogo.get()).toStdString();
    EXPECT_EQ(ubica->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    // setText bypasses read-only, giving a value to see cleared when local is chosen again.
    ubica->setText("/red/");
    QTest::mouseClick(local, Qt::LeftButton);
    EXPECT_EQ(ubica->text(), "");
    EXPECT_FALSE(ubica->isEnabled());
    EXPECT_FALSE(buscar->isEnabled());
}

TEST_F(PrimeraVez, LocalWritesOnlyNetconfig) {
    abre();
    // Enter is the accept button
    EXPECT_TRUE(aceptar->isDefault());
    local->setFocus();
    // Return on the focused radio button reaches the default button, and local answers "L".
    QTest::keyClick(local, Qt::Key_Return);
    EXPECT_EQ(gsSeleccion, "L");
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
    EXPECT_FALSE(dialogo->isVisible());
    // Only the NETCONFIG line changes, edited in place, and every other line keeps its bytes and
    // position.
    QByteArray esperado = kInstalado;
    esperado.replace("NETCONFIG=\r\n", "NETCONFIG=L\r\n");
    EXPECT_EQ(lee(gsFicheroIni), esperado);
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(PrimeraVez, NetworkWithoutAFolderShowsTheMessageAndStays) {
    abre();
    QTest::mouseClick(red, Qt::LeftButton);
    QTest::mouseClick(aceptar, Qt::LeftButton);
    // Exactly one critical message. The dialog stays open and the settings file keeps its
    // installed bytes.
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].titulo, "Datos incompletos.");
    EXPECT_EQ(mensajes[0].texto, "Seleccione la ubicación en la se hallan las bases de datos.");
    EXPECT_EQ(mensajes[0].icono, QMessageBox::Critical);
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_EQ(gsSeleccion, "");
    EXPECT_EQ(lee(gsFicheroIni), kInstalado);
}

TEST_F(PrimeraVez, NetworkWithAFolderWritesTheFourKeysInOrder) {
    // a fresh settings file shows the order of the writes
    QFile::remove(gsFicheroIni);
    const QString casa = base + "casa/";
    // The folder name holds a non-ASCII letter to check how it is encoded in the file.
    ASSERT_TRUE(QDir().mkpath(casa + "Red Año"));
    QFile db(casa + "Red Año/BASQZ05.MDB");
    ASSERT_TRUE(db.open(QIODevice::WriteOnly));
    db.close();
    const QByteArray casaAnterior = qgetenv("HOME");
    // The chooser starts at HOME, so this places "Red Año" among the first folders it lists.
    qputenv("HOME", QFile::encodeName(casa));

    abre();
    QTest::mouseClick(red, Qt::LeftButton);
    bool elegido = false;
    // The callback ignores any modal that is not the chooser. It opens "Red Año", makes its first
    // file current and accepts it.
    cuandoModal([&](QWidget* modal) {
        auto* selector = qobject_cast<FrmBuFic*>(modal);
        if (!selector) return;
        auto* carpetas = selector->findChild<ui::FolderList*>("DIRECTORIO");
        auto* ficheros = selector->findChild<ui::FileList*>("FICHEROS");
        carpetas->setCurrentRow(carpetas->row(carpetas->findItems("Red Año", Qt::MatchExactly).value(0)));
        carpetas->openHighlighted();
        ficheros->setCurrentRow(0);
        QTest::mouseClick(selector->findChild<QPushButton*>("Boton_0"), Qt::LeftButton);
        elegido = true;
    });
    QTest::mouseClick(buscar, Qt::LeftButton);
    // HOME is restored before any ASSERT below can end the test early.
    qputenv("HOME", casaAnterior);
    ASSERT_TRUE(elegido);
    // Buscar opened the chooser in Ubicar mode, as the word it leaves in gsOperacion shows.
    EXPECT_EQ(gsOperacion, "UBICAR");
    const QString carpeta = casa + "Red Año/";
    // The box receives the chosen folder with its trailing slash.
    EXPECT_EQ(ubica->text(), carpeta);

    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(gsSeleccion, carpeta);
    const QByteArray f = QFile::encodeName(carpeta).replace("\xC3\xB1", "\xF1");  // ñ as Windows-1252
    // From an empty file the writes produce NETCONFIG, UBICA and UBIDISK under [Parametros], then
    // UBIEXP under [Exporta]. Both UBIDISK and UBIEXP are the folder plus "DISK/", and sections
    // appear in the order of their first write.
    EXPECT_EQ(lee(gsFicheroIni), "[Parametros]\r\nNETCONFIG=R\r\nUBICA=" + f + "\r\nUBIDISK=" + f +
                                     "DISK/\r\n"
                                     "[Exporta]\r\nUBIEXP=" +
                                     f + "DISK/\r\n");

    // the next read of the settings starts the program on that folder
    Lee_Parametros("123456789", gsFicheroIni);
    EXPECT_EQ(gsNetConfig, "R");
    EXPECT_EQ(gsUbica, carpeta);
    EXPECT_EQ(gsUbiExporta, carpeta + "DISK/");
}

TEST_F(PrimeraVez, CancelledChooserKeepsTheBox) {
    abre();
    QTest::mouseClick(red, Qt::LeftButton);
    ubica->setText("/antes/");
    // The chooser is cancelled with its second button.
    cuandoModal([](QWidget* modal) { QTest::mouseClick(modal->findChild<QPushButton*>("Boton_1"), Qt::LeftButton); });
    QTest::mouseClick(buscar, Qt::LeftButton);
    // The box keeps its earlier text and the chooser's cancel leaves the answer empty.
    EXPECT_EQ(ubica->text(), "/antes/");
    EXPECT_EQ(gsSeleccion, "");
}

TEST_F(PrimeraVez, CancelLeavesTheAnswerEmptyAndWritesNothing) {
    abre();
    gsSeleccion = "X";
    QTest::mouseClick(cancelar, Qt::LeftButton);
    EXPECT_EQ(gsSeleccion, "");
    EXPECT_EQ(dialogo->result(), QDialog::Rejected);
    EXPECT_FALSE(dialogo->isVisible());
    // Cancel writes nothing: the file keeps its installed bytes.
    EXPECT_EQ(lee(gsFicheroIni), kInstalado);
}

TEST_F(PrimeraVez, BasqueTexts) {
    giIdioma = 2;
    gsIdioma = "E";
    abre();
    EXPECT_TRUE(local->text().startsWith("TOKIKOA:"));
    EXPECT_TRUE(red->text().startsWith("SAREA:"));
    EXPECT_EQ(dialogo->findChild<QLabel*>("Etiqueta_0")->text(), "Datuen kokapena:");
    EXPECT_EQ(aceptar->text(), "Onartu");
    EXPECT_EQ(cancelar->text(), "Ezeztatu");
    QTest::mouseClick(red, Qt::LeftButton);
    // Network with no folder again, now to check the Basque message texts.
    QTest::mouseClick(aceptar, Qt::LeftButton);
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].titulo, "Datuak ez daude osorik.");
    EXPECT_EQ(mensajes[0].texto, "Hautatu datu baseek duten kokapena.");
}
