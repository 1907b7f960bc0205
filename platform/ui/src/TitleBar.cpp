/*
 * Header strip that paints a vertical gradient, a highlight along the top edge, a rule along the
 * bottom, an optional icon, and a title followed by a lighter subtitle, both elided to fit.
 * Setters store their value and schedule a repaint; text, size and font changes also refresh the
 * accessible name or tooltip. updateTip() shows the full name as a tooltip only while the
 * preferred width exceeds the actual width, so it runs again on every resize.
 */
#include "ui/TitleBar.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

namespace ui {

namespace {

struct Scheme {
    QColor top, bottom, line, title, subtitle;
    int lineWidth;
};

// Schemes 1 and 2 are chosen explicitly; any other number, including 0, gets the default. Only
// scheme 2 draws a 2-pixel bottom rule.
Scheme scheme(int n) {
    switch (n) {
    case 2:
        return {QColor(0x27, 0x58, 0x96), QColor(0x16, 0x3a, 0x69),
                QColor(0xe3, 0x9b, 0x34), Qt::white,
                QColor(0xd2, 0xde, 0xee), 2};
    case 1:
        return {QColor(0x60, 0x8b, 0xc4), QColor(0x41, 0x6c, 0xa6),
                QColor(0x2c, 0x50, 0x84), Qt::white,
                QColor(0xe4, 0xec, 0xf7), 1};
    default:
        return {QColor(0xf1, 0xf5, 0xfa), QColor(0xd7, 0xe2, 0xef), QColor(0x9c, 0xb1, 0xcb),
                QColor(0x1b, 0x33, 0x55), QColor(0x3c, 0x55, 0x78), 1};
    }
}

constexpr int kPadding = 6;

}  // namespace

TitleBar::TitleBar(QWidget* parent) : QWidget(parent) {
    // paintEvent fills every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TitleBar::setTitulo(const QString& text) {
    titulo_ = text;
    texts_changed();
}

void TitleBar::setSubtitulo(const QString& text) {
    subtitulo_ = text;
    texts_changed();
}

void TitleBar::setPicture(const QIcon& icon) {
    picture_ = icon;
    update();
}

void TitleBar::setTitleSize(int points) {
    // Negative sizes clamp to 0, which titleFont() treats as keeping the widget's own point size.
    titleSize_ = points < 0 ? 0 : points;
    updateGeometry();
    updateTip();
    update();
}

void TitleBar::setTitleBold(bool bold) {
    titleBold_ = bold;
    updateTip();
    update();
}

void TitleBar::setColorScheme(int n) {
    colorScheme_ = n;
    update();
}

void TitleBar::texts_changed() {
    QString name = titulo_;
    // Title and subtitle are joined with a space only when both are present.
    if (!subtitulo_.isEmpty()) name += name.isEmpty() ? subtitulo_ : QStringLiteral(" ") + subtitulo_;
    setAccessibleName(name);
    updateTip();
    update();
}

void TitleBar::updateTip() {
    setToolTip(sizeHint().width() > width() ? accessibleName() : QString());
}

void TitleBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateTip();
}

QFont TitleBar::titleFont() const {
    QFont f = font();
    if (titleSize_ > 0) f.setPointSize(titleSize_);
    f.setBold(titleBold_);
    return f;
}

QFont TitleBar::subtitleFont() const {
    QFont f = titleFont();
    f.setBold(false);
    return f;
}

QSize TitleBar::sizeHint() const {
    const QFontMetrics fm(titleFont());
    // The subtitle is measured in the title font; the height leaves 4 pixels above and below one
    // line of it.
    return {fm.horizontalAdvance(titulo_ + QLatin1Char(' ') + subtitulo_) + 4 * kPadding + fm.height(),
            fm.height() + 8};
}

QSize TitleBar::minimumSizeHint() const {
    return {4 * kPadding, QFontMetrics(titleFont()).height() + 2};
}

void TitleBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // A font change alters sizeHint(), so the layout and the tooltip decision are refreshed.
        updateGeometry();
        updateTip();
    }
    QWidget::changeEvent(event);
}

void TitleBar::paintEvent(QPaintEvent*) {
    const Scheme s = scheme(colorScheme_);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);

    const QRect r = rect();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, s.top);
    g.setColorAt(1, s.bottom);
    p.fillRect(r, g);
    // a faint highlight under the top edge and the scheme's line along the bottom
    p.setPen(QColor(255, 255, 255, colorScheme_ == 0 ? 170 : 60));
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.fillRect(QRect(r.left(), r.bottom() - s.lineWidth + 1, r.width(), s.lineWidth), s.line);

    // Icon and texts are centered in the band above the bottom rule.
    const int band = r.height() - s.lineWidth;
    int x = kPadding;
    if (!picture_.isNull()) {
        // Icon side is the band less 6, held between 8 and 32: a 30-pixel band gives 24.
        const int side = qBound(8, band - 6, 32);
        const QRect iconRect(x, (band - side) / 2, side, side);
        picture_.paint(&p, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        x += side + kPadding;
    }

    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect textArea(x, 0, r.width() - x - kPadding, band);
    const QFont tf = titleFont();
    const QFontMetrics tfm(tf);
    const QString title = tfm.elidedText(titulo_, Qt::ElideRight, textArea.width());
    p.setFont(tf);
    p.setPen(s.title);
    p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);

    if (!subtitulo_.isEmpty()) {
        // The subtitle starts two space widths after the elided title, or at the left when there
        // is no title; if no width is left it is not drawn.
        const int used =
            titulo_.isEmpty() ? 0 : tfm.horizontalAdvance(title) + tfm.horizontalAdvance(QLatin1Char(' ')) * 2;
        const QRect subArea = textArea.adjusted(used, 0, 0, 0);
        if (subArea.width() > 0) {
            const QFont sf = subtitleFont();
            p.setFont(sf);
            p.setPen(s.subtitle);
            p.drawText(subArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       QFontMetrics(sf).elidedText(subtitulo_, Qt::ElideRight, subArea.width()));
        }
    }
}

}  // namespace ui
