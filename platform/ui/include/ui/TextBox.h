#pragma once
#include <QLineEdit>

#include <functional>

#include "ui/FocusMoves.h"

namespace ui {

// A text box of the data pages.
//
// What the user enters (keys, input-method commits, paste, drop, the selection
// pasted with the middle button) goes, one character at a time, through the
// box's filter and then through its typing limit; the program's own setText()
// takes any text whole. A read-only box takes nothing the user enters.
//
// gotFocus and lostFocus tell the moves of the focus inside the window, as
// FocusMoves tells them.
class TextBox : public QLineEdit, private FocusMoves {
    Q_OBJECT

public:
    // Gets each entered character and the box's text with the characters of
    // the same entry accepted so far; answers the character to insert, or a
    // null QChar to drop it. Enter comes as QChar(13): dropped, the key does
    // nothing; passed, it works as in a QLineEdit.
    using Filter = std::function<QChar(QChar character, const QString& text)>;

    explicit TextBox(QWidget* parent = nullptr);

    void setFilter(Filter filter) { filter_ = std::move(filter); }

    // At most this many characters by the user's input, counting what the input
    // replaces of a selection as gone; 0 for no limit.
    int typingLimit() const { return typingLimit_; }
    void setTypingLimit(int characters) { typingLimit_ = characters; }

    // Inserts a text as the user's input: filtered, limited, and nothing into a
    // read-only box. Answers whether anything went in.
    bool enter(const QString& text);

    // Puts the focus on the box once control is back in the event loop: for
    // handlers that run inside a focus change.
    void focusLater();

signals:
    void gotFocus();
    void lostFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void leftUnseen() override { emit lostFocus(); }
    QString accepted(const QString& text) const;
    void pasteFrom(bool selection);

    Filter filter_;
    int typingLimit_ = 0;
};

// Drops the mouse press that is moving the focus at this moment, if one is, so
// that the click does not reach the control it was meant for. For a lostFocus
// handler that has shown a message; the press is looked for only until control
// is back in the event loop.
void dropFocusClick();

}  // namespace ui
