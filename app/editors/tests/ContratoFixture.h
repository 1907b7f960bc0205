#pragma once
// An aid line of the first sample entity open in the main window of an
// installed program folder, and a worker's person page hidden, as its Next
// button leaves it for the contract page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "LineaFixture.h"
#include "editors/Frm80DP.h"
#include "shell/Lineas.h"
#include "shell/Textos.h"
#include "ui/Grid.h"

namespace qztest {

class ContratoFixture : public LineaFixture {
protected:
    // Aid line n (1 T, 2 I, 3 C) of the first entity, the program started first.
    FrmRel80* Abre_Linea(int n) {
        linea = n;
        return LineaFixture::Abre_Linea(n);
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
    Frm80DP* Persona() const { return Nav()->find<Frm80DP>(); }

    // A worker of the first entity in the open line's table.
    void Trabajador(int idec, const char* convenio = "METAL") const {
        Ejecuta(std::string("INSERT INTO ") + Tabla() +
                    " (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZDNI, BSQZNOMBRE, BSQZCONVENIO, BSQZDAOK)"
                    " VALUES (?, ?, ?, ?, '12345678', 'ANE', ?, 1)",
                {ado::Variant(kNif), ado::Variant(kDiscri), ado::Variant(linea), ado::Variant(idec),
                 ado::Variant(convenio)});
    }

    long Cuenta(const std::string& sql, const std::vector<ado::Variant>& valores = {}) const {
        return Columna(sql, valores)[0].AsLong();
    }
    long Filas() const { return Cuenta(std::string("SELECT COUNT(*) FROM ") + Tabla()); }

    // One column of the open line's row idec.
    ado::Variant Valor(const std::string& columna, int idec) const {
        const std::vector<ado::Variant> v =
            Columna("SELECT " + columna + " FROM " + Tabla() + " WHERE BSQZIDEC = ?", {ado::Variant(idec)});
        return v.empty() ? ado::Variant() : v[0];
    }

    // The contract table of the open line.
    std::string Tabla() const { return Linea_De_Proyecto(linea)->tabla; }

    static std::vector<guion::Llamada> Mensajes() { return guion::Llamadas(); }
    static std::string Texto(int n) { return Carga_Texto(n).toStdString(); }

    int linea = 1;
};

}  // namespace qztest
