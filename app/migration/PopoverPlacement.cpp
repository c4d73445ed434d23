#include "app/migration/PopoverPlacement.h"

#include <algorithm>

QPoint PopoverPlacement::origin(const QRect& symbol, QSize size, const QRect& area)
{
    int x = symbol.right() + 1;
    if (x + size.width() > area.right() + 1)
        x = symbol.left() - size.width();
    // Wider or taller than the free area: its top-left corner stays visible.
    x = std::max(area.left(), std::min(x, area.right() + 1 - size.width()));
    const int y = std::max(area.top(), std::min(symbol.top(), area.bottom() + 1 - size.height()));
    return {x, y};
}
