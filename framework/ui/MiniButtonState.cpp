/*
 * Chooses the colours of the mini button's badge and symbol from the hover flag.
 */
#include "framework/ui/MiniButtonState.h"

QColor MiniButtonState::badgeColor(bool hover, QColor buttonColor, qreal buttonOpacity, const QColor& accent)
{
    if (hover)
        return accent;
    // Scales the colour's own alpha: an opaque colour at 0.4 gives 0.4.
    buttonColor.setAlphaF(static_cast<float>(buttonColor.alphaF() * buttonOpacity));
    return buttonColor;
}

QColor MiniButtonState::symbolColor(bool hover, const QColor& labelColor)
{
    return hover ? QColor(Qt::white) : labelColor;
}
