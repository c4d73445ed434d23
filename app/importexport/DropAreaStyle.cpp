/*
 * Picks a drop target's fill: hovering wins over failure and gives the accent at 0.8 opacity, a
 * failed drop gives the red token colour at 0.4, and anything else is transparent.
 */
#include "app/importexport/DropAreaStyle.h"

namespace DropAreaStyle {

QColor background(bool hovering, ImportDropController::DropState state, Theme theme)
{
    if (hovering) {
        QColor accent = Palette::color(u"accent", theme);
        accent.setAlphaF(0.8f);
        return accent;
    }
    if (state == ImportDropController::DropState::failed) {
        QColor failure = Palette::color(u"red.token", theme);
        failure.setAlphaF(0.4f);
        return failure;
    }
    return Qt::transparent;
}

} // namespace DropAreaStyle
