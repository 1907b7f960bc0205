/*
 * Builds the person page of a worker's record and moves its values between the boxes and the
 * in-memory record of the open line: gt80T, gt80I or gt80C, chosen by the line's letter in
 * Con_Registro. The constructor lays out the controls of kControles and the boxes of kCajas. The
 * first shown() either clears the record for a new worker (gsModo "A") or reads it through
 * goProyecto, then shows it. Siguiente validates the boxes and stores them in the record, hides
 * the page and asks the MDI window for the line's contract page. Salir asks before dropping
 * changes, then returns to the worker list.
 */
#include "editors/Frm80DP.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <iterator>
#include <span>
#include <vector>

#include "editors/ConectaEditores.h"
#include "editors/FrmRel80.h"
#include "editors/ModCampos.h"
#include "employer/ModMunicipio.h"
#include "resources/Recursos.h"
#include "shell/Lineas.h"
#include "shell/MDIQZ05.h"
#include "shell/ModDNI.h"
#include "shell/ModFallos.h"
#include "shell/ModIni.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "ui/ConsultLock.h"
#include "ui/Hourglass.h"
#include "ui/TextBox.h"
#include "ui/TitleBar.h"

namespace {

using K = ui::ControlKind;

// Within the frame, in twips: the captions on the left, the boxes beside them,
// one line under the other.
constexpr int kPaso = 450;
// Rows are kPaso apart and kAlto high, which leaves 135 twips between lines. For example, Fila(0)
// is 240, Fila(4) is 240 + 4 × 450 = 2040 and Fila(9) is 4290.
constexpr int kAlto = 315;
constexpr int kEtiqueta = 240;
constexpr int kCaja = 2760;
constexpr int Fila(int n) {
    return 240 + n * kPaso;
}

// Every caption, box and fraTipo names this frame as its parent, so their coordinates count from
// its corner and not from the page's.
const char* const kMarco = "EtiquetaPag1";

// OpH and OpM name fraTipo as their parent, so y 30 is inside that frame. The frame starts 30
// above Fila(4) and is kAlto + 60 high, so the two options line up with the date box on row 4.
constexpr ui::ControlSpec kControles[] = {
    {"BarraKW21", K::TitleBar, 0, 0, 11895, 300},
    {"BarraKW22", K::TitleBar, 120, 360, 11535, 240, 200},
    {"EtiquetaPag1", K::Frame, 120, 720, 11535, 5220},
    {"Etiqueta_0", K::Label, kEtiqueta, Fila(0), 2400, kAlto, 201, nullptr, kMarco},
    {"Etiqueta_1", K::Label, kEtiqueta, Fila(1), 2400, kAlto, 202, nullptr, kMarco},
    {"Etiqueta_2", K::Label, kEtiqueta, Fila(2), 2400, kAlto, 203, nullptr, kMarco},
    {"Etiqueta_3", K::Label, kEtiqueta, Fila(3), 2400, kAlto, 204, nullptr, kMarco},
    {"Etiqueta_4", K::Label, kEtiqueta, Fila(4), 2400, kAlto, 205, nullptr, kMarco},
    {"Etiqueta_5", K::Label, 4560, Fila(4), 1080, kAlto, 254, nullptr, kMarco},
    {"fraTipo", K::Frame, 5640, Fila(4) - 30, 3480, kAlto + 60, 0, nullptr, kMarco},
    {"OpH", K::OptionButton, 60, 30, 1620, kAlto, 255, nullptr, "fraTipo"},
    {"OpM", K::OptionButton, 1740, 30, 1620, kAlto, 256, nullptr, "fraTipo"},
    {"Etiqueta_6", K::Label, kEtiqueta, Fila(5), 2400, kAlto, 206, nullptr, kMarco},
    {"Etiqueta_7", K::Label, kEtiqueta, Fila(6), 2400, kAlto, 207, nullptr, kMarco},
    {"Etiqueta_8", K::Label, kEtiqueta, Fila(7), 2400, kAlto, 208, nullptr, kMarco},
    {"Boton_2", K::Button, 3720, Fila(7), 375, kAlto, 0, nullptr, kMarco},
    {"LblMUNICIPIO", K::Label, 4200, Fila(7), 6900, kAlto, 0, nullptr, kMarco},
    {"LblPROVINCIA", K::Label, kCaja, Fila(8), 6900, kAlto, 0, nullptr, kMarco},
    {"Etiqueta_9", K::Label, kEtiqueta, Fila(9), 11055, kAlto, 209, nullptr, kMarco},
    {"Boton_1", K::PictureButton, 8160, 6060, 1740, 870, 9001},
    {"Boton_0", K::PictureButton, 9960, 6060, 1740, 870},
};

// The boxes of the person fields, the same in the three records.
template <class R>
const Campo<R> kCajas[] = {
    {{0, Clase::Texto, {kCaja, Fila(0), 1350, kAlto}, 0, {}, 9, opcion::kNinguna, kMarco}, &R::BSQZDNI},
    {{1, Clase::Texto, {kCaja + 1410, Fila(0), 420, kAlto}, 0, {}, 1, opcion::kNinguna, kMarco}, &R::BSQZDNILTR},
    {{2, Clase::Texto, {kCaja, Fila(1), 6300, kAlto}, 0, {}, 50, opcion::kNinguna, kMarco}, &R::BSQZNOMBRE},
    {{3, Clase::Texto, {kCaja, Fila(2), 6300, kAlto}, 0, {}, 50, opcion::kNinguna, kMarco}, &R::BSQZAPELLIDO1},
    {{4, Clase::Texto, {kCaja, Fila(3), 6300, kAlto}, 0, {}, 50, opcion::kNinguna, kMarco}, &R::BSQZAPELLIDO2},
    {{5, Clase::Fecha, {kCaja, Fila(4), 1350, kAlto}, 0, {}, 10, opcion::kNinguna, kMarco}, &R::BSQZFECNAC},
    {{6, Clase::Texto, {kCaja, Fila(5), 6300, kAlto}, 0, {}, 50, opcion::kNinguna, kMarco}, &R::BSQZDOMICILIO},
    {{7, Clase::Entero, {kCaja, Fila(6), 900, kAlto}, 0, {}, 5, opcion::kNinguna, kMarco}, &R::BSQZCP},
    {{8, Clase::Municipio, {kCaja, Fila(7), 900, kAlto}, 0, {}, 5, opcion::kNinguna, kMarco}, &R::BSQZMUNICIPIO},
    {{9, Clase::Texto, {kEtiqueta, Fila(9) + 330, 11055, kAlto}, 0, {}, 50, opcion::kNinguna, kMarco},
     &R::BSQZPARENTESCO},
};

// The table for the actual record type R is needed for showing, storing and comparing, so that
// each member pointer belongs to the record it reads.
template <class R>
std::span<const Campo<R>> Cajas() {
    return kCajas<R>;
}

// Each caption and the box it names.
constexpr std::pair<const char*, int> kRotulos[] = {{"Etiqueta_0", 0}, {"Etiqueta_1", 2}, {"Etiqueta_2", 3},
                                                    {"Etiqueta_3", 4}, {"Etiqueta_4", 5}, {"Etiqueta_6", 6},
                                                    {"Etiqueta_7", 7}, {"Etiqueta_8", 8}, {"Etiqueta_9", 9}};

// Box indexes in kCajas: 8 is the municipality box that Boton_2 fills, and 5 is the date box
// checked by Es_Fecha.
constexpr int kMunicipio = 8;
constexpr int kFecha = 5;

// Works on the in-memory record of the line. With no line there is no record:
// nothing is done and the answer is the empty one (false).
template <class F>
auto Con_Registro(const Linea* l, F&& f) {
    using Respuesta = decltype(f(gt80T));
    // The answer type comes from applying f to gt80T: false for a bool lambda, nothing for a void
    // one.
    if (!l) return Respuesta();
    // 'I' and 'C' have their own records; every other letter, 'T' included, works on gt80T.
    switch (l->letra) {
    case 'I': return f(gt80I);
    case 'C': return f(gt80C);
    default: return f(gt80T);
    }
}

// These overloads let the generic lambda in Recupera_Datos clear whichever record type it is
// given.
void Limpia(QZ8005LIB::T_cls80T& r) {
    goProyecto->Limpia_Datos_80T(r);
}
void Limpia(QZ8005LIB::T_cls80I& r) {
    goProyecto->Limpia_Datos_80I(r);
}
void Limpia(QZ8005LIB::T_cls80C& r) {
    goProyecto->Limpia_Datos_80C(r);
}

// The stored worker glIDEC of the open entity and line, without locking.
template <class R>
R Lee(const ado::ConnectionParams& d) {
    const std::string nif = gsNIF.toStdString();
    const std::string discri = gsDiscri.toStdString();
    const auto idec = static_cast<std::int32_t>(glIDEC);
    const auto b = QZ8005LIB::Sin_Bloqueo;
    if constexpr (std::is_same_v<R, QZ8005LIB::T_cls80T>)
        return goProyecto->Recupera_80T(d.dataSource, nif, discri, giProyecto, idec, b, d.systemDatabase, d.password);
    else if constexpr (std::is_same_v<R, QZ8005LIB::T_cls80I>)
        return goProyecto->Recupera_80I(d.dataSource, nif, discri, giProyecto, idec, b, d.systemDatabase, d.password);
    else return goProyecto->Recupera_80C(d.dataSource, nif, discri, giProyecto, idec, b, d.systemDatabase, d.password);
}

}  // namespace

