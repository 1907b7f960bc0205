/*
 * Shows the messages of the import and the account picker through a replaceable function kept in
 * one function-local static. When that function is empty, a message service instance is created
 * for each message.
 */
#include "MensajeImporta.h"

#include "ModVar.h"
#include "com/Runtime.h"
#include "mensajes/ServicioMensajes.h"

namespace {

FuenteMensaje& fuente()
{
    static FuenteMensaje f;
    return f;
}

int Servicio(const QString& titulo, const QString& texto, int tipo, int botones)
{
    com::Ptr<_ServicioMensajes> servicio;
    if (com::CreateInstance(CLSID_ServicioMensajes, servicio) != com::S_OK)
        return botones == mensajes::SiNo ? mensajes::RespuestaNo : mensajes::RespuestaAceptar;
    std::string t = titulo.toStdString();
    std::string m = texto.toStdString();
    std::int32_t k = tipo;
    std::int32_t b = botones;
    std::string idioma = gsIdioma.toStdString();
    const int respuesta = servicio->Muestra_Mensaje(t, m, k, b, idioma);
    // gsIdioma keeps only the first character of the language string that comes back, and an empty
    // one leaves it as it was.
    if (!idioma.empty())
        gsIdioma = QString::fromStdString(idioma.substr(0, 1));
    return respuesta;
}

}  // namespace

int Mensaje_Importa(const QString& titulo, const QString& texto, int tipo, int botones)
{
    if (const FuenteMensaje& f = fuente())
        return f(titulo, texto, tipo, botones);
    return Servicio(titulo, texto, tipo, botones);
}

FuenteMensaje Cambia_Mensaje_Importa(FuenteMensaje nueva)
{
    FuenteMensaje anterior = std::move(fuente());
    fuente() = std::move(nueva);
    return anterior;
}
