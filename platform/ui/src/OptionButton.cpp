/*
 * Radio button whose label word-wraps, sized by height-for-width and painted by hand: the
 * indicator at the left, centered vertically, and wrapped text starting at textOffset().
 * textBounds() measures the wrapped label for a given widget width, and heightForWidth(),
 * sizeHint() and the focus frame all build on it.
 */
#include "ui/OptionButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace ui {

namespace {
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
}

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

OptionButton::OptionButton(const QString& text, QWidget* parent) : OptionButton(parent) {
    setText(text);
}

int OptionButton::indicatorWidth() const {
    QStyleOptionButton opt;
    opt.initFrom(this);
    return style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &opt, this);
}

int OptionButton::textOffset() const {
    QStyleOptionButton opt;
    opt.initFrom(this);
    return indicatorWidth() + style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &opt, this);
}

QRect OptionButton::textBounds(int width) const {
    // Width left for text after indicator, spacing and 2 pixels of slack, at least 1; 10000 acts
    // as an unbounded height. E.g. width 200 with offset 20 leaves 178.
    const int available = qMax(1, width - textOffset() - 2);
    return fontMetrics().boundingRect(QRect(0, 0, available, 10000), kTextFlags, text());
}

QSize OptionButton::sizeHint() const {
    // Measured unwrapped, so the preferred width keeps the label on one line.
    const QRect one = fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), kTextFlags, text());
    const int w = textOffset() + one.width() + 4;
    return {w, heightForWidth(w)};
}

QSize OptionButton::minimumSizeHint() const {
    // Room for about eight average characters on one line.
    return {textOffset() + fontMetrics().averageCharWidth() * 8, fontMetrics().height() + 4};
}

int OptionButton::heightForWidth(int width) const {
    QStyleOptionButton opt;
    opt.initFrom(this);
    const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &opt, this);
    return qMax(indicator, textBounds(width).height()) + 4;
}

bool OptionButton::hitButton(const QPoint& pos) const {
    // The whole widget is clickable, including empty space beside wrapped text.
    return rect().contains(pos);
}

void OptionButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);

    QStyleOptionButton indicator = opt;
    indicator.text.clear();
    indicator.icon = QIcon();
    const int iw = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &opt, this);
    const int ih = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &opt, this);
    indicator.rect = QRect(0, (height() - ih) / 2, iw, ih);
    p.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);

    const QRect area(textOffset(), 0, width() - textOffset(), height());
    p.drawItemText(area, kTextFlags, opt.palette, isEnabled(), opt.text, QPalette::WindowText);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        QRect bounds = textBounds(width());
        // The focus frame hugs the wrapped text, centered vertically like the text drawn with
        // AlignVCenter.
        bounds.moveTop((height() - bounds.height()) / 2);
        bounds.moveLeft(textOffset());
        focus.rect = bounds.adjusted(-2, -1, 2, 1);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

}  // namespace ui
