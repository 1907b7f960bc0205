#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpontaneKeyEvent>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <any>
#include <cerrno>
#include <optional>

#include "ado/Connection.h"
#include "com/Error.h"
#include "com/Runtime.h"
#include "resources/Recursos.h"
#include "shell/FrmIdioma.h"
#include "shell/FrmUbiFich.h"
#include "shell/MDIQZ05.h"
#include "shell/ModIdioma.h"
#include "shell/Textos.h"
#include "support/Instalado.h"
#include "support/Pruebas.h"
#include "support/Registro.h"
#include "ui/Hourglass.h"
#include "ui/Navigator.h"
#include "ui/NoClose.h"

namespace {

// Another copy of the program that has the application database open.
class OtroPrograma {
public:
    OtroPrograma(const char* modo, const QString& base, const QString& contrasena) {
        proceso.start(QZBLOQUEO, {QString::fromLatin1(modo), base});
        proceso.write(contrasena.toUtf8() + "\n");
        abierto = proceso.waitForReadyRead(30000) && proceso.readLine().trimmed() == "0";
    }
    ~OtroPrograma() {
        proceso.closeWriteChannel();
        proceso.waitForFinished(30000);
    }
    QProcess proceso;
    bool abierto = false;
};

// A copy of the program itself, started on the installed program folder (the
// executable copied there, as the installation lays it out) and left running
// until the object ends.
class Copia {
public:
    explicit Copia(const QString& programa) {
        proceso.setProcessChannelMode(QProcess::MergedChannels);
        proceso.start(programa, {});
        arrancada = proceso.waitForStarted(30000);
    }
    ~Copia() { Termina(); }
    void Termina() {
        if (proceso.state() == QProcess::NotRunning) return;
        proceso.terminate();
        if (!proceso.waitForFinished(30000)) proceso.kill();
        proceso.waitForFinished(30000);
    }
    bool Corre() const { return proceso.state() == QProcess::Running; }
    QProcess proceso;
    bool arrancada = false;
};

// The stand-in of the entity list: counts how often it is put on show.
class Lista : public ListaEntidades {
public:
    Lista() { resize(788, 502); }
    int veces = 0;
    bool entidades = false;

    bool Hay_Entidades() const override { return entidades; }

protected:
    void shown() override { ++veces; }
};

const QStringList kCastellano = {"Salir", "Importar Entidad", "Exportar Solicitud", "Cuenta Bancaria",
                                 "Cambiar Idioma"};
const QStringList kEuskera = {"Irten", "Inportatu erakundea", "Esportatu eskabidea", "Bankuko kontua",
                              "Hizkuntza aldatu"};
// A click on the option's round box.
void Marca(QRadioButton* opcion) {
    QTest::mouseClick(opcion, Qt::LeftButton, {}, QPoint(8, opcion->height() / 2));
}

const QString kTituloCastellano = "VORENTA 2005 - SOLICITUD DE AYUDAS DE EMPLEO";
const QString kTituloEuskera = "VORENTA 2005 - TARVELAKO LAGUNTZAK ESKABIDEA";

class Arranque : public Instalado {
protected:
    void TearDown() override {
        ventana.reset();
        Instalado::TearDown();
    }

    // The main window with the stand-in of what the project rows' folder gives
    // the start-up: the clearing of their in-use flags.
    MDIQZ05& Nueva() {
        ventana = std::make_unique<MDIQZ05>(instalacion);
        ventana->Cambia_Desbloqueo(
            [](const ado::ConnectionPtr& cn) { cn->Execute("UPDATE TBBS80PR SET BSQZBLOQUEO = 0"); });
        return *ventana;
    }

    // The user of this process with a stored language.
    void Usuario(const char* idioma) {
        Ejecuta("INSERT INTO CONFIGURA (USUARIO, IDIOMA, NEGRITA) VALUES (?, ?, 1)",
                {ado::Variant(Nombre_Usuario().toStdString()), ado::Variant(idioma)});
    }

    QToolBar* Barra() const { return ventana->findChild<QToolBar*>("Barra"); }

    QStringList Textos_Barra() const {
        QStringList textos;
        for (QAction* a : Barra()->actions())
            if (!a->isSeparator()) textos << a->text();
        return textos;
    }

