/*
 * Fills the widget with a rounded rectangle on every paint. The opacity multiplies the colour's
 * own alpha, so 0.3 over an opaque colour paints at 30%, and over a half-transparent one at 15%.
 */
#include "app/migration/RoundedPanel.h"

#include "framework/ui/Palette.h"

#include <QPainter>

RoundedPanel::RoundedPanel(QString colorName, qreal opacity, QWidget* parent, qreal radius)
    : QWidget(parent), m_colorName(std::move(colorName)), m_opacity(opacity), m_radius(radius)
{
}

void RoundedPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Palette::color(m_colorName, this);
    fill.setAlphaF(float(fill.alphaF() * m_opacity));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}
