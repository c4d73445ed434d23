// Two X clients compete for one combination on a private server; the key is then pressed for real.
#include "platform/hotkey/GlobalHotkey.h"

#include "tests/support/WaitCeiling.h"
#include "tests/support/XvfbServer.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

class Probe
{
public:
    Probe(const XvfbServer& server, const QString& combination)
    {
        m_process.setProcessEnvironment(server.environment());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(HOTKEY_PROBE), {combination});
        m_process.waitForStarted(waitCeilingMs);
    }
    ~Probe()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    // The next line the probe prints, or empty when none comes within the deadline.
    QString nextLine(int timeoutMs = waitCeilingMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(100);
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

private:
    QProcess m_process;
};

TEST(GlobalHotkey, WithoutX11ReportsUnsupported)
{
    GlobalHotkey hotkey; // the test application runs offscreen
    EXPECT_EQ(hotkey.setShortcut(QKeySequence::fromString(QStringLiteral("Ctrl+Alt+O"))),
              GlobalHotkey::Result::unsupported);
    EXPECT_EQ(hotkey.setShortcut({}), GlobalHotkey::Result::registered);
}

TEST(GlobalHotkey, FiresWithLockKeysAndReportsATakenCombination)
{
    XvfbServer server;
    if (!server.start())
        GTEST_SKIP() << "no X server: " << server.error().toStdString();

    Probe holder(server, QStringLiteral("Ctrl+Alt+O"));
    ASSERT_EQ(holder.nextLine(), QStringLiteral("registered"));

    Probe rival(server, QStringLiteral("Ctrl+Alt+O"));
    EXPECT_EQ(rival.nextLine(), QStringLiteral("taken"));

    ASSERT_TRUE(server.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+o")}));
    EXPECT_EQ(holder.nextLine(), QStringLiteral("activated"));

    // NumLock on: X reports an extra modifier bit, which the lock-key variants cover.
    ASSERT_TRUE(server.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Num_Lock")}));
    ASSERT_TRUE(server.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+o")}));
    EXPECT_EQ(holder.nextLine(), QStringLiteral("activated"));
}

} // namespace
