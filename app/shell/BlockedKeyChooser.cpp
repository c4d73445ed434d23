#include "app/shell/BlockedKeyChooser.h"

BlockedKeyChooser::Choice BlockedKeyChooser::choose(Variant variant, const KeyWindow& window, bool dropDownShown,
                                                    const QList<Keycode>& current)
{
    // A dialog or an open menu answers its own keys, Return and Escape above all; the page's list stays for later.
    if (window.modalPanel || window.menuOpen)
        return {{}, false};
    if (variant == Variant::lockScreen) {
        if (dropDownShown)
            return {current, false};
        return {{Keycode::returnKey, Keycode::enter}, false};
    }
    if (!window.exists)
        return {current, false};
    if (window.textFocused)
        return {{Keycode::escape, Keycode::returnKey}, true};
    if (window.identifier == u"prefsWindow" || window.identifier == u"aboutWindow") {
        // A control that chooses with the arrows needs them; everywhere else the window keeps them.
        if (window.arrowsAnswered)
            return {{Keycode::escape}, true};
        return {{Keycode::escape, Keycode::upArrow, Keycode::downArrow, Keycode::leftArrow, Keycode::rightArrow}, true};
    }
    return {current, false};
}

BlockedKeyChooser::ButtonKey BlockedKeyChooser::buttonKey(const KeyWindow& window, Keycode key, bool chord)
{
    if (!window.buttonFocused || window.modalPanel || window.menuOpen || chord)
        return ButtonKey::none;
    switch (key) {
    case Keycode::returnKey:
    case Keycode::enter:
        return ButtonKey::click;
    case Keycode::space:
        return ButtonKey::own;
    default:
        return ButtonKey::none;
    }
}
