/*
 * Picks the screen for a point and where the drop-down's top-left corner goes: centred below or
 * above a valid anchor, or else at the top right of the work area, then clamped inside that area.
 */
#include "app/shell/DropDownPlacement.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int margin = 4;

int clampAxis(int value, int low, int high)
{
    // Wider than the free area: keep the leading edge visible.
    return high < low ? low : std::clamp(value, low, high);
}

} // namespace

// Gives the first screen that contains the point, or else the nearest by squared distance (the
// earlier screen on ties), or -1 with no screens; 64-bit squares keep far-off points from
// overflowing.
int DropDownPlacement::screenIndexAt(QPoint point, const QList<Screen>& screens)
{
    int best = -1;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (int i = 0; i < screens.size(); ++i) {
        const QRect& g = screens[i].geometry;
        if (g.contains(point))
            return i;
        const qint64 dx = point.x() < g.left() ? g.left() - point.x() : std::max(0, point.x() - g.right());
        const qint64 dy = point.y() < g.top() ? g.top() - point.y() : std::max(0, point.y() - g.bottom());
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = i;
        }
    }
    return best;
}

QPoint DropDownPlacement::origin(const std::optional<QRect>& anchor, QPoint cursor, const QList<Screen>& screens,
                                 QSize size)
{
    const bool useAnchor = anchor && anchor->isValid() && !anchor->isEmpty();
    const int index = screenIndexAt(useAnchor ? anchor->center() : cursor, screens);
    // With no screens the point is returned unclamped.
    if (index < 0)
        return useAnchor ? anchor->bottomLeft() : cursor;
    const QRect area = screens[index].available.isValid() ? screens[index].available : screens[index].geometry;

    QPoint point;
    if (useAnchor) {
        point.setX(anchor->center().x() - size.width() / 2);
        // A panel at the bottom opens the drop-down upwards.
        const bool below = anchor->center().y() <= screens[index].geometry.center().y();
        point.setY(below ? anchor->bottom() + 1 + margin : anchor->top() - size.height() - margin);
    } else {
        point = QPoint(area.right() + 1 - size.width() - margin, area.top() + margin);
    }
    // For example, with area 1920×1080 and size 300×400, no anchor gives (1616, 4); an anchor at
    // (1800, 0) sized 24×24 gives x 1661, clamped to 1620, and y 28.
    point.setX(clampAxis(point.x(), area.left(), area.right() + 1 - size.width()));
    point.setY(clampAxis(point.y(), area.top(), area.bottom() + 1 - size.height()));
    return point;
}
