#pragma once

// Which key presses the preferences window acts on: Escape closes it, but only while it has the keyboard.
#include "app/shell/Keycode.h"

namespace PreferencesKeys {

[[nodiscard]] inline bool closesWindow(Keycode key, bool windowIsKey)
{
    return windowIsKey && key == Keycode::escape;
}

} // namespace PreferencesKeys