    void Pulsa(const char* nombre) const {
        QAction* accion = Barra()->findChild<QAction*>(nombre, Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(accion) << nombre;
        // the toolbar lays out its new buttons when events are next processed
        QWidget* boton = Barra()->widgetForAction(accion);
        ASSERT_TRUE(boton && QTest::qWaitFor([boton] { return boton->isVisible(); }, 5000)) << nombre;
        QTest::mouseClick(boton, Qt::LeftButton);
    }

    QPoint Centrada() const {
        const QRect p = ventana->screen()->geometry();
        const QSize m = ventana->frameGeometry().size();
        return {(p.width() - m.width()) / 2, (p.height() - m.height()) / 2};
    }

    // Waits for the start-up of another copy of the program to reach the user's
    // language (it stores a row for the new user, so the test empties CONFIGURA
    // before), opening the database only once the file has changed: by then
    // that start has tried to have it alone, and the test does not hinder it.
    bool Espera_Arranque(const QByteArray& huellaAntes) const {
        return QTest::qWaitFor([&] { return Huella(base) != huellaAntes; }, 30000) &&
               QTest::qWaitFor(
                   [&] {
                       try {
                           return Columna("SELECT COUNT(*) FROM CONFIGURA")[0].AsLong() == 1;
                       } catch (const com::Error&) {
                           return false;  // held alone by a start-up at that moment
                       }
                   },
                   30000);
    }

    // The program itself, copied into the installed program folder.
    QString Programa() const {
        const QString programa = carpeta + "QZ8005";
        return QFile::exists(programa) || QFile::copy(QZ8005_EXE, programa) ? programa : QString();
    }

    std::unique_ptr<MDIQZ05> ventana;
};

}  // namespace

TEST_F(Arranque, FirstRunAsksInSpanishEvenABasqueUserAndCancelWritesNothing) {
    Usuario("E");
    Proyectos_En_Uso();
    const QByteArray ini = Huella(instalacion.ficheroIni);
    const QByteArray datos = Huella(base);
    bool visto = false;
    cuandoModal([&](QWidget* modal) {
        ASSERT_TRUE(qobject_cast<FrmUbiFich*>(modal));
        visto = true;
        EXPECT_TRUE(modal->findChild<QRadioButton*>("NETCONFIG_0")->text().startsWith("LOCAL: Seleccione"));
        EXPECT_EQ(modal->findChild<QPushButton*>("Boton_0")->text(), "Aceptar");
        EXPECT_EQ(modal->findChild<QPushButton*>("Boton_1")->text(), "Cancelar");
        QTest::mouseClick(modal->findChild<QPushButton*>("Boton_1"), Qt::LeftButton);
    });
    EXPECT_FALSE(Nueva().Carga());
    EXPECT_TRUE(visto);
    EXPECT_EQ(fines, std::vector<int>{0});
    EXPECT_TRUE(avisos.empty());
    EXPECT_EQ(Huella(instalacion.ficheroIni), ini);
    EXPECT_EQ(Huella(base), datos);
    EXPECT_FALSE(goADO || goMensaje);
    EXPECT_FALSE(ventana->isVisible());
}

TEST_F(Arranque, FirstRunAcceptedLocalReadsTheSettingsAgainAndGoesOn) {
    Usuario("E");
    cuandoModal([](QWidget* modal) { QTest::mouseClick(modal->findChild<QPushButton*>("Boton_0"), Qt::LeftButton); });
    ASSERT_TRUE(Nueva().Carga());
    EXPECT_TRUE(fines.empty());
    EXPECT_EQ(Lee_Ini("Parametros", "NETCONFIG", instalacion.ficheroIni), "L");
    EXPECT_EQ(gsNetConfig, "L");
    EXPECT_EQ(gsUbica, carpeta + "BASES/");
    // the stored language takes over after the dialog
    EXPECT_EQ(giIdioma, 2);
    EXPECT_EQ(gsIdioma, "E");
    EXPECT_EQ(ventana->windowTitle(), kTituloEuskera);
    EXPECT_TRUE(goADO && goRQ05 && goProyecto && goMensaje);
}

TEST_F(Arranque, NewUserStartsInSpanishWithARowOfItsOwn) {
    Local();
    auto* lista = new Lista;
    Nueva().Cambia_Lista_Entidades([lista] { return lista; });
    ASSERT_TRUE(ventana->Carga());
    EXPECT_TRUE(avisos.empty());
    EXPECT_EQ(gsUsuario, Nombre_Usuario());
    EXPECT_EQ(giIdioma, 1);
    EXPECT_EQ(gsIdioma, "C");
    const std::string usuario = gsUsuario.toStdString();
    const auto idioma = Columna("SELECT IDIOMA FROM CONFIGURA WHERE USUARIO = ?", {ado::Variant(usuario)});
    ASSERT_EQ(idioma.size(), 1u);
    EXPECT_EQ(idioma[0].AsText(), "C");
    const auto negrita = Columna("SELECT NEGRITA FROM CONFIGURA WHERE USUARIO = ?", {ado::Variant(usuario)});
    ASSERT_EQ(negrita.size(), 1u);
    EXPECT_EQ(negrita[0].Type(), ado::VarType::Boolean);
    EXPECT_TRUE(negrita[0].AsBool());

    // the window in the user's language, the toolbar as laid out
    EXPECT_EQ(ventana->windowTitle(), kTituloCastellano);
    EXPECT_EQ(Textos_Barra(), kCastellano);
    const QList<QAction*> acciones = Barra()->actions();
    ASSERT_EQ(acciones.size(), 9);
    const QStringList claves = {"SALIR", "", "IMPORTA", "", "EXPORTA", "", "CUENTA", "", "IDIOMA"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(acciones[i]->objectName(), claves[i]) << i;
        EXPECT_EQ(acciones[i]->isSeparator(), claves[i].isEmpty()) << i;
        EXPECT_EQ(acciones[i]->isVisible(), i != 5) << i;
        if (!acciones[i]->isSeparator()) {
            EXPECT_FALSE(acciones[i]->icon().isNull()) << i;
        }
    }
    EXPECT_EQ(Barra()->height(), 40);
    EXPECT_TRUE(ui::hasCloseButtonRemoved(ventana.get()));
    // the entity list is the first screen of the workspace
    EXPECT_EQ(ventana->Navegador()->screens(), QList<ui::ChildScreen*>{lista});
    EXPECT_EQ(lista->veces, 1);
}

TEST_F(Arranque, AnyOtherStoredLanguageIsBasque) {
    Lee_Parametros(clave, instalacion.ficheroIni);
    const std::string usuario = "ANA";
    struct Caso {
        ado::Variant idioma;
        const char* esperado;
    };
    for (const Caso& c : {Caso{ado::Variant("C"), "1"}, Caso{ado::Variant("E"), "2"}, Caso{ado::Variant("X"), "2"},
                          Caso{ado::Variant("c"), "2"}, Caso{ado::Variant(""), "2"}, Caso{ado::Variant::Null(), "2"}}) {
        Ejecuta("DELETE FROM CONFIGURA");
        Ejecuta("INSERT INTO CONFIGURA (USUARIO, IDIOMA, NEGRITA) VALUES (?, ?, 0)", {ado::Variant(usuario), c.idioma});
        EXPECT_EQ(Obten_Idioma("ANA"), c.esperado) << c.idioma.AsText();
        EXPECT_EQ(Columna("SELECT count(*) FROM CONFIGURA")[0].AsLong(), 1);
    }
}

TEST_F(Arranque, FlagsLeftSetAreClearedByAStartThatGetsTheDatabase) {
    Local();
    Proyectos_En_Uso();
    ASSERT_EQ(Banderas(), (std::vector<bool>{true, true, true}));
    ASSERT_TRUE(Nueva().Carga());
    EXPECT_EQ(Banderas(), (std::vector<bool>{false, false, false}));
}

TEST_F(Arranque, DatabaseOpenInAnotherCopyLeavesTheFlagsAndGoesOn) {
    Local();
    Usuario("E");
    Proyectos_En_Uso();
    {
        OtroPrograma otro("compartido", base, contrasena);
        ASSERT_TRUE(otro.abierto);
        ASSERT_TRUE(Nueva().Carga());
        EXPECT_TRUE(avisos.empty());
        EXPECT_EQ(giIdioma, 2);
        EXPECT_TRUE(goMensaje);
    }
    EXPECT_EQ(Banderas(), (std::vector<bool>{true, true, true}));
}

// Two copies of the program on one database: the second start finds it open in
// the first, which keeps the in-use flags of its aid lines.
TEST_F(Arranque, ASecondCopyLeavesTheFlagsOfTheFirst) {
    Local();
    const QString programa = Programa();
    ASSERT_FALSE(programa.isEmpty());
    Proyectos_En_Uso();

    QByteArray huella = Huella(base);
    Copia primera(programa);
    ASSERT_TRUE(primera.arrancada);
    // its start clears the flags left set by a program that ended inside its aid lines
    ASSERT_TRUE(Espera_Arranque(huella)) << primera.proceso.readAll().toStdString();
    ASSERT_EQ(Banderas(), (std::vector<bool>{false, false, false}));
    // the first copy edits its aid lines
    Ejecuta("UPDATE TBBS80PR SET BSQZBLOQUEO = 1");
    Ejecuta("DELETE FROM CONFIGURA");

    huella = Huella(base);
    {
        Copia segunda(programa);
        ASSERT_TRUE(segunda.arrancada);
        ASSERT_TRUE(Espera_Arranque(huella)) << segunda.proceso.readAll().toStdString();
        EXPECT_TRUE(segunda.Corre());
        EXPECT_EQ(Banderas(), (std::vector<bool>{true, true, true}));
    }
    // the first still has the database open: nobody else gets it alone
    ASSERT_TRUE(primera.Corre());
    EXPECT_FALSE(OtroPrograma("exclusivo", base, contrasena).abierto);
    EXPECT_EQ(Banderas(), (std::vector<bool>{true, true, true}));
    primera.Termina();
    EXPECT_TRUE(OtroPrograma("exclusivo", base, contrasena).abierto);
}

// This program holds its database for its whole life, and still opens it alone
// itself once the other copy that tried in vain has ended.
TEST_F(Arranque, TheRunningProgramStillHasItsDatabaseAloneAfterAnotherCopyTried) {
    Local();
    const QString programa = Programa();
    ASSERT_FALSE(programa.isEmpty());
    Proyectos_En_Uso();
    ASSERT_TRUE(Nueva().Carga());
    EXPECT_EQ(Banderas(), (std::vector<bool>{false, false, false}));
    Ejecuta("UPDATE TBBS80PR SET BSQZBLOQUEO = 1 WHERE BSQZIDPRO = 1");
    Ejecuta("DELETE FROM CONFIGURA");
    const QByteArray huella = Huella(base);
    {
        Copia otra(programa);
        ASSERT_TRUE(otra.arrancada);
        ASSERT_TRUE(Espera_Arranque(huella)) << otra.proceso.readAll().toStdString();
        EXPECT_EQ(Banderas(), (std::vector<bool>{true, false, false}));
        EXPECT_FALSE(OtroPrograma("exclusivo", base, contrasena).abierto);
    }
    // an exclusive open of this program, as its start-up makes
    auto cn = ado::Connection::Create();
    ado::ConnectionParams datos;
    datos.dataSource = base.toStdString();
    datos.password = contrasena.toStdString();
    cn->SetParams(datos);
    cn->SetMode(ado::adModeShareExclusive);
    ASSERT_NO_THROW(cn->Open());
    cn->Execute("UPDATE TBBS80PR SET BSQZBLOQUEO = 0");
    cn->Close();
    EXPECT_EQ(Banderas(), (std::vector<bool>{false, false, false}));
    // and the share is back: another copy still cannot have it alone
    EXPECT_FALSE(OtroPrograma("exclusivo", base, contrasena).abierto);
    ventana.reset();
    EXPECT_TRUE(OtroPrograma("exclusivo", base, contrasena).abierto);
}

TEST_F(Arranque, DatabaseHeldAloneElsewhereEndsTheStartWithTheError) {
    Local();
    Proyectos_En_Uso();
    {
        OtroPrograma otro("exclusivo", base, contrasena);
        ASSERT_TRUE(otro.abierto);
        EXPECT_FALSE(Nueva().Carga());
    }
    EXPECT_EQ(fines, std::vector<int>{1});
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].icono, QMessageBox::Critical);
    EXPECT_TRUE(avisos[0].texto.contains("-2147467259")) << avisos[0].texto.toStdString();
    EXPECT_EQ(Banderas(), (std::vector<bool>{true, true, true}));
}

