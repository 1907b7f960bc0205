#pragma once

class Campos;
namespace ui {
class ChildScreen;
}

// What the store and back buttons need of a contract page (lines T, I and C).
// The page's boxes and the person page's share the record of the open aid
// line (Linea_Abierta): gt80T, gt80I or gt80C.
class PaginaContrato {
public:
    virtual ~PaginaContrato() = default;
    // The page as a screen of the workspace.
    virtual ui::ChildScreen& Pantalla() = 0;
    // The page's editing conventions, which keep the first failed check.
    virtual Campos& Campos_Pagina() = 0;
    // Runs the page's checks; false keeps the first failure.
    virtual bool Valida_Datos() = 0;
    // Focus on the control of the kept failure.
    virtual void Situa_Foco() = 0;
    // The page's boxes into the line's record.
    virtual void Guarda_Datos() = 0;
};

// The keys of the open entity and line into the line's record, BSQZDAOK as
// given, the record numbered when it is new (glIDEC 0) and written. On a
// failure, or with no line open, message 9010/5040 is shown, glIDEC is as before and the answer is
// false; nothing else changes.
bool Graba_Registro(bool pbCorrecto);

// The store button: consult-only closes both pages; otherwise the record is
// checked (stored anyway at the user's word), stored, and both pages close for
// a fresh workers list.
void Graba_Contrato(PaginaContrato& pagina);

// The back button: the boxes into the record (unless consult-only or not
// pbGuarda), the page closes and the person page shows again as it was left.
void Vuelve_Persona(PaginaContrato& pagina, bool pbGuarda = true);
