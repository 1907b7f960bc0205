/*
 * Shows a label's text cut with a trailing ellipsis to fit its width. The full text is kept apart
 * from the shown text and also becomes the tooltip and accessible name. elide() recomputes the
 * shown text when the full text is set, on resize and on font change.
 */
#include "ui/ElidedLabel.h"

#include <QEvent>
#include <QFontMetrics>

namespace ui {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // An Ignored width lets layouts shrink the label below its text; the ellipsis then takes up
    // the slack.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text) {
    full_ = text;
    setToolTip(text);
    setAccessibleName(text);
    elide();
}

QSize ElidedLabel::sizeHint() const {
    return minimumSizeHint();
}

QSize ElidedLabel::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    // Narrowest width that is still useful: one ellipsis plus margins and frame.
    return {fontMetrics().horizontalAdvance(QChar(0x2026)) + m.left() + m.right() + 2 * frameWidth(),
            QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) elide();
}

void ElidedLabel::elide() {
    const QString shown = fontMetrics().elidedText(full_, Qt::ElideRight, textRoom(this));
    // Skips setText when nothing changed, sparing a relayout on each resize.
    if (shown != text()) setText(shown);
}

// A negative indent means QLabel's default: half an 'x' wide when framed, else none. The result is
// never below 0.
int textRoom(const QLabel* label) {
    int indent = label->indent();
    if (indent < 0) indent = label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    return qMax(0, label->contentsRect().width() - 2 * label->margin() - indent);
}

}  // namespace ui
