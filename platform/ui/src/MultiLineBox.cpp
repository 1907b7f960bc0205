/*
 * Edits multi-line plain text that the program reads and writes with CR LF breaks, while the
 * editor itself holds LF. Typed characters, Enter, input-method commits and pasted or dropped text
 * all go through enter. enter passes each character through filter_, counts length as stored, with
 * a break as two, against typingLimit_, and replaces the selection with what was accepted. Other
 * keys, read-only use and paste shortcuts go to QPlainTextEdit. Focus changes emit gotFocus or
 * call leftUnseen when movesIn or movesOut allow.
 */
#include "ui/MultiLineBox.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace ui {

namespace {

// Length as stored: a line break counts as CR LF.
qsizetype storedLength(const QString& text) {
    // For "ab\ncd", 5 characters plus 1 break gives 6.
    return text.size() + text.count(QLatin1Char('\n'));
}

QString withBreaks(const QString& text) {
    QString t = text;
    // CR LF is replaced first, so it becomes one break, not two; a lone CR then also becomes a
    // break.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

}  // namespace

MultiLineBox::MultiLineBox(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(1);
}

QString MultiLineBox::text() const {
    QString t = toPlainText();
    // Each break goes out as CR LF, so "a\nb" reads as "a\r\nb".
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void MultiLineBox::setText(const QString& text) {
    setPlainText(withBreaks(text));
}

bool MultiLineBox::enter(const QString& text) {
    if (isReadOnly()) return false;
    QTextCursor cursor = textCursor();
    const QString box = this->text();
    // Starts from the stored length the text will have once the selection is replaced. The
    // selection's breaks come back as paragraph separators and are turned into LF so they count as
    // two.
    qsizetype length = storedLength(toPlainText()) -
                       storedLength(cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
    QString in;
    QString sofar;  // as text() would hold it
    for (const QChar c : withBreaks(text)) {
        // Breaks skip the filter. Any other character goes through filter_ with the box's whole
        // text plus what was accepted so far, both in CR LF form, and a null character from it
        // drops the character.
        const QChar f = c == QLatin1Char('\n') ? c : filter_ ? filter_(c, box + sofar) : c;
        if (f.isNull()) continue;
        const int more = f == QLatin1Char('\n') ? 2 : 1;
        // A limit of 0 or less means no limit. The first character that doesn't fit ends the
        // input: with limit 10 and length 9, a break needing 2 stops there even if letters follow.
        if (typingLimit_ > 0 && length + more > typingLimit_) break;
        in += f;
        sofar += f == QLatin1Char('\n') ? QStringLiteral("\r\n") : QString(f);
        length += more;
    }
    // Returns false when nothing was accepted, and the selection is then left in place.
    if (in.isEmpty()) return false;
    cursor.insertText(in);
    setTextCursor(cursor);
    return true;
}

void MultiLineBox::keyPressEvent(QKeyEvent* event) {
    // A paste goes through QPlainTextEdit, which calls insertFromMimeData, so it still passes
    // through enter.
    if (isReadOnly() || event->matches(QKeySequence::Paste)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const int k = event->key();
    // Enter alone, keypad or not, inserts a break through enter; with Shift, Control or Alt it
    // goes to QPlainTextEdit.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !(event->modifiers() & ~Qt::KeypadModifier)) {
        enter(QStringLiteral("\n"));
        event->accept();
        return;
    }
    const QString t = event->text();
    // Printable text without Control or Alt; Shift is allowed.
    if (!t.isEmpty() && t.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        enter(t);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MultiLineBox::inputMethodEvent(QInputMethodEvent* event) {
    if (isReadOnly() || event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    const QString commit = event->commitString();
    // Only the preedit goes on to the editor, so the committed text is inserted once, through
    // enter.
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&rest);
    enter(commit);
}

void MultiLineBox::insertFromMimeData(const QMimeData* source) {
    // Data without text is ignored.
    if (source && source->hasText()) enter(source->text());
}

void MultiLineBox::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    if (movesIn(this, event->reason())) emit gotFocus();
}

void MultiLineBox::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (movesOut(this, event->reason())) leftUnseen();
}

}  // namespace ui
