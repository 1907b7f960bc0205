/*
 * A scripted message service. Guion records each call into one process-wide Estado guarded by its
 * mutex, and answers from a queue the test fills. The guion functions fill, read and empty that
 * same state, and gModule registers Guion under the real service's class identity.
 */
#include "GuionMensajes.h"

#include <QCursor>
#include <QGuiApplication>

#include <deque>
#include <mutex>
#include <optional>

#include "com/Module.h"
#include "mensajes/ServicioMensajes.h"

namespace {

struct Estado {
    std::mutex m;
    std::vector<guion::Llamada> llamadas;
    std::deque<std::int32_t> respuestas;
    std::optional<std::string> idioma;
};

// A function-local static, made on first use and shared by the service and every guion function.
Estado& estado() {
    static Estado e;
    return e;
}

class Guion : public com::Object<_ServicioMensajes> {
public:
    std::int32_t Muestra_Mensaje(std::string& titulo, std::string& mensaje, std::int32_t& tipo, std::int32_t& botones,
                                 std::string& idioma) override {
        Estado& e = estado();
        std::lock_guard<std::mutex> l(e.m);
        const QCursor* c = QGuiApplication::overrideCursor();
        e.llamadas.push_back({titulo, mensaje, tipo, botones, idioma, c ? int(c->shape()) : -1});
        if (e.idioma) idioma = *e.idioma;
        // Queued answers are handed out first in, first out. With none left, a SiNo question
        // answers RespuestaNo and every other kind answers RespuestaAceptar.
        if (!e.respuestas.empty()) {
            const std::int32_t r = e.respuestas.front();
            e.respuestas.pop_front();
            return r;
        }
        return botones == mensajes::SiNo ? mensajes::RespuestaNo : mensajes::RespuestaAceptar;
    }
};

const com::Module gModule{
    {CLSID_ServicioMensajes, "ServicioMensajes.Guion", {_ServicioMensajes::IID}, &com::Create<Guion>},
};

}  // namespace

namespace guion {

bool Registra() {
    return com::Succeeded(gModule.RegisterServer());
}

void Reinicia() {
    Estado& e = estado();
    std::lock_guard<std::mutex> l(e.m);
    e.llamadas.clear();
    e.respuestas.clear();
    e.idioma.reset();
}

void Responde(std::int32_t respuesta) {
    Estado& e = estado();
    std::lock_guard<std::mutex> l(e.m);
    e.respuestas.push_back(respuesta);
}

void Devuelve_Idioma(const std::string& letra) {
    Estado& e = estado();
    std::lock_guard<std::mutex> l(e.m);
    e.idioma = letra;
}

std::vector<Llamada> Llamadas() {
    Estado& e = estado();
    std::lock_guard<std::mutex> l(e.m);
    // Returns a copy taken under the lock, so the caller reads it without holding the mutex.
    return e.llamadas;
}

}  // namespace guion

QZ_COM_ENTRY_POINTS(gModule)
