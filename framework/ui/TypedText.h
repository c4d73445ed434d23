#pragma once

// A user's text (a token's name, a device's name, a file name) put where Qt reads marks into text, so that it shows
// as typed.
#include <QString>

namespace TypedText {

// For a button, a tab, a menu item or an action: each takes "&" as the mark of its shortcut letter and hides it.
[[nodiscard]] QString forButton(QString text);
// For a window title, which takes "[*]" as the place of its unsaved-changes mark and hides it.
[[nodiscard]] QString forWindowTitle(QString text);

} // namespace TypedText
