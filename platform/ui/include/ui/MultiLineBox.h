#pragma once
#include <QPlainTextEdit>

#include "ui/FocusMoves.h"
#include "ui/TextBox.h"

namespace ui {

// A text box of several lines of the data pages: Enter starts a new line, Tab
// moves on. Its text holds each line break as CR LF, as the stored records do,
// and the typing limit counts such a break as two characters.
//
// What the user enters (keys, input-method commits, paste, drop) goes, one
// character at a time, through the box's filter, as in a TextBox, and then
// through its typing limit; a line break is the box's own and does not go
// through the filter. The program's own setText() takes any text whole. A
// read-only box takes nothing the user enters. gotFocus and lostFocus as in a
// TextBox.
class MultiLineBox : public QPlainTextEdit, private FocusMoves {
    Q_OBJECT

public:
    // As TextBox::Filter; the text is the box's text (CR LF breaks) with the
    // characters of the same entry accepted so far. Never given Enter.
    using Filter = TextBox::Filter;

    explicit MultiLineBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    void setFilter(Filter filter) { filter_ = std::move(filter); }

    // At most this many characters by the user's input, a line break counting
    // two, what the input replaces of a selection counted as gone; 0 for no limit.
    int typingLimit() const { return typingLimit_; }
    void setTypingLimit(int characters) { typingLimit_ = characters; }

    // Inserts a text as the user's input: filtered, limited, and nothing into a
    // read-only box. Answers whether anything went in.
    bool enter(const QString& text);

signals:
    void gotFocus();
    void lostFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void leftUnseen() override { emit lostFocus(); }

    Filter filter_;
    int typingLimit_ = 0;
};

}  // namespace ui