// A data folder whose file system takes no locks (the lock call fails): the
// start-up ends with a message that says so and names the database, before
// anything is written; the cause is in the system log.
TEST_F(Arranque, ADataFolderThatTakesNoLocksEndsTheStart) {
    Local();
    Proyectos_En_Uso();
    const QByteArray datos = Huella(base);
    Registro registro;
    ado::SimulateLockFailure(ENOLCK);
    const bool cargada = Nueva().Carga();
    ado::SimulateLockFailure(0);
    EXPECT_FALSE(cargada);
    EXPECT_EQ(fines, std::vector<int>{1});
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].icono, QMessageBox::Critical);
    EXPECT_EQ(avisos[0].texto,
              "Error -2147467259: La carpeta de datos no admite bloqueos de archivos: dos programas que la compartan "
              "desde distintos equipos no quedarían separados. Utilice una carpeta de red montada con bloqueos (SMB 2 "
              "o 3, NFS 4).\n" +
                  base);
    const std::string causa = ("Holding the application database " + base +
                               ": error -2147467259: No se puede bloquear el archivo '" + base + "'")
                                  .toStdString();
    EXPECT_EQ(std::count_if(registro.lineas.begin(), registro.lineas.end(),
                            [&](const std::string& l) {
                                return l.starts_with(causa) &&
                                       l.find("(error " + std::to_string(ENOLCK) + ": ") != std::string::npos;
                            }),
              1)
        << testing::PrintToString(registro.lineas);
    EXPECT_EQ(Banderas(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Huella(base), datos);
    EXPECT_FALSE(goADO);
}

