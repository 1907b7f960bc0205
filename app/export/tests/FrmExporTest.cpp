#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "ExportaFixture.h"
#include "employer/ConectaImporta.h"
#include "employer/FrmSelCu.h"
#include "export/FrmExpor.h"
#include "export/FrmTiEnv.h"
#include "shell/MDIQZ05.h"
#include "shell/ModIni.h"
#include "support/Accessible.h"
#include "support/Controls.h"
#include "support/Dana.h"
#include "support/DiscoLleno.h"
#include "support/LeePdf.h"
#include "support/Registro.h"
#include "ui/Grid.h"
#include "ui/NoClose.h"
#include "ui/OptionButton.h"
#include "ui/PictureButton.h"
#include "ui/TitleBar.h"

using namespace qztest;

namespace {

class Expor : public ExportaFixture {
protected:
    void SetUp() override {
        ExportaFixture::SetUp();
        impresiones = 0;
        FrmExpor::Cambia_Impresion([this] { ++impresiones; });
    }
    void TearDown() override {
        pantalla.reset();
        FrmExpor::Cambia_Impresion({});
        ExportaFixture::TearDown();
    }

    void Abre() {
        pantalla = std::make_unique<FrmExpor>();
        pantalla->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pantalla.get()));
        grid = pantalla->findChild<ui::Grid*>("GridPro");
        ASSERT_TRUE(grid);
        for (int i = 0; i < 3; ++i) {
            boton[i] = pantalla->findChild<ui::PictureButton*>(QStringLiteral("Boton_%1").arg(i));
            ASSERT_TRUE(boton[i]);
        }
        for (int i = 0; i < 4; ++i) {
            etiqueta[i] = pantalla->findChild<QLabel*>(QStringLiteral("Etiqueta_%1").arg(i));
            ASSERT_TRUE(etiqueta[i]);
        }
    }

    // Presses export; the sending type dialog answers with the option given
    // (-1 cancels it), after `antes` runs while it shows.
    void Exporta_Con(int opcion, const std::function<void()>& antes = {}) {
        cuandoModal([opcion, antes](QWidget* w) {
            auto* tipo = qobject_cast<FrmTiEnv*>(w);
            ASSERT_TRUE(tipo);
            if (antes) antes();
            if (opcion < 0) {
                QTest::mouseClick(tipo->findChild<ui::PictureButton*>("Boton_1"), Qt::LeftButton);
                return;
            }
            QTest::mouseClick(tipo->findChild<ui::OptionButton*>(QStringLiteral("TipoGen_%1").arg(opcion)),
                              Qt::LeftButton);
            QTest::mouseClick(tipo->findChild<ui::PictureButton*>("Boton_0"), Qt::LeftButton);
        });
        QTest::mouseClick(boton[1], Qt::LeftButton);
    }

    std::unique_ptr<FrmExpor> pantalla;
    ui::Grid* grid = nullptr;
    ui::PictureButton* boton[3] = {};
    QLabel* etiqueta[4] = {};
    int impresiones = 0;
};

