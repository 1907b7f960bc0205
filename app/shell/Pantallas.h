#pragma once
// The names by which screens open one another through the main window's
// registry (MDIQZ05::Cambia_Pantalla, MDIQZ05::Muestra_Pantalla). Each screen
// folder registers its own in its Conecta_X.
namespace pantalla {

inline constexpr const char* kDatosGenerales = "FrmDat01";
inline constexpr const char* kTrabajadores = "FrmRel80";
inline constexpr const char* kPersona = "Frm80DP";
inline constexpr const char* kExporta = "FrmExpor";
// The municipality picker, modal: it answers the Municipio chosen
// (employer/FrmBuMun.h), none when cancelled, and leaves the choice in
// gbMunicipioElegido and gsCodMunicipio (with gsMunicipio, gsProvincia) too.
inline constexpr const char* kMunicipios = "FrmBuMun";
// The payment account picker, modal: the choice is stored in TBBS80CB.
inline constexpr const char* kCuenta = "FrmSelCu";
// The contract pages are named by their line (Linea::contrato).

}  // namespace pantalla
