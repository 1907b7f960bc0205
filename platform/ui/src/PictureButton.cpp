/*
 * Push button that paints its icon above its caption once it is tall enough, and otherwise uses
 * the standard button painting. sizeHint() asks for exactly the height stacked() requires, so a
 * button laid out at its hint paints stacked.
 */
#include "ui/PictureButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace ui {

namespace {
constexpr int kGap = 3;
constexpr int kMargin = 5;
}  // namespace

PictureButton::PictureButton(QWidget* parent) : QPushButton(parent) {
    setIconSize(QSize(24, 24));
}

PictureButton::PictureButton(const QIcon& icon, const QString& text, QWidget* parent) : PictureButton(parent) {
    setIcon(icon);
    setText(text);
}

bool PictureButton::stacked() const {
    // E.g. a 24-pixel icon and a 16-pixel font height need 24 + 16 + 3 + 10 = 53 pixels.
    return !icon().isNull() && !text().isEmpty() &&
           height() >= iconSize().height() + fontMetrics().height() + kGap + 2 * kMargin;
}

QSize PictureButton::sizeHint() const {
    if (icon().isNull() || text().isEmpty()) return QPushButton::sizeHint();
    const QFontMetrics fm = fontMetrics();
    // Four margins of width against two of height give extra horizontal room around the wider of
    // icon and caption.
    const int w = qMax(iconSize().width(), fm.horizontalAdvance(text())) + 4 * kMargin;
    const int h = iconSize().height() + kGap + fm.height() + 2 * kMargin;
    return {w, h};
}

void PictureButton::paintEvent(QPaintEvent* event) {
    if (!stacked()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    // Text and icon are cleared so the bevel is drawn bare; both are painted below by hand.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);

    const QFontMetrics fm = fontMetrics();
    const QRect inner = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // Wraps only when the caption is too wide and two lines fit; otherwise one line, elided at the
    // right.
    const bool twoLines =
        fm.horizontalAdvance(caption) > inner.width() && inner.height() >= iconSize().height() + kGap + 2 * fm.height();
    const int textLines = twoLines ? 2 : 1;
    const int block = iconSize().height() + kGap + textLines * fm.height();
    int top = inner.top() + (inner.height() - block) / 2;
    const bool pressed = isDown() || isChecked();
    // Icon and text move one pixel right and down while the button is down or checked.
    const int shift = pressed ? 1 : 0;

    const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled : (underMouse() ? QIcon::Active : QIcon::Normal);
    const QRect iconRect(inner.left() + (inner.width() - iconSize().width()) / 2 + shift, top + shift,
                         iconSize().width(), iconSize().height());
    icon().paint(&p, iconRect, Qt::AlignCenter, mode);

    const QRect textRect(inner.left() + shift, top + iconSize().height() + kGap + shift, inner.width(),
                         textLines * fm.height());
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic |
                      (textLines > 1 ? Qt::TextWordWrap : Qt::TextSingleLine);
    const QString shown = textLines > 1 ? caption : fm.elidedText(caption, Qt::ElideRight, inner.width());
    p.drawItemText(textRect, flags, opt.palette, isEnabled(), shown, QPalette::ButtonText);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus rect comes from the option whose text and icon were cleared.
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &opt, this);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

}  // namespace ui