TEST_F(Expor, LoadListsTheWorkersAndTheLastExport) {
    Exec(base_, "INSERT INTO EXPORTA VALUES (' 12345678', '0', '/x/ENVIOS/T/', 'BSQZ80040101000000.S05', NULL)", {},
         gsClave);
    Abre();
    EXPECT_EQ(pantalla->size(), QSize(707, 560));
    EXPECT_EQ(misplacedControls(pantalla.get(), FrmExpor::Controles()), QStringList());
    EXPECT_TRUE(ui::hasCloseButtonRemoved(pantalla.get()));
    // no title bar at all: no caption, nor a button to minimise or close it with
    EXPECT_TRUE(pantalla->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(pantalla->isModal());
    EXPECT_EQ(pantalla->findChild<ui::TitleBar*>("BarraKW21")->titulo(), "Exportar Solicitud");
    EXPECT_EQ(pantalla->findChild<QGroupBox*>("DatosExp")->title(), "Última exportación realizada");
    EXPECT_EQ(etiqueta[0]->text(), "Fecha y hora:");
    EXPECT_EQ(etiqueta[1]->text(), "Fichero:");
    EXPECT_EQ(etiqueta[2]->text(), "");
    EXPECT_EQ(etiqueta[3]->text(), "/x/ENVIOS/T/BSQZ80040101000000.S05");
    // the empty date goes by its caption, not by the frame's title
    EXPECT_EQ(misnamedControls(pantalla.get()), QStringList()) << accessibleTree(pantalla.get()).toStdString();
    EXPECT_EQ(crowdedCaptions(pantalla.get()), QStringList());
    EXPECT_EQ(boton[0]->text(), "Pantalla principal");
    EXPECT_EQ(boton[1]->text(), "Exportar");
    EXPECT_EQ(boton[2]->text(), "Imprimir");
    EXPECT_FALSE(boton[2]->isEnabled());
    EXPECT_TRUE(boton[1]->isEnabled());

    ASSERT_EQ(grid->RowCount(), 2);  // the decoy's worker is not listed
    EXPECT_EQ(grid->SortKey(), 2);
    for (int c = 1; c <= 7; ++c) EXPECT_FALSE(grid->Columns(c).Visible()) << c;
    EXPECT_EQ(grid->Columns(8).Caption(), "D.N.I.");
    EXPECT_EQ(grid->Columns(9).Caption(), "L");
    EXPECT_EQ(grid->Columns(10).Caption(), "NOMBRE");
    EXPECT_EQ(grid->Columns(11).Caption(), "APELLIDO 1º");
    EXPECT_EQ(grid->Columns(12).Caption(), "APELLIDO 2º");
    EXPECT_EQ(grid->Columns(13).Caption(), "BSQZFECHA");
    // the three names alike, and every shown column inside the list: no scrolling to the last
    const int ancho = grid->Columns(10).Width();
    EXPECT_EQ(grid->Columns(11).Width(), ancho);
    EXPECT_EQ(grid->Columns(12).Width(), ancho);
    int anchos = 0;
    for (int c = 8; c <= 13; ++c) anchos += grid->Columns(c).Width();
    EXPECT_LE(anchos, grid->InnerWidthTwips());
    EXPECT_GT(anchos, grid->InnerWidthTwips() - 4 * 15);
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
}

// A path longer than the label's two lines: the file name keeps a line of
// its own, the folder is shortened, the whole path is the tip.
TEST_F(Expor, ALongPathKeepsTheFileNameInSight) {
    const std::string carpeta =
        "/home/usuario/QZ8005/ENVIOS/CONSTRUCCIONES Y CONTRATAS IBÁÑEZ & HIJOS, S.L. - "
        "DEPARTAMENTO DE ADMINISTRACIÓN/";
    Exec(base_, "INSERT INTO EXPORTA VALUES (' 12345678', '0', ?, 'BSQZ80040101000000.S05', NULL)", {carpeta}, gsClave);
    Abre();
    const QString ruta = QString::fromStdString(carpeta) + "BSQZ80040101000000.S05";
    EXPECT_EQ(etiqueta[3]->toolTip(), ruta);
    const QStringList lineas = etiqueta[3]->text().split('\n');
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(lineas[1], "BSQZ80040101000000.S05");
    EXPECT_TRUE(lineas[0].startsWith("/home/"));
    EXPECT_TRUE(lineas[0].endsWith("/"));
    // the two lines as the label lays them out
    EXPECT_LE(etiqueta[3]->heightForWidth(etiqueta[3]->width()), etiqueta[3]->height());
}

TEST_F(Expor, BasqueSortsByTheBasqueDescription) {
    giIdioma = 2;
    gsIdioma = "E";
    Abre();
    EXPECT_EQ(grid->SortKey(), 3);
    EXPECT_EQ(boton[1]->text(), "Esportatu");
    EXPECT_EQ(etiqueta[3]->text(), "");
}

TEST_F(Expor, ExportToTheFolderRecordsItAndPrints) {
    Abre();
    QString hash;
    Cambia_Paso_Envio([&](const QString& paso) {
        if (paso == "copiado") hash = Lee_Hash_XML(gsUbiTemporal + gsFicheroEnvio.left(18) + ".xml");
    });
    Exporta_Con(1);
    EXPECT_EQ(gsTipoEnvio, "2");
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Mensajes()[0].texto, "Exportación completada.");
    EXPECT_EQ(Mensajes()[0].tipo, mensajes::Informacion);
    EXPECT_EQ(impresiones, 1);
    EXPECT_TRUE(boton[2]->isEnabled());
    EXPECT_TRUE(QFile::exists(gsUbicacionEnvio + gsFicheroEnvio));
    EXPECT_EQ(etiqueta[2]->text(), gsFechaHoraExp);
    EXPECT_EQ(etiqueta[3]->toolTip(), gsUbicacionEnvio + gsFicheroEnvio);
    EXPECT_TRUE(etiqueta[3]->text().endsWith(gsFicheroEnvio));
    EXPECT_EQ(Filas("SELECT * FROM EXPORTA"),
              std::vector<std::string>{
                  (" 12345678|0|" + gsUbicacionEnvio + "|" + gsFicheroEnvio + "|" + gsFechaHoraExp).toStdString()});
    EXPECT_EQ(hash.size(), 32);
    EXPECT_EQ(gsHash, hash);

    QTest::mouseClick(boton[2], Qt::LeftButton);
    EXPECT_EQ(impresiones, 2);

    // reopened: print is off again, the labels show the stored export
    pantalla.reset();
    Abre();
    EXPECT_FALSE(boton[2]->isEnabled());
    EXPECT_EQ(etiqueta[3]->toolTip(), gsUbicacionEnvio + gsFicheroEnvio);
}

