#pragma once
// The main window of a program folder laid out by the installation, the sample
// entities imported, an aid line of the first one open and a worker's person
// page hidden, as its Next button leaves it for the contract page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "ConectaEditores.h"
#include "Frm80DP.h"
#include "FrmEntid.h"
#include "FrmRel80.h"
#include "MDIQZ05.h"
#include "Textos.h"
#include "support/Instalado.h"
#include "support/Muestra.h"
#include "support/Pruebas.h"
#include "ui/Grid.h"
#include "ui/Navigator.h"

namespace qztest {

// The first entity of the list (by key) of the sample file.
inline const char* const kNifMuestra = " 48765432";
inline const char* const kDiscriMuestra = "1";

inline const char* const kTablas[] = {"", "TBBS80DT", "TBBS80DI", "TBBS80DC"};

class ContratoFixture : public Instalado {
protected:
    void SetUp() override {
        Instalado::SetUp();
        Local();
        auto cn = Abre();
        fixture::ImportaMuestra(tmp, cn);
        cn->Close();
        giFilaRel = 0;
    }

    void TearDown() override {
        ventana.reset();
        gbSoloLectura = false;
        Instalado::TearDown();
    }

    // The program started and aid line n (1 T, 2 I, 3 C) of the first entity
    // opened from the entity list.
    FrmRel80* Abre_Linea(int n) {
        linea = n;
        if (!ventana) {
            ventana = std::make_unique<MDIQZ05>(instalacion);
            Conecta_Entidades(*ventana);
            Conecta_Editores(*ventana);
            if (!ventana->Hay_Pantalla("Frm80DP"))
                ventana->Cambia_Pantalla("Frm80DP", [this] {
                    Nav()->open(new Frm80DP, ui::Navigator::Placement::Maximized);
                });
            EXPECT_TRUE(ventana->Carga());
            ventana->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        }
        FrmEntid* lista = Nav()->find<FrmEntid>();
        EXPECT_TRUE(lista);
        if (!lista) return nullptr;
        QTest::mouseClick(lista->findChild<QPushButton*>(QStringLiteral("Boton_%1").arg(n)), Qt::LeftButton);
        ESPERA(Lista());
        return Lista();
    }

    // The list's Nuevo (fila 0), or Modificar (Consultar when consult-only) on
    // a row: the person page, hidden.
    Frm80DP* Abre_Persona(int fila = 0) {
        if (fila) Lista()->findChild<ui::Grid*>("GridPro")->SetRow(fila);
        const char* boton = fila ? (gbSoloLectura ? "Boton_3" : "Boton_1") : "Boton_0";
        QTest::mouseClick(Lista()->findChild<QPushButton*>(boton), Qt::LeftButton);
        ESPERA(Persona());
        if (Persona()) Nav()->hide(Persona());
        return Persona();
    }

    ui::Navigator* Nav() const { return ventana->Navegador(); }
    FrmRel80* Lista() const { return Nav()->find<FrmRel80>(); }
    Frm80DP* Persona() const { return Nav()->find<Frm80DP>(); }

    // A worker of the first entity in the open line's table.
    void Trabajador(int idec, const char* convenio = "METAL") const {
        Ejecuta(std::string("INSERT INTO ") + kTablas[linea] +
                    " (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZDNI, BSQZNOMBRE, BSQZCONVENIO, BSQZDAOK)"
                    " VALUES (?, ?, ?, ?, '12345678', 'ANE', ?, 1)",
                {ado::Variant(kNifMuestra), ado::Variant(kDiscriMuestra), ado::Variant(linea), ado::Variant(idec),
                 ado::Variant(convenio)});
    }

    long Cuenta(const std::string& sql, const std::vector<ado::Variant>& valores = {}) const {
        return Columna(sql, valores)[0].AsLong();
    }
    long Filas() const { return Cuenta(std::string("SELECT COUNT(*) FROM ") + kTablas[linea]); }

    // One column of the open line's row idec.
    ado::Variant Valor(const std::string& columna, int idec) const {
        const std::vector<ado::Variant> v =
            Columna("SELECT " + columna + " FROM " + kTablas[linea] + " WHERE BSQZIDEC = ?", {ado::Variant(idec)});
        return v.empty() ? ado::Variant() : v[0];
    }

    static std::vector<guion::Llamada> Mensajes() { return guion::Llamadas(); }
    static std::string Texto(int n) { return Carga_Texto(n).toStdString(); }

    std::unique_ptr<MDIQZ05> ventana;
    int linea = 1;
};

}  // namespace qztest
