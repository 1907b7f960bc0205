#pragma once
#include <QLabel>

namespace ui {

// A label of one line that shows as much of its text as fits its width, cut
// with an ellipsis at the end; the whole text is its tip and its accessible
// name. It asks for no width of its own, so the layout that holds it keeps its
// size whatever the text.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The whole text; text() is what shows of it.
    QString fullText() const { return full_; }
    void setFullText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString full_;
};

// The width in which a label lays out its text: its contents less its margin
// and its indent (which a framed label takes from the width of an "x" unless
// set), the width to measure a text against before the label shows it.
int textRoom(const QLabel* label);

}  // namespace ui
