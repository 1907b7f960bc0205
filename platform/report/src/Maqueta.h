#pragma once
// What a form is laid out into: strips of the page's flow (a line of a paragraph,
// a table's row), each a list of things drawn at places relative to its top, in
// the units of the device the form goes to.
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <utility>
#include <vector>

#include "Plantilla.h"

class QPainter;
class QPaintDevice;

namespace report::detail {

// One thing drawn: a line of a laid-out paragraph, a filled rectangle or a rule.
struct Trazo {
    enum Tipo { Linea, Relleno, Raya };
    Tipo tipo = Linea;
    std::shared_ptr<const QTextLayout> texto;  // Linea
    int linea = 0;
    QPointF origen;  // Linea: where the paragraph's origin goes
    QRectF caja;     // Relleno: the rectangle; Raya: from its top left to its bottom right
    unsigned color = 0xff000000;
    double grosor = 0;             // Raya
    double arriba = 0, abajo = 0;  // what it covers, top to bottom
};

// A strip of the flow, kept on one page unless it is taller than a page.
struct Banda {
    double alto = 0;
    double margen = 0;  // blank space at its top, left out at the top of a page
    std::vector<Trazo> trazos;
    long lineas() const;  // the lines of text it holds
};

// The laid-out content of a cell or of the page foot.
struct Caja {
    double alto = 0;
    std::vector<Trazo> trazos;
};

// Where a flow goes, band after band: the pages, or a cell's box. Blocks open and
// close around the bands they keep together; only the pages keep them.
class Destino {
public:
    virtual ~Destino();
    virtual void banda(Banda&& banda) = 0;
    virtual void abre(bool conSiguiente) { (void)conSiguiente; }
    virtual void cierra() {}
    double pendiente = 0;  // the bottom margin of the last paragraph, not yet spent
};

// The text of a paragraph as it is gathered: runs of text, each with its style
// (index in Modelo::estilos); blanks collapse when it is laid out.
struct Parrafo {
    std::vector<std::pair<QString, int>> tramos;
    void anade(const QString& texto, int estilo);
    bool vacio() const;  // nothing but blanks
};

// Lays paragraphs out for one device.
class Maquetista {
public:
    Maquetista(const Modelo& modelo, QPaintDevice& dispositivo);

    double puntos(double pt) const { return pt * escala_; }  // points to device units
    QPaintDevice& dispositivo() const { return dispositivo_; }
    // The paragraph laid out in lines of the width; null when it prints nothing.
    std::shared_ptr<const QTextLayout> dispone(const Parrafo& parrafo, int estilo, double ancho) const;

private:
    const Modelo& modelo_;
    QPaintDevice& dispositivo_;
    double escala_;
};

// Moves things drawn.
void Desplaza(std::vector<Trazo>& trazos, double dx, double dy);

// Cuts a band taller than limite at the lowest place, no lower than limite, that
// no line of text crosses (just under its first line when there is none). The
// first part keeps the band's margin.
std::pair<Banda, Banda> Corta(Banda&& banda, double limite);

// Draws the things at the offset; gives the lines of text drawn.
long Pinta(QPainter& p, const std::vector<Trazo>& trazos, QPointF desplazamiento);

}  // namespace report::detail