ui::ControlTable Frm80DP::Controles() {
    return kControles;
}

// linea_ is taken once, here, so this page keeps working on the line that was open when it was
// built.
Frm80DP::Frm80DP(QWidget* parent) : ui::ChildScreen(parent), controles_(this, kControles) {
    setObjectName(QStringLiteral("Frm80DP"));
    linea_ = Linea_Abierta();
    BarraKW21 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW21"));
    BarraKW22 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW22"));
    BarraKW22->setTitleSize(10);
    BarraKW22->setTitleBold(true);
    fraTipo = controles_.get<QFrame>(QStringLiteral("fraTipo"));
    fraTipo->setFrameShape(QFrame::NoFrame);
    Etiqueta_5 = controles_.get<QLabel>(QStringLiteral("Etiqueta_5"));
    OpH = controles_.get<QRadioButton>(QStringLiteral("OpH"));
    OpM = controles_.get<QRadioButton>(QStringLiteral("OpM"));
    LblMUNICIPIO = controles_.get<QLabel>(QStringLiteral("LblMUNICIPIO"));
    LblPROVINCIA = controles_.get<QLabel>(QStringLiteral("LblPROVINCIA"));
    // The index captured by each button goes to Boton_Click: 0 Next, 1 Exit, 2 choose
    // municipality.
    for (int i = 0; i < 3; ++i) {
        Boton[i] = controles_.get<QPushButton>(QStringLiteral("Boton"), i);
        connect(Boton[i], &QPushButton::clicked, this, [this, i] { Boton_Click(i); });
    }

    campos_ = new Campos(this);
    // the boxes stand alike in the three records
    campos_->Construye(Cajas<QZ8005LIB::T_cls80T>());
    campos_->Cambia_Municipio(LblMUNICIPIO, LblPROVINCIA);
    // Centred boxes: the DNI, its letter, the date, the postal code and the municipality.
    for (int i : {0, 1, 5, 7, 8}) campos_->Dato(i)->setAlignment(Qt::AlignCenter);
    // the check letter: filled only by the page, out of the Tab order
    ui::TextBox* letra = campos_->Dato(1);
    ui::lockTextBox(letra);
    letra->setFocusPolicy(Qt::ClickFocus);
    // When the box is locked, the letter stays as it was. Otherwise the letter is worked out again
    // from the DNI text with a "0" in front, so typing 1234567 passes "01234567".
    connect(campos_->Dato(0), &ui::TextBox::lostFocus, this, [this] {
        ui::TextBox* dni = campos_->Dato(0);
        if (ui::isLocked(dni)) return;
        campos_->Dato(1)->setText(Calcula_Letra_NIF(false, QString(), QStringLiteral("0") + dni->text()));
    });

    // Tab: the order of the fields, then the buttons from left to right
    auto dato = [this](int i) -> QWidget* { return campos_->Dato(i); };
    QWidget* const orden[] = {dato(0), dato(2), dato(3), dato(4),  dato(5), OpH,      OpM,
                              dato(6), dato(7), dato(8), Boton[2], dato(9), Boton[1], Boton[0]};
    // Each widget is chained to the one before it, so the 14 widgets give 13 setTabOrder calls.
    for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);

    // Load
    Inicializa_Pantalla();
    // The first shown() reads the record; this stays false until then.
    mbCargado = false;
    campos_->Bloquea();
}

