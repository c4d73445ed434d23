#pragma once

// Reordering by drag: what a drag carries and where the dragged token goes when it enters another tile.
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace DragMoveRule {

// Only drags of this type reorder; text dragged in from another program is not a token.
inline const QString mimeType = QStringLiteral("application/x-orvane-token-id");

// The order after the dragged token `current` enters the tile of `item`; none when nothing moves.
[[nodiscard]] std::optional<QList<QUuid>> moved(const QList<QUuid>& order, const QUuid& current, const QUuid& item);

// The order to go back to once a drag has ended: the one from before it, unless a list took the drop (and stored
// the new order); none when the order shown may stay.
[[nodiscard]] std::optional<QList<QUuid>> orderAfterDrag(bool dropTaken, const QList<QUuid>& shown,
                                                         const QList<QUuid>& before);

// Auto-scrolling while a drag is held near the list's top or bottom edge: the pixels to scroll per step for a pointer
// at `y` in a view `height` tall, negative towards the top, faster nearer the edge and the longer it is held
// (`heldSteps` steps so far), so a long list is crossed in seconds; 0 away from the edges.
inline constexpr int autoScrollInterval = 30; // milliseconds between steps
[[nodiscard]] int autoScrollStep(int y, int height, int heldSteps = 0);

} // namespace DragMoveRule
