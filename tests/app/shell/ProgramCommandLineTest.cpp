// The real program's command line: usage and version print without a display and start nothing; an unknown option
// is refused with status 2 and never reaches a running Orvane. A start whose error output nobody reads any more keeps
// running.
#include <QDeadlineTimer>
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
    ASSERT_TRUE(orvane.waitForStarted(10000));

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
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write("not a request\n");
        socket.flush();
        EXPECT_TRUE(socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(10000));
    }
    EXPECT_TRUE(answers()) << "Orvane ended after logging a warning";
    orvane.terminate();
    if (!orvane.waitForFinished(10000))
        orvane.kill();
    orvane.waitForFinished();
}

} // namespace
