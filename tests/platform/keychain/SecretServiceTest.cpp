/*
 * Checks that keychain keys are kept in the desktop Secret Service keyring, under an entry named
 * by `secretServiceEntry(folder)`, and never as a `keychain.key` file beside the database. The
 * fixture first proves a keyring answers, then each test builds `TempDevice` keychains, stores and
 * reads items through the `add` and `read` helpers, and inspects the keyring and the folder files
 * directly through `KeychainKey`. The closed-keychain tests cover a key that is absent from the
 * keyring and a database that is lost while its key is still there. The parameterised suite seeds
 * key files and stops a move into the keyring at several points, then checks that two `automatic`
 * starts leave only keyring keys, byte for byte the keys the items were sealed with.
 */
#include "KeychainQueries.h"
#include "platform/keychain/ItemSealer.h"
#include "platform/keychain/KeychainKey.h"
#include "platform/keychain/SecItem.h"
#include "tests/support/TempDevice.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace kq;

namespace {

// Runs under run-with-secret-service.sh; skips when no desktop keyring answers.
class SecretServiceKeychain : public ::testing::Test
{
protected:
    // Writing and then deleting a throwaway entry is the check that a keyring answers at all;
    // every test here and in the parameterised subclass is skipped rather than failed when it does
    // not.
    void SetUp() override
    {
        QByteArray probe = ItemSealer::randomKey();
        if (!KeychainKey::writeSecretService(QStringLiteral("probe"), probe))
            GTEST_SKIP() << "no Secret Service answers (run this test through run-with-secret-service.sh with "
                            "dbus and gnome-keyring installed)";
        // Removes the probe so it does not linger in the real keyring between tests.
        KeychainKey::deleteSecretService(QStringLiteral("probe"));
    }
};

TEST_F(SecretServiceKeychain, BothKeysLiveInTheKeyringNeverBesideTheirDatabases)
{
    TempDevice device(true, KeychainKey::Policy::secretService);
    Keychain& kc = device.keychain();
    ASSERT_EQ(add(kc, QStringLiteral("a"), false, "local secret"), errSecSuccess);
    ASSERT_EQ(add(kc, QStringLiteral("b"), true, "synced secret"), errSecSuccess);
    EXPECT_EQ(read(kc, QStringLiteral("a"), false).second.value(kSecValueData).toByteArray(),
              QByteArray("local secret"));

    // One buffer serves every folder, so after the loop it holds the last folder's key, the cloud
    // one.
    QByteArray key;
    for (const QString& folder : {device.home(), device.cloud()}) {
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/keychain.key"))) << "no key file beside the database";
        ASSERT_EQ(KeychainKey::readSecretService(KeychainKey::secretServiceEntry(folder), key),
                  KeychainKey::Lookup::found);
        EXPECT_EQ(key.size(), ItemSealer::keySize);
        // The raw key bytes must not appear anywhere in what `allBytes` returns for the folder.
        EXPECT_FALSE(allBytes(folder).contains(key)) << "the key is not stored with the items";
    }
    // Another device of the account finds the account's key under the folder's name.
    TempDevice second(device, 0);
    // The second device can only unseal "b" if it finds the account's key under the same
    // folder-named entry.
    EXPECT_EQ(read(second.keychain(), QStringLiteral("b"), true).second.value(kSecValueData).toByteArray(),
              QByteArray("synced secret"));
    // Reloads the home folder's key into `key`, so the comparison at the end is against the first
    // device's home key and not the cloud key the loop left behind.
    ASSERT_EQ(KeychainKey::readSecretService(KeychainKey::secretServiceEntry(device.home()), key),
              KeychainKey::Lookup::found);

    // Another device folder gets a key of its own.
    TempDevice other(true, KeychainKey::Policy::secretService);
    ASSERT_EQ(add(other.keychain(), QStringLiteral("a"), false, "other"), errSecSuccess);
    QByteArray otherKey;
    ASSERT_EQ(KeychainKey::readSecretService(KeychainKey::secretServiceEntry(other.home()), otherKey),
              KeychainKey::Lookup::found);
    // Two device folders that share nothing must not share a key.
    EXPECT_NE(otherKey, key);
}

TEST_F(SecretServiceKeychain, KeyMissingFromTheKeyringKeepsTheKeychainClosed)
{
    TempDevice original(false, KeychainKey::Policy::secretService);
    ASSERT_EQ(add(original.keychain(), QStringLiteral("a"), false, "secret"), errSecSuccess);

    // The folder restored elsewhere: its keyring entry names the old place, so the key is not found.
    TempDevice restored(false, KeychainKey::Policy::secretService);
    Keychain& kc = restored.keychain();
    // Copies the sealed database but not the keyring entry, because the entry is looked up by the
    // new folder's path.
    for (const QFileInfo& fi : QDir(original.home()).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(fi.absoluteFilePath(), restored.home() + QLatin1Char('/') + fi.fileName()));
    // A missing key makes reads and writes fail with `errSecNotAvailable` instead of starting a
    // fresh key over existing items.
    EXPECT_EQ(read(kc, QStringLiteral("a"), false).first, errSecNotAvailable);
    EXPECT_EQ(add(kc, QStringLiteral("b"), false, "new"), errSecNotAvailable);
    QByteArray none;
    // Reading `absent` here proves the refused `add` did not quietly write a key.
    EXPECT_EQ(KeychainKey::readSecretService(KeychainKey::secretServiceEntry(restored.home()), none),
              KeychainKey::Lookup::absent)
        << "no new key was made";
    EXPECT_FALSE(QFile::exists(restored.home() + QStringLiteral("/keychain.key")));
}

// The keyring entry outlives a database deleted or emptied underneath: that is a lost keychain, not a new one.
TEST_F(SecretServiceKeychain, DatabaseLostWhileItsKeyIsInTheKeyringStaysClosed)
{
    TempDevice device(false, KeychainKey::Policy::secretService);
    {
        // The keychain is scoped so it is closed before its files are deleted below.
        Keychain first(device.home(), std::nullopt, KeychainKey::Policy::secretService);
        ASSERT_EQ(add(first, QStringLiteral("a"), false, "secret"), errSecSuccess);
    }
    const QString db = device.home() + QStringLiteral("/keychain.db");
    // The write-ahead-log and shared-memory side files may not exist, so their removal results are
    // ignored; only the main file must go.
    QFile::remove(db + QStringLiteral("-wal"));
    QFile::remove(db + QStringLiteral("-shm"));
    ASSERT_TRUE(QFile::remove(db));
    // Both the explicit keyring policy and `automatic` must treat a keyring key without a database
    // as lost, not as a cue to begin again.
    for (const KeychainKey::Policy policy : {KeychainKey::Policy::secretService, KeychainKey::Policy::automatic}) {
        Keychain restarted(device.home(), std::nullopt, policy);
        EXPECT_EQ(read(restarted, QStringLiteral("a"), false).first, errSecNotAvailable);
        EXPECT_EQ(add(restarted, QStringLiteral("b"), false, "new"), errSecNotAvailable);
        EXPECT_FALSE(QFile::exists(db)) << "no new database under the old key";
        EXPECT_FALSE(QFile::exists(device.home() + QStringLiteral("/keychain.key")));
    }
    // Removes the entry this test left in the real keyring.
    KeychainKey::deleteSecretService(KeychainKey::secretServiceEntry(device.home()));
}

TEST_F(SecretServiceKeychain, AutomaticChoiceTakesTheKeyring)
{
    // With a keyring answering, `automatic` must choose it over a key file.
    TempDevice device(false, KeychainKey::Policy::automatic);
    Keychain& kc = device.keychain();
    ASSERT_EQ(add(kc, QStringLiteral("a"), false, "secret"), errSecSuccess);
    EXPECT_FALSE(QFile::exists(device.home() + QStringLiteral("/keychain.key")));
    QByteArray key;
    EXPECT_EQ(KeychainKey::readSecretService(KeychainKey::secretServiceEntry(device.home()), key),
              KeychainKey::Lookup::found);
}

// Where a move of an existing key file could have stopped before: not begun, after the keyring write, with a stale
// entry of an earlier folder of the same name, and after the database recorded the keyring.
enum class Before { notBegun, keyringWritten, staleKeyringEntry, recordedFileLeft };
// One parameter row: the test name suffix and the point where a move was cut short.
struct MoveRow
{
    const char* name;
    Before before;
    ORVANE_ROW_NAME(MoveRow)
};
constexpr MoveRow moveRows[] = {
    {"NotBegun", Before::notBegun},
    {"StoppedAfterTheKeyringWrite", Before::keyringWritten},
    {"StaleKeyringEntry", Before::staleKeyringEntry},
    {"StoppedBeforeTheFileWentAway", Before::recordedFileLeft},
};

class SecretServiceKeyMove : public SecretServiceKeychain, public ::testing::WithParamInterface<MoveRow>
{
};

TEST_P(SecretServiceKeyMove, AutomaticModeMovesAKeyFileIntoTheKeyringLosingNothing)
{
    // `fileOnly` guarantees each folder starts with a `keychain.key` file to be moved.
    TempDevice device(true, KeychainKey::Policy::fileOnly);
    ASSERT_EQ(add(device.keychain(), QStringLiteral("a"), false, "local secret"), errSecSuccess);
    ASSERT_EQ(add(device.keychain(), QStringLiteral("b"), true, "synced secret"), errSecSuccess);
    QMap<QString, QByteArray> keys;
    for (const QString& folder : {device.home(), device.cloud()}) {
        QByteArray key;
        // Records each folder's file key so that, after the move, the keyring can be shown to hold
        // exactly these bytes.
        ASSERT_EQ(KeychainKey::readFile(folder + QStringLiteral("/keychain.key"), key), KeychainKey::Lookup::found);
        keys.insert(folder, key);
        const QString entry = KeychainKey::secretServiceEntry(folder);
        switch (GetParam().before) {
        case Before::notBegun:
            break;
        case Before::keyringWritten:
            // Simulates a move cut short after the keyring write, with the file and the database
            // record still unchanged.
            ASSERT_TRUE(KeychainKey::writeSecretService(entry, key));
            break;
        case Before::staleKeyringEntry:
            // The entry holds a random key that cannot open these items, so the move must
            // overwrite it with the file key rather than trust it.
            ASSERT_TRUE(KeychainKey::writeSecretService(entry, ItemSealer::randomKey()));
            break;
        case Before::recordedFileLeft:
            ASSERT_TRUE(KeychainKey::writeSecretService(entry, key));
            // Here the database already names the keyring as its key source while the file is
            // still present.
            rawExec(folder + QStringLiteral("/keychain.db"),
                    "UPDATE meta SET value = CAST('secret-service' AS BLOB) WHERE name = 'key_source'");
            break;
        }
    }

    // The start that moves the keys, then one that has only the keyring.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "moving start" : "next start");
        Keychain kc(device.home(), device.cloud(), KeychainKey::Policy::automatic);
        EXPECT_EQ(read(kc, QStringLiteral("a"), false).second.value(kSecValueData).toByteArray(),
                  QByteArray("local secret"));
        EXPECT_EQ(read(kc, QStringLiteral("b"), true).second.value(kSecValueData).toByteArray(),
                  QByteArray("synced secret"));
        for (const QString& folder : {device.home(), device.cloud()}) {
            EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/keychain.key"))) << folder.toStdString();
            QByteArray key;
            EXPECT_EQ(KeychainKey::readSecretService(KeychainKey::secretServiceEntry(folder), key),
                      KeychainKey::Lookup::found);
            // Matching the recorded file key rules out a newly made key that would orphan the
            // sealed items.
            EXPECT_EQ(key, keys.value(folder)) << "the keyring holds the key the items were sealed with";
        }
    }
}

// Uses each row's `name` as the test name suffix, for example
// `Moves/SecretServiceKeyMove.AutomaticModeMovesAKeyFileIntoTheKeyringLosingNothing/StaleKeyringEntry`.
INSTANTIATE_TEST_SUITE_P(Moves, SecretServiceKeyMove, ::testing::ValuesIn(moveRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
