/*
 * Pure reorder and auto-scroll rules for dragging tiles; none of them changes any list itself.
 */
#include "app/tokens/DragMoveRule.h"

#include <algorithm>

namespace DragMoveRule {

std::optional<QList<QUuid>> moved(const QList<QUuid>& order, const QUuid& current, const QUuid& item)
{
    if (item == current)
        return std::nullopt;
    const qsizetype from = order.indexOf(current);
    const qsizetype to = order.indexOf(item);
    if (from < 0 || to < 0)
        return std::nullopt;
    QList<QUuid> result = order;
    // QList::move shifts the tokens in between by one, so the dragged one lands at the target's
    // index.
    result.move(from, to);
    return result;
}

std::optional<QList<QUuid>> orderAfterDrag(bool dropTaken, const QList<QUuid>& shown, const QList<QUuid>& before)
{
    // When the shown order already equals the earlier one, there is nothing to restore.
    if (dropTaken || shown == before)
        return std::nullopt;
    return before;
}

int autoScrollStep(int y, int height, int heldSteps)
{
    // A band as deep as half a tile, narrower in a short view so its middle never scrolls.
    const int band = std::min(36, height / 4);
    if (band <= 0)
        return 0;
    const int fromTop = y;
    const int fromBottom = height - 1 - y;
    const int distance = std::min(fromTop, fromBottom);
    if (distance >= band)
        return 0;
    const int depth = band - std::max(distance, 0);
    // For height 400: the band is 36, and y = 10 gives distance 10, depth 26 and step (2 + 13) × 1
    // = 15, returned as −15; after 90 held steps the factor is 4, giving −60.
    const int step = (2 + depth / 2) * std::min(4, 1 + std::max(heldSteps, 0) / 30);
    return fromTop < fromBottom ? -step : step;
}

} // namespace DragMoveRule