// A failed copy, to a diskette that is not mounted or to a sending folder
// whose archive cannot be written: the last export stays as it was.
TEST_F(Expor, FailedCopyShowsTheFailureAndRecordsNothing) {
    const std::string anterior =
        (" 12345678|0|" + gsUbicacionEnvio + "|BSQZ80040101000000.S05|01/01/2004 00:00:00").toStdString();
    Exec(base_, "INSERT INTO EXPORTA VALUES (' 12345678', '0', ?, 'BSQZ80040101000000.S05', '01/01/2004 00:00:00')",
         {gsUbicacionEnvio.toStdString()}, gsClave);
    ASSERT_TRUE(QDir().mkpath(gsUbicacionEnvio));
    Escribe(gsUbicacionEnvio + "BSQZ80040101000000.S05", "PK");
    struct Caso {
        int opcion;
        const char* tipoEnvio;
        std::vector<std::string> mensajes;
    } casos[] = {
        {0,
         "1",
         {"El diskette es incorrecto. Verifique que está formateado.", "No se ha podido completar la exportación."}},
        {1, "2", {"No se ha podido completar la exportación."}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipoEnvio);
        guion::Reinicia();
        pantalla.reset();
        Abre();
        gsDisquete = dir_ + "floppy/";  // not a mounted file system
        // the archive's name is the dialog's: a folder of that name takes its place
        Exporta_Con(c.opcion, [] { QDir().mkpath(gsUbicacionEnvio + gsFicheroEnvio); });
        EXPECT_EQ(gsTipoEnvio, c.tipoEnvio);
        std::vector<std::string> textos;
        for (const qztest::Mensaje& m : Mensajes()) textos.push_back(m.texto.toStdString());
        EXPECT_EQ(textos, c.mensajes);
        EXPECT_EQ(impresiones, 0);
        EXPECT_FALSE(boton[2]->isEnabled());
        EXPECT_EQ(gsHash, "ANTERIOR");
        EXPECT_EQ(Filas("SELECT * FROM EXPORTA"), std::vector<std::string>{anterior});
        EXPECT_EQ(etiqueta[3]->toolTip(), gsUbicacionEnvio + "BSQZ80040101000000.S05");
        EXPECT_TRUE(QFile::exists(gsUbicacionEnvio + "BSQZ80040101000000.S05"));
        // the working folder keeps what the export made, for the next one to empty
        EXPECT_EQ(Lista(gsUbiTemporal), Trabajo());
    }
}

