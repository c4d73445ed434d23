/*
 * Runs the launcher binary at ORVANE_LAUNCHER_PATH against a shell script that stands in for the
 * app and appends one line to a marker file on each start, so counting lines counts starts. A
 * QLocalServer listening on the socket path plays an instance that already runs. Each test gets a
 * fresh fixture, so its own temporary directory holds the script, the marker and the socket. Tests
 * check the launcher's exit code and its standard error, and parameter rows remove the script or
 * its execute bit to check how failed starts are logged.
 */
#include "tests/support/WaitCeiling.h"

#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// What one launcher run left behind: its exit code and everything it wrote to standard error.
struct LauncherRun
{
    // Stays -1 unless a finished process reports its own code.
    int exitCode = -1;
    QString log;
};

class OrvaneLauncherTest : public ::testing::Test
{
protected:
    // Declared before the paths below because members are initialised in declaration order, and
    // the paths need the directory to exist.
    QTemporaryDir dir;
    QString socketPath = dir.path() + QStringLiteral("/orvane.socket");
    QString marker = dir.path() + QStringLiteral("/started");
    QString app = dir.path() + QStringLiteral("/orvane");

    // The constructor writes the script and marks it executable before any test body runs, so
    // every test starts with a working app.
    OrvaneLauncherTest()
    {
        // Stands in for Orvane: notes each start.
        QFile script(app);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The marker path is written in the local 8-bit encoding and single-quoted, so blanks in
        // the temporary path do not split the shell word.
        script.write("#!/bin/sh\necho started >> '" + QFile::encodeName(marker) + "'\n");
        script.close();
        // Owner-only permissions that include execute; the NotExecutable row later drops the
        // execute bit.
        QFile::setPermissions(app, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Runs the launcher with exactly the given arguments and blocks until it exits or the wait
    // ceiling passes.
    LauncherRun launch(const QStringList& arguments) const
    {
        QProcess launcher;
        launcher.start(QStringLiteral(ORVANE_LAUNCHER_PATH), arguments);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(launcher.waitForFinished(waitCeilingMs));
        // Standard error becomes the log that the tests search for messages, paths and reasons.
        return {launcher.exitCode(), QString::fromLocal8Bit(launcher.readAllStandardError())};
    }
    LauncherRun launch() const
    {
        return launch({QStringLiteral("--app"), app, QStringLiteral("--socket"), socketPath});
    }

    // Each start adds one line to the marker, so newlines count starts; a missing marker means no
    // start, giving 0.
    [[nodiscard]] int starts() const
    {
        QFile file(marker);
        return file.open(QIODevice::ReadOnly) ? static_cast<int>(file.readAll().count('\n')) : 0;
    }
};

TEST_F(OrvaneLauncherTest, StartsOrvaneOnlyWhileNoInstanceAnswers)
{
    const LauncherRun first = launch();
    EXPECT_EQ(first.exitCode, 0) << first.log.toStdString();
    // The script may write its line after the launcher has returned, so this polls for the count
    // up to the ceiling.
    EXPECT_TRUE(QTest::qWaitFor([&] { return starts() == 1; }, waitCeilingMs));

    // Orvane now runs and listens.
    QLocalServer server;
    // From here on the socket answers, the way a running app's socket would.
    ASSERT_TRUE(server.listen(socketPath)) << server.errorString().toStdString();
    // Two more runs show that each later launch sees the instance, and that none of them starts
    // the app.
    for (int i = 0; i < 2; ++i) {
        const LauncherRun again = launch();
        EXPECT_EQ(again.exitCode, 0);
        EXPECT_TRUE(again.log.contains(QStringLiteral("already runs"))) << again.log.toStdString();
        EXPECT_FALSE(again.log.contains(QStringLiteral("started"))) << again.log.toStdString();
    }
    // Still exactly one start, from the first run.
    EXPECT_EQ(starts(), 1);
}

TEST_F(OrvaneLauncherTest, ALeftoverSocketFileDoesNotCountAsRunning)
{
    // An empty file at the socket path, with nothing listening behind it.
    QFile leftover(socketPath);
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    const LauncherRun run = launch();
    EXPECT_EQ(run.exitCode, 0) << run.log.toStdString();
    // The launcher must still start the app once despite the file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return starts() == 1; }, waitCeilingMs));
}

// One broken-app case; executable matters only when exists is true.
struct FailureRow
{
    const char* name;
    ORVANE_ROW_NAME(FailureRow)
    bool exists;
    bool executable;
    const char* reason;
};

// Reuses the fixture's script and paths, with a FailureRow as the parameter.
class OrvaneLauncherFailures : public OrvaneLauncherTest, public ::testing::WithParamInterface<FailureRow>
{
};

TEST_P(OrvaneLauncherFailures, AFailedStartIsLoggedWithItsReason)
{
    const FailureRow& row = GetParam();
    // A missing script takes priority; otherwise the script stays but loses its execute bit.
    if (!row.exists) {
        ASSERT_TRUE(QFile::remove(app));
    } else if (!row.executable) {
        ASSERT_TRUE(QFile::setPermissions(app, QFile::ReadOwner | QFile::WriteOwner));
    }
    const LauncherRun run = launch();
    // A failed start exits with 1, and the log must name both the app path and the reason.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.log.contains(app)) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QString::fromLatin1(row.reason))) << run.log.toStdString();
}

// The row's name becomes the test's name suffix, as in
// Apps/OrvaneLauncherFailures.AFailedStartIsLoggedWithItsReason/Missing.
INSTANTIATE_TEST_SUITE_P(Apps, OrvaneLauncherFailures,
                         ::testing::Values(FailureRow{"Missing", false, false, "does not exist"},
                                           FailureRow{"NotExecutable", true, false, "not an executable"}),
                         [](const ::testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.name); });

TEST_F(OrvaneLauncherTest, RefusesArgumentsItDoesNotKnow)
{
    // An unknown option and an --app without its value both give exit code 2.
    EXPECT_EQ(launch({QStringLiteral("--bogus")}).exitCode, 2);
    EXPECT_EQ(launch({QStringLiteral("--app")}).exitCode, 2);
}

} // namespace
