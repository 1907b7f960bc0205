#pragma once
// A message service for the screen tests, registered under the class identity
// of the real one: it shows nothing, keeps every call and gives the answers
// the test has queued.
#include <cstdint>
#include <string>
#include <vector>

#define QZ_GUION_API __attribute__((visibility("default")))

namespace guion {

struct Llamada {
    std::string titulo;
    std::string mensaje;
    std::int32_t tipo;
    std::int32_t botones;
    std::string idioma;  // the letter received
    int puntero;         // the application's override pointer shape, -1 for none
};

// Registers the service in the current registry (QZ_COM_REGISTRY).
QZ_GUION_API bool Registra();
// Forgets the calls, the queued answers and the letter to hand back.
QZ_GUION_API void Reinicia();
// Queues the answer of the next call. Without one, a question answers no (4)
// and a notice 0.
QZ_GUION_API void Responde(std::int32_t respuesta);
// The language letter handed back to every caller; by default the one received.
QZ_GUION_API void Devuelve_Idioma(const std::string& letra);
QZ_GUION_API std::vector<Llamada> Llamadas();

}  // namespace guion
