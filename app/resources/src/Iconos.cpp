/*
 * Supplies the icons that Icono returns. A static table maps each name to an optional
 * desktop-theme icon name and a drawing function, and Icono wraps that drawing in a
 * DrawnIconEngine that serves as the fallback for the theme lookup. Each drawing paints on a
 * 32-unit square, and PaintDrawing scales and centres it into whatever rectangle Qt asks for. The
 * helpers Shape and Stroke leave their pen and brush on the painter, so each drawing step inherits
 * the setup of the helper called just before it. Disabled icons are first rendered to an image and
 * then faded to pale grey, instead of being painted directly.
 */
#include <QColor>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include "resources/Recursos.h"

// The program's own drawings of its named icons, used when the desktop icon
// theme has no icon of the mapped name. Each is drawn with vector strokes on
// a 32 x 32 grid and scaled to the size asked for, so no font, image file or
// plug-in is needed to render it.

namespace {

using DrawFn = void (*)(QPainter&);

namespace colour {
// Shared palette, given as hex RGB components; every drawing takes its colours from here so the
// icons match one another.
const QColor ink(0x37, 0x47, 0x4F);
const QColor paper(0xFF, 0xFF, 0xFF);
const QColor blue(0x1E, 0x88, 0xE5);
const QColor lightBlue(0xBB, 0xDE, 0xFB);
const QColor green(0x43, 0xA0, 0x47);
const QColor red(0xE5, 0x39, 0x35);
const QColor amber(0xFF, 0xB3, 0x00);
const QColor lightAmber(0xFF, 0xE0, 0x82);
const QColor grey(0xB0, 0xBE, 0xC5);
}  // namespace colour

// Widths are in grid units and scale with the drawing: at 16 px the scale is 16 / 32 = 0.5, so the
// default 1.5 becomes a 0.75 px line. Round caps and joins give thick strokes, such as the 5-unit
// check mark, rounded ends.
QPen Outline(qreal width = 1.5, const QColor& c = colour::ink) {
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Sets up closed shapes: an ink outline with a fill. The pen and brush stay on the painter until
// the next Shape, Stroke or direct setPen/setBrush, so every later draw inherits them.
void Shape(QPainter& p, const QColor& fill, qreal width = 1.5) {
    p.setPen(Outline(width));
    p.setBrush(fill);
}

// Sets up open lines with NoBrush, so any polygon or ellipse drawn afterwards is only outlined, as
// with the final ink ring in Idioma.
void Stroke(QPainter& p, const QColor& c, qreal width) {
    p.setPen(Outline(width, c));
    p.setBrush(Qt::NoBrush);
}

// Lets drawings write their points inline as a braced list; drawPolygon closes the shape back to
// the first point, while Polyline below leaves it open.
void Polygon(QPainter& p, std::initializer_list<QPointF> points) {
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

void Polyline(QPainter& p, std::initializer_list<QPointF> points) {
    p.drawPolyline(QPolygonF(QList<QPointF>(points)));
}

// A sheet of paper with a folded corner and a few lines of text.
void Sheet(QPainter& p, qreal left, qreal top, qreal width, qreal height, int lines) {
    // Text lines start 4 units below the fold and sit 4 apart. For Datos (top 3, 4 lines) that
    // gives y = 13, 17, 21 and 25, all above the bottom at 29. Lines are not clipped to the sheet,
    // so each caller picks a count that fits.
    const qreal right = left + width, bottom = top + height, fold = 6;
    Shape(p, colour::paper);
    Polygon(p, {{left, top}, {right - fold, top}, {right, top + fold}, {right, bottom}, {left, bottom}});
    // The crease: the two inner edges of the folded corner, drawn over the cut corner of the
    // outline.
    Polyline(p, {{right - fold, top}, {right - fold, top + fold}, {right, top + fold}});
    Stroke(p, colour::grey, 1.5);
    for (int i = 0; i < lines; ++i) {
        const qreal y = top + fold + 4 + i * 4;
        p.drawLine(QPointF(left + 3, y), QPointF(right - 3, y));
    }
}

// A rounded square in the colour of an aid line, holding its letter.
void Badge(QPainter& p, const QColor& fill) {
    Shape(p, fill);
    p.drawRoundedRect(QRectF(3, 3, 26, 26), 5, 5);
    // Leaves a white 4-unit pen set, so the caller draws its letter straight after with no setup
    // of its own; Indefinido narrows it to 3 for the serifs.
    Stroke(p, colour::paper, 4);
}

void Arrow(QPainter& p, bool forward) {
    Shape(p, colour::blue);
    // The two arrows mirror each other about x = 16: the point is at x = 28 or x = 4, and the
    // shaft runs from 4 to 17 or from 15 to 28.
    if (forward) Polygon(p, {{28, 16}, {17, 5}, {17, 11}, {4, 11}, {4, 21}, {17, 21}, {17, 27}});
    else Polygon(p, {{4, 16}, {15, 5}, {15, 11}, {28, 11}, {28, 21}, {15, 21}, {15, 27}});
}

void Aceptar(QPainter& p) {
    Stroke(p, colour::green, 5);
    Polyline(p, {{6, 17}, {13, 24}, {26, 8}});
}

void Cancelar(QPainter& p) {
    Stroke(p, colour::red, 5);
    p.drawLine(QPointF(8, 8), QPointF(24, 24));
    p.drawLine(QPointF(24, 8), QPointF(8, 24));
}

void Anterior(QPainter& p) {
    Arrow(p, false);
}

void Siguiente(QPainter& p) {
    Arrow(p, true);
}

void Borrar(QPainter& p) {
    Shape(p, colour::grey);
    Polygon(p, {{8, 10}, {24, 10}, {22.5, 29}, {9.5, 29}});
    p.drawRoundedRect(QRectF(5, 6, 22, 4), 1.5, 1.5);
    Shape(p, colour::red);
    p.drawRoundedRect(QRectF(12.5, 3, 7, 3), 1, 1);
    Stroke(p, colour::ink, 1.5);
    for (qreal x : {12.5, 16.0, 19.5}) p.drawLine(QPointF(x, 14), QPointF(x, 25));
}

void Calidad(QPainter& p) {
    Badge(p, colour::green);
    // drawArc takes angles in sixteenths of a degree. Starting at 45° and sweeping 270°
    // counter-clockwise ends at 315°, which leaves the right-hand quarter open.
    p.drawArc(QRectF(9, 9, 14, 14), 45 * 16, 270 * 16);
}

void Indefinido(QPainter& p) {
    Badge(p, colour::amber);
    p.drawLine(QPointF(16, 9), QPointF(16, 23));
    Stroke(p, colour::paper, 3);
    p.drawLine(QPointF(12, 9), QPointF(20, 9));
    p.drawLine(QPointF(12, 23), QPointF(20, 23));
}

void Transforma(QPainter& p) {
    Badge(p, colour::blue);
    p.drawLine(QPointF(9.5, 9.5), QPointF(22.5, 9.5));
    p.drawLine(QPointF(16, 9.5), QPointF(16, 23));
}

void Comp(QPainter& p) {
    // A stack of coins.
    for (int i = 0; i < 3; ++i) {
        // Coins are drawn from the bottom up, at y = 20, 14 and 8. Each side is painted before its
        // lighter top ellipse, so every upper coin covers the top of the one below.
        const qreal y = 20 - i * 6;
        Shape(p, colour::amber);
        QPainterPath side;
        side.moveTo(6, y);
        side.lineTo(6, y + 4);
        // The arc is the lower half of the 20 x 8 ellipse centred at y + 4. It joins the left edge
        // at (6, y + 4) to the right edge at (26, y + 4) through (16, y + 8).
        side.arcTo(QRectF(6, y, 20, 8), 180, 180);
        side.lineTo(26, y);
        p.drawPath(side);
        Shape(p, colour::lightAmber);
        p.drawEllipse(QRectF(6, y - 4, 20, 8));
    }
}

void Cuenta(QPainter& p) {
    Shape(p, colour::blue);
    p.drawRoundedRect(QRectF(3, 7, 26, 18), 3, 3);
    // With no pen, the stripe is inset by half the 1.5 outline width, giving 3 + 0.75 = 3.75 and
    // 26 − 1.5 = 24.5, so it fills the card edge to edge without covering the outline.
    p.setPen(Qt::NoPen);
    p.setBrush(colour::ink);
    p.drawRect(QRectF(3.75, 11, 24.5, 4));
    Shape(p, colour::amber, 1);
    p.drawRoundedRect(QRectF(6.5, 18, 6, 4), 1, 1);
    Stroke(p, colour::paper, 1.5);
    p.drawLine(QPointF(16, 20), QPointF(25, 20));
}

void Datos(QPainter& p) {
    Sheet(p, 7, 3, 18, 26, 4);
}

void Envio(QPainter& p) {
    Shape(p, colour::paper);
    p.drawRect(QRectF(3, 8, 26, 17));
    Shape(p, colour::lightBlue);
    Polygon(p, {{3, 8}, {29, 8}, {16, 18}});
    Stroke(p, colour::ink, 1.5);
    p.drawLine(QPointF(3, 25), QPointF(12.5, 15.5));
    p.drawLine(QPointF(29, 25), QPointF(19.5, 15.5));
}

void Generar(QPainter& p) {
    // A diskette.
    Shape(p, colour::blue);
    Polygon(p, {{4, 4}, {25, 4}, {28, 7}, {28, 28}, {4, 28}});
    Shape(p, colour::grey);
    p.drawRect(QRectF(10, 4, 12, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(colour::ink);
    p.drawRect(QRectF(17, 5.5, 3, 5));
    Shape(p, colour::paper);
    p.drawRect(QRectF(8, 16, 16, 12));
    Stroke(p, colour::grey, 1.5);
    p.drawLine(QPointF(11, 20), QPointF(21, 20));
    p.drawLine(QPointF(11, 24), QPointF(21, 24));
}

void Idioma(QPainter& p) {
    // A globe.
    Shape(p, colour::lightBlue);
    p.drawEllipse(QRectF(4, 4, 24, 24));
    Stroke(p, colour::blue, 1.5);
    // The narrow ellipse and the vertical line make the meridians. The outer ring is drawn again
    // in ink at the end so it lies over the ends of the blue lines.
    p.drawEllipse(QRectF(10.5, 4, 11, 24));
    p.drawLine(QPointF(16, 4), QPointF(16, 28));
    p.drawLine(QPointF(4, 16), QPointF(28, 16));
    p.drawLine(QPointF(6, 10), QPointF(26, 10));
    p.drawLine(QPointF(6, 22), QPointF(26, 22));
    Stroke(p, colour::ink, 1.5);
    p.drawEllipse(QRectF(4, 4, 24, 24));
}

void Importa(QPainter& p) {
    // A folder with an arrow going into it.
    Shape(p, colour::amber);
    Polygon(p, {{3, 10}, {11, 10}, {13.5, 13}, {29, 13}, {29, 28}, {3, 28}});
    Shape(p, colour::lightAmber);
    p.drawRect(QRectF(3, 16, 26, 12));
    Shape(p, colour::green, 1.2);
    // The arrow is drawn after the folder front so that it lies on top of the folder.
    Polygon(p, {{16, 25}, {10, 18.5}, {13.5, 18.5}, {13.5, 3}, {18.5, 3}, {18.5, 18.5}, {22, 18.5}});
}

void Discoduro(QPainter& p) {
    Shape(p, colour::grey);
    p.drawRoundedRect(QRectF(3, 9, 26, 14), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::green);
    p.drawEllipse(QRectF(23, 14.5, 3, 3));
    Stroke(p, colour::ink, 1.5);
    p.drawLine(QPointF(7, 16), QPointF(18, 16));
}

void Imprimir(QPainter& p) {
    Shape(p, colour::paper);
    p.drawRect(QRectF(9, 3, 14, 9));
    Shape(p, colour::grey);
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::green);
    p.drawEllipse(QRectF(23, 14, 3, 3));
    Shape(p, colour::paper);
    p.drawRect(QRectF(9, 19, 14, 10));
    Stroke(p, colour::grey, 1.5);
    p.drawLine(QPointF(12, 23), QPointF(20, 23));
    p.drawLine(QPointF(12, 26), QPointF(20, 26));
}

void Modificar(QPainter& p) {
    // A pencil across the square.
    p.save();
    p.translate(16, 16);
    p.rotate(-45);
    Shape(p, colour::amber);
    p.drawRect(QRectF(-8, -3.5, 16, 7));
    Shape(p, colour::red);
    p.drawRoundedRect(QRectF(8, -3.5, 5, 7), 1.5, 1.5);
    Shape(p, colour::lightAmber);
    Polygon(p, {{-8, -3.5}, {-14, 0}, {-8, 3.5}});
    // The graphite point is filled without an outline, so it reads as a solid tip on the wooden
    // cone.
    p.setPen(Qt::NoPen);
    p.setBrush(colour::ink);
    Polygon(p, {{-12, -1.2}, {-14.5, 0}, {-12, 1.2}});
    p.restore();
}

void Nuevo(QPainter& p) {
    Sheet(p, 5, 3, 17, 24, 3);
    Shape(p, colour::green);
    p.drawEllipse(QRectF(17, 17, 12, 12));
    Stroke(p, colour::paper, 2);
    p.drawLine(QPointF(23, 19.5), QPointF(23, 26.5));
    p.drawLine(QPointF(19.5, 23), QPointF(26.5, 23));
}

void Panprin(QPainter& p) {
    // A house.
    Shape(p, colour::paper);
    p.drawRect(QRectF(7, 15, 18, 13));
    Shape(p, colour::red);
    Polygon(p, {{3, 16}, {16, 4}, {29, 16}});
    Shape(p, colour::blue);
    p.drawRect(QRectF(13.5, 19, 5, 9));
}

void Salir(QPainter& p) {
    // An open door with an arrow going out.
    Shape(p, colour::grey);
    p.drawRect(QRectF(5, 3, 15, 26));
    Shape(p, colour::amber);
    Polygon(p, {{5, 3}, {14, 6}, {14, 31}, {5, 29}});
    p.setPen(Qt::NoPen);
    p.setBrush(colour::ink);
    p.drawEllipse(QRectF(10.5, 16, 2.5, 2.5));
    Shape(p, colour::green, 1.2);
    Polygon(p, {{30, 16}, {24, 10}, {24, 13.5}, {17, 13.5}, {17, 18.5}, {24, 18.5}, {24, 22}});
}

void Selec(QPainter& p) {
    // A list with its chosen row marked.
    Shape(p, colour::paper);
    p.drawRect(QRectF(3, 4, 20, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(colour::lightBlue);
    // The highlight is inset by half the outline width (3 + 0.75, 20 − 1.5) so the list's border
    // stays visible.
    p.drawRect(QRectF(3.75, 13, 18.5, 6));
    Stroke(p, colour::grey, 1.5);
    p.drawLine(QPointF(6, 9), QPointF(20, 9));
    p.drawLine(QPointF(6, 23), QPointF(20, 23));
    Stroke(p, colour::blue, 1.5);
    p.drawLine(QPointF(6, 16), QPointF(20, 16));
    Stroke(p, colour::green, 3.5);
    // The check mark is drawn last and reaches past the list's right edge to x = 29.5, so it sits
    // on top of everything else.
    Polyline(p, {{20, 17}, {23.5, 21}, {29.5, 12}});
}

void Cees(QPainter& p) {
    // A workplace building.
    Shape(p, colour::lightBlue);
    p.drawRect(QRectF(6, 4, 20, 25));
    p.setPen(Qt::NoPen);
    p.setBrush(colour::blue);
    for (qreal y : {8.0, 14.0}) {
        for (qreal x : {9.5, 14.5, 19.5}) p.drawRect(QRectF(x, y, 3, 3.5));
    }
    Shape(p, colour::amber);
    p.drawRect(QRectF(13, 21, 6, 8));
}

void Contrata(QPainter& p) {
    // A contract: a sheet with a signature and a seal.
    Sheet(p, 5, 3, 20, 26, 2);
    Stroke(p, colour::blue, 1.5);
    QPainterPath sign;
    sign.moveTo(8, 23);
    sign.cubicTo(10, 17, 12, 27, 14, 22);
    sign.cubicTo(15, 19, 17, 25, 19, 22);
    p.drawPath(sign);
    Shape(p, colour::red, 1.2);
    p.drawEllipse(QRectF(19, 20, 9, 9));
}

void Inserta(QPainter& p) {
    Shape(p, colour::green);
    p.drawEllipse(QRectF(4, 4, 24, 24));
    Stroke(p, colour::paper, 3.5);
    p.drawLine(QPointF(16, 9.5), QPointF(16, 22.5));
    p.drawLine(QPointF(9.5, 16), QPointF(22.5, 16));
}

void Programa(QPainter& p) {
    // The program's mark: a ring with a tail on a blue square.
    Badge(p, colour::blue);
    p.drawEllipse(QRectF(8.5, 8.5, 14, 14));
    p.drawLine(QPointF(19, 19), QPointF(24, 24));
}

// Paints a drawing scaled into a rectangle, centred and square.
void PaintDrawing(DrawFn draw, QPainter& p, const QRectF& rect) {
    // The drawing is kept square at the smaller side. For a 48 x 32 rectangle, side is 32: the
    // drawing shifts right by (48 − 32) / 2 = 8 and scales by 1. An empty or inverted rectangle
    // paints nothing.
    const qreal side = qMin(rect.width(), rect.height());
    if (side <= 0) return;
    p.save();
    // The antialias hint is set after save, so the caller's own hint comes back at restore.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
    p.scale(side / 32.0, side / 32.0);
    draw(p);
    p.restore();
}

class DrawnIconEngine : public QIconEngine {
public:
    explicit DrawnIconEngine(DrawFn draw) : draw_(draw) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        if (mode == QIcon::Disabled) {
            // Disabled icons are rendered at the device pixel ratio so the greyed image stays
            // sharp. At ratio 2, a 16 x 16 rect gets a 32 x 32 image that is drawn back into 16 x
            // 16. With no device, the ratio falls back to 1.
            const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            QImage image = Render(rect.size() * ratio, mode);
            image.setDevicePixelRatio(ratio);
            painter->drawImage(rect, image);
        } else {
            PaintDrawing(draw_, *painter, rect);
        }
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return QPixmap::fromImage(Render(size, mode));
    }

    // The engine holds nothing but the function pointer, so copying that pointer is a full copy.
    QIconEngine* clone() const override { return new DrawnIconEngine(draw_); }

    // These are only the sizes reported to Qt; since the drawings are vector, pixmap and paint
    // render at any size requested.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    }

    QString key() const override { return QStringLiteral("QzDrawnIconEngine"); }

private:
    // The drawing on a transparent image; disabled icons in pale grey.
    QImage Render(const QSize& size, QIcon::Mode mode) const {
        // The image is painted in premultiplied form, then converted to straight ARGB32 below so
        // the grey formula reads unpremultiplied colour values.
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // An image with no pixels is returned as it is, transparent, without opening a painter on
        // it.
        if (size.isEmpty()) return image;
        {
            // The painter lives only inside this block, so painting has finished before the pixels
            // are converted and read below.
            QPainter p(&image);
            PaintDrawing(draw_, p, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        if (mode == QIcon::Disabled) {
            image = image.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    // The grey lightness is mapped into 128..255 and the alpha is halved. An
                    // opaque black pixel becomes (128, 128, 128) at alpha 127, and white stays
                    // 255.
                    const int g = 128 + qGray(line[x]) / 2;
                    line[x] = qRgba(g, g, g, qAlpha(line[x]) / 2);
                }
            }
        }
        return image;
    }

    DrawFn draw_;
};

struct NamedIcon {
    const char* themeName;  // freedesktop icon name, or nullptr for our drawing only
    DrawFn draw;
};

const QHash<QString, NamedIcon>& NamedIcons() {
    // Built once, on the first call. Keys are matched exactly, case included. DISQUETE and GENERAR
    // share one drawing, and entries with nullptr use only the drawing.
    static const QHash<QString, NamedIcon> icons{
        {QStringLiteral("0RQ05"), {nullptr, &Programa}},
        {QStringLiteral("ACEPTAR"), {"dialog-ok", &Aceptar}},
        {QStringLiteral("ANTERIOR"), {"go-previous", &Anterior}},
        {QStringLiteral("BORRAR"), {"edit-delete", &Borrar}},
        {QStringLiteral("CALIDAD"), {nullptr, &Calidad}},
        {QStringLiteral("CANCELAR"), {"dialog-cancel", &Cancelar}},
        {QStringLiteral("CEES"), {nullptr, &Cees}},
        {QStringLiteral("COMP"), {"accessories-calculator", &Comp}},
        {QStringLiteral("CONTRATA"), {nullptr, &Contrata}},
        {QStringLiteral("CUENTA"), {nullptr, &Cuenta}},
        {QStringLiteral("DATOS"), {"x-office-document", &Datos}},
        {QStringLiteral("DISCODURO"), {"drive-harddisk", &Discoduro}},
        {QStringLiteral("DISQUETE"), {"media-floppy", &Generar}},
        {QStringLiteral("ENVIO"), {"mail-send", &Envio}},
        {QStringLiteral("GENERAR"), {"document-save", &Generar}},
        {QStringLiteral("IDIOMA"), {"preferences-desktop-locale", &Idioma}},
        {QStringLiteral("IMPORTA"), {"document-open", &Importa}},
        {QStringLiteral("IMPRIMIR"), {"document-print", &Imprimir}},
        {QStringLiteral("INDEFINIDO"), {nullptr, &Indefinido}},
        {QStringLiteral("INSERTA"), {"list-add", &Inserta}},
        {QStringLiteral("MODIFICAR"), {"document-edit", &Modificar}},
        {QStringLiteral("NUEVO"), {"document-new", &Nuevo}},
        {QStringLiteral("PANPRIN"), {"go-home", &Panprin}},
        {QStringLiteral("SALIR"), {"application-exit", &Salir}},
        {QStringLiteral("SELEC"), {nullptr, &Selec}},
        {QStringLiteral("SIGUIENTE"), {"go-next", &Siguiente}},
        {QStringLiteral("TRANSFORMA"), {nullptr, &Transforma}},
    };
    return icons;
}

}  // namespace

QIcon Icono(const QString& nombre) {
    const auto& icons = NamedIcons();
    const auto it = icons.constFind(nombre);
    if (it == icons.constEnd()) return QIcon();
    // The QIcon takes ownership of the engine created here.
    QIcon drawn(new DrawnIconEngine(it->draw));
    if (!it->themeName) return drawn;
    // fromTheme returns the drawn icon when the current theme has no icon of that name. Entries
    // without a theme name return the drawing above and skip the lookup.
    return QIcon::fromTheme(QString::fromLatin1(it->themeName), drawn);
}
