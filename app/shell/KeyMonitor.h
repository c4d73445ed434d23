#pragma once

// The application-wide key filter: every key event of every window passes it once, is recorded in the KeyCache and
// is swallowed before the focused widget sees it when the chosen blocked-key list says so.
#include "app/shell/BlockedKeyChooser.h"

#include <QObject>
#include <functional>

class KeyboardEvent;
class QKeyEvent;

class KeyMonitor : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyMonitor)

public:
    struct State
    {
        std::function<bool()> lockScreenShown;
        std::function<bool()> dropDownShown;
    };

    KeyMonitor(KeyboardEvent& keyboard, State state, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // What has the keyboard focus now.
    static BlockedKeyChooser::KeyWindow keyWindow();

private:
    bool keyDown(QKeyEvent& event);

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
    } m_delivery;
};
