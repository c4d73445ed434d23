#pragma once

// Where a help pop-over opens beside the symbol that called it: on the symbol's trailing side, or on its leading
// side when the screen ends first; always inside the screen's free area.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace PopoverPlacement {

// `symbol` in global coordinates; `area` the free area of the screen that holds it.
[[nodiscard]] QPoint origin(const QRect& symbol, QSize size, const QRect& area);

} // namespace PopoverPlacement