// A done and recorded export leaves nothing of the entity's in the working
// folder, whatever its destination; the archive is there and recorded.
TEST_F(Expor, ADoneExportEmptiesTheWorkingFolder) {
    gsDisquete = dir_ + "floppy/";
    Cambia_Disquete_Listo([](const std::string&) { return true; });
    QStringList trabajo;  // the working folder as the archive is copied
    Cambia_Copia_Disquete([&trabajo](const std::string& de, const std::string& a, int*) {
        trabajo = Lista(gsUbiTemporal);
        return QFile::copy(QString::fromStdString(de), QString::fromStdString(a));
    });
    Cambia_Paso_Envio([&trabajo](const QString& paso) {
        if (paso == "copiado") trabajo = Lista(gsUbiTemporal);
    });
    for (const int opcion : {0, 1}) {
        SCOPED_TRACE(opcion);
        guion::Reinicia();
        trabajo.clear();
        pantalla.reset();
        QDir(gsDisquete).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(gsDisquete));
        Abre();
        Exporta_Con(opcion);
        ASSERT_EQ(Mensajes().size(), 1u);
        EXPECT_EQ(Mensajes()[0].texto, "Exportación completada.");
        EXPECT_EQ(trabajo, Trabajo());
        EXPECT_EQ(Lista(gsUbiTemporal), QStringList());
        const QString destino = opcion == 0 ? gsDisquete : gsUbicacionEnvio;
        EXPECT_EQ(Lista(destino), QStringList{gsFicheroEnvio});
        EXPECT_EQ(Filas("SELECT UBICACION || FICHERO FROM EXPORTA"),
                  std::vector<std::string>{(destino + gsFicheroEnvio).toStdString()});
        EXPECT_EQ(impresiones, opcion + 1);
    }
}

