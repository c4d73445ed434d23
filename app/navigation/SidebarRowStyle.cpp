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
    // On the muted fill white text would be too faint to read; the primary text colour reads in both themes.
    if (active)
        return currentPage == splitpanePages::navigation ? RowText::onFill : RowText::primary;
    return currentPage == splitpanePages::navigation ? RowText::primary : RowText::secondary;
}

} // namespace SidebarRowStyle
