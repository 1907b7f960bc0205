#pragma once
#include <cstdint>
#include <string>

#include "com/Unknown.h"

// The message service: shows a question or a notice and waits until the
// user has closed it. Texts are UTF-8; a carriage return (character 13) in
// the message starts a new line. The language letter is "C" (Spanish) or
// "E" (Basque) and picks the button captions.
struct _ServicioMensajes : com::IUnknown {
    static constexpr com::Guid IID = com::makeGuid("{65CE01B9-7A65-4683-91FC-A6033E32A1D3}");
    virtual std::int32_t Muestra_Mensaje(std::string& titulo, std::string& mensaje, std::int32_t& tipo,
                                         std::int32_t& botones, std::string& idioma) = 0;
};

inline constexpr com::Guid CLSID_ServicioMensajes = com::makeGuid("{F415A9C8-B328-4F22-87C0-64B1DB74050B}");

namespace mensajes {

// Kind and buttons pairs: (Pregunta, SiNo), (Aviso, Aceptar), (Informacion, Aceptar).
constexpr std::int32_t Aviso = 0;
constexpr std::int32_t Informacion = 2;
constexpr std::int32_t Pregunta = 3;

constexpr std::int32_t Aceptar = 0;
constexpr std::int32_t SiNo = 4;

// Answers: yes, no (a question closed without choosing yes included), and
// the one answer of a notice.
constexpr std::int32_t RespuestaSi = 3;
constexpr std::int32_t RespuestaNo = 4;
constexpr std::int32_t RespuestaAceptar = 0;

}  // namespace mensajes
