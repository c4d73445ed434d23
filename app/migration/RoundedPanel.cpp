#include "app/migration/RoundedPanel.h"

#include "framework/ui/Palette.h"

#include <QPainter>

RoundedPanel::RoundedPanel(QString colorName, qreal opacity, QWidget* parent)
    : QWidget(parent), m_colorName(std::move(colorName)), m_opacity(opacity)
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
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}
