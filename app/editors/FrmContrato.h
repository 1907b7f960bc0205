#pragma once
#include <QComboBox>

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "editors/ModCampos.h"
#include "editors/ModContrato.h"
#include "ui/Controls.h"
#include "ui/Navigator.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {
class PictureButton;
class TitleBar;
}  // namespace ui

// The programme's dates and limits as the checks of the contract pages use
// them. Texts 5016, 5017, 5024, 5025 and 5037 state the same values to the
// user in both languages: a change here is a change of those texts too.
namespace programa {
// Line T aids temporary contracts made indefinite within the programme's
// window of conversions (texts 5016 and 5017).
inline constexpr const char* kConversionDesde = "06/05/2004";
inline constexpr const char* kConversionHasta = "31/05/2005";
// The latest start of a line-I contract and of a line-C improvement (text 5025).
inline constexpr const char* kInicioHasta = "30/09/2005";
// The most employees the work centre of a line T, I or C worker may have (text 5024).
inline constexpr int kEmpleadosMaximo = 49;
// A line-I worker has been unemployed for at least 90 days (text 5037).
inline constexpr int kDiasParoMinimo = 90;
}  // namespace programa

// What one step of a contract page's checks tests.
enum class Prueba {
    SinElegir,    // the list `control` has no item chosen
    Vacia,        // the first of the boxes whose text is empty
    NoFecha,      // the first of the boxes whose text is not a date
    Cero,         // the first of the boxes whose number is 0 (an empty box too)
    SinJornada,   // neither of the working-day options OptJC(cajas[0]) and OptJC(cajas[1]) is chosen
    Posterior,    // the date of the first box is later than `fecha`, or than the second box's
    Anterior,     // the date of the first box is earlier than `fecha`
    Mayor,        // the number of the first box is greater than `numero`
    Menor,        // the number of the first box is less than `numero`
    EnteroMayor,  // as Mayor and Menor, the box read as a 16-bit integer: rounded,
    EnteroMenor,  // and a number beyond -32768..32767 taken as that bound
};

// The label of a step that tests several boxes, each under its own label.
constexpr int kSuEtiqueta = -2;
// A step whose controls lie on no tab page.
constexpr int kSinPagina = -1;

// One step of the checks: what fails, its boxes (Dato(n), one-line or
// several-line), its title, its label (-1 for the text alone) and text, the
// tab page brought to the front when it fails; the focus goes to the list
// `control` or to the box tested.
struct Paso {
    Prueba prueba;
    std::vector<int> cajas;
    int titulo;
    int etiqueta;
    int texto;
    int pagina = kSinPagina;
    const char* control = "Dato";
    const char* fecha = nullptr;  // d/m/yyyy
    double numero = 0;
};

// A label and the control it names.
struct Nombra {
    int etiqueta;
    const char* control;
};

// Runs a page's steps in order, each over its boxes in turn. At the first
// failure it keeps it in `campos`, brings its tab page to the front through
// `delante` and answers false. `nombres` gives the boxes' own labels.
bool Valida_Pasos(QWidget* pagina, Campos& campos, std::span<const Paso> pasos, std::span<const Nombra> nombres = {},
                  const std::function<void(int)>& delante = {});

