// The skip-taskbar state set on a hidden window survives its mapping, as the desktop's taskbar reads it.
#include "platform/windows/TaskbarHint.h"

#include "tests/support/WaitCeiling.h"
#include "tests/support/XvfbServer.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Under the offscreen platform supported() is false and apply does nothing, so isSkipping stays
// false even after asking to skip.
TEST(TaskbarHint, WithoutX11IsUnsupportedAndChangesNothing)
{
    QWindow window; // the test application runs offscreen
    EXPECT_FALSE(TaskbarHint::supported());
    TaskbarHint::apply(&window, true);
    EXPECT_FALSE(TaskbarHint::isSkipping(&window));
}

TEST(TaskbarHint, AMappedWindowCarriesTheSkipTaskbarState)
{
    XvfbServer server;
    // Without an X server to start, the test is skipped rather than failed.
    if (!server.start())
        GTEST_SKIP() << "no X server: " << server.error().toStdString();
    QProcess probe;
    probe.setProcessEnvironment(server.environment());
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The probe runs as its own process against the virtual display, because this test process
    // uses the offscreen platform.
    probe.start(QStringLiteral(TASKBAR_PROBE), {});
    ASSERT_TRUE(probe.waitForStarted(waitCeilingMs));
    const QDeadlineTimer deadline(waitCeilingMs);
    // Waits in 100 ms slices, up to the shared ceiling, for the probe's first line, which is its X
    // window id. It stops early if the probe exits.
    while (!probe.canReadLine() && !deadline.hasExpired() && probe.state() == QProcess::Running)
        probe.waitForReadyRead(100);
    const QString id = QString::fromUtf8(probe.readLine()).trimmed();
    ASSERT_FALSE(id.isEmpty());

    // xprop reads the window's state while the probe still keeps the window mapped, so the probe
    // is killed only afterwards.
    const std::optional<QString> state =
        server.run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")});
    probe.kill();
    probe.waitForFinished(3000);
    ASSERT_TRUE(state);
    // On failure the xprop output is printed, showing which states the window did carry.
    EXPECT_TRUE(state->contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))) << state->toStdString();
}

} // namespace