TEST_F(Arranque, MissingDatabaseEndsWithTheErrorNumberAndDescription) {
    Local();
    ASSERT_TRUE(QFile::remove(base));
    EXPECT_FALSE(Nueva().Carga());
    EXPECT_EQ(fines, std::vector<int>{1});
    // the quiet flag clearing shows nothing: one message, the fatal one
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].icono, QMessageBox::Critical);
    EXPECT_EQ(avisos[0].texto, "Error -2147467259: No se puede abrir la base de datos " + base + ".");
    EXPECT_FALSE(QFile::exists(base));
    EXPECT_FALSE(goADO);
}

TEST_F(Arranque, WrongPasswordEndsWithTheError) {
    Local();
    ASSERT_TRUE(Escribe_Ini("Parametros", "BASPWD", Cifra_Descifra(clave, "otra", 1), instalacion.ficheroIni));
    EXPECT_FALSE(Nueva().Carga());
    EXPECT_EQ(fines, std::vector<int>{1});
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_TRUE(avisos[0].texto.startsWith("Error -2147217843: ")) << avisos[0].texto.toStdString();
}

// Each start-up file fault ends the start with one message that names the file
// that failed, and the system log holds the cause; nothing is written. A
// program folder whose data path is far longer than 254 characters starts.
TEST_F(Arranque, StartUpFileFaultsNameTheFileAndLogTheCause) {
    Local();
    const QString fichero = instalacion.ficheroClave;
    const auto lee = [](const QString& f) {
        QFile g(f);
        return g.open(QIODevice::ReadOnly) ? g.readAll() : QByteArray();
    };
    const auto escribe = [](const QString& f, const QByteArray& datos) {
        QFile g(f);
        return g.open(QIODevice::WriteOnly | QIODevice::Truncate) && g.write(datos) == datos.size();
    };
    const QByteArray claveGuardada = lee(fichero);
    const QByteArray baseGuardada = lee(base);
    ASSERT_FALSE(claveGuardada.isEmpty());

    const QString contrasenaOdano = "No es una contraseña válida o el archivo '" + base + "' está dañado.";
    const QString noAbre = "No se puede abrir la base de datos " + base +
                           ": la contraseña no es válida o el fichero está dañado. La contraseña se descifra con la "
                           "clave del fichero " +
                           fichero + ".";
    const QString leyendo = "Starting the program: reading the key file " + fichero + ": ";
    const QString limpiando = "Clearing the in-use flags of " + base + ": error -2147217843: " + contrasenaOdano;
    const QString arrancando = "Starting the program: error -2147217843: " + noAbre;
    // a program folder with a data path of 300 characters and more, installed beside
    QString larga = tmp.path() + "/";
    while (larga.size() < 300) larga += "carpeta_de_nivel_" + QString::number(larga.size()) + "/";

    struct Caso {
        const char* que;
        std::function<bool()> dana;
        QString mensaje;       // "" for a start that goes on
        QStringList registro;  // the log's lines, each its whole text or its beginning
        QString carpeta = {};  // another program folder
    };
    const std::vector<Caso> casos = {
        {"key file missing",
         [&] { return QFile::remove(fichero); },
         "No se encuentra el fichero de clave " + fichero + ".",
         {leyendo + "the file does not exist"}},
        {"key file empty",
         [&] { return escribe(fichero, ""); },
         "El fichero de clave " + fichero + " está vacío.",
         {leyendo + "its first line is empty"}},
        {"key file unreadable",
         [&] { return QFile::remove(fichero) && QDir().mkdir(fichero); },
         "No se puede leer el fichero de clave " + fichero + ".",
         {leyendo}},
        {"key file not a key",
         [&] { return escribe(fichero, "\x01\x02\x03\n"); },
         "El fichero de clave " + fichero + " no contiene una clave válida.",
         {leyendo + "its first line holds control characters"}},
        {"key file of another installation",
         [&] { return escribe(fichero, "OtraClave9\n"); },
         "Error -2147217843: " + noAbre,
         {limpiando, arrancando}},
        {"database's first bytes damaged",
         [&] {
             QFile g(base);
             return g.open(QIODevice::ReadWrite) && g.write(QByteArray(16, 'X')) == 16;
         },
         "Error -2147217843: " + noAbre,
         {limpiando, arrancando}},
        {"long program folder",
         [&] { return Instala(larga) && Escribe_Ini("Parametros", "NETCONFIG", "L", larga + "QZ8005.ini"); },
         "",
         {},
         larga},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        avisos.clear();
        fines.clear();
        ASSERT_TRUE(c.dana());
        const QByteArray ini = Huella(instalacion.ficheroIni);
        const QByteArray datos = Huella(base);
        {
            Registro registro;
            ventana = std::make_unique<MDIQZ05>(c.carpeta.isEmpty() ? instalacion : Instalacion::En(c.carpeta));
            EXPECT_EQ(ventana->Carga(), c.mensaje.isEmpty());
            ASSERT_EQ(registro.lineas.size(), std::size_t(c.registro.size()));
            for (qsizetype i = 0; i < c.registro.size(); ++i)
                EXPECT_TRUE(QString::fromStdString(registro.lineas[i]).startsWith(c.registro[i])) << registro.lineas[i];
        }
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(avisos.empty());
            EXPECT_TRUE(fines.empty());
            EXPECT_EQ(gsUbica, c.carpeta + "BASES/");
        } else {
            ASSERT_EQ(avisos.size(), 1u);
            EXPECT_EQ(avisos[0].icono, QMessageBox::Critical);
            EXPECT_EQ(avisos[0].texto, c.mensaje);
            EXPECT_EQ(fines, std::vector<int>{1});
            EXPECT_EQ(Huella(instalacion.ficheroIni), ini);
            EXPECT_EQ(Huella(base), datos);
        }
        ventana.reset();
        goADO.reset();
        goRQ05.reset();
        goProyecto.reset();
        goMensaje.reset();
        // the installation as it was, for the next case
        if (QFileInfo(fichero).isDir()) QDir().rmdir(fichero);
        ASSERT_TRUE(escribe(fichero, claveGuardada) && escribe(base, baseGuardada));
    }
}

