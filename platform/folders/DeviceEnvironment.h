#pragma once

// Where the real device keeps its files, how it keeps its keychain key, and how a login starts it again. Read from
// the process environment in one place, by whoever builds the device at start-up; every store is handed the parts
// it needs from here.
#include "platform/keychain/KeychainKey.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

class Clock;

struct DeviceEnvironment
{
    QString configDir;                      // user defaults
    QString dataDir;                        // the device's keychain and its key
    std::optional<QString> cloudAccountDir; // none: this device has no cloud account
    KeychainKey::Policy keyStore = KeychainKey::Policy::automatic;
    QString pamConfigDir;   // where the login check's PAM service file lives; empty: the system's (only tests set it)
    Clock* clock = nullptr; // the time every part of the device keeps; none: the wall clock (only tests set it)
    // Where save dialogs open until the user has saved somewhere: the user's documents, else their home.
    QString documentsDir;
    QString homeDir;

    // Starting at login: the configuration folder whose autostart folder holds the login item (none: this device
    // has no login item), the launcher program the item runs, and the variables ("NAME=value") that make the started
    // Orvane this device again.
    std::optional<QString> autostartHome;
    QString launcherProgram;
    QStringList deviceVariables;

    // ORVANE_HOME replaces both device folders (else $XDG_CONFIG_HOME/orvane and $XDG_DATA_HOME/orvane);
    // ORVANE_CLOUD_DIR the account folder ("" or "none": no account; else $XDG_DATA_HOME/orvane/cloud);
    // ORVANE_KEYCHAIN_KEYSTORE = "file" | "secret-service" | "auto" (unset: auto). The login check always follows the
    // system's PAM configuration: a variable naming another stack would open every lock. The autostart folder is under
    // $XDG_CONFIG_HOME (else ~/.config); the launcher is the one beside the program in `programDir`, else the one on
    // the PATH, else where it would be beside the program.
    [[nodiscard]] static DeviceEnvironment fromEnvironment(const QProcessEnvironment& environment,
                                                           const QString& programDir);
    // The process's own environment and program folder.
    [[nodiscard]] static DeviceEnvironment fromEnvironment();
};
