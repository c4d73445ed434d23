#pragma once

// The application-wide key filter: every key press is decided once, on its first delivery, whichever object Qt shows
// it to first (the shortcut override, the window object, the widget). Outside dialogs and menus it is recorded in
// the KeyCache, where the token views act on it, and kept from the focused widget when the chosen blocked-key list
// says so. The list is that of the window the press is addressed to: the drop-down's own, or the process-wide one the
// other windows share. Keys of a dialog or an open menu pass untouched and unrecorded, and so do Return, Enter and
// Space on a focused button, which press that button (Return and Enter by a click the filter makes). The Menu key
// counts as a press whether it comes as a key or, as X11 sends it, as a request for a context menu.
//
// Every press is keyboard use for the focus ring, counted before anything it does moves the focus: a press it keeps
// from the widgets reaches no later filter, and one that opens an alert never arrives, as the alert blocks the window
// it was sent to.
#include "app/shell/BlockedKeyChooser.h"
#include "app/shell/KeyPress.h"

#include <QObject>
#include <functional>
#include <optional>

class KeyboardEvent;

class KeyMonitor : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyMonitor)

public:
    struct State
    {
        // Whether the press is addressed to a window on its lock screen.
        std::function<bool(const KeyPress& press)> lockScreenTakes;
        // The list of the window the press is addressed to when that window keeps its own (the shown drop-down);
        // none for the windows that share the process-wide one.
        std::function<std::optional<QList<Keycode>>(const KeyPress& press)> ownKeys;
    };

    KeyMonitor(KeyboardEvent& keyboard, State state, QObject* parent = nullptr);

    void setState(State state) { m_state = std::move(state); }

    bool eventFilter(QObject* watched, QEvent* event) override;

    // What has the keyboard focus now; `receiver`, the object a key event is addressed to, tells a dialog that is
    // not (yet) the active window.
    static BlockedKeyChooser::KeyWindow keyWindow(QObject* receiver = nullptr);

private:
    bool keyDown(QObject* receiver, KeyPress press);

    KeyboardEvent& m_keyboard;
    State m_state;
    // The press being delivered: Qt shows one press several times (shortcut override, the window, the widget and
    // its parents); it is recorded and decided once.
    struct Delivery
    {
        quint64 timestamp = 0;
        int key = 0;
        bool autoRepeat = false;
        bool swallow = false;
        bool active = false;
        bool menuRequest = false; // the Menu key's press came as a request for a context menu
    } m_delivery;
};