class SinServicio : public Arranque {
protected:
    SinServicio() { registraGuion = false; }
};

TEST_F(SinServicio, AClassThatCannotBeCreatedEndsTheStart) {
    Local();
    EXPECT_FALSE(Nueva().Carga());
    EXPECT_EQ(fines, std::vector<int>{1});
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].texto, "Error -2147221164: Clase no registrada.");
    EXPECT_FALSE(goMensaje);
}

TEST_F(SinServicio, AServiceWhoseLibraryIsMissingEndsTheStart) {
    Local();
    // the message service's library is loaded only for the first message
    ASSERT_EQ(com::S_OK, com::RegisterClasses({{CLSID_ServicioMensajes,
                                                "ServicioMensajes.Falta",
                                                (carpeta + "falta.so").toStdString(),
                                                {_ServicioMensajes::IID}}}));
    EXPECT_FALSE(Nueva().Carga());
    EXPECT_EQ(fines, std::vector<int>{1});
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].texto, "Error -2147024770: No se puede encontrar el módulo especificado.");
    EXPECT_FALSE(goMensaje);
}

// An installation whose data access library lies beside the registry.
class Movida : public Arranque {
protected:
    Movida() { registraLib = false; }
};

TEST_F(Movida, AMovedProgramFolderNamesTheSettingAndStartsOnceInstalledThere) {
    Local();
    ASSERT_TRUE(QFile::copy(QZ8005LIB_SO, carpeta + "QZ8005LIB.so"));
    ASSERT_EQ(com::S_OK, com::RegisterServer((carpeta + "QZ8005LIB.so").toStdString()));
    const QByteArray datos = Huella(base);
    const QString baspwd = Lee_Ini("Parametros", "BASPWD", instalacion.ficheroIni);

    const QString nueva = tmp.path() + "/otro sitio/QZ8005/";
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/otro sitio"));
    ASSERT_TRUE(QDir().rename(carpeta, nueva));
    setenv("QZ_COM_REGISTRY", QFile::encodeName(nueva + "components.reg").constData(), 1);
    instalacion = Instalacion::En(nueva);
    {
        Registro registro;
        EXPECT_FALSE(Nueva().Carga());
        EXPECT_EQ(fines, std::vector<int>{1});
        ASSERT_EQ(avisos.size(), 1u);
        EXPECT_EQ(avisos[0].icono, QMessageBox::Critical);
        EXPECT_EQ(avisos[0].texto, "No existe la carpeta de datos " + carpeta +
                                       "BASES/, que indica la clave UBICA de la sección [Parametros] de " + nueva +
                                       "QZ8005.ini. Si ha movido la carpeta del programa, instálelo de nuevo en la "
                                       "nueva ubicación: se conservan las bases de datos y la configuración.");
        ASSERT_EQ(registro.lineas.size(), 1u);
        EXPECT_NE(registro.lineas[0].find(avisos[0].texto.toStdString()), std::string::npos) << registro.lineas[0];
    }

    ASSERT_EQ(0, QProcess::execute(QZINSTALL, {nueva}));
    EXPECT_EQ(Huella(nueva + "BASES/BASQZ.MDB"), datos);
    EXPECT_EQ(Lee_Ini("Parametros", "BASPWD", instalacion.ficheroIni), baspwd);
    EXPECT_EQ(Lee_Ini("Parametros", "NETCONFIG", instalacion.ficheroIni), "L");
    EXPECT_EQ(Lee_Ini("Parametros", "UBICA", instalacion.ficheroIni), nueva + "BASES/");
    avisos.clear();
    fines.clear();
    ASSERT_TRUE(Nueva().Carga());
    EXPECT_TRUE(avisos.empty());
    EXPECT_TRUE(fines.empty());
    EXPECT_TRUE(goADO);
}

