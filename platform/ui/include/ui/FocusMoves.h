#pragma once
#include <Qt>

class QWidget;

namespace ui {

// Tells a box of the data pages which focus changes are moves of the focus
// inside its window, the ones its gotFocus and lostFocus report: not the
// window becoming inactive or active again, a popup or menu opening or closing,
// nor the box or its window being hidden or closed. A box whose page of a tab
// control is turned away while it has the focus is left, as the user has moved
// on. A box that was given the focus while its window was inactive (after a
// message box, say) is entered when the window becomes active, and the box
// entered before it is left first.
class FocusMoves {
public:
    FocusMoves() = default;
    FocusMoves(const FocusMoves&) = delete;
    FocusMoves& operator=(const FocusMoves&) = delete;

protected:
    ~FocusMoves();

    // From the box's focusInEvent / focusOutEvent: whether to report the move.
    bool movesIn(QWidget* self, Qt::FocusReason reason);
    bool movesOut(QWidget* self, Qt::FocusReason reason);

    // The box's leaving step, for a box left while its window was inactive.
    virtual void leftUnseen() = 0;
};

}  // namespace ui
