#pragma once
#include <QPushButton>

namespace ui {

// A command button with its picture above its caption. Without a picture, or
// when the button is too low for both, it shows as an ordinary push button.
class PictureButton : public QPushButton {
    Q_OBJECT

public:
    explicit PictureButton(QWidget* parent = nullptr);
    PictureButton(const QIcon& icon, const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool stacked() const;
};

}  // namespace ui
