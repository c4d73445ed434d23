/*
 * Paints one tinted symbol into a fixed square widget that ignores the mouse; a valid tint set by
 * setTint overrides the named colour.
 */
#include "framework/ui/MiniImage.h"

#include "framework/ui/Palette.h"
#include "framework/ui/Symbols.h"

#include <QPainter>

using namespace Qt::StringLiterals;

MiniImage::MiniImage(const QString& img, qreal size, QWidget* parent)
    : QWidget(parent), m_img(img), m_size(size), m_tintName(u"label.primary"_s)
{
    // Fixed at the rounded size plus 8, so size 20 gives 28 x 28.
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MiniImage::setTintName(const QString& colorName)
{
    m_tintName = colorName;
    update();
}

void MiniImage::setTint(const QColor& color)
{
    m_tint = color;
    update();
}

QSize MiniImage::sizeHint() const
{
    const int side = qRound(m_size) + 8;
    return {side, side};
}

void MiniImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor tint = m_tint.isValid() ? m_tint : Palette::color(m_tintName, this);
    const QSize box(qRound(m_size), qRound(m_size));
    // The symbol fills only the top-left size square.
    p.drawPixmap(QPoint(0, 0), Symbols::pixmap(m_img, box, tint, devicePixelRatioF()));
}
