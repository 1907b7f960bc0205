/*
 * Locks and unlocks data controls so the user can read them but not change them. A line edit, text
 * edit, plain text edit or spin box is locked through its own read-only switch. A combo box has no
 * such switch, so it gets a ComboLock child that filters its events and those of its line edit;
 * findLock finds that child again by object name, and a dynamic property records the state.
 * isLocked reads back the same two sources and answers false for any other kind of control.
 */
#include "ui/ConsultLock.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

namespace ui {

namespace {

// Dynamic property set on each combo box passed to lockComboBox, locked or not; isLocked reads it
// only for combo boxes.
constexpr char kLockedProperty[] = "qzLocked";
// Object name the lock carries so findLock can pick it out among the combo's children.
constexpr char kLockName[] = "qzComboLock";

// Eats what would change a combo box: clicks, the wheel and keys other than
// those that move the focus or reach the dialog (Tab, Enter, Escape).
class ComboLock : public QObject {
public:
    // Parented to the combo, so it is destroyed with it.
    explicit ComboLock(QComboBox* combo) : QObject(combo), combo_(combo) { setObjectName(QLatin1String(kLockName)); }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A press still gives the focus to a combo that takes focus by click, so a locked
            // combo can be reached and read, but the press never gets to the combo and the popup
            // does not open.
            if (combo_->focusPolicy() & Qt::ClickFocus) combo_->setFocus(Qt::MouseFocusReason);
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu: return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            // These keys pass so the focus can move and the dialog's default and cancel buttons
            // still work; every other key, arrows included, is eaten.
            case Qt::Key_Escape: return false;
            default: return true;
            }
        }
        // Paint, focus and all other events go on as usual.
        default: return false;
        }
    }

private:
    QComboBox* combo_;
};

// Searches only direct children; null when the combo has no lock.
ComboLock* findLock(QComboBox* combo) {
    // found by name: without its own meta-object any child would pass for it
    return dynamic_cast<ComboLock*>(combo->findChild<QObject*>(QLatin1String(kLockName), Qt::FindDirectChildrenOnly));
}

}  // namespace

// A control of any other type is left as it is.
void lockTextBox(QWidget* box, bool locked) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->setReadOnly(locked);
    else if (auto* text = qobject_cast<QTextEdit*>(box)) text->setReadOnly(locked);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->setReadOnly(locked);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(box)) spin->setReadOnly(locked);
}

void lockComboBox(QComboBox* combo, bool locked) {
    if (!combo) return;
    ComboLock* lock = findLock(combo);
    // Locking twice finds the existing lock and adds no second filter; unlocking a combo that has
    // no lock only resets the property.
    if (locked && !lock) {
        lock = new ComboLock(combo);
        combo->installEventFilter(lock);
        // An editable combo's line edit gets its own events, so it is filtered too and made
        // read-only against typing.
        if (QLineEdit* edit = combo->lineEdit()) {
            edit->installEventFilter(lock);
            edit->setReadOnly(true);
        }
        // Closes a popup that is already open when the lock comes.
        combo->hidePopup();
    } else if (!locked && lock) {
        if (QLineEdit* edit = combo->lineEdit()) edit->setReadOnly(false);
        // Deleting the filter object takes it off both the combo and the line edit.
        delete lock;
    }
    // Set even when nothing changed, so the property always matches the last call.
    combo->setProperty(kLockedProperty, locked);
}

bool isLocked(const QWidget* control) {
    if (const auto* line = qobject_cast<const QLineEdit*>(control)) return line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(control)) return text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control)) return plain->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) return spin->isReadOnly();
    // A combo box is not read-only itself; the property is its state, false when never set.
    if (qobject_cast<const QComboBox*>(control)) return control->property(kLockedProperty).toBool();
    return false;
}

}  // namespace ui
