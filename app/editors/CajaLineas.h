#pragma once
#include <QPlainTextEdit>

#include "ui/FocusMoves.h"

// A text box of several lines of the data pages: Enter starts a new line, Tab
// moves on. Its text holds each line break as CR LF, as the stored records do,
// and the typing limit counts such a break as two characters. What the user
// enters is upper-cased; the program's own setText() takes any text.
class CajaLineas : public QPlainTextEdit, private ui::FocusMoves {
    Q_OBJECT

public:
    explicit CajaLineas(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& texto);

    int typingLimit() const { return limite_; }
    void setTypingLimit(int caracteres) { limite_ = caracteres; }

    // Inserts a text as the user's input: upper-cased, limited, and nothing into a
    // read-only box.
    bool enter(const QString& texto);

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
    void leftUnseen() override;
    int limite_ = 0;
};
