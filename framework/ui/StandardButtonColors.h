#pragma once

// The colour rule of the standard push button, apart from any widget so it can be checked directly:
// emphasised (hasFocus) buttons are white on the focus colours, secondary ones "button.text.std" on the standard
// colours; pressed takes the bottom colour; a disabled button is "button.text.disabled" on "button.std.bottom".
#include <QColor>
#include <QString>

struct stbuttonColor
{
    // Colour names; an empty foreground name means plain white.
    QString foreground;
    QString background;
    QString disabledForeground;
    QString disabledBackground;

    [[nodiscard]] static stbuttonColor make(bool hasFocus, bool isPressed);

    // The pair in force for the enabled state: {foreground, background} names.
    [[nodiscard]] QString foregroundFor(bool enabled) const { return enabled ? foreground : disabledForeground; }
    [[nodiscard]] QString backgroundFor(bool enabled) const { return enabled ? background : disabledBackground; }
};
