/*
 * Looks up interface texts by id through a replaceable source, falling back to Texto_Recurso while
 * none is set. Carga_Texto and Texto_Formulario build ids from a text number.
 */
#include "shell/Textos.h"

#include "resources/Recursos.h"
#include "shell/ModVar.h"

namespace {

FuenteTextos& fuente() {
    static FuenteTextos f;
    return f;
}

}  // namespace

QString Texto_Id(int id) {
    const FuenteTextos& f = fuente();
    return f ? f(id) : Texto_Recurso(id);
}

QString Carga_Texto(int n) {
    return Texto_Id(giIdioma * 10000 + n);
}

QString Texto_Formulario(int n) {
    auto limpio = [](QString texto) {
        while (!texto.isEmpty() && (texto.back().isSpace() || texto.back() == QLatin1Char(':'))) texto.chop(1);
        return texto;
    };
    const QString euskera = limpio(Texto_Id(20000 + n));
    const QString castellano = limpio(Texto_Id(10000 + n));
    // If one language is missing, the other is returned alone: Basque "" with Spanish "Fecha:"
    // gives "Fecha".
    if (euskera.isEmpty() || castellano.isEmpty()) return euskera + castellano;
    return euskera + QStringLiteral(" / ") + castellano;
}

void Cambia_Fuente_Textos(FuenteTextos nueva) {
    fuente() = std::move(nueva);
}
