#include "ui/Modal.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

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

class ModalKeeper : public QObject {
public:
    ModalKeeper(QWidget* main, QObject* parent) : QObject(parent), main_(main) {}

    void setMain(QWidget* main) { main_ = main; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::WindowStateChange && type != QEvent::WindowActivate && type != QEvent::Show) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !main_ || !w->isWindow()) return false;
        if (w == main_.data()) {
            const bool back = (type == QEvent::WindowStateChange && !main_->isMinimized()) ||
                              type == QEvent::WindowActivate || type == QEvent::Show;
            if (back) bringBack();
        } else if (isModalWindow(w)) {
            if (type == QEvent::WindowStateChange && w->isMinimized() && !main_->isMinimized()) {
                // what the user gets back by the main window
                main_->showMinimized();
            } else if (!w->isMinimized() && main_->isMinimized() && type != QEvent::Show) {
                // A modal window back in front brings the program with it. This also
                // mends a window manager's late word that the dialog was minimised,
                // which minimised the main window again after the user restored it.
                main_->showNormal();
            }
        }
        return false;
    }

private:
    void bringBack() {
        QWidget* front = QApplication::activeModalWidget();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == main_.data() || !isModalWindow(w) || !w->isMinimized()) continue;
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            w->show();
        }
        if (front && front != main_.data()) {
            front->raise();
            front->activateWindow();
        }
    }

    QPointer<QWidget> main_;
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