TEST_F(Arranque, ChoosingBasqueChangesTheWindowAndReloadsTheList) {
    Local();
    std::vector<Lista*> listas;
    Nueva().Cambia_Lista_Entidades([&listas] {
        listas.push_back(new Lista);
        return listas.back();
    });
    ASSERT_TRUE(ventana->Carga());
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    QPointer<Lista> primera(listas.at(0));

    bool visto = false;
    cuandoModal([&](QWidget* modal) {
        ASSERT_TRUE(qobject_cast<FrmIdioma*>(modal));
        visto = true;
        EXPECT_EQ(modal->windowTitle(), "CONFIGURACION");
        auto* castellano = modal->findChild<QRadioButton*>("Idioma_0");
        auto* euskera = modal->findChild<QRadioButton*>("Idioma_1");
        EXPECT_TRUE(castellano->isChecked());
        EXPECT_EQ(castellano->text(), "Castellano");
        EXPECT_EQ(euskera->text(), "Euskara");
        EXPECT_EQ(modal->findChild<QPushButton*>("Boton_0")->text(), "ACEPTAR");
        EXPECT_EQ(modal->findChild<QPushButton*>("Boton_1")->text(), "CANCELAR");
        Marca(euskera);
        QTest::mouseClick(modal->findChild<QPushButton*>("Boton_0"), Qt::LeftButton);
    });
    Pulsa("IDIOMA");
    ASSERT_TRUE(visto);
    EXPECT_EQ(giIdioma, 2);
    EXPECT_EQ(gsIdioma, "E");
    EXPECT_EQ(ventana->windowTitle(), kTituloEuskera);
    EXPECT_EQ(Textos_Barra(), kEuskera);
    EXPECT_EQ(Columna("SELECT IDIOMA FROM CONFIGURA")[0].AsText(), "E");
    // a fresh list, loaded in the new language
    ASSERT_EQ(listas.size(), 2u);
    EXPECT_EQ(ventana->Navegador()->screens(), QList<ui::ChildScreen*>{listas[1]});
    EXPECT_EQ(listas[1]->veces, 1);
    ESPERA(primera.isNull());

    // cancel changes nothing, and the window is laid out again all the same
    cuandoModal([](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), "EGITURA");
        EXPECT_TRUE(modal->findChild<QRadioButton*>("Idioma_1")->isChecked());
        Marca(modal->findChild<QRadioButton*>("Idioma_0"));
        QTest::mouseClick(modal->findChild<QPushButton*>("Boton_1"), Qt::LeftButton);
    });
    Pulsa("IDIOMA");
    EXPECT_EQ(giIdioma, 2);
    EXPECT_EQ(Textos_Barra(), kEuskera);
    EXPECT_EQ(listas.size(), 2u);
    EXPECT_EQ(listas[1]->veces, 1);

    // the language already active is stored again and the list reloaded
    Ejecuta("UPDATE CONFIGURA SET IDIOMA = 'X'");
    cuandoModal([](QWidget* modal) { QTest::mouseClick(modal->findChild<QPushButton*>("Boton_0"), Qt::LeftButton); });
    Pulsa("IDIOMA");
    EXPECT_EQ(Columna("SELECT IDIOMA FROM CONFIGURA")[0].AsText(), "E");
    EXPECT_EQ(listas.size(), 3u);
    EXPECT_TRUE(avisos.empty());
    EXPECT_TRUE(guion::Llamadas().empty());
}

TEST_F(Arranque, ALanguageThatCannotBeStoredStillChangesTheRunningProgram) {
    Local();
    ASSERT_TRUE(Nueva().Carga());
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    ASSERT_TRUE(QFile::remove(base));
    cuandoModal([](QWidget* modal) {
        Marca(modal->findChild<QRadioButton*>("Idioma_1"));
        QTest::mouseClick(modal->findChild<QPushButton*>("Boton_0"), Qt::LeftButton);
    });
    Pulsa("IDIOMA");
    EXPECT_EQ(gsIdioma, "E");
    EXPECT_EQ(ventana->windowTitle(), kTituloEuskera);
    EXPECT_TRUE(avisos.empty());
    EXPECT_TRUE(guion::Llamadas().empty());
    EXPECT_FALSE(QFile::exists(base));
}

TEST_F(Arranque, TheWindowKeepsItsSizeCentredAndRefusesToClose) {
    // 800 x 600 is the outer size, the window manager's frame included
    Local();
    ASSERT_TRUE(Nueva().Carga());
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    ASSERT_EQ(ventana->screen()->geometry().size(), QSize(1280, 1024));
    ESPERA(ventana->frameGeometry().size() == QSize(800, 600));
    EXPECT_EQ(ventana->frameGeometry().size(), QSize(800, 600));
    ESPERA(ventana->frameGeometry().topLeft() == Centrada());
    EXPECT_EQ(ventana->frameGeometry().topLeft(), Centrada());
    EXPECT_EQ(ventana->statusBar()->height(), 25);

    ventana->resize(1000, 700);
    ESPERA(ventana->frameGeometry().size() == QSize(800, 600));
    EXPECT_EQ(ventana->frameGeometry().size(), QSize(800, 600));
    ventana->move(0, 0);
    ventana->showMaximized();
    ESPERA(!ventana->isMaximized());
    ESPERA(ventana->frameGeometry().size() == QSize(800, 600));
    EXPECT_EQ(ventana->frameGeometry().size(), QSize(800, 600));
    ESPERA(ventana->frameGeometry().topLeft() == Centrada());
    EXPECT_EQ(ventana->frameGeometry().topLeft(), Centrada());

    // the window manager's close request is refused
    QCloseEvent cierre;
    QSpontaneKeyEvent::setSpontaneous(&cierre);
    QApplication::sendEvent(ventana.get(), &cierre);
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_TRUE(fines.empty());
}

