#pragma once
// The line-C pages in the main window of a program folder laid out by the
// installation: the first sample entity's line C open, a new worker's person
// page hidden as its Next button leaves it, and the scripted messages.
#include <QFile>
#include <QLineEdit>

#include "ContratoFixture.h"
#include "editors/CajaLineas.h"

class LineaC : public qztest::ContratoFixture {
protected:
    static inline const char* const kNif = qztest::kNif;
    static inline const char* const kDiscri = qztest::kDiscri;

    void SetUp() override {
        ContratoFixture::SetUp();
        ASSERT_TRUE(Abre_Linea(3));
        ASSERT_TRUE(Abre_Persona());
        glIDEC = 0;
        gt80C = {};
        guion::Reinicia();
    }

    void TearDown() override {
        Disponible(true);
        ContratoFixture::TearDown();
    }

    // The application database out of reach (moved away) or back.
    void Disponible(bool si) {
        if (si) {
            if (!QFile::exists(base)) QFile::rename(base + ".fuera", base);
        } else {
            ASSERT_TRUE(QFile::rename(base, base + ".fuera"));
        }
    }

    void Complemento(int idec, const char* sit, const char* tipo, int idcom, double importe,
                     const char* desc = "PLUS") const {
        Ejecuta("INSERT INTO TBBS80DCC VALUES (?, ?, 3, ?, ?, ?, ?, ?, ?)",
                {ado::Variant(kNif), ado::Variant(kDiscri), ado::Variant(idec), ado::Variant(sit), ado::Variant(tipo),
                 ado::Variant(idcom), ado::Variant(desc), ado::Variant(importe)});
    }

    std::vector<long> Numeros(int idec, const char* sit, const char* tipo) const {
        std::vector<long> n;
        for (const ado::Variant& v :
             Columna("SELECT BSQZIDCOM FROM TBBS80DCC WHERE BSQZIDEC = ? AND BSQZSITMEJ = ? AND BSQZTICOM = ?"
                     " ORDER BY BSQZIDCOM",
                     {ado::Variant(idec), ado::Variant(sit), ado::Variant(tipo)}))
            n.push_back(v.AsLong());
        return n;
    }

    // The last message shown: title and text.
    std::pair<QString, QString> Ultimo() const {
        const auto ll = guion::Llamadas();
        if (ll.empty()) return {};
        return {QString::fromStdString(ll.back().titulo), QString::fromStdString(ll.back().mensaje)};
    }
    static std::pair<QString, QString> Texto(int titulo, int texto) {
        return {Carga_Texto(titulo), Carga_Texto(texto)};
    }

    static void Pulsa(QWidget* w, const QString& boton) {
        auto* b = w->findChild<QPushButton*>(boton);
        ASSERT_TRUE(b) << boton.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    static void Foco(QWidget* box) {
        box->setFocus(Qt::TabFocusReason);
        ESPERA(box->hasFocus());
    }
    // Types the keys, "\n" as Enter.
    static void Escribe(QWidget* box, const QString& texto) {
        const QStringList lineas = texto.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lineas.size(); ++i) {
            if (i > 0) QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClicks(box, lineas[i]);
        }
    }
    // Types into a box (focus first) and leaves it with Tab.
    static void Teclea(QWidget* box, const QString& texto) {
        Foco(box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        Escribe(box, texto);
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    }
};
