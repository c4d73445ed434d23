#pragma once

// The life of the key that seals a keychain database: where it is kept (a 0600 file beside the database, or the
// desktop's Secret Service / KWallet), how it is found or made when the database opens, and its move from the file
// to the keyring.
#include <QByteArray>
#include <QString>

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

// Where a database records its key as kept, in these words.
inline const QByteArray sourceFile = QByteArrayLiteral("file");
inline const QByteArray sourceSecretService = QByteArrayLiteral("secret-service");

// What the key's life needs of the database it seals.
class Database
{
public:
    virtual ~Database() = default;

    [[nodiscard]] virtual const QString& path() const = 0;
    // Whether the file holds a keychain's tables; a key found without them means the database was lost.
    [[nodiscard]] virtual bool hasSchema() const = 0;
    // Makes the tables the file lacks; true when they are there.
    virtual bool prepareSchema() = 0;
    // Records the key (by its check) and where it is kept when the database has none yet, and takes the key when it
    // is the one recorded.
    virtual bool acceptKey(const QByteArray& key, const QByteArray& source) = 0;
    // Records the keyring as the key's home; true once that is committed.
    virtual bool recordKeyInKeyring() = 0;
};

// What a database recorded of its key when it opened.
struct Record
{
    QByteArray source;     // sourceFile or sourceSecretService; empty before the first key
    bool hasCheck = false; // items may be sealed under the key, so a new one would only hide its loss
};

// Finds the key of the database in `dir` as `policy` and `record` say, or makes it for a new database, and hands it
// to `database`. A key file is moved to the keyring when one answers and the file is not chosen. False when the
// database has no key it accepts; the log says why.
bool load(const QString& dir, Policy policy, const Record& record, Database& database);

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
