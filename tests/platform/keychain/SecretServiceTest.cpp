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
        qputenv("ORVANE_KEYCHAIN_KEYSTORE", "secret-service");
        QByteArray probe = ItemSealer::randomKey();
        if (!KeychainKey::writeSecretService(QStringLiteral("probe"), probe))
            GTEST_SKIP() << "no Secret Service answers (run this test through run-with-secret-service.sh with "
                            "dbus and gnome-keyring installed)";
        KeychainKey::deleteSecretService(QStringLiteral("probe"));
    }
    void TearDown() override { qunsetenv("ORVANE_KEYCHAIN_KEYSTORE"); }
};

TEST_F(SecretServiceKeychain, DeviceKeyLivesInTheKeyringAndAccountKeyInTheAccountFolder)
{
    TempDevice device;
    ASSERT_EQ(add(QStringLiteral("a"), false, "local secret"), errSecSuccess);
    ASSERT_EQ(add(QStringLiteral("b"), true, "synced secret"), errSecSuccess);
    EXPECT_EQ(read(QStringLiteral("a"), false).second.value(kSecValueData).toByteArray(), QByteArray("local secret"));

    EXPECT_FALSE(QFile::exists(device.home() + QStringLiteral("/keychain.key"))) << "no key file beside the database";
    EXPECT_TRUE(QFile::exists(device.cloud() + QStringLiteral("/keychain.key"))) << "every device must read it";
    QByteArray key;
    ASSERT_EQ(KeychainKey::readSecretService(KeychainKey::secretServiceEntry(device.home()), key),
              KeychainKey::Lookup::found);
    EXPECT_EQ(key.size(), ItemSealer::keySize);
    EXPECT_FALSE(allBytes(device.home()).contains(key)) << "the key is not stored with the items";

    // Another device folder gets a key of its own.
    TempDevice other;
    ASSERT_EQ(add(QStringLiteral("a"), false, "other"), errSecSuccess);
    QByteArray otherKey;
    ASSERT_EQ(KeychainKey::readSecretService(KeychainKey::secretServiceEntry(other.home()), otherKey),
              KeychainKey::Lookup::found);
    EXPECT_NE(otherKey, key);
}

TEST_F(SecretServiceKeychain, KeyMissingFromTheKeyringKeepsTheKeychainClosed)
{
    TempDevice original(false);
    ASSERT_EQ(add(QStringLiteral("a"), false, "secret"), errSecSuccess);

    // The folder restored elsewhere: its keyring entry names the old place, so the key is not found.
    TempDevice restored(false);
    for (const QFileInfo& fi : QDir(original.home()).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(fi.absoluteFilePath(), restored.home() + QLatin1Char('/') + fi.fileName()));
    EXPECT_EQ(read(QStringLiteral("a"), false).first, errSecNotAvailable);
    EXPECT_EQ(add(QStringLiteral("b"), false, "new"), errSecNotAvailable);
    QByteArray none;
    EXPECT_EQ(KeychainKey::readSecretService(KeychainKey::secretServiceEntry(restored.home()), none),
              KeychainKey::Lookup::absent)
        << "no new key was made";
    EXPECT_FALSE(QFile::exists(restored.home() + QStringLiteral("/keychain.key")));
}

TEST_F(SecretServiceKeychain, AutomaticChoiceTakesTheKeyring)
{
    qputenv("ORVANE_KEYCHAIN_KEYSTORE", "auto");
    TempDevice device(false);
    ASSERT_EQ(add(QStringLiteral("a"), false, "secret"), errSecSuccess);
    EXPECT_FALSE(QFile::exists(device.home() + QStringLiteral("/keychain.key")));
    QByteArray key;
    EXPECT_EQ(KeychainKey::readSecretService(KeychainKey::secretServiceEntry(device.home()), key),
              KeychainKey::Lookup::found);
}

} // namespace
