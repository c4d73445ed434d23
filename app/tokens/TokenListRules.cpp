#include "app/tokens/TokenListRules.h"

namespace TokenListRules {

bool clickCopies(bool dropDownShown, bool oneClickTokenSelect)
{
    return dropDownShown || oneClickTokenSelect;
}

bool takesKeys(bool windowVisible, bool keyForWindow, bool textFieldFocused)
{
    return windowVisible && keyForWindow && !textFieldFocused;
}

ListAction actionForKey(Keycode key, bool command, bool option, bool hasText, bool contextMenu)
{
    if (contextMenu)
        return ListAction::openMenu;
    switch (key) {
    case Keycode::downArrow:
        return ListAction::selectNext;
    case Keycode::upArrow:
        return ListAction::selectPrevious;
    case Keycode::home:
        return ListAction::selectFirst;
    case Keycode::end:
        return ListAction::selectLast;
    case Keycode::returnKey:
    case Keycode::enter:
        return ListAction::copy;
    case Keycode::forwardDelete:
    case Keycode::deleteKey:
        if (command)
            return ListAction::confirmDelete;
        break;
    default:
        break;
    }
    // Shortcuts with Ctrl or Alt belong to the menus, not to the search.
    if (command || option)
        return ListAction::none;
    return hasText ? ListAction::search : ListAction::none;
}

bool scrollsToSelection(bool selectedByClick)
{
    return !selectedByClick;
}

} // namespace TokenListRules
