#pragma once

// What the token list does with clicks and keys, apart from drawing.
#include "app/shell/Keycode.h"

namespace TokenListRules {

enum class ListAction {
    none,
    selectNext,
    selectPrevious,
    selectFirst,
    selectLast,
    selectPageUp,
    selectPageDown,
    copy,
    confirmDelete,
    search,
    openMenu
};

// A click selects; it copies too in the drop-down window or with one-click copying on.
[[nodiscard]] bool clickCopies(bool dropDownShown, bool oneClickTokenSelect);

// A list takes only keys addressed to its own window while it shows, and never from a text field: the
// drop-down's list must not copy over the clipboard while the user types Return in a form.
[[nodiscard]] bool takesKeys(bool windowVisible, bool keyForWindow, bool textFieldFocused);

// `command` is Ctrl and `option` Alt, as the key record names them; `contextMenu` a press that asks for a context
// menu (the Menu key, Shift+F10), which opens the selected token's.
[[nodiscard]] ListAction actionForKey(Keycode key, bool command, bool option, bool hasText, bool contextMenu = false);

// How many tiles of `tileHeight`, `spacing` apart, a list `viewportHeight` tall shows whole; at least one.
[[nodiscard]] int tilesPerPage(int viewportHeight, int tileHeight, int spacing);

// The position Page Up or Page Down selects among `count` tiles from `current` (-1: none selected): a page less one
// tile on, so the tile at the edge stays in view; the first or last at the ends, the first when none was selected.
// -1 for an empty list.
[[nodiscard]] int pageTarget(int current, int count, int perPage, bool down);

// A selection made by a click is already in view; any other one is scrolled to.
[[nodiscard]] bool scrollsToSelection(bool selectedByClick);

} // namespace TokenListRules
