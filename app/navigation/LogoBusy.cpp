/*
 * Paints a fixed 80×80 widget: a faint ring in the given colour with the application icon inside
 * it. When no icon is found, it paints a filled disc with a hollow centre instead.
 */
#include "app/navigation/LogoBusy.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>

LogoBusy::LogoBusy(QColor ring, QWidget* parent) : QWidget(parent), m_ring(ring)
{
    setFixedSize(80, 80);
}

void LogoBusy::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();

    QColor ring = m_ring;
    // The ring is drawn at 30% opacity.
    ring.setAlphaF(0.3f);
    painter.setPen(QPen(ring, 6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 38, 38);

    // The application's icon where the desktop has it, else a plain mark in the ring's colour.
    QIcon icon = QGuiApplication::windowIcon();
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("orvane"));
    // A 64×64 square centred in the widget; at 80×80 it spans 8 to 72 on each axis.
    const QRect logo(int(centre.x()) - 32, int(centre.y()) - 32, 64, 64);
    if (!icon.isNull()) {
        icon.paint(&painter, logo);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_ring);
    painter.drawEllipse(centre, 28, 28);
    // A ring in the base colour over the disc, so its centre reads as a hole.
    painter.setPen(QPen(palette().color(QPalette::Base), 5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 14, 14);
}
