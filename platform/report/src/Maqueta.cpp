/*
 * Lays gathered paragraph text out into QTextLayout lines for one paint device, and moves, cuts
 * and paints the strokes of bands. Parrafo collects styled runs. Maquetista::dispone collapses
 * their blanks, gives runs that differ from the base style their own format, and wraps the text
 * into lines stacked from y 0. Corta splits a band at a place no text line crosses, and Pinta
 * draws strokes at an offset and counts the text lines.
 */
#include "Maqueta.h"

#include <QList>
#include <QPaintDevice>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextOption>

#include <algorithm>

namespace report::detail {

namespace {

constexpr QChar kSalto(0x2028);  // a line break within a paragraph

// kSalto is not among these, so an explicit break survives both vacio and blank collapsing.
bool Colapsable(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\f');
}

}  // namespace

Destino::~Destino() = default;

long Banda::lineas() const {
    long n = 0;
    for (const Trazo& t : trazos) n += t.tipo == Trazo::Linea;
    return n;
}

// Empty text adds nothing, and text in the last run's style is appended to that run instead of
// starting a new one.
void Parrafo::anade(const QString& texto, int estilo) {
    if (texto.isEmpty()) return;
    if (!tramos.empty() && tramos.back().second == estilo) tramos.back().first += texto;
    else tramos.emplace_back(texto, estilo);
}

bool Parrafo::vacio() const {
    for (const auto& [texto, estilo] : tramos)
        for (const QChar c : texto)
            if (!Colapsable(c)) return false;
    return true;
}

// escala_ is device units per point: at 300 dpi it is 300 / 72, about 4.17.
Maquetista::Maquetista(const Modelo& modelo, QPaintDevice& dispositivo)
    : modelo_(modelo), dispositivo_(dispositivo), escala_(dispositivo.logicalDpiY() / 72.0) {}

std::shared_ptr<const QTextLayout> Maquetista::dispone(const Parrafo& parrafo, int estilo, double ancho) const {
    // Blanks collapse as in HTML: one blank between words, none at the start or
    // the end of a line.
    QString texto;
    QList<QTextLayout::FormatRange> formatos;
    const Estilo& base = modelo_.estilos[estilo];
    // blanco means a blank was skipped since the last kept character; inicio holds at the start
    // and right after a break, where blanks are dropped. Traced, "  a \t b  " gives "a b": the
    // leading blanks leave blanco false, the middle ones become one space, and the trailing ones
    // set blanco with nothing after them to emit it.
    bool blanco = false, inicio = true;
    for (const auto& [tramo, e] : parrafo.tramos) {
        // desde is taken before the run, so a space owed from the previous run's trailing blank
        // lands inside this run's range and takes its format.
        const int desde = int(texto.size());
        for (const QChar c : tramo) {
            if (Colapsable(c)) {
                blanco = !inicio;
                continue;
            }
            if (c == kSalto) {
                blanco = false;
                inicio = true;
                texto += c;
                continue;
            }
            if (blanco) texto += QLatin1Char(' ');
            blanco = inicio = false;
            texto += c;
        }
        const Estilo& propio = modelo_.estilos[e];
        // Runs in the base font and color, and runs that collapsing left empty, get no range; the
        // layout's own font covers them.
        if (int(texto.size()) > desde && (propio.fuente != base.fuente || propio.color != base.color)) {
            QTextLayout::FormatRange r;
            r.start = desde;
            r.length = int(texto.size()) - desde;
            r.format.setFont(propio.fuente);
            r.format.setForeground(QColor::fromRgba(propio.color));
            formatos.append(r);
        }
    }
    if (texto.isEmpty()) return nullptr;

    auto layout = std::make_shared<QTextLayout>(texto, base.fuente, &dispositivo_);
    QTextOption opcion(base.alineacion);
    // A word wider than the line is broken anywhere rather than overflowing it.
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    opcion.setUseDesignMetrics(true);
    layout->setTextOption(opcion);
    if (!formatos.isEmpty()) layout->setFormats(formatos);
    layout->beginLayout();
    double y = 0;
    // Each line keeps its y within the layout; callers subtract it to place a single line on its
    // own.
    for (QTextLine linea = layout->createLine(); linea.isValid(); linea = layout->createLine()) {
        linea.setLineWidth(ancho);
        linea.setPosition(QPointF(0, y));
        y += linea.height();
    }
    layout->endLayout();
    return layout;
}

void Desplaza(std::vector<Trazo>& trazos, double dx, double dy) {
    for (Trazo& t : trazos) {
        t.origen += QPointF(dx, dy);
        t.caja.translate(dx, dy);
        t.arriba += dy;
        t.abajo += dy;
    }
}

// Traced with text lines covering 0-10, 10-20 and 20-30 and limite 25: 25 is crossed, so corte
// starts at 0 and rises to 10, then 20, and the top part is 20 high. A single line covering 0-40
// leaves no clear bottom within the limit, so corte falls back to primera, 40, and the lower part
// is empty.
std::pair<Banda, Banda> Corta(Banda&& banda, double limite) {
    auto cruza = [&](double y) {
        for (const Trazo& t : banda.trazos)
            if (t.tipo == Trazo::Linea && t.arriba < y && t.abajo > y) return true;
        return false;
    };
    double corte = cruza(limite) ? 0 : limite;
    double primera = banda.alto;
    for (const Trazo& t : banda.trazos) {
        if (t.tipo != Trazo::Linea) continue;
        // corte only rises, so the strokes may come in any order and it still ends at the lowest
        // clear line bottom.
        if (t.abajo <= limite && t.abajo > corte && !cruza(t.abajo)) corte = t.abajo;
        if (t.abajo > 0) primera = std::min(primera, t.abajo);
    }
    if (corte <= 0) corte = primera;  // a line taller than a page

    Banda arriba, abajo;
    arriba.alto = corte;
    arriba.margen = banda.margen;
    abajo.alto = banda.alto - corte;
    auto baja = [corte](Trazo t) {
        t.origen.ry() -= corte;
        t.caja.translate(0, -corte);
        t.arriba -= corte;
        t.abajo -= corte;
        return t;
    };
    for (Trazo& t : banda.trazos) {
        // These are never cut; one ending exactly at corte stays in the upper part.
        if (t.tipo == Trazo::Linea || t.arriba == t.abajo) {  // a line of text or a level rule: whole
            if (t.abajo <= corte) arriba.trazos.push_back(std::move(t));
            else abajo.trazos.push_back(baja(std::move(t)));
            continue;
        }
        // rectangles and upright rules: the piece of each part
        if (t.arriba < corte) {
            Trazo a = t;
            a.abajo = std::min(t.abajo, corte);
            a.caja.setBottom(a.abajo);
            arriba.trazos.push_back(std::move(a));
        }
        if (t.abajo > corte) {
            Trazo b = std::move(t);
            b.arriba = std::max(b.arriba, corte);
            b.caja.setTop(b.arriba);
            abajo.trazos.push_back(baja(std::move(b)));
        }
    }
    return {std::move(arriba), std::move(abajo)};
}

long Pinta(QPainter& p, const std::vector<Trazo>& trazos, QPointF desplazamiento) {
    long lineas = 0;
    unsigned color = 0;
    for (const Trazo& t : trazos) {
        switch (t.tipo) {
        case Trazo::Linea:
            // color remembers the pen's color; a rule changes the pen's width and resets color, so
            // the next text line sets the pen again.
            if (t.color != color || p.pen().widthF() != 0) {
                p.setPen(QPen(QColor::fromRgba(t.color), 0));
                color = t.color;
            }
            t.texto->lineAt(t.linea).draw(&p, t.origen + desplazamiento);
            ++lineas;
            break;
        case Trazo::Relleno: p.fillRect(t.caja.translated(desplazamiento), QColor::fromRgba(t.color)); break;
        case Trazo::Raya:
            p.setPen(QPen(QColor::fromRgba(t.color), t.grosor, Qt::SolidLine, Qt::SquareCap));
            color = 0;
            p.drawLine(t.caja.topLeft() + desplazamiento, t.caja.bottomRight() + desplazamiento);
            break;
        }
    }
    return lineas;
}

}  // namespace report::detail