// The record of a done export fails: the export is done and printed, and the
// message says it is not recorded, naming the database and the archive; the
// cause is in the system log; the screen shows the last export as EXPORTA
// holds it. The sending folder keeps every archive (the recorded one stays a
// file) and the working folder its files, for the next export to empty.
TEST_F(Expor, ARecordThatFailsSaysTheExportIsDoneButNotRecorded) {
    const QString anterior = "BSQZ80040101000000.S05";
    ASSERT_TRUE(QDir().mkpath(gsUbicacionEnvio));
    Escribe(gsUbicacionEnvio + anterior, "PK");
    Exec(base_, "INSERT INTO EXPORTA VALUES (' 12345678', '0', ?, ?, '01/01/2004 00:00:00')",
         {gsUbicacionEnvio.toStdString(), anterior.toStdString()}, gsClave);
    const std::vector<std::string> fila{
        (" 12345678|0|" + gsUbicacionEnvio + "|" + anterior + "|01/01/2004 00:00:00").toStdString()};

    std::optional<DiscoLleno> disco;
    ado::ConnectionPtr otro;
    struct Caso {
        const char* que;
        std::function<void()> falla;  // as the archive reaches the folder
        const char* causa;            // in the log line
        bool leida;                   // EXPORTA can be read again
    } casos[] = {
        {"disk full", [&] { disco.emplace(); }, "error -2147467259: Error de disco o de red.", true},
        {"the table refuses the change",
         [&] {
             Exec(base_, "CREATE TRIGGER NO_GRABA BEFORE UPDATE ON EXPORTA BEGIN SELECT RAISE(ABORT, 'no'); END", {},
                  gsClave);
         },
         "error -2147467259: Una regla de la tabla impide el cambio.", true},
        {"held alone by another program",
         [&] {
             otro = ado::Connection::Create();
             ado::ConnectionParams p;
             p.dataSource = Local(base_);
             p.password = gsClave.toStdString();
             otro->SetMode(ado::adModeShareExclusive);
             otro->Open(p);
         },
         "error -2147467259: no se puede abrir la tabla", false},
    };
    const Caso* actual = nullptr;
    QStringList trabajo;
    QString hash;
    Cambia_Paso_Envio([&](const QString& paso) {
        if (paso != "copiado") return;
        trabajo = Lista(gsUbiTemporal);
        hash = Lee_Hash_XML(gsUbiTemporal + gsFicheroEnvio.left(18) + ".xml");
        actual->falla();
    });
    int segundo = 40;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        actual = &c;
        guion::Reinicia();
        impresiones = 0;
        pantalla.reset();
        Abre();
        const QString archivo = QString("BSQZ800503050907%1.S05").arg(++segundo);
        Registro registro;
        Exporta_Con(1, [&] {
            gsFechaHoraExp = QString("05/03/2005 09:07:%1").arg(segundo);
            gsFicheroEnvio = archivo;
        });
        disco.reset();
        if (otro) otro->Close();
        otro.reset();
        Exec(base_, "DROP TRIGGER IF EXISTS NO_GRABA", {}, gsClave);

        ASSERT_EQ(Mensajes().size(), 1u);
        EXPECT_EQ(Mensajes()[0].titulo, "Exportar Solicitud");
        EXPECT_EQ(Mensajes()[0].texto, "Exportación completada, pero no se ha podido anotar en la base de datos.\r" +
                                           base_ + "\rArchivo exportado: " + gsUbicacionEnvio + archivo +
                                           "\rSe muestra la última exportación que consta en la base de datos.");
        EXPECT_EQ(Mensajes()[0].tipo, mensajes::Aviso);
        const std::string linea =
            ("No se ha podido grabar la exportación en EXPORTA de " + base_ + ": ").toStdString() + c.causa;
        EXPECT_EQ(std::count(registro.lineas.begin(), registro.lineas.end(), linea), 1)
            << testing::PrintToString(registro.lineas);
        EXPECT_EQ(Filas("SELECT * FROM EXPORTA"), fila);
        EXPECT_EQ(etiqueta[2]->text(), c.leida ? "01/01/2004 00:00:00" : "");
        EXPECT_EQ(etiqueta[3]->toolTip(), c.leida ? gsUbicacionEnvio + anterior : "");
        // done all the same: printed with the new seal, print on
        EXPECT_EQ(impresiones, 1);
        EXPECT_TRUE(boton[2]->isEnabled());
        EXPECT_EQ(hash.size(), 32);
        EXPECT_EQ(gsHash, hash);
        const QStringList envios = Lista(gsUbicacionEnvio);
        EXPECT_TRUE(envios.contains(anterior) && envios.contains(archivo)) << envios.join(' ').toStdString();
        EXPECT_EQ(trabajo, Trabajo());
        EXPECT_EQ(Lista(gsUbiTemporal), Trabajo());
    }
    // every archive of the failed records is still there
    EXPECT_EQ(Lista(gsUbicacionEnvio).size(), 4);
}

