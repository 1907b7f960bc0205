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

void Cambia_Fuente_Textos(FuenteTextos nueva) {
    fuente() = std::move(nueva);
}
