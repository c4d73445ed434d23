#include "app/navigation/SidebarRowStyle.h"

namespace SidebarRowStyle {

RowFill fill(bool active, splitpanePages currentPage)
{
    if (!active)
        return RowFill::clear;
    return currentPage == splitpanePages::navigation ? RowFill::accent : RowFill::muted;
}

RowText text(bool active, splitpanePages currentPage)
{
    if (active)
        return RowText::onFill;
    return currentPage == splitpanePages::navigation ? RowText::primary : RowText::secondary;
}

} // namespace SidebarRowStyle
