#pragma once

// What the preferences window works with. The shared models are required; each outside effect may be empty, and an
// empty one does nothing (or, for the questions, answers "no").
#include "platform/cloud/CKContainer.h"
#include "platform/hotkey/GlobalHotkey.h"

#include <QKeySequence>
#include <QString>
#include <functional>
#include <optional>

class BiometricLogin;
class Clock;
class KeyCache;
class NotificationSheet;
class PreferencesUIModel;
class UserDefaults;
class prefsBlocker;

struct PreferencesEnvironment
{
    PreferencesEnvironment(PreferencesUIModel& prefs, BiometricLogin& login, prefsBlocker& blocker,
                           NotificationSheet& notificationSheet, UserDefaults& defaults, Clock& clock,
                           KeyCache* keyCache = nullptr)
        : prefs(prefs), login(login), blocker(blocker), notificationSheet(notificationSheet), defaults(defaults),
          clock(clock), keyCache(keyCache)
    {
    }

    PreferencesUIModel& prefs;
    BiometricLogin& login;
    prefsBlocker& blocker;
    NotificationSheet& notificationSheet;
    // The installation id and the global shortcut live in the device's defaults.
    UserDefaults& defaults;
    Clock& clock;
    // Escape presses reach the window through here, since the key filter swallows them before any widget.
    KeyCache* keyCache = nullptr;

    // Gives the main window's current page its swallowed keys back once this window goes.
    std::function<void()> restoreMainKeys;
    std::function<void()> showMainWindow;
    // Closes this window, brings up the main window and opens the help on (re-)enabling the cloud.
    std::function<void()> openCloudHelp;
    // The core library's device name for the change messages this device sends.
    std::function<void(const QString& name)> setCoreDeviceName;
    // Grabs the drop-down's global shortcut now; empty: this desktop has none.
    std::function<GlobalHotkey::Result(const QKeySequence& sequence)> grabShortcut;
    // The cloud account: its folder (none: this device has none) and its last known state.
    std::optional<QString> cloudFolder;
    std::function<std::optional<CKAccountStatus>()> accountStatus;
    std::function<bool()> isAccountUsable;
    // Whether the desktop keyring refused or did not answer in this run.
    std::function<bool()> keyringRefused;
};
