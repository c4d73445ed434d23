#pragma once

// A symbol fitted into a size x size square at the top leading corner of a (size + 8) square:
//
//     new MiniImage(u"lock.fill"_s, 20, this);              // takes 28 x 28, tinted with the primary label colour
//     image->setTintName(u"accent"_s);
#include <QWidget>

class MiniImage : public QWidget
{
    Q_OBJECT

public:
    MiniImage(const QString& img, qreal size, QWidget* parent = nullptr);

    void setTintName(const QString& colorName);
    // A fixed tint instead of a named colour (e.g. white on an accent background); invalid: back to the name.
    void setTint(const QColor& color);
    [[nodiscard]] QString symbol() const { return m_img; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_img;
    qreal m_size;
    QString m_tintName;
    QColor m_tint;
};
