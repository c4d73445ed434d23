#include "app/tokens/DragMoveRule.h"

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
    result.move(from, to);
    return result;
}

std::optional<QList<QUuid>> orderAfterDrag(bool dropTaken, const QList<QUuid>& shown, const QList<QUuid>& before)
{
    if (dropTaken || shown == before)
        return std::nullopt;
    return before;
}

} // namespace DragMoveRule
