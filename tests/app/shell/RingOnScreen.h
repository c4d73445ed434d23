#pragma once

#include <QRect>
#include <QWidget>

// Whether a focus ring is on screen around `control`: FocusRing::shows() says only that one should be.
inline bool ringAround(QWidget* control)
{
    QWidget* window = control->window();
    const QRect own(control->mapTo(window, QPoint(0, 0)), control->size());
    for (QWidget* ring : window->findChildren<QWidget*>(QStringLiteral("focusRing")))
        if (ring->isVisible() && QRect(ring->mapTo(window, QPoint(0, 0)), ring->size()).contains(own))
            return true;
    return false;
}
