#include "framework/ui/VisualEffectBackground.h"

#include "framework/ui/Palette.h"

#include <QPainter>
#include <QPainterPath>

VisualEffectBackground::VisualEffectBackground(QWidget* parent, qreal cornerRadius)
    : QWidget(parent), m_radius(cornerRadius)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void VisualEffectBackground::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor color = Palette::color(u"window.background", this);
    // Nearly opaque: with a compositor the desktop shows through a little, without one it reads as the window.
    color.setAlphaF(0.96f);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.fillPath(shape, color);
}
