// A desktop keyring that refuses: each start asks it at most once through a prompt, falls back to the key file only
// where the keyring holds no key, and says so. Runs under run-with-secret-service.sh; the prompts are counted on the
// private session bus, where they fail at once for want of a display, as when the user cancels them.
#include "KeychainQueries.h"
#include "platform/keychain/KeychainKey.h"
#include "tests/support/TempDevice.h"
#include "tests/support/WaitCeiling.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

using namespace kq;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString secretsPath = u"/org/freedesktop/secrets"_s;

QString gdbus()
{
    return QStandardPaths::findExecutable(u"gdbus"_s);
}

// Calls a method of the Secret Service on the session bus.
bool callSecrets(const QString& method, const QString& argument)
{
    QProcess call;
    call.start(gdbus(), {u"call"_s, u"--session"_s, u"--dest"_s, u"org.freedesktop.secrets"_s, u"--object-path"_s,
                         secretsPath, u"--method"_s, u"org.freedesktop.Secret.Service."_s + method, argument});
    return call.waitForFinished(waitCeilingMs) && call.exitCode() == 0;
}

// Counts the prompts the keyring is asked to show, from a monitor on the session bus.
class PromptCounter
{
public:
    PromptCounter()
    {
        m_monitor.start(u"dbus-monitor"_s, {u"--session"_s, u"interface='org.freedesktop.Secret.Prompt'"_s,
                                            u"interface='org.freedesktop.Secret.Service',member='ReadAlias'"_s});
        m_ready = m_monitor.waitForStarted(waitCeilingMs) &&
                  QTest::qWaitFor([this] { return read().contains("NameAcquired"); }, waitCeilingMs);
    }
    ~PromptCounter()
    {
        m_monitor.kill();
        m_monitor.waitForFinished(5000);
    }
    [[nodiscard]] bool ready() const { return m_ready; }

    // Every prompt asked for so far; a marker call makes sure the monitor has seen them all.
    int prompts()
    {
        callSecrets(u"ReadAlias"_s, u"default"_s);
        EXPECT_TRUE(QTest::qWaitFor([this] { return read().contains("member=ReadAlias"); }, waitCeilingMs));
        int count = 0;
        for (const QByteArray& line : m_seen.split('\n'))
            count += line.contains("member=Prompt") ? 1 : 0;
        return count;
    }

private:
    const QByteArray& read()
    {
        m_monitor.waitForReadyRead(50);
        m_seen += m_monitor.readAllStandardOutput();
        return m_seen;
    }

    QProcess m_monitor;
    QByteArray m_seen;
    bool m_ready = false;
};

class KeyringRefusal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || gdbus().isEmpty())
            GTEST_SKIP() << "run this test through run-with-secret-service.sh with dbus and gnome-keyring installed";
        ASSERT_FALSE(KeychainKey::keyringRefused()) << "each case runs in a process of its own";
    }
};

// A session without a login keyring: storing a key asks to create one, which the user cancels.
TEST_F(KeyringRefusal, WithoutALoginKeyringOneCancelledPromptAndTheKeyFilesServe)
{
    PromptCounter counter;
    ASSERT_TRUE(counter.ready());
    TempDevice device(true, KeychainKey::Policy::automatic);
    ASSERT_EQ(add(device.keychain(), u"a"_s, false, "local secret"), errSecSuccess);
    ASSERT_EQ(add(device.keychain(), u"b"_s, true, "synced secret"), errSecSuccess);
    EXPECT_EQ(counter.prompts(), 1);
    EXPECT_TRUE(KeychainKey::keyringRefused());
    for (const QString& folder : {device.home(), device.cloud()})
        EXPECT_TRUE(QFile::exists(folder + u"/keychain.key"_s)) << folder.toStdString();

    // The rest of the run, a keychain opened again included, asks nothing more.
    Keychain again(device.home(), device.cloud(), KeychainKey::Policy::automatic);
    EXPECT_EQ(read(again, u"b"_s, true).second.value(kSecValueData).toByteArray(), QByteArray("synced secret"));
    EXPECT_EQ(counter.prompts(), 1);
}

// The keys are in the keyring, which is locked at the next start, and its unlock prompt is cancelled.
TEST_F(KeyringRefusal, ALockedKeyringKeepsItsKeysAndIsAskedOnce)
{
    TempDevice device(true, KeychainKey::Policy::automatic);
    ASSERT_EQ(add(device.keychain(), u"a"_s, false, "local secret"), errSecSuccess);
    ASSERT_EQ(add(device.keychain(), u"b"_s, true, "synced secret"), errSecSuccess);
    ASSERT_FALSE(QFile::exists(device.home() + u"/keychain.key"_s)) << "the keys went to the keyring";
    ASSERT_TRUE(callSecrets(u"Lock"_s, u"['/org/freedesktop/secrets/collection/login']"_s));

    PromptCounter counter;
    ASSERT_TRUE(counter.ready());
    Keychain nextStart(device.home(), device.cloud(), KeychainKey::Policy::automatic);
    EXPECT_EQ(read(nextStart, u"a"_s, false).first, errSecNotAvailable);
    EXPECT_EQ(read(nextStart, u"b"_s, true).first, errSecNotAvailable);
    EXPECT_EQ(counter.prompts(), 1);
    EXPECT_TRUE(KeychainKey::keyringRefused());
    for (const QString& folder : {device.home(), device.cloud()})
        EXPECT_FALSE(QFile::exists(folder + u"/keychain.key"_s)) << "a new key replaced the one in the keyring";
}

} // namespace
