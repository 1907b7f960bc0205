/*
 * Hosts ChildScreen widgets as frameless subwindows of a QMdiArea, keeping one Entry per open
 * screen. open() wraps and places a screen, show(), hide() and close() act on its wrapper, and
 * announce() runs the screen's shown() hook before emitting screenShown. Event filters refit
 * maximized screens when the viewport resizes and hide a wrapper when its screen hides itself. A
 * screen's destroyed signal reaches forget(), so close() and the destructor disconnect first.
 */
#include "ui/Navigator.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace ui {

ChildScreen::ChildScreen(QWidget* parent) : QWidget(parent) {}

Navigator::Navigator(QMdiArea* area) : QObject(area), area_(area), viewport_(area->viewport()) {
    viewport_->installEventFilter(this);
}

// Detaches each live screen, so a screen outliving the navigator neither calls forget() nor keeps
// a back pointer to it.
Navigator::~Navigator() {
    for (const Entry& e : entries_) {
        if (e.screen) {
            e.screen->removeEventFilter(this);
            disconnect(e.screen, nullptr, this, nullptr);
            e.screen->navigator_ = nullptr;
        }
    }
}

// Matches on the raw key, so an entry is still found after its screen pointer has gone null; a
// null argument never matches.
Navigator::Entry* Navigator::entry(const ChildScreen* screen) {
    for (Entry& e : entries_)
        if (screen && e.key == screen) return &e;
    return nullptr;
}

const Navigator::Entry* Navigator::entry(const ChildScreen* screen) const {
    return const_cast<Navigator*>(this)->entry(screen);
}

void Navigator::open(ChildScreen* screen, Placement placement) {
    if (!screen) return;
    if (entry(screen)) {
        show(screen);
        return;
    }
    // The size is captured before wrapping and restored after it, so fit() sizes a non-maximized
    // window from the screen's own size.
    const QSize size = screen->size();
    QMdiSubWindow* window = area_->addSubWindow(screen, Qt::SubWindow | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setContentsMargins(0, 0, 0, 0);
    screen->resize(size);
    screen->navigator_ = this;
    entries_.append({screen, window, placement, screen});
    connect(screen, &QObject::destroyed, this, &Navigator::forget);
    screen->installEventFilter(this);
    fit(entries_.last());
    screen->show();
    window->show();
    area_->setActiveSubWindow(window);
    announce(screen);
}

// Maximized covers the whole viewport; otherwise the window sits at the origin at the screen's
// size, e.g. a 400x300 screen gives (0,0,400,300).
void Navigator::fit(const Entry& e) {
    if (!e.window || !e.screen) return;
    if (e.placement == Placement::Maximized) e.window->setGeometry(viewport_->rect());
    else e.window->setGeometry(QRect(QPoint(0, 0), e.screen->size()));
}

void Navigator::hide(ChildScreen* screen) {
    if (Entry* e = entry(screen); e && e->window) e->window->hide();
}

void Navigator::show(ChildScreen* screen) {
    Entry* e = entry(screen);
    if (!e || !e->window || isShown(screen)) return;
    screen->show();
    fit(*e);
    e->window->show();
    area_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(e->window.data()));
    announce(screen);
}

void Navigator::close(ChildScreen* screen) {
    Entry* e = entry(screen);
    if (!e) return;
    // Guarded copy taken before the entry, which holds the window pointer, is removed.
    QPointer<QMdiSubWindow> window = qobject_cast<QMdiSubWindow*>(e->window.data());
    screen->removeEventFilter(this);
    disconnect(screen, nullptr, this, nullptr);
    screen->navigator_ = nullptr;
    entries_.removeIf([screen](const Entry& x) { return x.screen == screen; });
    if (window) {
        window->hide();
        // The screen is a child of the subwindow, so deleting the window later deletes the screen
        // with it.
        area_->removeSubWindow(window);
        window->deleteLater();
    } else {
        screen->hide();
        screen->deleteLater();
    }
}

void Navigator::closeAll() {
    // screens() returns a separate list, so close() may shrink entries_ during this loop.
    for (ChildScreen* s : screens()) close(s);
}

bool Navigator::isOpen(const ChildScreen* screen) const {
    return entry(screen) != nullptr;
}

bool Navigator::isShown(const ChildScreen* screen) const {
    const Entry* e = entry(screen);
    return e && e->window && !e->window->isHidden() && !screen->isHidden();
}

QList<ChildScreen*> Navigator::screens() const {
    QList<ChildScreen*> list;
    for (const Entry& e : entries_)
        if (e.screen) list.append(e.screen);
    return list;
}

void Navigator::forget(QObject* screen) {
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        // Also prunes any entry whose screen pointer is already null; i steps back so the element
        // moved into slot i is checked too.
        if (entries_[i].key == screen || !entries_[i].screen) {
            QPointer<QWidget> window = entries_[i].window;
            entries_.removeAt(i--);
            if (window) window->deleteLater();
        }
    }
}

void Navigator::announce(ChildScreen* screen) {
    // shown() may delete the screen, in which case the signal is skipped.
    QPointer<ChildScreen> guard(screen);
    screen->shown();
    if (guard) emit screenShown(screen);
}

bool Navigator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_ && event->type() == QEvent::Resize) {
        for (const Entry& e : entries_)
            if (e.placement == Placement::Maximized) fit(e);
    } else if (event->type() == QEvent::Hide) {
        // A screen that hides or closes itself takes its window with it.
        auto* screen = qobject_cast<ChildScreen*>(watched);
        // Hide also reaches a screen when an ancestor hides; isHidden() is true only when the
        // screen itself was hidden. Objects that are not ChildScreen cast to null and find no
        // entry.
        if (Entry* e = entry(screen); e && e->window && screen->isHidden()) e->window->hide();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
