#pragma once
#include <QRadioButton>

namespace ui {

// An option button whose caption wraps over as many lines as its width needs,
// the indicator centred on its left.
class OptionButton : public QRadioButton {
    Q_OBJECT

public:
    explicit OptionButton(QWidget* parent = nullptr);
    explicit OptionButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    int indicatorWidth() const;
    int textOffset() const;
    QRect textBounds(int width) const;
};

}  // namespace ui
