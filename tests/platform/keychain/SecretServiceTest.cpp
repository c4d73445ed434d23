#include "KeychainQueries.h"
#include "platform/keychain/ItemSealer.h"
#include "platform/keychain/KeychainKey.h"
#include "platform/keychain/SecItem.h"
#include "tests/support/TempDevice.h"

#include <gtest/gtest.h>

using namespace kq;

namespace {

// Runs under run-with-secret-service.sh; skips when no desktop keyring answers.
class SecretServiceKeychain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QByteArray probe = ItemSealer::randomKey();
        if (!KeychainKey::writeSecretService(QStringLiteral("probe"), probe))
            GTEST_SKIP() << "no Secret Service answers (run this test through run-with-secret-service.sh with "
                            "dbus and gnome-keyring installed)";
        KeychainKey::deleteSecretService(QStringLiteral("probe"));
    }
};

TEST_F(SecretServiceKeychain, DeviceKeyLivesInTheKeyringAndAccountKeyInTheAccountFolder)
{
    TempDevice device(true, KeychainKey::Policy::secretService);
    Keychain& kc = device.keychain();
    ASSERT_EQ(add(kc, QStringLiteral("a"), false, "local secret"), errSecSuccess);
    ASSERT_EQ(add(kc, QStringLiteral("b"), true, "synced secret"), errSecSuccess);
    EXPECT_EQ(read(kc, QStringLiteral("a"), false).second.value(kSecValueData).toByteArray(),
              QByteArray("local secret"));

    EXPECT_FALSE(QFile::exists(device.home() + QStringLiteral("/keychain.key"))) << "no key file beside the database";
    EXPECT_TRUE(QFile::exists(device.cloud() + QStringLiteral("/keychain.key"))) << "every device must read it";
    QByteArray key;
    ASSERT_EQ(KeychainKey::readSecretService(KeychainKey::secretServiceEntry(device.home()), key),
              KeychainKey::Lookup::found);
    EXPECT_EQ(key.size(), ItemSealer::keySize);
    EXPECT_FALSE(allBytes(device.home()).contains(key)) << "the key is not stored with the items";

    // Another device folder gets a key of its own.
    TempDevice other(true, KeychainKey::Policy::secretService);
    ASSERT_EQ(add(other.keychain(), QStringLiteral("a"), false, "other"), errSecSuccess);
    QByteArray otherKey;
    ASSERT_EQ(KeychainKey::readSecretService(KeychainKey::secretServiceEntry(other.home()), otherKey),
              KeychainKey::Lookup::found);
    EXPECT_NE(otherKey, key);
}

TEST_F(SecretServiceKeychain, KeyMissingFromTheKeyringKeepsTheKeychainClosed)
{
    TempDevice original(false, KeychainKey::Policy::secretService);
    ASSERT_EQ(add(original.keychain(), QStringLiteral("a"), false, "secret"), errSecSuccess);

    // The folder restored elsewhere: its keyring entry names the old place, so the key is not found.
    TempDevice restored(false, KeychainKey::Policy::secretService);
    Keychain& kc = restored.keychain();
    for (const QFileInfo& fi : QDir(original.home()).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(fi.absoluteFilePath(), restored.home() + QLatin1Char('/') + fi.fileName()));
    EXPECT_EQ(read(kc, QStringLiteral("a"), false).first, errSecNotAvailable);
    EXPECT_EQ(add(kc, QStringLiteral("b"), false, "new"), errSecNotAvailable);
    QByteArray none;
    EXPECT_EQ(KeychainKey::readSecretService(KeychainKey::secretServiceEntry(restored.home()), none),
              KeychainKey::Lookup::absent)
        << "no new key was made";
    EXPECT_FALSE(QFile::exists(restored.home() + QStringLiteral("/keychain.key")));
}

TEST_F(SecretServiceKeychain, AutomaticChoiceTakesTheKeyring)
{
    TempDevice device(false, KeychainKey::Policy::automatic);
    Keychain& kc = device.keychain();
    ASSERT_EQ(add(kc, QStringLiteral("a"), false, "secret"), errSecSuccess);
    EXPECT_FALSE(QFile::exists(device.home() + QStringLiteral("/keychain.key")));
    QByteArray key;
    EXPECT_EQ(KeychainKey::readSecretService(KeychainKey::secretServiceEntry(device.home()), key),
              KeychainKey::Lookup::found);
}

} // namespace
