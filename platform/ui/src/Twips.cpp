/*
 * Builds sizes and rectangles from twip values by converting each coordinate with twipsToPixels,
 * and applies such a rectangle as a widget's geometry.
 */
#include "ui/Twips.h"

#include <QWidget>

namespace ui {

QSize twipsSize(int width, int height) {
    return {twipsToPixels(width), twipsToPixels(height)};
}

QRect twipsRect(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

void setTwipsGeometry(QWidget* widget, int left, int top, int width, int height) {
    if (widget) widget->setGeometry(twipsRect(left, top, width, height));
}

}  // namespace ui
