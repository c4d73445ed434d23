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
};

struct Choice
{
    QList<Keycode> list;
    bool replacesBlockedKeys = false;
};

Choice choose(Variant variant, const KeyWindow& window, bool dropDownShown, const QList<Keycode>& current);

} // namespace BlockedKeyChooser