void Frm80DP::Inicializa_Pantalla() {
    // Captions must be loaded before the loop below, because it copies their text into the boxes'
    // accessible names.
    controles_.loadCaptions(&Carga_Texto);
    for (const auto& [nombre, caja] : kRotulos) {
        auto* rotulo = controles_.get<QLabel>(QLatin1String(nombre));
        rotulo->setBuddy(campos_->Dato(caja));
        campos_->Dato(caja)->setAccessibleName(ui::plainCaption(rotulo->text()));
    }
    // The letter box has no caption of its own in kRotulos, so it gets a fixed name.
    campos_->Dato(1)->setAccessibleName(QStringLiteral("LETRA"));
    fraTipo->setAccessibleName(ui::plainCaption(Etiqueta_5->text()));
    Barra_Linea(BarraKW21);
    Boton[0]->setText(Carga_Texto(9009) + QStringLiteral(" >>"));
    Boton[0]->setIcon(Icono(QStringLiteral("SIGUIENTE")));
    Boton[1]->setIcon(Icono(QStringLiteral("CANCELAR")));
    Estilo_Boton_Municipio(Boton[2]);
    for (QLabel* lbl : {LblMUNICIPIO, LblPROVINCIA}) Estilo_Municipio(lbl);
    // On a read-only page the municipality can only be shown, not chosen.
    if (gbSoloLectura) Boton[2]->hide();
}

