#pragma once
// The names by which screens open one another through the main window's
// registry (MDIQZ05::Cambia_Pantalla, MDIQZ05::Muestra_Pantalla). Each screen
// folder registers its own in its Conecta_X.
namespace pantalla {

inline constexpr const char* kDatosGenerales = "FrmDat01";
inline constexpr const char* kTrabajadores = "FrmRel80";
inline constexpr const char* kPersona = "Frm80DP";
inline constexpr const char* kExporta = "FrmExpor";
inline constexpr const char* kCuentas = "FrmSelCu";
// The contract pages are named by their line (Linea::contrato).

}  // namespace pantalla