// Copy, record, then delete: at every step of an export to the sending folder
// EXPORTA names a file that is there, also when the record fails; the older
// archives go once the new one is recorded, and so does a hidden file that a
// copy cut short left.
TEST_F(Expor, TheRecordedExportIsAFileAtEveryStep) {
    ASSERT_TRUE(QDir().mkpath(gsUbicacionEnvio));
    Exec(base_, "INSERT INTO EXPORTA VALUES (' 12345678', '0', ?, 'BSQZ80040101000000.S05', '01/01/2004 00:00:00')",
         {gsUbicacionEnvio.toStdString()}, gsClave);
    Escribe(gsUbicacionEnvio + "BSQZ80040101000000.S05", "PK");
    Escribe(gsUbicacionEnvio + "BSQZ80030101000000.S05", "PK");
    Escribe(gsUbicacionEnvio + ".BSQZ80050305090700.S05.a1B2c3D4", "medio");
    auto registrado = [this] {
        const auto filas = Filas("SELECT FICHERO FROM EXPORTA WHERE NIF = ' 12345678' AND DISCRI = '0'");
        return filas.size() == 1 ? QString::fromStdString(filas[0]) : QString();
    };
    QStringList pasos;
    Cambia_Paso_Envio([&](const QString& paso) {
        pasos << paso + ":" + registrado();
        EXPECT_TRUE(QFile::exists(gsUbicacionEnvio + registrado())) << paso.toStdString();
    });
    // Each export of its own second.
    auto exporta = [this](const char* segundo) {
        guion::Reinicia();
        pantalla.reset();
        Abre();
        Exporta_Con(1, [segundo] {
            gsFechaHoraExp = QString("05/03/2005 09:07:%1").arg(segundo);
            gsFicheroEnvio = QString("BSQZ800503050907%1.S05").arg(segundo);
        });
        ASSERT_EQ(Mensajes().size(), 1u);
        EXPECT_TRUE(Mensajes()[0].texto.startsWith("Exportación completada")) << Mensajes()[0].texto.toStdString();
    };

    exporta("41");
    EXPECT_EQ(pasos, (QStringList{"copiado:BSQZ80040101000000.S05", "borrado:BSQZ80050305090741.S05",
                                  "borrado:BSQZ80050305090741.S05"}));
    EXPECT_EQ(Lista(gsUbicacionEnvio), QStringList{"BSQZ80050305090741.S05"});

    // The record fails after the copy: the older archive stays, the one named.
    Exec(base_, "CREATE TRIGGER NO_GRABA BEFORE UPDATE ON EXPORTA BEGIN SELECT RAISE(ABORT, 'no'); END", {}, gsClave);
    pasos.clear();
    exporta("42");
    EXPECT_EQ(pasos, QStringList{"copiado:BSQZ80050305090741.S05"});
    EXPECT_EQ(registrado(), "BSQZ80050305090741.S05");
    EXPECT_EQ(Lista(gsUbicacionEnvio), (QStringList{"BSQZ80050305090741.S05", "BSQZ80050305090742.S05"}));
    EXPECT_EQ(etiqueta[3]->toolTip(), gsUbicacionEnvio + "BSQZ80050305090741.S05");

    // The next export that is recorded leaves its archive alone.
    Exec(base_, "DROP TRIGGER NO_GRABA", {}, gsClave);
    exporta("43");
    EXPECT_EQ(registrado(), "BSQZ80050305090743.S05");
    EXPECT_EQ(Lista(gsUbicacionEnvio), QStringList{"BSQZ80050305090743.S05"});
}

