#pragma once

// One device's keychains: its own database in its data folder and, with a cloud account, the account's database
// that every device of the account reads. Each is opened on first use and kept open; the SecItem calls name the
// keychain they work on.
#include "platform/keychain/KeychainKey.h"
#include "platform/keychain/SecItem.h"

#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class KeychainDatabase;

class Keychain
{
public:
    // `cloudAccountDir` absent: synchronizable items have no keychain (errSecNoSuchKeychain).
    Keychain(QString deviceDataDir, std::optional<QString> cloudAccountDir, KeychainKey::Policy keyStore);
    ~Keychain();
    Keychain(const Keychain&) = delete;
    Keychain& operator=(const Keychain&) = delete;

    // The folder holding the keychain of synchronizable or of device items; none for the former without an account.
    [[nodiscard]] std::optional<QString> folder(bool synchronizable) const;

    // For the SecItem calls. One lock per keychain: a move touches both databases, and no call runs long. Recursive
    // so that a read scope can hold it across the calls it spans.
    std::recursive_mutex& mutex() { return m_mutex; }
    // The open database of the flag; a file removed or replaced underneath is opened again. Null with the status.
    KeychainDatabase* database(bool synchronizable, OSStatus& status);
    // Nested read scopes on the thread holding the lock; reads keep their snapshot while above zero.
    int readScopes = 0;
    void endReads();

private:
    QString m_deviceDataDir;
    std::optional<QString> m_cloudAccountDir;
    KeychainKey::Policy m_keyStore;
    std::recursive_mutex m_mutex;
    std::map<bool, std::unique_ptr<KeychainDatabase>> m_open;
};