void Frm80DP::shown() {
    if (mbCargado) return;
    mbCargado = true;
    // mbCargado is already true here, so a failed read is not tried again when the page is shown
    // later.
    if (Recupera_Datos()) return;
    // a blank worker must not be stored over the real one
    Mensaje(200, 5041, mensajes::Aviso, mensajes::Aceptar);
    Vuelve_Lista();
}

bool Frm80DP::Recupera_Datos() {
    {
        // The hourglass lives only in this block, so the normal cursor is back before shown() puts
        // up its warning.
        ui::Hourglass reloj;
        if (!Pide_Sexo()) {
            Etiqueta_5->hide();
            fraTipo->hide();
        }
        const bool leido = Con_Registro(linea_, [](auto& r) {
            using R = std::decay_t<decltype(r)>;
            // For a new worker the record is cleared, or default-built when no project object
            // exists, and this counts as read.
            if (gsModo == QLatin1String("A")) {
                if (goProyecto) Limpia(r);
                else r = R{};
                return true;
            }
            if (!goProyecto) return false;
            if (!Intenta(QStringLiteral("Reading a worker's person data"),
                         [&r] { r = Lee<R>(Datos_Aplicacion(gsBaseSys)); }))
                return false;
            // A record whose BSQZIDPRO is 0 counts as not read.
            return r.BSQZIDPRO != 0;
        });
        if (!leido) return false;
    }
    Muestra_Datos();
    return true;
}

