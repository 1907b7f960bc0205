#pragma once
#include <QString>

#include <functional>
#include <memory>

#include "report/Informe.h"

namespace report {

// The report layer: templates of our own (see src/Template.h for their format),
// laid out on A4 page by page, each page sent to a printer or a PDF file as soon
// as it is full.
//
// Printer setting: empty = the system's default printer; a queue name = that
// queue; "PDF:" + folder = one PDF file per run in that folder, named
// <template>-<yyyymmddhhmmss>-<n>.pdf. No print dialog is shown.
//
// The program's texts that templates print ({$n}) come from textos: text n as
// the forms print it, empty when the program has none.
class ControlInforme : public Informe {
public:
    using Textos = std::function<QString(int n)>;
    explicit ControlInforme(const QString& psImpresora = QString(), Textos textos = {});
    ~ControlInforme() override;

    void Reinicia() override;
    void Plantilla(const QString& psFichero) override;
    void FicheroDatos(int piIndice, const QString& psFichero) override;
    void Formula(int piIndice, const QString& psFormula) override;
    void Contrasena(const QString& psTexto) override;
    void Seleccion(const QString& psFormula) override;
    int NumeroSubinformes() override;
    QString NombreSubinforme(int piIndice) override;
    void Subinforme(const QString& psNombre) override;
    void Destino(std::int32_t plDestino) override;
    void Copias(std::int16_t piCopias) override;
    void Accion(std::int16_t piAccion) override;

private:
    struct State;
    std::unique_ptr<State> d_;
};

}  // namespace report
