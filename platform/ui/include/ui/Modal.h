#pragma once

class QDialog;
class QSize;
class QWidget;

namespace ui {

// The frame that a modal screen or dialog asks the window manager for.
enum class ModalFrame {
    Caption,  // a title bar with the caption alone: no menu, minimise, maximise or close button
    None,     // no title bar: only a fixed border, which the window draws itself
};

// Gives a modal screen or dialog, before it is shown, the window type and hints
// that ask for its frame: a modal dialog, transient for the window that owns it
// (its parent), without minimise, maximise or close buttons and without a size
// grip, that refuses the window manager's close requests. The dialog gives
// itself its fixed size.
void setModalFrame(QDialog* dialog, ModalFrame frame);

// What a modal dialog does first: its frame as above and its fixed size.
void makeModal(QDialog* dialog, ModalFrame frame, const QSize& fixedSize);

// Where a modal window is placed, centred, once it has its size.
enum class CenterOn {
    OwnerFrame,       // the frame of its parent's window; left where it is without a parent
    OwnerElseScreen,  // the geometry of its parent's window, else the available screen
    Screen,           // the available geometry of its screen
};

void centerModal(QWidget* window, CenterOn where);

// Keeps the program's modal windows with its main window, for window managers
// that minimise them all the same: a modal window minimised takes the main
// window with it, and when the main window is activated or restored a
// minimised modal window comes back in front of it, active. Installed once;
// called again it follows the main window given.
void keepModalsInFront(QWidget* main);

}  // namespace ui
