#pragma once

class QWidget;

namespace ui {

// Takes the close button off a top-level window and makes it refuse the close
// requests of the window manager (close box, Alt+F4, the window menu). Closing
// it from the program still works. Call it before the window is shown.
void removeCloseButton(QWidget* window);

// Whether removeCloseButton() was applied to the window.
bool hasCloseButtonRemoved(const QWidget* window);

}  // namespace ui
