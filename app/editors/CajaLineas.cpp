#include "CajaLineas.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include "ModCampos.h"

namespace {

// Length as stored: a line break counts as CR LF.
qsizetype Largo(const QString& texto) {
    return texto.size() + texto.count(QLatin1Char('\n'));
}

// The upper-cased character, or a null one for what the stored text cannot hold.
QChar Mayuscula(QChar c) {
    if (c == QLatin1Char('\n')) return c;
    const short codigo = Codigo_Tecla(c, true);
    return codigo < 32 ? QChar() : Caracter_Codigo(codigo);
}

}  // namespace

CajaLineas::CajaLineas(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(1);
    Pinta_Caja(this, false);
}

QString CajaLineas::text() const {
    QString t = toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void CajaLineas::setText(const QString& texto) {
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(t);
}

bool CajaLineas::enter(const QString& texto) {
    if (isReadOnly()) return false;
    QString entrada = texto;
    entrada.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    entrada.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor = textCursor();
    const qsizetype queda =
        Largo(toPlainText()) - Largo(cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
    QString admitido;
    qsizetype largo = queda;
    for (QChar c : entrada) {
        const QChar m = Mayuscula(c);
        if (m.isNull()) continue;
        const int mas = m == QLatin1Char('\n') ? 2 : 1;
        if (limite_ > 0 && largo + mas > limite_) break;
        admitido += m;
        largo += mas;
    }
    if (admitido.isEmpty()) return false;
    cursor.insertText(admitido);
    setTextCursor(cursor);
    return true;
}

void CajaLineas::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly() || event->matches(QKeySequence::Paste)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const int k = event->key();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !(event->modifiers() & ~Qt::KeypadModifier)) {
        enter(QStringLiteral("\n"));
        event->accept();
        return;
    }
    const QString t = event->text();
    if (!t.isEmpty() && t.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        enter(t);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CajaLineas::inputMethodEvent(QInputMethodEvent* event) {
    if (isReadOnly() || event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    const QString commit = event->commitString();
    QInputMethodEvent resto(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&resto);
    enter(commit);
}

void CajaLineas::insertFromMimeData(const QMimeData* source) {
    if (source && source->hasText()) enter(source->text());
}

void CajaLineas::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    if (!movesIn(this, event->reason())) return;
    if (!isReadOnly()) {
        Pinta_Caja(this, true);
        selectAll();
    }
    emit gotFocus();
}

void CajaLineas::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (movesOut(this, event->reason())) leftUnseen();
}

void CajaLineas::leftUnseen() {
    if (!isReadOnly()) Pinta_Caja(this, false);
    emit lostFocus();
}
