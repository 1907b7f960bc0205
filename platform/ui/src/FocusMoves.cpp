#include "ui/FocusMoves.h"

#include <QPointer>
#include <QWidget>

#include <map>

namespace ui {

namespace {

bool insideWindow(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
}

struct Entered {
    QPointer<QWidget> widget;
    FocusMoves* box = nullptr;
};

// The entered box of each window. A window's entry outlives it only with a null
// widget, since the box goes with its window.
std::map<const QWidget*, Entered>& entered() {
    static std::map<const QWidget*, Entered> boxes;
    return boxes;
}

bool onShow(const QWidget* self) { return self->isVisible() && self->window()->isVisible(); }

// The box went out of sight with a page of a tab control or stack, turned
// while the window stays on show: the user has moved on from it.
bool pageTurned(const QWidget* self) {
    if (self->isVisible() || !self->window()->isVisible()) return false;
    const QWidget* hidden = nullptr;  // the outermost part hidden of its own
    for (const QWidget* w = self; w && !w->isWindow(); w = w->parentWidget())
        if (w->isHidden()) hidden = w;
    const QWidget* holder = hidden ? hidden->parentWidget() : nullptr;
    return holder && holder->inherits("QStackedWidget") && holder->isVisible();
}

}  // namespace

FocusMoves::~FocusMoves() {
    auto& boxes = entered();
    for (auto it = boxes.begin(); it != boxes.end();) {
        if (it->second.box == this || !it->second.widget) it = boxes.erase(it);
        else ++it;
    }
}

bool FocusMoves::movesIn(QWidget* self, Qt::FocusReason reason) {
    if (!onShow(self)) return false;
    Entered& e = entered()[self->window()];
    if (e.widget == self) {
        if (!insideWindow(reason)) return false;  // back to the box that had it
    } else if (e.widget && e.box) {
        FocusMoves* before = e.box;
        const bool shown = onShow(e.widget) || pageTurned(e.widget);
        e = {};
        if (shown) before->leftUnseen();
        if (!self->hasFocus()) return false;  // the leaving step moved the focus on
    }
    Entered& now = entered()[self->window()];
    now.widget = self;
    now.box = this;
    return true;
}

bool FocusMoves::movesOut(QWidget* self, Qt::FocusReason reason) {
    const bool shown = onShow(self);
    if (shown && !insideWindow(reason)) return false;  // the box keeps the focus of its window
    auto& boxes = entered();
    auto it = boxes.find(self->window());
    if (it != boxes.end() && it->second.widget == self) boxes.erase(it);
    return shown || pageTurned(self);
}

}  // namespace ui
