/*
 * Line edit that passes every way text comes in (typed keys, the paste shortcut, context-menu
 * paste, middle-click selection paste, drops and input method commits) through accepted(), which
 * enforces typingLimit_, drops unprintable characters and applies the optional filter_. enter()
 * inserts what survives at the cursor. Focus changes emit gotFocus and lostFocus only when movesIn
 * or movesOut return true for this box and the focus reason. dropFocusClick() swallows mouse
 * presses application-wide until control returns to the event loop.
 */
#include "ui/TextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

namespace ui {

namespace {

// Eats mouse presses until control is back in the event loop.
class ClickEater : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override {
        // Returning true discards the press or double click.
        return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    }
};

}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {}

QString TextBox::accepted(const QString& text) const {
    // Selected text will be replaced, so it does not count: limit 10, 8 characters, 3 selected
    // gives room 5. A limit of 0 or less means no limit.
    const qsizetype room = typingLimit_ > 0 ? typingLimit_ - (this->text().size() - selectedText().size())
                                            : std::numeric_limits<qsizetype>::max();
    QString out;
    for (const QChar c : text) {
        if (out.size() >= room) break;
        if (!c.isPrint()) continue;
        // filter_ sees the character and the text so far; it may return another character, or a
        // null QChar to drop it.
        const QChar f = filter_ ? filter_(c, this->text() + out) : c;
        if (!f.isNull()) out.append(f);
    }
    return out;
}

bool TextBox::enter(const QString& text) {
    if (isReadOnly()) return false;
    const QString in = accepted(text);
    // False when nothing survives filtering, and nothing is inserted.
    if (in.isEmpty()) return false;
    insert(in);
    return true;
}

void TextBox::pasteFrom(bool selection) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    enter(clipboard->text(selection ? QClipboard::Selection : QClipboard::Clipboard));
}

void TextBox::focusLater() {
    // Runs once control is back in the event loop; visibility and enabled state are checked then,
    // and the timer is bound to this box.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && isEnabled()) setFocus(Qt::OtherFocusReason);
    });
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteFrom(false);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return is offered to filter_ as character 13; a null result swallows the key.
        if (filter_ && filter_(QChar(13), text()).isNull()) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    const bool printable =
        !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); });
    // Ctrl combinations go to QLineEdit so its shortcuts keep working.
    if (printable && !(event->modifiers() & Qt::ControlModifier)) {
        enter(typed);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::inputMethodEvent(QInputMethodEvent* event) {
    if (isReadOnly() || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Preedit text passes unchanged; only the committed string is filtered.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(accepted(event->commitString()), event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
}

void TextBox::dropEvent(QDropEvent* event) {
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    enter(event->mimeData()->text());
    // Copy action, so a drag source is not asked to remove its text.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly()) {
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            pasteFrom(true);
        }
        // Accepted even when read-only, so QLineEdit does not paste the selection itself.
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        // The standard menu's paste action, found by object name, is rewired to go through the
        // filter.
        paste->disconnect();
        connect(paste, &QAction::triggered, this, [this] { pasteFrom(false); });
    }
    menu->popup(event->globalPos());
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (movesIn(this, event->reason())) emit gotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (movesOut(this, event->reason())) emit lostFocus();
}

void dropFocusClick() {
    static QPointer<ClickEater> eater;
    // The static guard keeps at most one eater alive at a time.
    if (eater || !qApp) return;
    eater = new ClickEater(qApp);
    qApp->installEventFilter(eater);
    // Deleting the eater on the next pass of the event loop removes its filter.
    QTimer::singleShot(0, eater, [] { delete eater.data(); });
}

}  // namespace ui
