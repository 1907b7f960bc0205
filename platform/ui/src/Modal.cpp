#include "ui/Modal.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "ui/NoClose.h"

namespace ui {

namespace {

constexpr char kBorderName[] = "qzModalBorder";

// The fixed border of a window without a frame of its own.
class Border : public QObject {
public:
    explicit Border(QObject* parent) : QObject(parent) { setObjectName(QLatin1String(kBorderName)); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* window = static_cast<QWidget*>(watched);
            QPainter p(window);
            qDrawWinPanel(&p, window->rect(), window->palette(), false);
        }
        return false;
    }
};

bool isModalWindow(const QWidget* w) {
    return w->isWindow() && w->windowModality() != Qt::NonModal && w->isVisible();
}

// A window manager reports a change of state in several steps, and may report
// a window minimised after the program has already restored it. The keeper
// therefore acts on a change of one window only once the states have settled,
// on the states as they are then and on which window changed last.
class ModalKeeper : public QObject {
public:
    ModalKeeper(QWidget* main, QObject* parent) : QObject(parent), main_(main) {
        settle_.setSingleShot(true);
        settle_.setInterval(kSettleMs);
        connect(&settle_, &QTimer::timeout, this, [this] { reconcile(); });
    }

    void setMain(QWidget* main) { main_ = main; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::WindowStateChange && type != QEvent::WindowActivate && type != QEvent::Show) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !main_ || !w->isWindow()) return false;
        if (w == main_.data()) {
            if (type == QEvent::WindowStateChange) {
                last_ = w;
                settle_.start();
            }
            // the user's own return to the main window brings its dialogs back at once
            if (type != QEvent::WindowStateChange || !main_->isMinimized()) bringBack();
        } else if (type == QEvent::WindowStateChange && isModalWindow(w)) {
            last_ = w;
            settle_.start();
        }
        return false;
    }

private:
    static constexpr int kSettleMs = 250;

    void reconcile() {
        if (!main_ || !last_) return;
        QWidget* last = last_.data();
        const bool modalLast = last != main_.data() && isModalWindow(last);
        if (!main_->isMinimized()) {
            // a dialog minimised alone: what the user gets back by the main window
            if (modalLast && last->isMinimized()) main_->showMinimized();
            else bringBack();
        } else if (modalLast && !last->isMinimized()) {
            // a dialog brought back alone brings the program with it
            main_->showNormal();
        }
    }

    void bringBack() {
        QWidget* front = QApplication::activeModalWidget();
        bool restored = false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == main_.data() || !isModalWindow(w) || !w->isMinimized()) continue;
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            w->show();
            restored = true;
        }
        if (front && front != main_.data() && (restored || !front->isActiveWindow())) {
            front->raise();
            front->activateWindow();
        }
    }

    QPointer<QWidget> main_;
    QPointer<QWidget> last_;  // the window whose state changed last
    QTimer settle_;
};

}  // namespace

void setModalFrame(QDialog* dialog, ModalFrame frame) {
    if (!dialog) return;
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (frame == ModalFrame::Caption) flags |= Qt::WindowTitleHint;
    else flags |= Qt::FramelessWindowHint;
    dialog->setWindowFlags(flags);
    dialog->setModal(true);
    dialog->setSizeGripEnabled(false);
    if (frame == ModalFrame::None &&
        !dialog->findChild<QObject*>(QLatin1String(kBorderName), Qt::FindDirectChildrenOnly))
        dialog->installEventFilter(new Border(dialog));
    removeCloseButton(dialog);
}

void makeModal(QDialog* dialog, ModalFrame frame, const QSize& fixedSize) {
    if (!dialog) return;
    setModalFrame(dialog, frame);
    dialog->setFixedSize(fixedSize);
}

void centerModal(QWidget* window, CenterOn where) {
    if (!window) return;
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QPoint middle = window->rect().center();
    if (where == CenterOn::OwnerFrame) {
        if (owner) window->move(owner->frameGeometry().center() - middle);
        return;
    }
    if (where == CenterOn::OwnerElseScreen && owner) {
        window->move(owner->geometry().center() - middle);
        return;
    }
    if (const QScreen* screen = window->screen()) window->move(screen->availableGeometry().center() - middle);
}

void keepModalsInFront(QWidget* main) {
    static QPointer<ModalKeeper> keeper;
    if (!qApp || !main) return;
    if (keeper) {
        keeper->setMain(main);
        return;
    }
    keeper = new ModalKeeper(main, qApp);
    qApp->installEventFilter(keeper);
}

}  // namespace ui
