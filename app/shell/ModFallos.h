#pragma once
// Failures that keep their reason: a caught error's number and description,
// with what was being done, go to the system log, where whoever supports a
// user finds them; the user sees the program's own message.
#include <QString>

#include <functional>

// Writes "<what was being done>: error <number>: <description>" to the system log.
void Registra_Fallo(const QString& psQueSeHacia, long plNumero, const QString& psDescripcion);
// The same for a failure that has no error number of its own.
void Registra_Fallo(const QString& psQueSeHacia, const QString& psCausa);

// Runs a step. When it throws, the error (a com::Error's number and
// description, another exception's text under E_FAIL) is written to the system
// log with psQueSeHace, and the answer is false; true when it ran through.
bool Intenta(const QString& psQueSeHace, const std::function<void()>& pfPaso);

// Tells the user that data could not be read: text piTexto under title
// piTitulo (texts of the string table), the file named on a line of its own.
void Avisa_Lectura(int piTitulo, int piTexto, const QString& psFichero);
// Runs a read as Intenta does; when it throws, the user is told as
// Avisa_Lectura tells, with text 5043.
bool Intenta_Lectura(int piTitulo, const QString& psFichero, const QString& psQueSeHace,
                     const std::function<void()>& pfPaso);
