/*
 * Marks a control with a dynamic property and finds the mark by walking up from the focus widget
 * through its parents. step turns an arrow key into -1, +1 or 0, so Left becomes +1 in a
 * right-to-left layout.
 */
#include "framework/ui/ArrowKeys.h"

#include <QWidget>

namespace {

constexpr char kAnswersArrows[] = "answersArrowKeys";

} // namespace

namespace ArrowKeys {

void answeredBy(QWidget* control)
{
    control->setProperty(kAnswersArrows, true);
}

bool answeredFor(const QWidget* focus)
{
    // The walk stops at the focus widget's window, so a mark on a window that holds it does not
    // count.
    for (const QWidget* widget = focus; widget; widget = widget->parentWidget()) {
        if (widget->property(kAnswersArrows).toBool())
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
}

int step(int key, Qt::LayoutDirection direction)
{
    const int forward = direction == Qt::RightToLeft ? -1 : 1;
    switch (key) {
    case Qt::Key_Up:
        return -1;
    case Qt::Key_Down:
        return 1;
    case Qt::Key_Left:
        return -forward;
    case Qt::Key_Right:
        return forward;
    default:
        return 0;
    }
}

} // namespace ArrowKeys
