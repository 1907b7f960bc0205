#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "editors/Conversiones.h"
#include "editors/ListasCodigo.h"
#include "ui/TextBox.h"

class QLabel;
class QRadioButton;

// The editing conventions of the data pages (person page, contract pages,
// complements dialog): each page declares a table of its boxes and one of its
// checks; a Campos object builds the boxes and gives every kind of box its
// focus, key and leave behaviour, once for all pages. The conversions of the
// boxes' values (Conversiones.h) and the code lists (ListasCodigo.h) come with
// this header.

// What a box holds.
enum class Clase { Texto, Fecha, Entero, Horas, Importe, Calculado, Municipio };

// Departures of single boxes from their kind.
namespace opcion {
constexpr unsigned kNinguna = 0;
constexpr unsigned kEdicion = 1;         // takes its editing form on focus (amounts always do)
constexpr unsigned kEdicionAntes = 2;    // editing form before the text is selected, not after
constexpr unsigned kFormato = 4;         // an integer shown in display form on leaving; empty becomes "0"
constexpr unsigned kSinFiltro = 8;       // an integer box that takes any key
constexpr unsigned kSinMayusculas = 16;  // keys are not upper-cased
constexpr unsigned kColorSiempre = 32;   // takes the focus colour even when locked
}  // namespace opcion

// Geometry in twips.
struct Sitio {
    int left = 0, top = 0, width = 0, height = 0;
};

// One box Dato(indice) of a page, with its caption label Etiqueta(indice) (or Etiqueta(rotulo)).
struct Caja {
    int indice;
    Clase clase;
    Sitio caja;
    int texto = 0;        // caption text number; 0 when the box has no label
    Sitio etiqueta = {};  // where the label goes
    int limite = 0;       // typing limit; 0 for none
    unsigned opciones = opcion::kNinguna;
    const char* marco = nullptr;  // object name of the frame that holds the box; none: the page
    int rotulo = -1;              // index of the label in Etiqueta when it is not the box's own
};

// A field of a record of type R.
template <class R>
using Miembro = std::variant<std::monostate, std::string R::*, double R::*, std::int32_t R::*, std::int16_t R::*,
                             std::uint8_t R::*>;

// A box and the record field it shows.
template <class R>
struct Campo : Caja {
    Miembro<R> campo;
};

// The first failed check of a page, kept for the store button.
struct FalloDato {
    QString msTitulo;
    QString msTexto;
    QString msControl;  // "Dato" for the box miIndice, a control's name, or "" for none
    std::int16_t miIndice = -1;
};

// One check of a page's validation: when falla() answers true, the failure has
// title text `titulo` and text `texto`, after the caption of label Etiqueta(`etiqueta`)
// and a carriage return when etiqueta is not -1; the focus goes to control
// `control` ("Dato" with `indice`).
struct Comprobacion {
    std::function<bool()> falla;
    int titulo;
    int etiqueta;
    int texto;
    const char* control;
    int indice;
};

// A box of the data pages in the focus colour, or in the plain one.
void Pinta_Caja(QWidget* pwCaja, bool pbFoco);

// A pair of option buttons for the values 1 and 2; any other value clears both.
void Pon_Opcion(QRadioButton* a, QRadioButton* b, long v);
long Lee_Opcion(const QRadioButton* a, const QRadioButton* b);

class Campos : public QObject {
    Q_OBJECT

public:
    explicit Campos(QWidget* pagina);

    // Builds the boxes and their labels in the order of the table, which is the
    // order of the Tab key.
    template <class R>
    void Construye(std::span<const Campo<R>> tabla) {
        for (const Campo<R>& c : tabla) Anade(c);
    }
    void Construye(std::span<const Caja> tabla) {
        for (const Caja& c : tabla) Anade(c);
    }

    ui::TextBox* Dato(int indice) const;
    QLabel* Etiqueta(int indice) const;  // the label of box Dato(indice)

    // A computed box: the sum of the amounts in the boxes of `sumandos`.
    void Cambia_Suma(int calculado, std::vector<int> sumandos);
    void Recalcula();

    // The labels of the municipality code box: one label for name " - "
    // province, or two for each apart.
    void Cambia_Municipio(QLabel* municipio, QLabel* provincia = nullptr);

    // Record to boxes, and back; the municipality box is only filled.
    template <class R>
    void Muestra(std::span<const Campo<R>> tabla, const R& registro);
    template <class R>
    void Guarda(std::span<const Campo<R>> tabla, R& registro) const;
    // Whether a box shows other than the record would show in it.
    template <class R>
    bool Hay_Cambios(std::span<const Campo<R>> tabla, const R& registro) const;

    // The leaving step of the municipality box, as on leaving it. A code that
    // fails is told once, with the focus back on the box; leaving the box again
    // with the same text tells nothing more and keeps the focus where it goes.
    void Sale_Municipio(int indice);
    // Looks a municipality code up and shows it in the labels; a code that the
    // auxiliary database does not have gives message 5002 and the focus back,
    // a database that cannot be read message 5044, told once as well.
    void Busca_Municipio(int indice, const QString& psCodigo);
    // The municipality picker for the code box, through the main window
    // (pantalla::kMunicipios); none without one. On a choice the box takes the
    // code and the focus, and a Tab moves on so that the box is left once more.
    // With `siempre`, the focus and the Tab come also without a choice.
    void Elige_Municipio(int indice, bool siempre = false);

