#include "ui/DoubleClick.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

class DoubleClickGuard : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return false;  // every event of the program passes here: the others at once
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget) return false;
        switch (type) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // the same press on its way up to the parents of the one that took it
            if (first_ && mouse->timestamp() == time_ && widget->isAncestorOf(first_)) return false;
            first_ = widget;
            time_ = mouse->timestamp();
            return false;
        }
        case QEvent::MouseButtonDblClick: {
            if (first_ && (widget == first_ || widget->isAncestorOf(first_))) return false;
            // its release goes with it
            eaten_ = static_cast<QMouseEvent*>(event)->button();
            event->accept();
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (eaten_ != Qt::NoButton && static_cast<QMouseEvent*>(event)->button() == eaten_) {
                eaten_ = Qt::NoButton;
                event->accept();
                return true;
            }
            return false;
        default: return false;
        }
    }

private:
    QPointer<QWidget> first_;  // the control that took the last first press
    quint64 time_ = 0;
    Qt::MouseButton eaten_ = Qt::NoButton;
};

}  // namespace

void guardDoubleClicks() {
    static QPointer<DoubleClickGuard> guard;
    if (guard || !qApp) return;
    guard = new DoubleClickGuard(qApp);
    qApp->installEventFilter(guard);
}

}  // namespace ui
