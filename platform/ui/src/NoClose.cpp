#include "ui/NoClose.h"

#include <QCloseEvent>
#include <QWidget>

namespace ui {

namespace {

// A close request that comes from outside the program arrives as a spontaneous
// close event; the program's own close() does not.
constexpr char kRefuserName[] = "qzCloseRefuser";

class CloseRefuser : public QObject {
public:
    explicit CloseRefuser(QObject* parent) : QObject(parent) { setObjectName(QLatin1String(kRefuserName)); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return false;
    }
};

}  // namespace

void removeCloseButton(QWidget* window) {
    if (!window || hasCloseButtonRemoved(window)) return;
    const bool visible = window->isVisible();
    Qt::WindowFlags flags = window->windowFlags();
    if (!(flags & Qt::CustomizeWindowHint))  // keep the other buttons a plain window has
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    flags &= ~Qt::WindowCloseButtonHint;
    window->setWindowFlags(flags);
    window->installEventFilter(new CloseRefuser(window));
    if (visible) window->show();
}

bool hasCloseButtonRemoved(const QWidget* window) {
    return window && dynamic_cast<CloseRefuser*>(
                         window->findChild<QObject*>(QLatin1String(kRefuserName), Qt::FindDirectChildrenOnly));
}

}  // namespace ui
