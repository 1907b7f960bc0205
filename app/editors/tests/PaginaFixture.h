#pragma once
// A data page for the tests of the editing conventions: the databases of the
// import tests, the auxiliary database beside them, a page whose boxes cover
// every kind, and a main window (not shown) through which the page opens the
// municipality picker.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "editors/ModCampos.h"
#include "support/AuxiliarFixture.h"
#include "ui/TextBox.h"

namespace qztest {

struct Registro {
    std::string nombre;
    double fecha = 0;
    std::int32_t empleados = 0;
    std::int16_t horas = 0;
    double salario = 0;
    double coste = 0;
    double total = 0;
    std::string municipio;
};

enum : int { kNombre, kFecha, kEmpleados, kHoras, kSalario, kCoste, kTotal, kMunicipio };

inline const Campo<Registro> kCampos[] = {
    {{kNombre, Clase::Texto, {1500, 120, 3000, 315}, 201, {120, 120, 1300, 315}, 20}, &Registro::nombre},
    {{kFecha, Clase::Fecha, {1500, 480, 1300, 315}, 206, {120, 480, 1300, 315}, 10}, &Registro::fecha},
    {{kEmpleados, Clase::Entero, {1500, 840, 900, 315}, 0, {}, 5}, &Registro::empleados},
    {{kHoras, Clase::Horas, {1500, 1200, 900, 315}, 0, {}, 5}, &Registro::horas},
    {{kSalario, Clase::Importe, {1500, 1560, 1500, 315}, 0, {}, 12}, &Registro::salario},
    {{kCoste, Clase::Importe, {1500, 1920, 1500, 315}, 0, {}, 12}, &Registro::coste},
    {{kTotal, Clase::Calculado, {1500, 2280, 1500, 315}}, &Registro::total},
    {{kMunicipio, Clase::Municipio, {1500, 2640, 900, 315}, 0, {}, 5}, &Registro::municipio},
};

class PaginaFixture : public AuxiliarFixture {
protected:
    void TearDown() override {
        pagina.reset();
        AuxiliarFixture::TearDown();
    }

    // The page, on screen and active, the focus in the first box.
    void Abre(bool mostrar = true) {
        pagina = std::make_unique<QWidget>();
        pagina->resize(600, 400);
        campos = new Campos(pagina.get());
        campos->Construye(std::span<const Campo<Registro>>(kCampos));
        campos->Cambia_Suma(kTotal, {kSalario, kCoste});
        lbl = new QLabel(pagina.get());
        lbl->setObjectName("LblMUNICIPIO");
        lbl->move(300, 180);
        campos->Cambia_Municipio(lbl);
        lista = new QComboBox(pagina.get());
        lista->setObjectName("CmboSector");
        lista->move(300, 220);
        boton = new QPushButton("Guardar", pagina.get());
        boton->setObjectName("Boton_1");
        boton->move(300, 260);
        QObject::connect(boton, &QPushButton::clicked, [this] { ++pulsaciones; });
        if (!mostrar) return;
        pagina->show();
        pagina->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pagina.get()));
        Foco(kNombre);
    }

    ui::TextBox* Dato(int i) const { return campos->Dato(i); }

    void Foco(int i) {
        Dato(i)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Dato(i)->hasFocus(); }));
    }

    // Types into box i (focus first) and leaves it with Tab.
    void Teclea(int i, const QString& texto) {
        Foco(i);
        QTest::keyClicks(Dato(i), texto);
    }
    void Sale(int i) {
        QTest::keyClick(Dato(i), Qt::Key_Tab);
        QApplication::processEvents();
    }

    QColor Fondo(int i) const { return Dato(i)->palette().color(QPalette::Base); }

    std::unique_ptr<QWidget> pagina;
    Campos* campos = nullptr;
    QLabel* lbl = nullptr;
    QComboBox* lista = nullptr;
    QPushButton* boton = nullptr;
    int pulsaciones = 0;
};

}  // namespace qztest
