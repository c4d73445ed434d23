#pragma once

// One notch of the wheel, down, at a global point.
#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

// Handed to `first` and on up through its parents until one takes it, as the window hands a real one.
inline void sendWheelNotch(QWidget* first, const QPoint& global)
{
    for (QWidget* widget = first; widget; widget = widget->parentWidget()) {
        QWheelEvent wheel(widget->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
        if (wheel.isAccepted() || widget->isWindow())
            return;
    }
}
