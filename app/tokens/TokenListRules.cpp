#include "app/tokens/TokenListRules.h"

namespace TokenListRules {

bool clickCopies(bool dropDownShown, bool oneClickTokenSelect)
{
    return dropDownShown || oneClickTokenSelect;
}

bool takesKeys(bool windowVisible, bool windowActive, bool textFieldFocused)
{
    return windowVisible && windowActive && !textFieldFocused;
}

ListAction actionForKey(int key, Qt::KeyboardModifiers modifiers, bool hasText)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    switch (key) {
    case Qt::Key_Down:
        return ListAction::selectNext;
    case Qt::Key_Up:
        return ListAction::selectPrevious;
    case Qt::Key_Home:
        return ListAction::selectFirst;
    case Qt::Key_End:
        return ListAction::selectLast;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ListAction::copy;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (ctrl)
            return ListAction::confirmDelete;
        break;
    default:
        break;
    }
    // Shortcuts with Ctrl or Alt belong to the menus, not to the search.
    if (ctrl || modifiers.testFlag(Qt::AltModifier))
        return ListAction::none;
    return hasText ? ListAction::search : ListAction::none;
}

bool scrollsToSelection(bool selectedByClick)
{
    return !selectedByClick;
}

} // namespace TokenListRules
