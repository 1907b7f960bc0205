#pragma once
// The three aid lines of the programme; each is a project of the entity.
#include <QString>

#include <array>

struct Linea {
    char letra;             // 'T', 'I', 'C': the first letter of its operation word
    const char* operacion;  // gsOperacion while the line is open
    int proyecto;           // BSQZIDPRO and giProyecto
    const char* tabla;      // its contract records
    const char* contrato;   // its contract page, by screen name
    int titulo;             // text of its name, the title of its screens
    int lista;              // text of its workers list's heading
    const char* icono;      // its named icon
};

inline constexpr std::array<Linea, 3> kLineas = {{
    {'T', "TRANSFORMACION", 1, "TBBS80DT", "Frm80T", 158, 167, "TRANSFORMA"},
    {'I', "INDEFINIDO", 2, "TBBS80DI", "Frm80I", 159, 167, "INDEFINIDO"},
    {'C', "CALIDAD", 3, "TBBS80DC", "Frm80C", 160, 168, "CALIDAD"},
}};

// The line of a project number (1 to 3); none for any other number.
const Linea* Linea_De_Proyecto(int piProyecto);
// The line of an operation word, exactly as written above; none for any other text.
const Linea* Linea_De_Operacion(const QString& psOperacion);
// The open aid line, by gsOperacion. None while no line is open (gsOperacion
// holds another word, or the chooser's mode): a screen of an aid line then
// has nothing to show or store, and does nothing.
const Linea* Linea_Abierta();