    // Consult-only mode (gbSoloLectura): every box, list and option locked.
    void Bloquea();

    // Runs the checks in order; at the first failure keeps it and answers false.
    bool Valida(std::span<const Comprobacion> comprobaciones);
    const FalloDato& Fallo() const { return fallo_; }
    void Cambia_Fallo(FalloDato fallo) { fallo_ = std::move(fallo); }
    // Keeps a failure as a failed check of Valida keeps it (see Comprobacion).
    void Anota_Fallo(int piTitulo, int piEtiqueta, int piTexto, const char* psControl, int piIndice);
    // Focus on the control of the kept failure.
    void Situa_Foco();
    // The store button: the checks pass, the record is stored correct (true);
    // they fail and the user stores anyway (false); or the kept failure is
    // shown, the focus goes to it and nothing is stored (no value).
    std::optional<bool> Confirma_Grabacion(std::span<const Comprobacion> comprobaciones);
    // The same after a validation of the page's own: its answer, and the step
    // that puts the focus on the kept failure.
    std::optional<bool> Confirma_Grabacion(bool pbValido, const std::function<void()>& situa);

private:
    struct Entrada {
        Caja caja;
        QPointer<ui::TextBox> dato;
        QPointer<QLabel> etiqueta;
        std::vector<int> sumandos;
    };
    void Anade(const Caja& c);
    const Entrada* entrada(int indice) const;
    void GotFocus(int indice);
    QChar KeyPress(int indice, QChar tecla, const QString& texto);
    void LostFocus(int indice);
    void Vacia_Municipio();
    void Muestra_Municipio(const QString& psMunicipio, const QString& psProvincia);
    void Devuelve_Foco(int indice);
    // A failed code: the labels emptied, message piTexto, the code kept as told,
    // the focus back on the box.
    void Rechaza_Municipio(int indice, const QString& psCodigo, int piTexto);
    QString Texto_Campo(const Caja& c, const std::variant<std::string, double, long>& valor) const;
    // Whether a box's text holds what the record's text for it does: texts
    // compared as they stand, but a date by the date it reads as.
    static bool Mismo_Dato(const Caja& c, const QString& psCaja, const QString& psRegistro);
    // The text of a box for its field of the record; none for a box without a field.
    template <class R>
    std::optional<QString> Texto_Registro(const Campo<R>& c, const R& registro) const;
    std::variant<std::string, double, long> Valor_Caja(const Caja& c) const;

    QWidget* pagina_;
    std::map<int, Entrada> entradas_;
    QPointer<ui::TextBox> ultima_;
    QPointer<QLabel> lblMunicipio_;
    QPointer<QLabel> lblProvincia_;
    FalloDato fallo_;
    std::map<int, QString> rechazados_;  // the failed code each municipality box was told of
};

template <class R>
std::optional<QString> Campos::Texto_Registro(const Campo<R>& c, const R& registro) const {
    return std::visit(
        [&](auto m) -> std::optional<QString> {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, std::monostate>) {
                return std::nullopt;
            } else {
                const auto& v = registro.*m;
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, double>) return Texto_Campo(c, v);
                else return Texto_Campo(c, static_cast<long>(v));
            }
        },
        c.campo);
}

template <class R>
void Campos::Muestra(std::span<const Campo<R>> tabla, const R& registro) {
    for (const Campo<R>& c : tabla) {
        ui::TextBox* box = Dato(c.indice);
        if (!box) continue;
        if (const std::optional<QString> texto = Texto_Registro(c, registro)) box->setText(*texto);
        if (c.clase == Clase::Municipio) Sale_Municipio(c.indice);
    }
    Recalcula();
}

template <class R>
bool Campos::Hay_Cambios(std::span<const Campo<R>> tabla, const R& registro) const {
    for (const Campo<R>& c : tabla) {
        const ui::TextBox* box = Dato(c.indice);
        const std::optional<QString> texto = box ? Texto_Registro(c, registro) : std::nullopt;
        if (texto && !Mismo_Dato(c, box->text(), *texto)) return true;
    }
    return false;
}

template <class R>
void Campos::Guarda(std::span<const Campo<R>> tabla, R& registro) const {
    for (const Campo<R>& c : tabla) {
        if (!Dato(c.indice)) continue;
        const auto valor = Valor_Caja(c);
        std::visit(
            [&](auto m) {
                using M = decltype(m);
                if constexpr (!std::is_same_v<M, std::monostate>) {
                    auto& v = registro.*m;
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, std::string>) {
                        v = Dato(c.indice)->text().toStdString();
                    } else if (const double* d = std::get_if<double>(&valor)) {
                        if constexpr (std::is_same_v<V, double>) v = *d;
                        else
                            v = static_cast<V>(
                                std::clamp<double>(*d, std::numeric_limits<V>::min(), std::numeric_limits<V>::max()));
                    } else if (const long* l = std::get_if<long>(&valor)) {
                        if constexpr (std::is_integral_v<V>)
                            v = static_cast<V>(
                                std::clamp<long>(*l, std::numeric_limits<V>::min(), std::numeric_limits<V>::max()));
                        else v = static_cast<V>(*l);
                    } else {
                        v = V{};
                    }
                }
            },
            c.campo);
    }
}
