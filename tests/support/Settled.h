#pragma once

// Waits, running the event loop, until a window has settled: its layouts done and nothing in it moving any more (the
// place and size of every widget on show, the range and place of every scroll bar) over a few turns of the loop. A
// check of what the user ends up seeing is made once, then, instead of being retried until it happens to hold.
#include "tests/support/WaitCeiling.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <vector>

namespace settledDetail {

inline void addBar(std::vector<int>& shape, const QScrollBar* bar)
{
    shape.insert(shape.end(), {bar->isVisible(), bar->minimum(), bar->maximum(), bar->value()});
}

// Where everything in `window` stands.
inline std::vector<int> shapeOf(const QWidget* window)
{
    std::vector<int> shape;
    const auto add = [&shape](const QWidget* widget) {
        const QRect place = widget->geometry();
        shape.insert(shape.end(), {widget->isVisible(), place.x(), place.y(), place.width(), place.height()});
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(widget)) {
            addBar(shape, area->verticalScrollBar());
            addBar(shape, area->horizontalScrollBar());
        }
    };
    add(window);
    for (const QWidget* widget : window->findChildren<QWidget*>())
        add(widget);
    return shape;
}

} // namespace settledDetail

// True once the window that holds `widget` stood still for a few turns; false when it still moved at the ceiling.
[[nodiscard]] inline bool settled(const QWidget* widget, int ceilingMs = waitCeilingMs)
{
    constexpr int stillTurns = 3;
    const QWidget* window = widget->window();
    std::vector<int> last;
    int still = 0;
    return QTest::qWaitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            std::vector<int> now = settledDetail::shapeOf(window);
            still = now == last ? still + 1 : 0;
            last = std::move(now);
            return still >= stillTurns;
        },
        ceilingMs);
}
