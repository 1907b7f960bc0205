#pragma once
#include <QString>

#include <functional>

// Where the program finds its installation, and how it ends.

// The program folder with its settings file and cipher key file. By default
// the folder of the executable; tests start the program on a folder of their own.
struct Instalacion {
    QString carpeta;       // ending in "/"
    QString ficheroIni;    // QZ8005.ini
    QString ficheroClave;  // QZ8005.key

    static Instalacion DelPrograma();
    static Instalacion En(const QString& psCarpeta);
};

// Ends the program with an exit status: leaves the event loop, or, when it
// does not run yet, leaves the status for the program's main to return.
// Nothing else runs on the way: no screen's unload handling.
void Termina_Programa(int piEstado);

// Whether Termina_Programa was called, and with which status.
bool Programa_Terminado(int* piEstado = nullptr);

// Replaces what Termina_Programa does (tests record the status instead); an
// empty function restores the default. Answers the one it replaces.
using FinPrograma = std::function<void(int estado)>;
FinPrograma Cambia_Fin_Programa(FinPrograma nuevo);
