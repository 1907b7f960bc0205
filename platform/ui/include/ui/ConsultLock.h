#pragma once

class QComboBox;
class QWidget;

namespace ui {

// Consult-only mode of the data pages.

// A locked text box (line edit, text edit, spin box) keeps its value, takes the
// focus and lets its text be selected, but refuses typing.
void lockTextBox(QWidget* box, bool locked = true);

// A locked combo box looks and reads as usual but refuses every change by mouse,
// wheel and keyboard; the program can still set its value.
void lockComboBox(QComboBox* combo, bool locked = true);

// Whether a text box or combo box is locked.
bool isLocked(const QWidget* control);

}  // namespace ui
