#pragma once

// What the token list does with clicks and keys, apart from drawing.
#include <Qt>

namespace TokenListRules {

enum class ListAction { none, selectNext, selectPrevious, selectFirst, selectLast, copy, confirmDelete, search };

// A click selects; it copies too in the drop-down window or with one-click copying on.
[[nodiscard]] bool clickCopies(bool dropDownShown, bool oneClickTokenSelect);

// A list takes keys only while its own window shows and has the focus, and never from a text field: the
// drop-down's list must not copy over the clipboard while the user types Return in a form.
[[nodiscard]] bool takesKeys(bool windowVisible, bool windowActive, bool textFieldFocused);

[[nodiscard]] ListAction actionForKey(int key, Qt::KeyboardModifiers modifiers, bool hasText);

// A selection made by a click is already in view; any other one is scrolled to.
[[nodiscard]] bool scrollsToSelection(bool selectedByClick);

} // namespace TokenListRules
