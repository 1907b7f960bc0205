/*
 * Describes line T's contract page as data for FrmContratoTI. kPropios adds the line's own
 * captions, lists and options to the frame layout built by Controles_Pagina, and kCampos binds
 * each box to a field of T_cls80T. kPasos holds the checks, kOrden the Tab order and kListas the
 * code lists, and kLinea gathers them for the base class. The constructor hands kCampos to Carga,
 * and Muestra_Datos and Guarda_Datos move the same boxes to and from gt80T.
 */
#include "editors/Frm80T.h"

#include "shell/ModVar.h"

namespace {

using namespace contrato;
using K = ui::ControlKind;
using R = QZ8005LIB::T_cls80T;

// The three frames: k1 holds the contract dates, hours and agreement, k2 the work centre, and k3
// the job and its pay.
constexpr const char* k1 = kMarco1;
constexpr const char* k2 = kMarco2;
constexpr const char* k3 = kMarco3;

// The rows used in each frame: k1 places controls on rows 0 to 4, k2 on rows 0 to 2 and k3 on rows
// 0 to 3.
constexpr int kFilas[3] = {5, 3, 4};

// The line's own controls.
constexpr ui::ControlSpec kPropios[] = {
    {"Etiqueta_0", K::Label, kRotuloA, Arriba_Rotulo(0), kAnchoRotuloA, kAltoRotulo, 212, "CmboTCT", k1},
    {"CmboTCT", K::ComboBox, kCajaA, Fila(0), kAnchoLista, kAlto, 0, nullptr, k1},
    {"Etiqueta_4", K::Label, kRotuloA, Arriba_Rotulo(2), kAnchoRotuloA, kAltoRotulo, 216, "OptJC_0", k1},
    {"OptJC_0", K::OptionButton, kCajaA, Fila(2), 1350, kAlto, 217, nullptr, k1},
    {"OptJC_1", K::OptionButton, 4560, Fila(2), 1800, kAlto, 218, nullptr, k1},
    {"Etiqueta_12", K::Label, 4380, Arriba_Rotulo(2), 1200, kAltoRotulo, 224, "CmboSector", k2},
    {"CmboSector", K::ComboBox, 5640, Fila(2), 5760, kAlto, 0, nullptr, k2},
    {"Etiqueta_13", K::Label, kRotuloA, Arriba_Rotulo(0), kAnchoRotuloA, kAltoRotulo, 226, "CmboTitAc", k3},
    {"CmboTitAc", K::ComboBox, kCajaA, Fila(0), kAnchoLista, kAlto, 0, nullptr, k3},
    {"Etiqueta_16", K::Label, kRotuloA, Arriba_Rotulo(2), kAnchoRotuloA, kAltoRotulo, 229, "CmboGCOT", k3},
    {"CmboGCOT", K::ComboBox, kCajaA, Fila(2), kAnchoLista, kAlto, 0, nullptr, k3},
};

constexpr auto kControles = Controles_Pagina(kFilas, kPropios);

// The boxes: index, kind, place, caption and its place, typing limit, options,
// frame, index of the caption; the record's field.
const Campo<R> kCampos[] = {
    {{0, Clase::Fecha, CajaA(1, 1200), 213, RotuloA(1), 10, 0, k1, 1}, &R::BSQZFECINI},
    {{1, Clase::Fecha, CajaB(1, 1200), 214, RotuloB(1), 10, 0, k1, 2}, &R::BSQZFECFIN},
    {{2, Clase::Fecha, CajaB(2, 1200), 215, RotuloB(2), 10, 0, k1, 3}, &R::BSQZFECTRA},
    {{3, Clase::Horas, CajaA(3, 900), 219, RotuloA(3), 5, 0, k1, 5}, &R::BSQZHOCONT},
    {{4, Clase::Horas, CajaB(3, 900), 220, RotuloB(3), 5, 0, k1, 6}, &R::BSQZHOCONV},
    {{5, Clase::Texto, CajaA(4, kAnchoLista), 221, RotuloA(4), 50, 0, k1, 7}, &R::BSQZCONVENIO},
    {{6, Clase::Texto, CajaA(0, kAnchoTexto), 206, RotuloA(0), 50, 0, k2, 8}, &R::BSQZCENTRADIR},
    {{7, Clase::Entero, CajaB(0, 900), 207, RotuloB(0), 5, 0, k2, 9}, &R::BSQZCENTRACP},
    {{8, Clase::Municipio, CajaA(1, 900), 208, RotuloA(1), 5, 0, k2, 10}, &R::BSQZCENTRAMUN},
    {{9, Clase::Entero, CajaA(2, 900), 223, RotuloA(2), 4, 0, k2, 11}, &R::BSQZCENTRANEM},
    {{10, Clase::Texto, CajaA(1, kAnchoTexto), 227, RotuloA(1), 50, 0, k3, 14}, &R::BSQZTITESP},
    {{11, Clase::Texto, CajaB(1, 2460), 228, RotuloB(1), 50, 0, k3, 15}, &R::BSQZPUESTO},
    {{12, Clase::Importe, CajaA(3, 1380), 230, RotuloA(3), 9, 0, k3, 17}, &R::BSQZSALARIO},
    {{13, Clase::Importe, {6060, Fila(3), 1260, kAlto}, 231, {4680, Arriba_Rotulo(3), 1320, kAltoRotulo}, 9, 0, k3, 18},
     &R::BSQZCOSTSS},
    {{14, Clase::Calculado, CajaB(3, 1400), 232, {7440, Arriba_Rotulo(3), 1380, kAltoRotulo}, 0, 0, k3, 19},
     &R::BSQZRETRIBUCION},
};

// The checks, in their order: what fails, title, caption, text, focus.
const Paso kPasos[] = {
    {Prueba::SinElegir, {}, 6001, 0, 5007, kSinPagina, "CmboTCT"},
    {Prueba::SinElegir, {}, 6001, 12, 5007, kSinPagina, "CmboSector"},
    {Prueba::SinElegir, {}, 6001, 13, 5007, kSinPagina, "CmboTitAc"},
    {Prueba::SinElegir, {}, 6001, 16, 5007, kSinPagina, "CmboGCOT"},
    {Prueba::Vacia, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 6001, -1, 5007},
    {Prueba::NoFecha, {0, 1, 2}, 6001, -1, 5012},
    {Prueba::Cero, {3, 4, 9, 12, 13}, 6002, -1, 5013},
    {Prueba::SinJornada, {0, 1}, 6001, 4, 5014, kSinPagina, ""},
    {Prueba::Posterior, {0, 1}, 6002, 1, 5015},
    {Prueba::Anterior, {2}, 6002, 3, 5016, kSinPagina, "Dato", programa::kConversionDesde},
    {Prueba::Posterior, {2}, 6002, 3, 5017, kSinPagina, "Dato", programa::kConversionHasta},
    {Prueba::Mayor, {9}, 6002, 11, 5024, kSinPagina, "Dato", nullptr, programa::kEmpleadosMaximo},
};

// The Tab order by control name. BotonMun follows Dato_8, the municipality box it fills, and
// Prepara skips any name it cannot find.
const char* const kOrden[] = {"CmboTCT",  "Dato_0",  "Dato_1",     "OptJC_0",   "OptJC_1", "Dato_2",
                              "Dato_3",   "Dato_4",  "Dato_5",     "Dato_6",    "Dato_7",  "Dato_8",
                              "BotonMun", "Dato_9",  "CmboSector", "CmboTitAc", "Dato_10", "Dato_11",
                              "CmboGCOT", "Dato_12", "Dato_13",    "Boton_0",   "Boton_1"};

// The code lists: list, code table, width of the codes.
const Lista kListas[] = {
    {"CmboTCT", "TBAXTICT", 5},
    {"CmboSector", "TBAXSECT", 3},
    {"CmboTitAc", "TBAXTIAT", 3},
    {"CmboGCOT", "TBAXCAPR", 3},
};

// In kPasos, Valida_Pasos stops at the first failing box. The date comparisons test their first
// box against the second: with {0, 1}, Posterior fails when the start date in box 0 is later than
// the end date in box 1. The Vacia, NoFecha and Cero steps test each of their boxes in turn.
const PaginaLinea kLinea = {kControles, kListas, kPasos, kOrden};

}  // namespace

// The same table the page was built from.
ui::ControlTable Frm80T::Controles() {
    return kControles;
}

Frm80T::Frm80T(QWidget* parent) : FrmContratoTI(kLinea, parent) {
    setObjectName(QStringLiteral("Frm80T"));
    // A box's index in kCampos is the number used by kPasos and by Cambia_Suma, which makes box 14
    // the sum of boxes 12 and 13.
    Carga(std::span<const Campo<R>>(kCampos));
}

void Frm80T::Muestra_Datos() {
    // The same table both ways, so showing and storing touch exactly the same fields of gt80T.
    Muestra_Linea(std::span<const Campo<R>>(kCampos), gt80T);
}

void Frm80T::Guarda_Datos() {
    Guarda_Linea(std::span<const Campo<R>>(kCampos), gt80T);
}
