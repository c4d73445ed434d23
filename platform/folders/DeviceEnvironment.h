#pragma once

// Where the real device keeps its files and how it keeps its keychain key. Read from the process environment in one
// place, by whoever builds the device at start-up; every store is handed the parts it needs from here.
#include "platform/keychain/KeychainKey.h"

#include <QProcessEnvironment>
#include <QString>
#include <optional>

struct DeviceEnvironment
{
    QString configDir;                      // user defaults
    QString dataDir;                        // the device's keychain and its key
    std::optional<QString> cloudAccountDir; // none: this device has no cloud account
    KeychainKey::Policy keyStore = KeychainKey::Policy::automatic;

    // ORVANE_HOME replaces both device folders (else $XDG_CONFIG_HOME/orvane and $XDG_DATA_HOME/orvane);
    // ORVANE_CLOUD_DIR the account folder ("" or "none": no account; else $XDG_DATA_HOME/orvane/cloud);
    // ORVANE_KEYCHAIN_KEYSTORE = "file" | "secret-service" | "auto" (unset: auto).
    [[nodiscard]] static DeviceEnvironment
    fromEnvironment(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
};
