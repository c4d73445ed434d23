/*
 * Pure decisions for the token list: whether a click copies, whether the list takes keys, which
 * action a key maps to, and the arithmetic for Page Up and Page Down.
 */
#include "app/tokens/TokenListRules.h"

#include <algorithm>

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
    // The context-menu key wins over any key code or modifier.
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
    case Keycode::pageUp:
        return ListAction::selectPageUp;
    case Keycode::pageDown:
        return ListAction::selectPageDown;
    case Keycode::returnKey:
    case Keycode::enter:
        return ListAction::copy;
    // Delete alone is this desktop's gesture for removing the selected item; Backspace alone stays with the search.
    case Keycode::forwardDelete:
        return ListAction::confirmDelete;
    // Backspace counts as delete only with Ctrl. Without Ctrl it breaks out and, if it typed text,
    // goes to the search.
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

int tilesPerPage(int viewportHeight, int tileHeight, int spacing)
{
    const int pitch = tileHeight + spacing;
    // Adding one spacing covers the missing gap after the last tile. Example: viewport 300, tile
    // 60, spacing 10 gives pitch 70 and (300 + 10) / 70 = 4. A pitch of zero or less gives 1.
    return pitch > 0 ? std::max(1, (viewportHeight + spacing) / pitch) : 1;
}

int pageTarget(int current, int count, int perPage, bool down)
{
    if (count <= 0)
        return -1;
    if (current < 0 || current >= count)
        return 0;
    // Stepping one less than a page keeps one tile of the old page in view. Example: current 2,
    // count 10, perPage 4 gives step 3; down goes to 5, up clamps to 0. An empty list gives -1,
    // and an out-of-range current gives 0.
    const int step = std::max(1, perPage - 1);
    return down ? std::min(current + step, count - 1) : std::max(current - step, 0);
}

bool scrollsToSelection(bool selectedByClick)
{
    // A tile selected by a click is already in view, so only key selection scrolls.
    return !selectedByClick;
}

} // namespace TokenListRules
