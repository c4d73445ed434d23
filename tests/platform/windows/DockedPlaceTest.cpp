// The place of a window held by another program's window comes from the X server: known the moment it is taken in
// and after its host moves, where Qt, hearing of neither, still has the window where it was made.
#include "platform/windows/DockedPlace.h"

#include "tests/support/WaitCeiling.h"
#include "tests/support/XvfbServer.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

TEST(DockedPlace, WithoutX11IsUnknown)
{
    QWindow window; // the test application runs offscreen
    window.create();
    EXPECT_FALSE(DockedPlace::of(&window));
    EXPECT_FALSE(DockedPlace::of(nullptr));
}

TEST(DockedPlace, FollowsTheHostFromTheMomentItTakesTheWindow)
{
    XvfbServer server;
    if (!server.start())
        GTEST_SKIP() << "no X server: " << server.error().toStdString();
    QProcess probe;
    probe.setProcessEnvironment(server.environment());
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(DOCKED_PROBE), {});
    ASSERT_TRUE(probe.waitForStarted(waitCeilingMs));
    QStringList lines;
    const QDeadlineTimer deadline(waitCeilingMs);
    while (lines.size() < 3 && !deadline.hasExpired() && probe.state() == QProcess::Running) {
        if (probe.canReadLine())
            lines.append(QString::fromUtf8(probe.readLine()).trimmed());
        else
            probe.waitForReadyRead(100);
    }
    probe.kill();
    probe.waitForFinished(3000);
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("none"), QStringLiteral("310 205 22 22"), QStringLiteral("510 405 22 22")}));
}

} // namespace
