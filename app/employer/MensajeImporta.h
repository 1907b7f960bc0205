#pragma once
#include <QString>

#include <functional>

// Questions and notices of the import and of the account picker, shown through
// the message service with the kind and buttons pairs of mensajes/ServicioMensajes.h.
// Answers the service's answer (mensajes::RespuestaSi for yes).

using FuenteMensaje = std::function<int(const QString& titulo, const QString& texto, int tipo, int botones)>;

int Mensaje_Importa(const QString& titulo, const QString& texto, int tipo, int botones);

// Replaces how messages are shown (tests script the answers); an empty function
// restores the message service. Answers the one it replaces.
FuenteMensaje Cambia_Mensaje_Importa(FuenteMensaje nueva);
