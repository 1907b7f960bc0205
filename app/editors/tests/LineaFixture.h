#pragma once
// The main window of a program folder laid out by the installation, with the
// sample entities imported, from whose entity list the tests open an aid line.
#include <QPushButton>
#include <QTest>

#include <memory>

#include "editors/ConectaEditores.h"
#include "editors/FrmRel80.h"
#include "employer/ConectaDatos.h"
#include "employer/FrmEntid.h"
#include "shell/MDIQZ05.h"
#include "support/Instalado.h"
#include "support/Muestra.h"
#include "support/Pruebas.h"
#include "ui/Navigator.h"

namespace qztest {

// The first entity of the list (by key) of the sample file.
inline const char* const kNif = " 48765432";
inline const char* const kDiscri = "1";

class LineaFixture : public Instalado {
protected:
    void SetUp() override {
        Instalado::SetUp();
        Local();
        auto cn = Abre();
        fixture::ImportaMuestra(tmp, cn);
        cn->Close();
    }

    void TearDown() override {
        ventana.reset();
        Instalado::TearDown();
    }

    // The test's own screens, hooked in after the program's.
    virtual void Conecta_Pantallas() {}

    // The program started and active.
    void Arranca() {
        ventana = std::make_unique<MDIQZ05>(instalacion);
        Conecta_Entidades(*ventana);
        Conecta_Datos_Generales(*ventana);
        Conecta_Editores(*ventana);
        Conecta_Pantallas();
        EXPECT_TRUE(ventana->Carga());
        ventana->show();
        ventana->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    }

    // The first entity's aid line n opened from the list, the program started first.
    FrmRel80* Abre_Linea(int n) {
        if (!ventana) Arranca();
        FrmEntid* lista = ventana->Navegador()->find<FrmEntid>();
        EXPECT_TRUE(lista);
        if (!lista) return nullptr;
        QTest::mouseClick(lista->findChild<QPushButton*>(QStringLiteral("Boton_%1").arg(n)), Qt::LeftButton);
        ESPERA(Lista());
        return Lista();
    }

    FrmRel80* Lista() const { return ventana->Navegador()->find<FrmRel80>(); }

    std::unique_ptr<MDIQZ05> ventana;
};

}  // namespace qztest
