/*
 * Paints one named palette colour as a rounded rectangle outlined in the separator colour, and
 * forwards a click on it to its buddy button.
 */
#include "app/preferences/ColorSwatch.h"

#include "framework/ui/Palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ColorSwatch::ColorSwatch(const QString& colorName, QAbstractButton* buddy, QWidget* parent)
    : QWidget(parent), m_colorName(colorName), m_buddy(buddy)
{
    setObjectName(colorName);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset keeps the 1-pixel antialiased outline inside the widget; the corners
    // have radius 8.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(shape, Palette::color(m_colorName, this));
    painter.setPen(QPen(Palette::color(u"separator", this), 1));
    painter.drawPath(shape);
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the swatch does not click, nor does one after the buddy was deleted, since
    // QPointer then reads null.
    if (m_buddy && rect().contains(event->position().toPoint()))
        m_buddy->click();
}
