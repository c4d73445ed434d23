#pragma once

#include "framework/ui/FocusRing.h"

#include <QImage>
#include <QRect>
#include <QWidget>

namespace RingOnScreenDetail {

// A control that keeps room for the ring inside its own rect draws it there: the accent runs along its four edges.
inline bool drawnInside(QWidget* control)
{
    const QImage shot = control->grab().toImage();
    const QColor accent = FocusRing::color(control);
    const int edge = (FocusRing::kWidth + 1) / 2;
    const int w = shot.width();
    const int h = shot.height();
    if (w <= 2 * FocusRing::kMargin || h <= 2 * FocusRing::kMargin)
        return false;
    for (const QPoint point :
         {QPoint(edge, h / 2), QPoint(w - 1 - edge, h / 2), QPoint(w / 2, edge), QPoint(w / 2, h - 1 - edge)}) {
        const QColor seen = shot.pixelColor(point);
        if (qAbs(seen.red() - accent.red()) + qAbs(seen.green() - accent.green()) + qAbs(seen.blue() - accent.blue()) >
            60)
            return false;
    }
    return true;
}

} // namespace RingOnScreenDetail

// Whether a focus ring is on screen around `control`, or around the part of it the keys act on (a tab bar's current
// tab, a check box's box and label), or drawn by a control that keeps room for it inside its own rect.
// FocusRing::shows() says only that one should be.
inline bool ringAround(QWidget* control)
{
    QWidget* window = control->window();
    const QRect own(control->mapTo(window, QPoint(0, 0)), control->size());
    constexpr int band = FocusRing::kMargin + FocusRing::kHalo;
    for (QWidget* ring : window->findChildren<QWidget*>(QStringLiteral("focusRing"))) {
        if (!ring->isVisible())
            continue;
        const QRect inside = QRect(ring->mapTo(window, QPoint(0, 0)), ring->size()).adjusted(band, band, -band, -band);
        if (!inside.isEmpty() && own.contains(inside))
            return true;
    }
    const bool attached =
        control->findChild<QObject*>(QStringLiteral("focusRingTracker"), Qt::FindDirectChildrenOnly) != nullptr;
    return !attached && RingOnScreenDetail::drawnInside(control);
}
