#pragma once

// A throw-away device: a temporary profile folder and cloud account folder, and the keychain over them. Nothing of
// it reaches the process environment; code under test is handed the folders or the keychain.
#include "platform/keychain/Keychain.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class TempDevice
{
public:
    // `cloud` false: the device has no cloud account.
    explicit TempDevice(bool cloud = true, KeychainKey::Policy keyStore = KeychainKey::Policy::fileOnly);
    // A second device of the same cloud account as `other`.
    TempDevice(const TempDevice& other, int);
    ~TempDevice();
    TempDevice(const TempDevice&) = delete;
    TempDevice& operator=(const TempDevice&) = delete;

    [[nodiscard]] QString home() const { return m_home; }
    [[nodiscard]] QString cloud() const { return m_cloud; }
    [[nodiscard]] std::optional<QString> cloudAccount() const;
    // This device's keychain, made on first use, its key in a file.
    Keychain& keychain();

private:
    QTemporaryDir m_dir;
    QString m_home;
    QString m_cloud;
    KeychainKey::Policy m_keyStore;
    std::unique_ptr<Keychain> m_keychain;
};
