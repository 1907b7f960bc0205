#pragma once
#include <QIcon>
#include <QString>
#include <QWidget>

namespace ui {

// Band across the top of a screen or over a frame: an optional picture, the title
// and, after it, the subtitle, each cut with an ellipsis where it does not fit,
// the whole of both then the band's tip. Colour scheme 0 is the light band of
// the frames, 1 a medium one, 2 the dark band at the top of a screen.
class TitleBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString titulo READ titulo WRITE setTitulo)
    Q_PROPERTY(QString subtitulo READ subtitulo WRITE setSubtitulo)
    Q_PROPERTY(QIcon picture READ picture WRITE setPicture)
    Q_PROPERTY(int titleSize READ titleSize WRITE setTitleSize)
    Q_PROPERTY(bool titleBold READ titleBold WRITE setTitleBold)
    Q_PROPERTY(int colorScheme READ colorScheme WRITE setColorScheme)

public:
    explicit TitleBar(QWidget* parent = nullptr);

    QString titulo() const { return titulo_; }
    void setTitulo(const QString& text);
    QString subtitulo() const { return subtitulo_; }
    void setSubtitulo(const QString& text);
    QIcon picture() const { return picture_; }
    void setPicture(const QIcon& icon);
    // Point size of the title; 0 keeps the widget's font size.
    int titleSize() const { return titleSize_; }
    void setTitleSize(int points);
    bool titleBold() const { return titleBold_; }
    void setTitleBold(bool bold);
    int colorScheme() const { return colorScheme_; }
    void setColorScheme(int scheme);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont titleFont() const;
    QFont subtitleFont() const;
    void texts_changed();
    void updateTip();

    QString titulo_;
    QString subtitulo_;
    QIcon picture_;
    int titleSize_ = 10;
    bool titleBold_ = true;
    int colorScheme_ = 0;
};

}  // namespace ui
