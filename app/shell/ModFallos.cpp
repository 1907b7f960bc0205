/*
 * Writes failures to the system log under the source kOrigen, and wraps steps so that an exception
 * becomes a logged entry and a false answer. Intenta_Lectura builds on Intenta and, after a logged
 * failure, also warns the user through the message service.
 */
#include "shell/ModFallos.h"

#include <QChar>

#include <exception>
#include <new>

#include "com/Error.h"
#include "com/Result.h"
#include "mensajes/ServicioMensajes.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "system/EventLog.h"

namespace {

constexpr const char* kOrigen = "QZ8005";

void Escribe(const QString& texto) {
    sys::ReportEvent(kOrigen, sys::EventType::Error, texto.toStdString());
}

}  // namespace

void Registra_Fallo(const QString& psQueSeHacia, long plNumero, const QString& psDescripcion) {
    Escribe(psQueSeHacia + QStringLiteral(": error ") + QString::number(plNumero) + QStringLiteral(": ") +
            psDescripcion);
}

void Registra_Fallo(const QString& psQueSeHacia, const QString& psCausa) {
    Escribe(psQueSeHacia + QStringLiteral(": ") + psCausa);
}

bool Intenta(const QString& psQueSeHace, const std::function<void()>& pfPaso) {
    try {
        pfPaso();
        return true;
    } catch (const com::Error& e) {
        Registra_Fallo(psQueSeHace, e.number(), QString::fromStdString(e.description()));
    } catch (const std::bad_alloc&) {
        Registra_Fallo(psQueSeHace, com::E_OUTOFMEMORY, QStringLiteral("out of memory"));
    } catch (const std::exception& e) {
        Registra_Fallo(psQueSeHace, com::E_FAIL, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void Avisa_Lectura(int piTitulo, int piTexto, const QString& psFichero) {
    // QChar(13) is a carriage return, which puts the file name on a line of its own.
    Mensaje(piTitulo, Carga_Texto(piTexto) + QChar(13) + psFichero, mensajes::Aviso, mensajes::Aceptar);
}

bool Intenta_Lectura(int piTitulo, const QString& psFichero, const QString& psQueSeHace,
                     const std::function<void()>& pfPaso) {
    if (Intenta(psQueSeHace, pfPaso)) return true;
    Avisa_Lectura(piTitulo, 5043, psFichero);
    return false;
}
