// The real program's command line: usage, version and refusals print without a display and start nothing; an
// unknown option or a profile folder that cannot be had is refused with status 2 and never reaches a running Orvane,
// while a missing profile folder is made and run on. A start whose error output nobody reads any more keeps running.
#include "tests/support/WaitCeiling.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

class ProgramCommandLine : public ::testing::Test
{
protected:
    QTemporaryDir runtime;

    // Orvane with no display at all, and a runtime folder of its own, so a start would show in it.
    QProcessEnvironment environment(const QString& platform) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(u"DISPLAY"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        env.remove(u"QT_QPA_PLATFORM"_s);
        if (!platform.isEmpty())
            env.insert(u"QT_QPA_PLATFORM"_s, platform);
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        env.insert(u"ORVANE_HOME"_s, runtime.filePath(u"device"_s));
        env.insert(u"ORVANE_CLOUD_DIR"_s, u"none"_s);
        env.insert(u"ORVANE_KEYCHAIN_KEYSTORE"_s, u"file"_s);
        return env;
    }

    Outcome run(const QStringList& arguments, const QString& platform = QString()) const
    {
        QProcess process;
        process.setProcessEnvironment(environment(platform));
        process.start(QStringLiteral(ORVANE_BIN), arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }
};

TEST_F(ProgramCommandLine, UsageAndVersionPrintWithoutADisplay)
{
    const Outcome help = run({u"--help"_s});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith(u"Usage: orvane [options] [links...]"_s)) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(u"--toggle"_s));

    const Outcome version = run({u"--version"_s});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, u"Orvane " ORVANE_VERSION "\n"_s);
    EXPECT_FALSE(QFile::exists(runtime.filePath(u"device"_s))) << "a profile was opened";
}

TEST_F(ProgramCommandLine, AnUnknownOptionIsRefusedAndNothingIsHandedOver)
{
    // A running Orvane as the second start sees it: anything connecting would be accepted here.
    QLocalServer running;
    ASSERT_TRUE(running.listen(runtime.filePath(u"orvane.socket"_s)));
    for (const QStringList& arguments : {QStringList{u"--bogus"_s}, QStringList{u"--toggle"_s, u"--profile"_s}}) {
        const Outcome refused = run(arguments, u"offscreen"_s);
        EXPECT_EQ(refused.exitCode, 2) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(u"orvane --help"_s)) << refused.err.toStdString();
        EXPECT_TRUE(refused.out.isEmpty());
    }
    EXPECT_FALSE(running.waitForNewConnection(0)) << "a refused start reached the running Orvane";
}

// Without any display Qt cannot start, so a refusal must come before it does.
TEST_F(ProgramCommandLine, RefusalsNeedNoDisplay)
{
    QFile file(runtime.filePath(u"a-file"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Row
    {
        QStringList arguments;
        QString says;
    };
    for (const auto& [arguments, says] : {
             Row{{u"--bogus"_s}, u"orvane --help"_s},
             // Qt's own options are Qt's; they neither hide a refusal nor are refused.
             Row{{u"-platform"_s, u"offscreen"_s, u"--style=fusion"_s, u"--bogus"_s}, u"'bogus'"_s},
             Row{{u"--profile"_s, file.fileName() + u"/profile"_s}, file.fileName() + u"/profile"_s},
             Row{{u"--profile"_s, file.fileName()}, file.fileName()},
         }) {
        const Outcome refused = run(arguments);
        EXPECT_EQ(refused.exitCode, 2) << arguments.join(u' ').toStdString() << "\n" << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(says)) << refused.err.toStdString();
        EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
    }
    EXPECT_FALSE(QFile::exists(runtime.filePath(u"device"_s))) << "a profile was opened";
}

TEST_F(ProgramCommandLine, AMissingProfileFolderIsMadeAndRunOn)
{
    const QString folder = runtime.filePath(u"new/profile"_s);
    QProcess orvane;
    orvane.setProcessEnvironment(environment(u"offscreen"_s));
    orvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    orvane.start(QStringLiteral(ORVANE_BIN), {u"--profile"_s, folder});
    ASSERT_TRUE(orvane.waitForStarted(waitCeilingMs));
    // The profile's own socket answers once Orvane takes requests on that profile.
    const auto answers = [&folder] {
        QLocalSocket socket;
        socket.connectToServer(folder + u"/orvane.socket"_s);
        return socket.waitForConnected(200);
    };
    const QDeadlineTimer deadline(60000); // a sanitized Orvane on a busy machine
    while (!answers() && !orvane.waitForFinished(50) && !deadline.hasExpired()) {
    }
    EXPECT_TRUE(answers()) << "Orvane ended or never took requests";
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFileInfo(folder).permissions() & others) << "the profile holds a keychain key: the owner's alone";
    orvane.terminate();
    if (!orvane.waitForFinished(10000))
        orvane.kill();
    orvane.waitForFinished();
}

// Started by a launcher whose caller has stopped reading (a closed terminal, a finished launch tool): a warning
// Orvane logs then goes to a pipe with no reader, which must not end it.
TEST_F(ProgramCommandLine, AStartWhoseErrorOutputIsNoLongerReadKeepsRunning)
{
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[0]);
    const int errorOutput = ends[1];
    QProcess orvane;
    orvane.setProcessEnvironment(environment(u"offscreen"_s));
    orvane.setStandardOutputFile(QProcess::nullDevice());
    orvane.setChildProcessModifier([errorOutput] { ::dup2(errorOutput, STDERR_FILENO); });
    orvane.start(QStringLiteral(ORVANE_BIN), {});
    ::close(errorOutput);
    ASSERT_TRUE(orvane.waitForStarted(waitCeilingMs));

    const QString socketPath = runtime.filePath(u"orvane.socket"_s);
    const auto answers = [&socketPath] {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        return socket.waitForConnected(200);
    };
    const QDeadlineTimer deadline(60000); // a sanitized Orvane on a busy machine
    while (!answers() && !orvane.waitForFinished(50) && !deadline.hasExpired()) {
    }
    ASSERT_TRUE(answers()) << "Orvane ended or never took requests";
    // A malformed request is logged as a warning before the connection is dropped.
    {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        ASSERT_TRUE(socket.waitForConnected(waitCeilingMs));
        socket.write("not a request\n");
        socket.flush();
        EXPECT_TRUE(socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(waitCeilingMs));
    }
    EXPECT_TRUE(answers()) << "Orvane ended after logging a warning";
    orvane.terminate();
    if (!orvane.waitForFinished(10000))
        orvane.kill();
    orvane.waitForFinished();
}

} // namespace