TEST_F(Arranque, TheWindowKeepsItsSizeWhateverThePanelHolds) {
    Local();
    ASSERT_TRUE(Nueva().Carga());
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    ESPERA(ventana->frameGeometry().size() == QSize(800, 600));
    ESPERA(ventana->frameGeometry().topLeft() == Centrada());
    const QRect antes = ventana->frameGeometry();
    ASSERT_EQ(antes.size(), QSize(800, 600));

    // a company name of the 255 characters that the general-data file allows
    QString razon;
    while (razon.size() < 255) razon += QString::fromUtf8("CONSTRUCCIONES Y CONTRATAS IBÁÑEZ & HIJOS, S.L. ");
    razon.truncate(255);
    ventana->Texto_Panel(2, razon);
    // a window that grew would be moved and sized anew: nothing of that comes
    EXPECT_FALSE(QTest::qWaitFor([&] { return ventana->frameGeometry() != antes; }, 1000));
    EXPECT_EQ(ventana->frameGeometry(), antes);
    EXPECT_EQ(ventana->Texto_Panel(2), razon);
    // the panel shows what fits of it within the window, the whole name as its tip
    auto* panel = ventana->findChild<QLabel*>("Panel_2");
    ASSERT_TRUE(panel);
    EXPECT_LE(panel->mapTo(ventana.get(), QPoint(panel->width(), 0)).x(), ventana->width());
    EXPECT_TRUE(panel->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(panel->toolTip(), razon);
}

TEST_F(Arranque, TheWindowBringsBackADialogThatWasMinimised) {
    Local();
    ASSERT_TRUE(Nueva().Carga());
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    ESPERA(ventana->frameGeometry().size() == QSize(800, 600));
    bool minimizadas = false, vuelta = false;
    cuandoModal([&](QWidget* modal) {
        // the window manager minimises the language dialog, and the program with it
        modal->showMinimized();
        // the window manager's reports come in several steps and settle late on a busy machine
        minimizadas = QTest::qWaitFor([&] { return modal->isMinimized() && ventana->isMinimized(); }, 20000);
        // the user brings the main window back: the dialog is in front of it again
        ventana->showNormal();
        vuelta = QTest::qWaitFor(
            [&] { return !modal->isMinimized() && modal->isVisible() && QApplication::activeWindow() == modal; },
            20000);
        QTest::mouseClick(modal->findChild<QPushButton*>("Boton_1"), Qt::LeftButton);
    });
    Pulsa("IDIOMA");
    EXPECT_TRUE(minimizadas);
    EXPECT_TRUE(vuelta);
    ESPERA(!ventana->isMinimized() && ventana->frameGeometry().size() == QSize(800, 600));
}

TEST_F(Arranque, ExportAndAccountAskTheEntityListAndScreensOpenByName) {
    Local();
    auto* lista = new Lista;
    Nueva().Cambia_Lista_Entidades([lista] { return lista; });
    int exporta = 0, cuenta = 0, datos = 0;
    ventana->Cambia_Orden("EXPORTA", [&] { ++exporta; });
    ventana->Cambia_Orden("CUENTA", [&] { ++cuenta; });
    ASSERT_TRUE(ventana->Carga());
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));

    Pulsa("EXPORTA");
    Pulsa("CUENTA");
    EXPECT_EQ(exporta + cuenta, 0);
    lista->entidades = true;
    Pulsa("EXPORTA");
    Pulsa("CUENTA");
    EXPECT_EQ(exporta, 1);
    EXPECT_EQ(cuenta, 1);
    // a list taken off the workspace holds none
    ventana->Descarga_Entidades();
    Pulsa("EXPORTA");
    EXPECT_EQ(exporta, 1);

    EXPECT_FALSE(ventana->Hay_Pantalla("FrmDat01"));
    EXPECT_FALSE(ventana->Muestra_Pantalla("FrmDat01"));
    ventana->Cambia_Pantalla("FrmDat01", [&] { ++datos; });
    EXPECT_TRUE(ventana->Hay_Pantalla("FrmDat01"));
    EXPECT_TRUE(ventana->Muestra_Pantalla("FrmDat01"));
    EXPECT_EQ(datos, 1);
    ventana->Cambia_Pantalla("FrmDat01", {});
    EXPECT_FALSE(ventana->Hay_Pantalla("FrmDat01"));
}

TEST_F(Arranque, APickerAnswersItsResultThroughTheRegistry) {
    MDIQZ05& mdi = Nueva();
    std::optional<int> elegido;
    mdi.Cambia_Selector("FrmPrueba", [&]() -> std::any {
        if (elegido) return *elegido;
        return {};
    });
    EXPECT_TRUE(mdi.Hay_Pantalla("FrmPrueba"));
    elegido = 7;
    const MDIQZ05::Respuesta respuesta = mdi.Muestra_Pantalla("FrmPrueba");
    EXPECT_TRUE(respuesta);
    EXPECT_EQ(respuesta.Resultado<int>(), 7);
    EXPECT_EQ(respuesta.Resultado<QString>(), std::nullopt);  // not the type it answers
    // cancelled: shown, no result
    elegido.reset();
    EXPECT_TRUE(mdi.Muestra_Pantalla("FrmPrueba"));
    EXPECT_EQ(mdi.Muestra_Pantalla("FrmPrueba").Resultado<int>(), std::nullopt);

    // a screen that answers nothing, and one that is not there
    mdi.Cambia_Pantalla("FrmPrueba", [] {});
    EXPECT_EQ(mdi.Muestra_Pantalla("FrmPrueba").Resultado<int>(), std::nullopt);
    mdi.Cambia_Selector("FrmPrueba", {});
    EXPECT_FALSE(mdi.Hay_Pantalla("FrmPrueba"));
    EXPECT_FALSE(mdi.Muestra_Pantalla("FrmPrueba"));
    EXPECT_EQ(mdi.Muestra_Pantalla("FrmPrueba").Resultado<int>(), std::nullopt);
}

