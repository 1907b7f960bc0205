#pragma once

namespace ui {

// Keeps the second press of a double-click from reaching a control that the
// first click brought up: a double-click reaches only the control that took
// its first press, so a click that opens a screen, a page or a question does
// not also press the control that now lies under the pointer. Installed once
// on the application; installing it again does nothing.
void guardDoubleClicks();

}  // namespace ui
