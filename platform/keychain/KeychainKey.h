#pragma once

// Where the keys that seal the keychain databases are kept: a 0600 file beside the database, or the desktop's
// Secret Service / KWallet.
#include <QByteArray>
#include <QString>
#include <optional>

namespace KeychainKey {

// Which key store the keychains use. A keyring entry is named after the keychain's folder, so every profile of the
// user that shares an account folder finds its key.
enum class Policy {
    automatic,     // the desktop's secret store when one answers, else the key file
    fileOnly,      // never talk to a desktop keyring (tests, and users who ask for it)
    secretService, // the desktop's secret store or nothing
};
// The policy a setting names: "file", "secret-service" or "auto"; anything else is automatic.
Policy policyFrom(const QString& setting);

enum class Lookup { found, absent, failed };

// Reads a key file: found with the key, absent when there is no file, failed when it is unreadable or malformed.
Lookup readFile(const QString& path, QByteArray& key);
// Creates the key file with `key` atomically (0600). When another process created it first, `key` becomes its key.
// False when neither could be done.
bool createFile(const QString& path, QByteArray& key);

// The desktop's secret store, under an entry named after the database folder. `failed` means no store answered.
// Once the store refuses (the user cancelled its prompt) or does not answer, every later call of this run fails at
// once without asking it: one start never shows the user a prompt storm. A key that a locked keyring holds but did
// not give out (its unlock prompt cancelled) reads as failed, never as absent. A write counts only when the key
// reads back.
QString secretServiceEntry(const QString& dir);
Lookup readSecretService(const QString& entry, QByteArray& key);
bool writeSecretService(const QString& entry, const QByteArray& key);
bool deleteSecretService(const QString& entry);
// Whether the secret store refused or did not answer in this run (and is no longer asked).
bool keyringRefused();

} // namespace KeychainKey