TEST_F(Arranque, NuevoADOReplacesTheSharedObjectOnlyWhenItCanMakeOne) {
    ASSERT_TRUE(Nuevo_ADO());
    const com::Ptr<QZ8005LIB::_QZADO05> primero = goADO;
    ASSERT_TRUE(primero);
    ASSERT_TRUE(Nuevo_ADO());
    EXPECT_NE(goADO.get(), primero.get());
    const com::Ptr<QZ8005LIB::_QZADO05> segundo = goADO;
    // a registry without the data library
    setenv("QZ_COM_REGISTRY", QFile::encodeName(carpeta + "ninguno.reg").constData(), 1);
    EXPECT_FALSE(Nuevo_ADO());
    EXPECT_EQ(goADO.get(), segundo.get());
}

TEST_F(Arranque, TheListFillsTheWorkspaceAndTheWindowStaysWhenADialogCloses) {
    Local();
    Lista* lista = nullptr;
    Nueva().Cambia_Lista_Entidades([&] { return lista = new Lista; });
    ASSERT_TRUE(ventana->Carga());
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    ESPERA(ventana->frameGeometry().size() == QSize(800, 600));
    ESPERA(ventana->frameGeometry().topLeft() == Centrada());
    const QRect antes = ventana->frameGeometry();
    EXPECT_EQ(antes.size(), QSize(800, 600));

    // no band of the workspace beside or below the list
    auto* area = ventana->findChild<QMdiArea*>();
    ASSERT_TRUE(lista && area);
    ESPERA(lista->size() == area->viewport()->size());
    EXPECT_EQ(lista->size(), area->viewport()->size());
    EXPECT_EQ(lista->mapTo(area->viewport(), QPoint(0, 0)), QPoint(0, 0));

    // the first dialog that closes finds the window where it is
    cuandoModal([](QWidget* modal) { QTest::mouseClick(modal->findChild<QPushButton*>("Boton_1"), Qt::LeftButton); });
    Pulsa("IDIOMA");
    ventana->activateWindow();  // a window manager does it by itself
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    // a move would come soon after the activation: none comes
    EXPECT_FALSE(QTest::qWaitFor([&] { return ventana->frameGeometry() != antes; }, 1000));
    EXPECT_EQ(ventana->frameGeometry(), antes);
}

TEST_F(Arranque, ToolbarCommands) {
    Local();
    ASSERT_TRUE(Nueva().Carga());
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));

    // with no entity list holding entities, export and account do nothing
    Pulsa("EXPORTA");
    Pulsa("CUENTA");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(fines.empty());

    ventana->Estado_Barra(false);
    for (QAction* a : Barra()->actions()) EXPECT_FALSE(a->isEnabled());
    Pulsa("SALIR");
    EXPECT_TRUE(fines.empty());
    ventana->Estado_Barra(true);
    for (QAction* a : Barra()->actions()) EXPECT_TRUE(a->isEnabled() || !a->isVisible());

    ventana->Texto_Panel(2, "ACME - Compras");
    EXPECT_EQ(ventana->Texto_Panel(2), "ACME - Compras");
    EXPECT_EQ(ventana->findChild<QLabel*>("Panel_2")->frameShadow(), QFrame::Sunken);

    // leaving ends at once: nothing is unloaded on the way
    Pulsa("SALIR");
    EXPECT_EQ(fines, std::vector<int>{0});
    EXPECT_TRUE(goADO && goRQ05 && goProyecto && goMensaje);
    EXPECT_TRUE(ventana->isVisible());

    // the window unloading releases the shared objects
    ventana.reset();
    EXPECT_FALSE(goADO || goRQ05 || goProyecto || goMensaje);
}

TEST_F(Arranque, MessagesGoThroughTheServiceAndTheLanguageLetterComesBack) {
    Local();
    ASSERT_TRUE(Nueva().Carga());
    guion::Responde(mensajes::RespuestaSi);
    EXPECT_EQ(Mensaje(6003, 5001, mensajes::Pregunta, mensajes::SiNo), mensajes::RespuestaSi);
    // a question closed without a yes is no
    EXPECT_EQ(Mensaje(6001, Carga_Texto(5001) + QChar(13) + "segunda", mensajes::Pregunta, mensajes::SiNo),
              mensajes::RespuestaNo);
    guion::Devuelve_Idioma("E");
    {
        ui::Hourglass reloj;  // a message over the hourglass shows the ordinary pointer
        EXPECT_EQ(Mensaje(6001, 5001, mensajes::Aviso, mensajes::Aceptar), mensajes::RespuestaAceptar);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(gsIdioma, "E");

    const auto llamadas = guion::Llamadas();
    ASSERT_EQ(llamadas.size(), 3u);
    EXPECT_EQ(llamadas[0].titulo, "Borrar entidad.");
    EXPECT_EQ(llamadas[0].mensaje, "Debe realizar la seleccion de la entidad.");
    EXPECT_EQ(llamadas[0].tipo, 3);
    EXPECT_EQ(llamadas[0].botones, 4);
    EXPECT_EQ(llamadas[2].puntero, int(Qt::ArrowCursor));
    EXPECT_EQ(llamadas[0].idioma, "C");
    EXPECT_EQ(llamadas[1].titulo, "Datos incompletos.");
    EXPECT_EQ(llamadas[1].mensaje, "Debe realizar la seleccion de la entidad.\rsegunda");
    EXPECT_EQ(llamadas[2].tipo, 0);
    EXPECT_EQ(llamadas[2].botones, 0);
}
