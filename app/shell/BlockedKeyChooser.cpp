#include "app/shell/BlockedKeyChooser.h"

BlockedKeyChooser::Choice BlockedKeyChooser::choose(Variant variant, const KeyWindow& window, bool dropDownShown,
                                                    const QList<Keycode>& current)
{
    if (variant == Variant::lockScreen) {
        if (dropDownShown)
            return {current, false};
        return {{Keycode::returnKey, Keycode::enter}, false};
    }
    if (!window.exists)
        return {current, false};
    if (window.textFocused || window.modalPanel)
        return {{Keycode::escape, Keycode::returnKey}, true};
    if (window.identifier == u"prefsWindow" || window.identifier == u"aboutWindow")
        return {{Keycode::escape, Keycode::upArrow, Keycode::downArrow, Keycode::leftArrow, Keycode::rightArrow}, true};
    return {current, false};
}
