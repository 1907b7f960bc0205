/*
 * Finds the installation folder and ends the program. Termina_Programa either calls a replacement
 * set through Cambia_Fin_Programa, or records the status in file-local state and exits the Qt
 * event loop. Programa_Terminado reads that recorded state back.
 */
#include "shell/Programa.h"

#include <QCoreApplication>
#include <QFile>

#include "shell/ModIni.h"
#include "system/System.h"

namespace {

FinPrograma& fin() {
    static FinPrograma f;
    return f;
}

bool gbTerminado = false;
int giEstado = 0;

}  // namespace

Instalacion Instalacion::DelPrograma() {
    return En(QFile::decodeName(QByteArray::fromStdString(sys::ProgramFolder())));
}

Instalacion Instalacion::En(const QString& psCarpeta) {
    Instalacion i;
    // "/opt/QZ" and "/opt/QZ/" both become "/opt/QZ/".
    i.carpeta = psCarpeta.endsWith(QLatin1Char('/')) ? psCarpeta : psCarpeta + QLatin1Char('/');
    i.ficheroIni = i.carpeta + QStringLiteral("QZ8005.ini");
    i.ficheroClave = i.carpeta + QLatin1String(kFicheroClave);
    return i;
}

void Termina_Programa(int piEstado) {
    // With a replacement set, gbTerminado stays false.
    if (const FinPrograma& f = fin()) {
        f(piEstado);
        return;
    }
    gbTerminado = true;
    giEstado = piEstado;
    QCoreApplication::exit(piEstado);
}

bool Programa_Terminado(int* piEstado) {
    if (piEstado) *piEstado = giEstado;
    return gbTerminado;
}

FinPrograma Cambia_Fin_Programa(FinPrograma nuevo) {
    FinPrograma anterior = std::move(fin());
    fin() = std::move(nuevo);
    return anterior;
}
