#pragma once

// Which blocked-key list a key-down is filtered with, from what has the keyboard focus.
#include "app/shell/Keycode.h"

#include <QList>
#include <QString>

namespace BlockedKeyChooser {

enum class Variant { lockScreen, main };

struct KeyWindow
{
    bool exists = false;
    bool textFocused = false; // a text field or text view is being edited
    bool modalPanel = false;  // an alert, a prompt or a file dialog
    QString identifier;
    bool menuOpen = false;
    bool buttonFocused = false;  // an enabled button (push, tool, check, link, sidebar row) has the keyboard focus
    bool arrowsAnswered = false; // the focused control chooses with the arrows (radio group, segmented picker)
};

struct Choice
{
    QList<Keycode> list;
    bool replacesBlockedKeys = false;
};

Choice choose(Variant variant, const KeyWindow& window, bool dropDownShown, const QList<Keycode>& current);

// Return, Enter and Space press the button that shows the focus; a page acts on them only while none does.
// `click`: the press is kept from the page and the button is clicked; `own`: the button answers it itself (Space
// presses it down and clicks on release). Dialogs keep their own convention, where Return on a check box or radio
// button takes the default button.
enum class ButtonKey { none, click, own };
ButtonKey buttonKey(const KeyWindow& window, Keycode key, bool chord);

} // namespace BlockedKeyChooser
