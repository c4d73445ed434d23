#pragma once

// How a sidebar row is drawn: lit rows are accent-coloured while the sidebar has the user's attention and muted
// (with primary text) while the page has it; unlit rows are clear, their text primary or secondary by the same rule.
#include "app/navigation/SidebarMenu.h"

enum class RowFill { clear, accent, muted };
enum class RowText { onFill, primary, secondary };

namespace SidebarRowStyle {

[[nodiscard]] RowFill fill(bool active, splitpanePages currentPage);
[[nodiscard]] RowText text(bool active, splitpanePages currentPage);

} // namespace SidebarRowStyle
