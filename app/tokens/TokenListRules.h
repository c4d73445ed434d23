#pragma once

// What the token list does with clicks and keys, apart from drawing.
#include "app/shell/Keycode.h"

namespace TokenListRules {

enum class ListAction { none, selectNext, selectPrevious, selectFirst, selectLast, copy, confirmDelete, search };

// A click selects; it copies too in the drop-down window or with one-click copying on.
[[nodiscard]] bool clickCopies(bool dropDownShown, bool oneClickTokenSelect);

// A list takes only keys addressed to its own window while it shows, and never from a text field: the
// drop-down's list must not copy over the clipboard while the user types Return in a form.
[[nodiscard]] bool takesKeys(bool windowVisible, bool keyForWindow, bool textFieldFocused);

// `command` is Ctrl and `option` Alt, as the key record names them.
[[nodiscard]] ListAction actionForKey(Keycode key, bool command, bool option, bool hasText);

// A selection made by a click is already in view; any other one is scrolled to.
[[nodiscard]] bool scrollsToSelection(bool selectedByClick);

} // namespace TokenListRules
