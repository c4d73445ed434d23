#pragma once

// Where the keyboard goes when the program, not the user, moves it into a part of a window: a page that comes on
// screen, a form emptied under the control that had it.
class QWidget;

namespace FocusChain {

// Names the control under `root` that takes the keyboard first. A focus proxy would name it too, but Shift+Tab then
// treats `root` and the control as one stop where `root` stands, skipping what lies between them.
void setFirstControl(QWidget* root, QWidget* control);

// The control under `root` that takes the keyboard first: the one `root` names (setFirstControl, or its focus proxy),
// else the first Tab stop of the window's chain inside `root` that can take it now (enabled and on screen); null when
// there is none.
[[nodiscard]] QWidget* firstControl(QWidget* root);

// Gives the keyboard to firstControl(`root`) with a reason that shows no keyboard use of its own, so the ring keeps
// the look of the user's last input; with no such control the focus is cleared rather than passed out of `root`.
// Returns whether a control took it.
bool enter(QWidget* root);

} // namespace FocusChain
