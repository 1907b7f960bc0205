#pragma once
#include "ui/MultiLineBox.h"

// A text box of several lines of the data pages (ui::MultiLineBox): what the
// user enters is upper-cased and kept to what the stored text can hold, as in
// the one-line boxes; the program's own setText() takes any text. It takes the
// focus colour and selects its text when entered, unless it is read-only.
class CajaLineas : public ui::MultiLineBox {
    Q_OBJECT

public:
    explicit CajaLineas(QWidget* parent = nullptr);
};
