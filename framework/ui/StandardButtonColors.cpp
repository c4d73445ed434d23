/*
 * Builds the four colour names of a standard button in one pass, so foregroundFor and
 * backgroundFor only pick by enabled state; pressed swaps each top colour for its bottom one.
 */
#include "framework/ui/StandardButtonColors.h"

using namespace Qt::StringLiterals;

stbuttonColor stbuttonColor::make(bool hasFocus, bool isPressed)
{
    stbuttonColor colors;
    if (hasFocus) {
        colors.foreground = QString();
        colors.background = isPressed ? u"button.focus.bottom"_s : u"button.focus.top"_s;
    } else {
        colors.foreground = u"button.text.std"_s;
        colors.background = isPressed ? u"button.std.bottom"_s : u"button.std.top"_s;
    }
    colors.disabledForeground = u"button.text.disabled"_s;
    colors.disabledBackground = u"button.std.bottom"_s;
    return colors;
}
