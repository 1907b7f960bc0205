#pragma once
#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

// Sizes and positions of the screens are given in twips: 15 twips make one pixel.
inline constexpr int kTwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel.
constexpr int twipsToPixels(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

constexpr int pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

QSize twipsSize(int width, int height);
QRect twipsRect(int left, int top, int width, int height);

// Places a child widget by its design geometry in twips.
void setTwipsGeometry(QWidget* widget, int left, int top, int width, int height);

}  // namespace ui
