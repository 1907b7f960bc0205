/*
 * Icono resolves a name through a per-name cache, then through a fixed table that maps each known
 * name to a desktop theme icon name and a drawing function. A theme icon is used when the theme
 * has one; otherwise the drawing function paints the icon at several sizes. The first result is
 * kept for each name. Unknown names get a null icon and are not cached.
 */
#include "Iconos.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace {

using Dibujo = void (*)(QPainter&, qreal side);

// The disc is inset by 6% of the side on each edge, with its light spot above and left of the
// centre; the outline is at least 1 px wide (side 16 gives 16/24 ≈ 0.67, raised to 1).
void disco(QPainter& p, qreal side, QColor claro, QColor oscuro)
{
    const QRectF r(side * 0.06, side * 0.06, side * 0.88, side * 0.88);
    QRadialGradient g(r.center() - QPointF(side * 0.15, side * 0.18), side * 0.6);
    g.setColorAt(0, claro);
    g.setColorAt(1, oscuro);
    p.setBrush(g);
    p.setPen(QPen(oscuro.darker(125), qMax(1.0, side / 24.0)));
    p.drawEllipse(r);
}

void aceptar(QPainter& p, qreal side)
{
    disco(p, side, QColor(0x5c, 0xc8, 0x6e), QColor(0x23, 0x8a, 0x3b));
    QPainterPath v;
    v.moveTo(side * 0.28, side * 0.52);
    v.lineTo(side * 0.44, side * 0.68);
    v.lineTo(side * 0.73, side * 0.34);
    p.setBrush(Qt::NoBrush);
    // The stroke width scales with the size: 12% of 16 px is 1.92 px, and 12% of 64 px is 7.68 px.
    p.setPen(QPen(Qt::white, side * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(v);
}

void cancelar(QPainter& p, qreal side)
{
    disco(p, side, QColor(0xf0, 0x6a, 0x5f), QColor(0xb8, 0x27, 0x27));
    p.setPen(QPen(Qt::white, side * 0.12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(side * 0.34, side * 0.34), QPointF(side * 0.66, side * 0.66));
    p.drawLine(QPointF(side * 0.66, side * 0.34), QPointF(side * 0.34, side * 0.66));
}

// Each size is drawn into its own transparent pixmap, so QIcon can pick the closest one. The
// painter is ended before the pixmap is added.
QIcon dibuja(Dibujo dibujo)
{
    QIcon icon;
    for (int side : {16, 22, 24, 32, 48, 64}) {
        QPixmap pm(side, side);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        dibujo(p, side);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

struct Entrada {
    const char* tema;  // freedesktop name
    Dibujo dibujo;
};

const QHash<QString, Entrada>& tabla()
{
    static const QHash<QString, Entrada> t{
        {QStringLiteral("ACEPTAR"), {"dialog-ok", aceptar}},
        {QStringLiteral("CANCELAR"), {"dialog-cancel", cancelar}},
    };
    return t;
}

}  // namespace

QIcon Icono(const QString& nombre)
{
    // A name resolves only once, so the theme is looked up once per name for the life of the
    // program.
    static QHash<QString, QIcon> hechos;
    const auto hecho = hechos.constFind(nombre);
    if (hecho != hechos.cend())
        return *hecho;
    const auto e = tabla().constFind(nombre);
    if (e == tabla().cend())
        return {};
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(e->tema));
    if (icon.isNull())
        icon = dibuja(e->dibujo);
    hechos.insert(nombre, icon);
    return icon;
}
