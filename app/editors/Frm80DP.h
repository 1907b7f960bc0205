#pragma once
#include "ui/Navigator.h"

// The person page of a worker of the open aid line (gsOperacion): the first of
// the two pages of a worker's record. Its Next button hides it and opens the
// line's contract page, which closes it or shows it again as it was left.
class Frm80DP : public ui::ChildScreen {
    Q_OBJECT

public:
    explicit Frm80DP(QWidget* parent = nullptr);
};