bool Frm80DP::Pide_Sexo() const {
    return linea_ && linea_->letra == 'C';
}

void Frm80DP::Muestra_Datos() {
    Con_Registro(linea_, [this](const auto& r) {
        campos_->Muestra(Cajas<std::decay_t<decltype(r)>>(), r);
        // The sex is set from the record even when fraTipo is hidden.
        Pon_Opcion(OpH, OpM, r.BSQZSEXO);
    });
}

void Frm80DP::Guarda_Datos() {
    Con_Registro(linea_, [this](auto& r) {
        campos_->Guarda(Cajas<std::decay_t<decltype(r)>>(), r);
        r.BSQZSEXO = static_cast<std::uint8_t>(Lee_Opcion(OpH, OpM));
    });
}

bool Frm80DP::Valida_Datos() {
    // On lines that do not ask the sex, the hidden option is set to 2 so that the first step,
    // which fails when Lee_Opcion gives 0, does not stop them.
    if (!Pide_Sexo()) Pon_Opcion(OpH, OpM, 2);
    std::vector<Comprobacion> pasos = {
        {[this] { return Lee_Opcion(OpH, OpM) == 0; }, 6001, -1, 5038, "", -1},
    };
    // The letter box 1 is left out of the empty-box checks because the page fills it, not the
    // user.
    for (int i : {0, 2, 3, 4, 5, 6, 7, 8, 9})
        pasos.push_back({[this, i] { return campos_->Dato(i)->text().isEmpty(); }, 6001, -1, 5007, "Dato", i});
    pasos.push_back({[this] { return !Es_Fecha(campos_->Dato(kFecha)->text()); }, 6001, -1, 5012, "Dato", kFecha});
    // When the checks fail, the recorded fault gives the message and the box that takes the focus.
    if (campos_->Valida(pasos)) return true;
    const FalloDato& fallo = campos_->Fallo();
    Mensaje(fallo.msTitulo, fallo.msTexto, mensajes::Aviso, mensajes::Aceptar);
    campos_->Situa_Foco();
    return false;
}

bool Frm80DP::Hay_Cambios() const {
    // With no line open the answer is false. The sex counts as a change only where it is asked.
    return Con_Registro(linea_, [this](const auto& r) {
        if (campos_->Hay_Cambios(Cajas<std::decay_t<decltype(r)>>(), r)) return true;
        return Pide_Sexo() && Lee_Opcion(OpH, OpM) != r.BSQZSEXO;
    });
}

void Frm80DP::Boton_Click(int index) {
    switch (index) {
    case 0: Siguiente(); return;
    case 1: Salir(); return;
    default: campos_->Elige_Municipio(kMunicipio, true);
    }
}

void Frm80DP::Siguiente() {
    // A read-only page skips both checking and storing, and only moves on.
    if (!gbSoloLectura && !Valida_Datos()) return;
    ui::Hourglass reloj;
    if (!gbSoloLectura) Guarda_Datos();
    ui::Navigator* navegador = navigator();
    if (!navegador) return;
    // The page is hidden before the contract page is asked for, so the person page keeps its boxes
    // as they were left.
    navegador->hide(this);
    MDIQZ05* mdi = MDIQZ05::actual();
    // without a contract page the person page stays as it was
    if (!mdi || !linea_ || !mdi->Muestra_Pantalla(QLatin1String(linea_->contrato))) navegador->show(this);
}

void Frm80DP::Salir() {
    // Leaves at once when the page is read-only or nothing changed; otherwise only a Yes answer to
    // message 6006/5032 leaves.
    if (!gbSoloLectura && Hay_Cambios() &&
        Mensaje(6006, 5032, mensajes::Pregunta, mensajes::SiNo) != mensajes::RespuestaSi)
        return;
    Vuelve_Lista();
}

void Frm80DP::Vuelve_Lista() {
    // Without a navigator nothing is closed, but the worker list is still shown.
    if (navigator()) navigator()->close(this);
    Muestra_Trabajadores();
}
