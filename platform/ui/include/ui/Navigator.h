#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;

namespace ui {

class Navigator;

// A screen that lives in the workspace of the main window. The navigator
// calls shown() each time it puts the screen on show: once it is opened and
// each time the program returns to it after it was hidden. Nothing else
// counts: a dialog or message box over the screen that closes does not.
class ChildScreen : public QWidget {
    Q_OBJECT

public:
    explicit ChildScreen(QWidget* parent = nullptr);

    // The navigator that holds the screen; nullptr until it is opened.
    Navigator* navigator() const { return navigator_; }

protected:
    virtual void shown() {}

private:
    friend class Navigator;
    Navigator* navigator_ = nullptr;
};

// Opens, hides, shows again and closes the screens of a workspace. Screens
// have no frame of their own: one placed TopLeft keeps its size at the top
// left corner of the workspace; one Maximized fills the workspace.
class Navigator : public QObject {
    Q_OBJECT

public:
    enum class Placement { TopLeft, Maximized };

    explicit Navigator(QMdiArea* area);
    ~Navigator() override;

    QMdiArea* area() const { return area_; }

    // Puts a new screen into the workspace (the workspace owns it from now on),
    // shows it and calls its shown().
    void open(ChildScreen* screen, Placement placement = Placement::TopLeft);
    // Takes an open screen off the workspace; it stays loaded.
    void hide(ChildScreen* screen);
    // Puts a hidden screen on show again and calls its shown(). A screen that
    // is on show already is left as it is.
    void show(ChildScreen* screen);
    // Unloads a screen: it goes off the workspace at once and is deleted when
    // control returns to the event loop, so a screen may close itself from
    // its own handlers.
    void close(ChildScreen* screen);
    void closeAll();

    bool isOpen(const ChildScreen* screen) const;
    bool isShown(const ChildScreen* screen) const;
    QList<ChildScreen*> screens() const;

    // The open screen of a class; nullptr when none is open.
    template <class T>
    T* find() const {
        for (ChildScreen* s : screens())
            if (auto* t = qobject_cast<T*>(s)) return t;
        return nullptr;
    }

signals:
    // After the screen's own shown().
    void screenShown(ui::ChildScreen* screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<ChildScreen> screen;
        // A plain widget: the window may already be half destroyed when its screen goes.
        QPointer<QWidget> window;
        Placement placement;
        // The screen as a plain object, to compare with while it is being destroyed
        // (when it is no longer a ChildScreen).
        const QObject* key;
    };
    Entry* entry(const ChildScreen* screen);
    const Entry* entry(const ChildScreen* screen) const;
    void fit(const Entry& e);
    void forget(QObject* screen);
    void announce(ChildScreen* screen);

    QMdiArea* area_;
    QWidget* viewport_;  // kept: the area may be half destroyed when its events arrive
    QList<Entry> entries_;
};

}  // namespace ui
