/*
 * Builds the text boxes of a data page from a table of Caja entries and gives each kind of box its
 * focus colour, key filter and leaving step. Each box is kept in entradas_ under its index and
 * named "Dato_<index>", with its label named "Etiqueta_<index or rotulo>"; the failure lookups and
 * the focus placement find controls by those names. Leaving an amount box recomputes the summed
 * boxes, and leaving a municipality box runs Sale_Municipio, which looks the code up or rejects
 * it. rechazados_ holds each code already told, so it is not told twice. Valida and Anota_Fallo
 * keep the first failure in fallo_, which Confirma_Grabacion shows and Situa_Foco puts the focus
 * on.
 */
#include "editors/ModCampos.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include <optional>

#include "ado/Variant.h"
#include "employer/FrmBuMun.h"
#include "employer/ModMunicipio.h"
#include "shell/Lineas.h"
#include "shell/MDIQZ05.h"
#include "shell/ModUtil.h"
#include "shell/ModUtilGui.h"
#include "shell/ModVar.h"
#include "shell/Pantallas.h"
#include "shell/Textos.h"
#include "ui/ConsultLock.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

namespace {

// A Tab keystroke for the box, once control is back in the event loop.
void Envia_Tab(QWidget* box) {
    // The event is heap-allocated because the posted queue takes ownership of it, and the Tab is
    // handled only after the current key or focus handler returns.
    QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

}  // namespace

void Pinta_Caja(QWidget* pwCaja, bool pbFoco) {
    QPalette p = pwCaja->palette();
    // Only the Base role (the editing area) changes: light yellow while focused, white otherwise.
    p.setColor(QPalette::Base, pbFoco ? QColor(255, 255, 192) : QColor(255, 255, 255));
    pwCaja->setPalette(p);
}

// Auto-exclusivity is turned off around setChecked, because Qt refuses to uncheck the checked
// button of an auto-exclusive set. That is what lets v=0 clear both buttons; v=2 leaves a
// unchecked and b checked. Each button's own setting is put back afterwards.
void Pon_Opcion(QRadioButton* a, QRadioButton* b, long v) {
    for (QRadioButton* o : {a, b}) {
        const bool exclusiva = o->autoExclusive();
        o->setAutoExclusive(false);
        o->setChecked(v == (o == a ? 1 : 2));
        o->setAutoExclusive(exclusiva);
    }
}

// a is tested first, so it answers 1 if both were ever checked; neither checked gives 0.
long Lee_Opcion(const QRadioButton* a, const QRadioButton* b) {
    return a->isChecked() ? 1 : b->isChecked() ? 2 : 0;
}

// Parented to the page, so the object and its handlers go away with the page.
Campos::Campos(QWidget* pagina) : QObject(pagina), pagina_(pagina) {}

void Campos::Anade(const Caja& c) {
    QWidget* padre = pagina_;
    if (c.marco)
        if (auto* marco = pagina_->findChild<QWidget*>(QLatin1String(c.marco))) padre = marco;
    auto* box = new ui::TextBox(padre);
    box->setObjectName(QStringLiteral("Dato_%1").arg(c.indice));
    ui::setTwipsGeometry(box, c.caja.left, c.caja.top, c.caja.width, c.caja.height);
    box->setTypingLimit(c.limite);
    // computed: filled only by the page, out of the Tab order
    if (c.clase == Clase::Calculado) {
        ui::lockTextBox(box);
        box->setFocusPolicy(Qt::ClickFocus);
    }
    // operator[] creates the entry, or reuses it when the index repeats; a repeat then leaves only
    // the last box reachable through Dato and through the handlers below.
    Entrada& e = entradas_[c.indice];
    e.caja = c;
    e.dato = box;
    if (c.texto) {
        auto* label = new QLabel(Carga_Texto(c.texto), padre);
        // With rotulo set, e.g. rotulo 3 on box 7, the label is named "Etiqueta_3", which is the
        // name Anota_Fallo searches for, while Etiqueta(7) still reaches it through the entry.
        label->setObjectName(QStringLiteral("Etiqueta_%1").arg(c.rotulo >= 0 ? c.rotulo : c.indice));
        label->setBuddy(box);
        ui::setTwipsGeometry(label, c.etiqueta.left, c.etiqueta.top, c.etiqueta.width, c.etiqueta.height);
        e.etiqueta = label;
    }
    const int i = c.indice;
    // The handlers capture the index rather than the entry, so each call looks the entry up afresh
    // in entradas_.
    box->setFilter([this, i](QChar tecla, const QString& texto) { return KeyPress(i, tecla, texto); });
    // a changed text is checked afresh: its failure has not been told yet
    connect(box, &QLineEdit::textChanged, this, [this, i] { rechazados_.erase(i); });
    connect(box, &ui::TextBox::gotFocus, this, [this, i] { GotFocus(i); });
    connect(box, &ui::TextBox::lostFocus, this, [this, i] { LostFocus(i); });
    // Tab order: the order of the table
    if (ultima_) QWidget::setTabOrder(ultima_, box);
    ultima_ = box;
}

// std::map keeps element addresses across later insertions, so this pointer stays usable while
// boxes are still being added.
const Campos::Entrada* Campos::entrada(int indice) const {
    const auto it = entradas_.find(indice);
    return it == entradas_.end() ? nullptr : &it->second;
}

ui::TextBox* Campos::Dato(int indice) const {
    const Entrada* e = entrada(indice);
    // dato is a QPointer, so a box already deleted reads as null here even though its entry
    // exists.
    return e ? e->dato.data() : nullptr;
}

QLabel* Campos::Etiqueta(int indice) const {
    const Entrada* e = entrada(indice);
    return e ? e->etiqueta.data() : nullptr;
}

// An index that was never built is ignored; a known one has its previous addend list replaced.
void Campos::Cambia_Suma(int calculado, std::vector<int> sumandos) {
    const auto it = entradas_.find(calculado);
    if (it != entradas_.end()) it->second.sumandos = std::move(sumandos);
}

// Only computed boxes with addends are filled. An addend index with no box adds nothing, so
// addends that read as 10 and 2.5 give 12.5, written back through Texto_Importe.
void Campos::Recalcula() {
    for (auto& [indice, e] : entradas_) {
        if (e.caja.clase != Clase::Calculado || e.sumandos.empty() || !e.dato) continue;
        double suma = 0;
        for (int s : e.sumandos)
            if (ui::TextBox* d = Dato(s)) suma += Importe_Texto(d->text());
        e.dato->setText(Texto_Importe(suma));
    }
}

// Passing only the first label makes Muestra_Municipio write name and province into it together.
void Campos::Cambia_Municipio(QLabel* municipio, QLabel* provincia) {
    lblMunicipio_ = municipio;
    lblProvincia_ = provincia;
}

void Campos::GotFocus(int indice) {
    const Entrada* e = entrada(indice);
    if (!e || !e->dato) return;
    ui::TextBox* box = e->dato;
    const unsigned o = e->caja.opciones;
    const bool bloqueada = ui::isLocked(box);
    // A locked box gets nothing on focus unless kColorSiempre is set, and even then it is only
    // painted.
    if (bloqueada && !(o & opcion::kColorSiempre)) return;
    Pinta_Caja(box, true);
    if (bloqueada) return;
    const bool edicion = e->caja.clase == Clase::Importe || (o & opcion::kEdicion);
    const bool antes = edicion && (o & opcion::kEdicionAntes);
    // final repeats the last state built below, for a click that has since moved the caret.
    auto final = [box, edicion, antes] {
        if (edicion && !antes) box->setCursorPosition(0);
        else box->selectAll();
    };
    // The two orders differ: with kEdicionAntes the text is stripped and then all selected.
    // Otherwise the later setText drops the selection and leaves the caret at the start of the
    // stripped text.
    if (antes) box->setText(Quita_Puntos(box->text()));
    box->selectAll();
    if (edicion && !antes) {
        box->setText(Quita_Puntos(box->text()));
        box->setCursorPosition(0);
    }
    // a click that gave the focus places the caret after this: the form comes back
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        QTimer::singleShot(0, box, [box, final] {
            if (box->hasFocus()) final();
        });
}

// Answers the character to insert, or a null QChar to drop the key; every key is dropped on a
// locked box.
QChar Campos::KeyPress(int indice, QChar tecla, const QString& texto) {
    const Entrada* e = entrada(indice);
    if (!e || !e->dato || ui::isLocked(e->dato)) return {};
    const unsigned o = e->caja.opciones;
    const Clase clase = e->caja.clase;
    const bool entero =
        (clase == Clase::Entero || clase == Clase::Horas || clase == Clase::Municipio) && !(o & opcion::kSinFiltro);
    // Enter turns into a Tab in amount boxes, is dropped in integer-like boxes, and passes through
    // elsewhere.
    if (tecla.unicode() == 13) {
        if (clase == Clase::Importe) {
            Envia_Tab(e->dato);
            return {};
        }
        return entero ? QChar() : tecla;
    }
    const short codigo = Codigo_Tecla(tecla, !(o & opcion::kSinMayusculas));
    // A zero code from Codigo_Tecla drops the key; letters are upper-cased unless kSinMayusculas
    // is set.
    if (codigo == 0) return {};
    if (entero && !(codigo >= '0' && codigo <= '9')) return {};
    if (clase == Clase::Importe) {
        // Amount boxes take digits and one comma: typing ',' into "12,5" is dropped because the
        // text already holds one.
        const bool coma = codigo == ',' && !texto.contains(QLatin1Char(','));
        if (!(codigo >= '0' && codigo <= '9') && !coma) return {};
    }
    return Caracter_Codigo(codigo);
}

void Campos::LostFocus(int indice) {
    const Entrada* e = entrada(indice);
    // A locked box keeps its colour and text on leaving.
    if (!e || !e->dato || ui::isLocked(e->dato)) return;
    ui::TextBox* box = e->dato;
    Pinta_Caja(box, false);
    switch (e->caja.clase) {
    case Clase::Horas:
        if (box->text().isEmpty()) box->setText(QStringLiteral("0"));
        break;
    case Clase::Importe:
        box->setText(Formatea_Numero(box->text()));
        if (box->text().isEmpty()) box->setText(QStringLiteral("0"));
        // Recalcula runs after the amount is formatted, so the sums read the final text.
        Recalcula();
        break;
    case Clase::Entero:
        if (e->caja.opciones & opcion::kFormato) {
            box->setText(Formatea_Numero(box->text()));
            if (box->text().isEmpty()) box->setText(QStringLiteral("0"));
        }
        break;
    case Clase::Municipio: Sale_Municipio(indice); break;
    default: break;
    }
}

void Campos::Vacia_Municipio() {
    if (lblMunicipio_) lblMunicipio_->clear();
    if (lblProvincia_) lblProvincia_->clear();
}

// Nothing happens while the box is not visible, as when Muestra fills a page that is still
// loading.
void Campos::Devuelve_Foco(int indice) {
    ui::TextBox* box = Dato(indice);
    if (!box || !box->isVisible()) return;  // the page is still loading
    ui::dropFocusClick();
    box->focusLater();
}

void Campos::Sale_Municipio(int indice) {
    ui::TextBox* box = Dato(indice);
    if (!box || ui::isLocked(box)) return;
    const QString codigo = box->text();
    if (codigo.isEmpty()) {
        Vacia_Municipio();
        return;
    }
    // Told once: the code can be stored as it is, so the user may go on to the
    // picker, the next page or out without a second message for it.
    if (const auto it = rechazados_.find(indice); it != rechazados_.end() && it->second == codigo) {
        Vacia_Municipio();
        return;
    }
    // The prefix is tested before the length, so "123" gets message 5010 and "4802" gets 5011; a
    // five-character code starting with "48" is looked up.
    if (!codigo.startsWith(QLatin1String("48"))) {
        Rechaza_Municipio(indice, codigo, 5010);
        return;
    }
    if (codigo.size() == 5) {
        Busca_Municipio(indice, codigo);
        return;
    }
    Rechaza_Municipio(indice, codigo, 5011);
}

void Campos::Busca_Municipio(int indice, const QString& psCodigo) {
    QString municipio, provincia;
    // NoExiste sends the focus back; Ilegible does not. Hallado clears any earlier rejection
    // before the labels are filled.
    switch (::Busca_Municipio(psCodigo, municipio, provincia)) {
    case Consulta::NoExiste: Rechaza_Municipio(indice, psCodigo, 5002); return;
    case Consulta::Ilegible: {
        // Told once, as a wrong code is, but the code may well be right: the
        // focus goes on.
        Vacia_Municipio();
        const Linea* l = Linea_Abierta();
        // The open line's title is passed, or 1 when no line is open.
        Avisa_Codigos_Ilegibles(l ? l->titulo : 1);
        rechazados_[indice] = psCodigo;
        return;
    }
    case Consulta::Hallado: break;
    }
    rechazados_.erase(indice);
    Muestra_Municipio(municipio, provincia);
}

// The code is recorded before the focus returns, so that leaving the box again with the same text
// stays silent.
void Campos::Rechaza_Municipio(int indice, const QString& psCodigo, int piTexto) {
    Vacia_Municipio();
    Mensaje(6002, piTexto, mensajes::Aviso, mensajes::Aceptar);
    rechazados_[indice] = psCodigo;
    Devuelve_Foco(indice);
}

// With both labels each text goes apart, with only the municipality label it reads "A - B", and
// with only the province label the name is dropped.
void Campos::Muestra_Municipio(const QString& psMunicipio, const QString& psProvincia) {
    if (lblProvincia_) {
        if (lblMunicipio_) lblMunicipio_->setText(psMunicipio);
        lblProvincia_->setText(psProvincia);
    } else if (lblMunicipio_) {
        lblMunicipio_->setText(psMunicipio + QStringLiteral(" - ") + psProvincia);
    }
}

void Campos::Elige_Municipio(int indice, bool siempre) {
    ui::TextBox* box = Dato(indice);
    if (!box) return;
    MDIQZ05* mdi = MDIQZ05::actual();
    const std::optional<Municipio> elegido =
        mdi ? mdi->Muestra_Pantalla(QLatin1String(pantalla::kMunicipios)).Resultado<Municipio>() : std::nullopt;
    if (elegido) {
        // setText clears the rejection, and the Tab posted below leaves the box, so Sale_Municipio
        // looks the chosen code up again.
        box->setText(elegido->codigo);
        Muestra_Municipio(elegido->nombre, elegido->provincia);
    } else if (!siempre) {
        return;
    }
    box->setFocus(Qt::OtherFocusReason);
    Envia_Tab(box);
}

void Campos::Bloquea() {
    // Does nothing outside consult-only mode; nothing here unlocks.
    if (gbSoloLectura) Bloquea_Controles(pagina_);
}

bool Campos::Valida(std::span<const Comprobacion> comprobaciones) {
    for (const Comprobacion& c : comprobaciones) {
        // A check without falla is skipped. Later checks do not run after a failure, and fallo_
        // keeps its earlier content when every check passes.
        if (!c.falla || !c.falla()) continue;
        Anota_Fallo(c.titulo, c.etiqueta, c.texto, c.control, c.indice);
        return false;
    }
    return true;
}

void Campos::Anota_Fallo(int piTitulo, int piEtiqueta, int piTexto, const char* psControl, int piIndice) {
    const QString texto = Carga_Texto(piTexto);
    const QLabel* etiqueta =
        piEtiqueta >= 0 ? pagina_->findChild<QLabel*>(QStringLiteral("Etiqueta_%1").arg(piEtiqueta)) : nullptr;
    fallo_ = FalloDato{Carga_Texto(piTitulo),
                       piEtiqueta >= 0 ? Texto_Fallo(etiqueta ? etiqueta->text() : QString(), texto) : texto,
                       QString::fromLatin1(psControl ? psControl : ""), static_cast<std::int16_t>(piIndice)};
}

void Campos::Situa_Foco() {
    if (fallo_.msControl.isEmpty()) return;
    const QString nombre =
        fallo_.msControl == QLatin1String("Dato") ? QStringLiteral("Dato_%1").arg(fallo_.miIndice) : fallo_.msControl;
    if (auto* control = pagina_->findChild<QWidget*>(nombre)) control->setFocus(Qt::OtherFocusReason);
}

std::optional<bool> Campos::Confirma_Grabacion(std::span<const Comprobacion> comprobaciones) {
    return Confirma_Grabacion(Valida(comprobaciones), [this] { Situa_Foco(); });
}

std::optional<bool> Campos::Confirma_Grabacion(bool pbValido, const std::function<void()>& situa) {
    // A valid page answers true without any message.
    if (pbValido) return true;
    // A yes to question 6001/5023 stores anyway (false). A no shows whatever failure is kept in
    // fallo_, so the page's own validation must have kept one.
    if (Mensaje(6001, 5023, mensajes::Pregunta, mensajes::SiNo) == mensajes::RespuestaSi) return false;
    Mensaje(fallo_.msTitulo, fallo_.msTexto, mensajes::Aviso, mensajes::Aceptar);
    if (situa) situa();
    return std::nullopt;
}

QString Campos::Texto_Campo(const Caja& c, const std::variant<std::string, double, long>& valor) const {
    // Strings go through unchanged whatever the class; a long is widened to double for the
    // formatting below.
    if (const std::string* s = std::get_if<std::string>(&valor)) return QString::fromStdString(*s);
    const double d =
        std::holds_alternative<double>(valor) ? std::get<double>(valor) : static_cast<double>(std::get<long>(valor));
    switch (c.clase) {
    case Clase::Fecha: return Texto_Fecha(d);
    case Clase::Importe:
    case Clase::Calculado: return Texto_Importe(d);
    case Clase::Entero:
    case Clase::Horas:
        if (c.opciones & opcion::kFormato) return Texto_Importe(d);
        return QString::fromStdString(ado::DoubleToText(d));
    default: return QString::fromStdString(ado::DoubleToText(d));
    }
}

bool Campos::Mismo_Dato(const Caja& c, const QString& psCaja, const QString& psRegistro) {
    if (psCaja == psRegistro) return true;
    double caja = 0, registro = 0;
    // A date that fails to read makes the texts differ. Texts that are not dates and differ at all
    // count as changed.
    return c.clase == Clase::Fecha && Lee_Fecha(psCaja, caja) && Lee_Fecha(psRegistro, registro) && caja == registro;
}

std::variant<std::string, double, long> Campos::Valor_Caja(const Caja& c) const {
    // No null check: Guarda checks Dato before calling this.
    const QString texto = Dato(c.indice)->text();
    switch (c.clase) {
    case Clase::Fecha: return Fecha_Texto(texto);
    case Clase::Importe:
    case Clase::Calculado: return Importe_Texto(texto);
    case Clase::Entero:
    case Clase::Horas: return Entero_Texto(texto);
    default: return texto.toStdString();
    }
}