// The layout of the contract pages of lines T and I, in twips within their
// frames: two columns of a caption and its box, one line under the other.
namespace contrato {
constexpr int kPaso = 420;
constexpr int kAlto = 315;
constexpr int kAltoRotulo = 450;  // two lines of a long caption
// The captions of the first column take the longest ones of both languages on
// one line but for the hours and days; those of the second, two lines at most.
constexpr int kRotuloA = 120;
constexpr int kAnchoRotuloA = 3000;
constexpr int kCajaA = 3180;
constexpr int kRotuloB = 6420;
constexpr int kAnchoRotuloB = 2460;
constexpr int kCajaB = 8940;
constexpr int kAnchoMarco = 11535;
constexpr int kAnchoLista = 8220;  // a code list across the frame, its descriptions whole
constexpr int kAnchoTexto = 2640;  // a text box of the first column
constexpr int Fila(int n) {
    return 75 + n * kPaso;
}
constexpr int Arriba_Rotulo(int n) {
    return Fila(n) - (kAltoRotulo - kAlto) / 2;
}
constexpr int Alto_Marco(int filas) {
    return 75 + filas * kPaso;
}
// The three frames one under the other, each under its title bar, for the
// number of lines of each; the buttons under them.
constexpr int kAltoBarra = 240;
constexpr int Arriba_Marco(const int (&filas)[3], int k) {
    int arriba = 360 + kAltoBarra;
    for (int j = 0; j < k; ++j) arriba += Alto_Marco(filas[j]) + 60 + kAltoBarra;
    return arriba;
}
constexpr int Arriba_Barra(const int (&filas)[3], int k) {
    return Arriba_Marco(filas, k) - kAltoBarra;
}
constexpr int Arriba_Botones(const int (&filas)[3]) {
    return Arriba_Marco(filas, 2) + Alto_Marco(filas[2]) + 120;
}
inline constexpr const char* kMarco1 = "Frame1";  // the contract
inline constexpr const char* kMarco2 = "Frame2";  // the work centre
inline constexpr const char* kMarco3 = "Frame3";  // the worker's job

// A line's controls: the rows both lines share (title bars, frames, the
// municipality picker and its label, the buttons) with the line's own, for the
// number of lines of each frame.
template <std::size_t N>
constexpr std::array<ui::ControlSpec, N + 11> Controles_Pagina(const int (&filas)[3],
                                                               const ui::ControlSpec (&propios)[N]) {
    using K = ui::ControlKind;
    const char* const barras[3] = {"BarraKW22", "BarraKW23", "BarraKW24"};
    const char* const marcos[3] = {kMarco1, kMarco2, kMarco3};
    std::array<ui::ControlSpec, N + 11> t{};
    std::size_t i = 0;
    t[i++] = {"BarraKW21", K::TitleBar, 0, 0, 11895, 300};
    for (int k = 0; k < 3; ++k) {
        t[i++] = {barras[k], K::TitleBar, 120, Arriba_Barra(filas, k), kAnchoMarco, kAltoBarra};
        t[i++] = {marcos[k], K::Frame, 120, Arriba_Marco(filas, k), kAnchoMarco, Alto_Marco(filas[k])};
    }
    for (const ui::ControlSpec& c : propios) t[i++] = c;
    t[i++] = {"BotonMun", K::Button, 4140, Fila(1), 360, kAlto, 0, nullptr, kMarco2};
    t[i++] = {"LblMUNICIPIO", K::Label, 4560, Fila(1), 6840, kAlto, 0, nullptr, kMarco2};
    t[i++] = {"Boton_0", K::PictureButton, 120, Arriba_Botones(filas), 1740, 870};
    t[i++] = {"Boton_1", K::PictureButton, 9915, Arriba_Botones(filas), 1740, 870};
    return t;
}

constexpr Sitio RotuloA(int n) {
    return {kRotuloA, Arriba_Rotulo(n), kAnchoRotuloA, kAltoRotulo};
}
constexpr Sitio RotuloB(int n) {
    return {kRotuloB, Arriba_Rotulo(n), kAnchoRotuloB, kAltoRotulo};
}
constexpr Sitio CajaA(int n, int ancho) {
    return {kCajaA, Fila(n), ancho, kAlto};
}
constexpr Sitio CajaB(int n, int ancho) {
    return {kCajaB, Fila(n), ancho, kAlto};
}
}  // namespace contrato

// A code list of a contract page: the list, its code table, the width of its codes.
struct Lista {
    const char* nombre;
    const char* tabla;
    int ancho;
};

// What a contract page is made of: the controls besides its boxes, its code
// lists, the checks, the Tab order, and the labels of the boxes that the
// table of controls cannot name (the boxes are made after it).
struct PaginaLinea {
    ui::ControlTable controles;
    std::span<const Lista> listas;  // the contract-type list first
    std::span<const Paso> pasos;
    std::span<const char* const> orden;  // the Tab order; a tab control stands for its tab bar
    std::span<const Nombra> nombres = {};
};