TEST_F(Expor, CancelOrNoAccountExportsNothing) {
    Abre();
    Exporta_Con(-1);
    EXPECT_EQ(gsTipoEnvio, "-1");
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_FALSE(QDir(gsUbiTemporal).exists());

    // The account picker opens through the main window's registry.
    MDIQZ05 ventana;
    Conecta_Importa(ventana);
    Exec(base_, "DELETE FROM TBBS80CB", {}, gsClave);
    bool cuenta = false;
    cuandoModal([&cuenta](QWidget* w) {
        cuenta = qobject_cast<FrmSelCu*>(w) != nullptr;
        w->close();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::mouseClick(boton[1], Qt::LeftButton);
    EXPECT_TRUE(cuenta);
    EXPECT_FALSE(QDir(gsUbiTemporal).exists());
    EXPECT_EQ(impresiones, 0);
}

TEST_F(Expor, NoWorkersNoExport) {
    gsNIF = "99999999R";
    Abre();
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_FALSE(boton[1]->isEnabled());
}

TEST_F(Expor, AListThatCannotBeReadSaysSoAndOffersNoExport) {
    Dana_Tabla(base_, gsClave, "TBBS80DT");
    Registro registro;
    Abre();
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Mensajes()[0].titulo, Carga_Texto(9018));
    EXPECT_EQ(Mensajes()[0].texto, Carga_Texto(5043) + QChar(13) + base_);
    EXPECT_TRUE(registro.Tiene({"Reading the list GridPro from ", base_.toStdString(), "Formato de base de datos"}));
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_FALSE(boton[1]->isEnabled());
    EXPECT_FALSE(boton[2]->isEnabled());
    EXPECT_TRUE(boton[0]->isEnabled());
}

// After an export, the forms printed through the main window's report control
// to the printer of the settings, with the delivered templates.
class ExporImprime : public Expor {
protected:
    void SetUp() override {
        Expor::SetUp();
        FrmExpor::Cambia_Impresion({});
        gsBaseAux = "BASAX.MDB";
        Build(gsUbica + gsBaseAux, qzdata::auxiliarySql(), {}, gsClave);
        gsUbiInforme = QString::fromUtf8(qzdata::kReportsDir) + "/";
        gsInforme1 = "QZ8005_1.RPT";
        gsInforme2 = "QZ8005_2.RPT";
        gsFicheroIni = dir_ + "QZ8005.ini";
        pdf = dir_ + "PDF/";
    }
    void TearDown() override {
        pantalla.reset();
        ventana.reset();
        Expor::TearDown();
    }

    void Con_Impresora(const QString& impresora) {
        ASSERT_TRUE(Escribe_Ini("Plataforma", "IMPRESORA", impresora, gsFicheroIni));
        ventana = std::make_unique<MDIQZ05>();
        Abre();
    }

    std::vector<std::string> Textos() const {
        std::vector<std::string> out;
        for (const qztest::Mensaje& m : Mensajes()) out.push_back(m.titulo.toStdString() + "|" + m.texto.toStdString());
        return out;
    }

    std::unique_ptr<MDIQZ05> ventana;
    QString pdf;
};

TEST_F(ExporImprime, AMissingQueueShowsTheMessageAndKeepsTheExport) {
    Con_Impresora("COLA_QUE_NO_EXISTE");
    Exporta_Con(1);
    const std::string impresion = Carga_Texto(9004).toStdString() + "|" + Carga_Texto(5035).toStdString();
    EXPECT_EQ(Textos(), (std::vector<std::string>{"Exportar Solicitud|Exportación completada.", impresion}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM EXPORTA"), 1);
    EXPECT_TRUE(QFile::exists(gsUbicacionEnvio + gsFicheroEnvio));
    EXPECT_EQ(etiqueta[3]->toolTip(), gsUbicacionEnvio + gsFicheroEnvio);

    // the screen goes on: printing again fails the same way, and it closes
    EXPECT_TRUE(pantalla->isVisible());
    ASSERT_TRUE(boton[2]->isEnabled());
    guion::Reinicia();
    QTest::mouseClick(boton[2], Qt::LeftButton);
    EXPECT_EQ(Textos(), std::vector<std::string>{impresion});
    QTest::mouseClick(boton[0], Qt::LeftButton);
    EXPECT_FALSE(pantalla->isVisible());
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM EXPORTA"), 1);
}

TEST_F(ExporImprime, PrintingTwiceToPdfGivesFourFilesWithTheExportsSeal) {
    Con_Impresora("PDF:" + pdf);
    QString hash;  // the document's, read before the working folder is emptied
    Cambia_Paso_Envio([&hash](const QString& paso) {
        if (paso == "copiado") hash = Lee_Hash_XML(gsUbiTemporal + gsFicheroEnvio.left(18) + ".xml");
    });
    Exporta_Con(1);
    EXPECT_EQ(reporttest::Pdfs(pdf).size(), 2u);
    QTest::mouseClick(boton[2], Qt::LeftButton);
    const QStringList ficheros = reporttest::Pdfs(pdf);
    ASSERT_EQ(ficheros.size(), 4);
    ASSERT_EQ(hash.size(), 32);
    ASSERT_EQ(gsHash, hash);
    for (const QString& f : ficheros) {
        SCOPED_TRACE(f.toStdString());
        const QString texto = reporttest::LeePdf(pdf + f);
        const QRegularExpression sello("G11 - ([0-9A-F]{32})");
        QStringList sellos;
        for (auto it = sello.globalMatch(texto); it.hasNext();) sellos << it.next().captured(1);
        EXPECT_FALSE(sellos.isEmpty());
        sellos.removeDuplicates();
        EXPECT_EQ(sellos, QStringList{hash});
        EXPECT_TRUE(texto.contains("TALLERES"));
    }
    std::vector<std::string> textos = Textos();
    EXPECT_EQ(textos, std::vector<std::string>{"Exportar Solicitud|Exportación completada."});
}

}  // namespace
