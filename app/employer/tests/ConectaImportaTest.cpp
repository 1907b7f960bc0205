// The import and the account picker in the main window of a program folder laid
// out by the installation: the toolbar's commands, the entity list's walk to the
// imported entity and the picker it opens.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

#include "employer/ConectaImporta.h"
#include "employer/FrmEntid.h"
#include "shell/MDIQZ05.h"
#include "support/Instalado.h"
#include "ui/FileLists.h"
#include "ui/Grid.h"

namespace {

// Runs `paso` on the modal window of that name once it is on screen.
void CuandoVentana(const QString& nombre, std::function<void(QWidget*)> paso, int intentos = 2000) {
    QTimer::singleShot(10, [nombre, paso = std::move(paso), intentos]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && modal->objectName() == nombre) paso(modal);
        else if (intentos > 0) CuandoVentana(nombre, std::move(paso), intentos - 1);
    });
}

void Elige_Fichero(const QString& nombre) {
    CuandoVentana("FrmBuFic", [nombre](QWidget* selector) {
        auto* ficheros = selector->findChild<ui::FileList*>("FICHEROS");
        const auto items = ficheros->findItems(nombre, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        ficheros->setCurrentItem(items.first());
        QTest::mouseClick(selector->findChild<QPushButton*>("Boton_0"), Qt::LeftButton);
    });
}

// What the picker showed when it opened, and the account chosen in it (0: cancel).
struct Picker {
    bool abierto = false;
    QString nif, banco;
    int filas = -1;
};

void En_Cuenta(Picker& visto, int fila) {
    CuandoVentana("FrmSelCu", [&visto, fila](QWidget* cuenta) {
        visto.abierto = true;
        visto.nif = gsNIF;
        visto.banco = cuenta->findChild<QLineEdit*>("Dato_0")->text();
        auto* grid = cuenta->findChild<ui::Grid*>("GridCuba");
        visto.filas = grid->RowCount();
        if (fila > 0) {
            grid->SetRow(fila);
            QTest::mouseClick(cuenta->findChild<QPushButton*>("Boton_0"), Qt::LeftButton);
            QTest::mouseClick(cuenta->findChild<QPushButton*>("Boton_1"), Qt::LeftButton);
        } else {
            QTest::mouseClick(cuenta->findChild<QPushButton*>("Boton_2"), Qt::LeftButton);
        }
    });
}

class Programa : public Instalado {
protected:
    void SetUp() override {
        Instalado::SetUp();
        Local();
        ventana = std::make_unique<MDIQZ05>(instalacion);
        Conecta_Entidades(*ventana);
        Conecta_Importa(*ventana);
        ASSERT_TRUE(ventana->Carga());
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    }

    void TearDown() override {
        ventana.reset();
        Instalado::TearDown();
    }

    void Pulsa(const char* orden) {
        auto* boton = ventana->findChild<QToolButton*>(orden);
        ASSERT_TRUE(boton);
        ASSERT_TRUE(boton->isEnabled()) << orden;
        QTest::mouseClick(boton, Qt::LeftButton);
    }

    ui::Grid* Lista() const { return ventana->findChild<ui::Grid*>("Entidades"); }

    std::unique_ptr<MDIQZ05> ventana;
};

TEST_F(Programa, ImportTheSampleChooseAnAccountAndImportAgain) {
    ASSERT_TRUE(Lista());
    EXPECT_EQ(Lista()->RowCount(), 0);

    Picker visto;
    Elige_Fichero("RQ05MUESTRA.MDB");
    En_Cuenta(visto, 2);
    Pulsa("IMPORTA");
    ASSERT_TRUE(visto.abierto);
    EXPECT_EQ(visto.nif, " 95123456");  // the file's first entity, selected in the list
    EXPECT_EQ(visto.banco, "");
    EXPECT_EQ(visto.filas, 2);
    EXPECT_FALSE(gbImportado);
    ASSERT_TRUE(Lista());
    EXPECT_EQ(Lista()->RowCount(), 3);
    EXPECT_EQ(Lista()->Text(8), "B95123456");
    EXPECT_EQ(Columna("SELECT BSQZNCB FROM TBBS80CB WHERE BSQZNIF = ' 95123456'"),
              std::vector<ado::Variant>{ado::Variant("1500067890")});
    EXPECT_TRUE(guion::Llamadas().empty());
    EXPECT_FALSE(QGuiApplication::overrideCursor());

    // again: the question, then the picker with the stored choice
    guion::Responde(mensajes::RespuestaSi);
    Picker otra;
    Elige_Fichero("RQ05MUESTRA.MDB");
    En_Cuenta(otra, 0);
    Pulsa("IMPORTA");
    ASSERT_EQ(guion::Llamadas().size(), 1u);
    EXPECT_EQ(guion::Llamadas()[0].mensaje,
              "La entidad que está intentando importar ya ha sido importada anteriormente.\r"
              "Si continua se actualizarán los datos de la entidad con los nuevos datos del fichero.");
    ASSERT_TRUE(otra.abierto);
    EXPECT_EQ(otra.banco, "3035");
    EXPECT_EQ(Lista()->RowCount(), 3);
    EXPECT_EQ(Columna("SELECT COUNT(*) FROM TBBSCUBA")[0].AsLong(), 7);
    EXPECT_EQ(Columna("SELECT COUNT(*) FROM TBBS80CB")[0].AsLong(), 1);

    // the toolbar's account command works on the entity the user selects
    ui::Grid* lista = Lista();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(lista->model()->index(0, 0)).center());
    ASSERT_EQ(gsNIF, " 48765432");
    Picker cuenta;
    En_Cuenta(cuenta, 0);
    Pulsa("CUENTA");
    EXPECT_TRUE(cuenta.abierto);
    EXPECT_EQ(cuenta.nif, " 48765432");
    EXPECT_EQ(cuenta.filas, 1);
}

TEST_F(Programa, TheAccountCommandDoesNothingWithoutEntities) {
    // the list leaves the button off; switched on from elsewhere, it still does nothing
    ventana->Estado_Barra(true);
    auto abierto = std::make_shared<bool>(false);
    CuandoVentana(
        "FrmSelCu",
        [abierto](QWidget* w) {
            *abierto = true;
            static_cast<QDialog*>(w)->reject();
        },
        100);
    Pulsa("CUENTA");
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_FALSE(*abierto);
}

}  // namespace