// A contract page: the contract, the work centre and the worker's job of the
// record of the open aid line, after its person page. Each line's page gives
// its tables and its own controls; every page has the municipality picker of
// the work centre, the store button, which checks and stores the worker's
// whole record, the back button to the person page, and the consult-only mode.
class FrmContrato : public ui::ChildScreen, public PaginaContrato {
    Q_OBJECT

public:
    ui::ChildScreen& Pantalla() override { return *this; }
    Campos& Campos_Pagina() override { return *campos_; }
    bool Valida_Datos() override;
    void Situa_Foco() override;

    // The kept failure of the last validation.
    const FalloDato& Fallo() const { return campos_->Fallo(); }

protected:
    FrmContrato(const PaginaLinea& linea, QWidget* parent);

    // Load: the boxes, the line's own, Tab order, texts, lists, the record
    // into the boxes, consult-only.
    template <class R>
    void Carga(std::span<const Campo<R>> tabla);
    // The line's own boxes and sums, once its boxes are made.
    virtual void Prepara_Linea() {}
    // The line's own texts and looks, after those every page has.
    virtual void Estilo_Linea() {}
    // The line's record into the boxes.
    virtual void Muestra_Datos() = 0;
    // The tab page of a failed check brought to the front.
    virtual void Pon_Delante(int /*pagina*/) {}

    ui::Controls controles_;
    Campos* campos_;
    ui::TitleBar* BarraKW21;
    QPushButton* BotonMun;

private:
    void Prepara();
    void Inicializa_Pantalla();
    void Carga_Listas();
    void Modo_Consulta();
    void Boton_Click(int index);

    const PaginaLinea& linea_;
    bool listas_ = true;  // whether every code list could be read
    std::array<ui::PictureButton*, 2> Boton{};
    QLabel* LblMUNICIPIO;
};

template <class R>
void FrmContrato::Carga(std::span<const Campo<R>> tabla) {
    campos_->Construye(tabla);
    Prepara();
    Muestra_Datos();
    Modo_Consulta();
}

// The contract page of lines T and I, which share the record's working day,
// qualification and contribution group, the salary total and the page's looks.
class FrmContratoTI : public FrmContrato {
    Q_OBJECT

protected:
    FrmContratoTI(const PaginaLinea& linea, QWidget* parent);

    void Prepara_Linea() override;
    void Estilo_Linea() override;
    template <class R>
    void Muestra_Linea(std::span<const Campo<R>> tabla, const R& registro);
    template <class R>
    void Guarda_Linea(std::span<const Campo<R>> tabla, R& registro) const;

private:
    std::array<ui::TitleBar*, 3> BarraKW{};  // BarraKW22 to BarraKW24
    QComboBox* CmboTipo;                     // CmboTCT or CmboTCI
    QComboBox* CmboSector;
    QComboBox* CmboTitAc;
    QComboBox* CmboGCOT;
    std::array<QRadioButton*, 2> OptJC{};
};

template <class R>
void FrmContratoTI::Muestra_Linea(std::span<const Campo<R>> tabla, const R& registro) {
    Muestra_Codigo(CmboTipo, QString::fromStdString(registro.BSQZTIPCON), 5);
    campos_->Muestra(tabla, registro);
    Pon_Opcion(OptJC[0], OptJC[1], registro.BSQZTIPJOR);
    Muestra_Codigo(CmboSector, QString::fromStdString(registro.BSQZCENTRASEC), 3);
    Muestra_Codigo(CmboTitAc, QString::fromStdString(registro.BSQZTITACA), 3);
    Muestra_Codigo(CmboGCOT, QString::fromStdString(registro.BSQZGRUCOT), 3);
}

template <class R>
void FrmContratoTI::Guarda_Linea(std::span<const Campo<R>> tabla, R& registro) const {
    registro.BSQZTIPCON = Lee_Codigo(CmboTipo, 5).toStdString();
    registro.BSQZCENTRASEC = Lee_Codigo(CmboSector, 3).toStdString();
    registro.BSQZTITACA = Lee_Codigo(CmboTitAc, 3).toStdString();
    registro.BSQZGRUCOT = Lee_Codigo(CmboGCOT, 3).toStdString();
    registro.BSQZTIPJOR = static_cast<std::int16_t>(Lee_Opcion(OptJC[0], OptJC[1]));
    campos_->Guarda(tabla, registro);
}
