// Start at login as the device assembles it: ticking the box writes an autostart entry whose command really starts
// Orvane on this profile; a launcher that is missing reads as off; a profile never touches another one's entry.
#include "app/device/Device.h"
#include "app/shell/CommandLine.h"
#include "framework/preferences/PreferencesUIModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/socket.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int processStartMs = 60000; // a sanitized Orvane on a busy machine

class StartAtLogin : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString configHome = dir.filePath(u"config"_s);
    QString entryPath = configHome + u"/autostart/orvane-launcher.desktop"_s;
    QString runtime = dir.filePath(u"runtime"_s);
    QString programDir = QFileInfo(QStringLiteral(ORVANE_BIN)).absolutePath();

    void SetUp() override
    {
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A desktop session of this user: its own folders, no display but an offscreen one.
    QProcessEnvironment session() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"ORVANE_HOME", "ORVANE_CLOUD_DIR", "ORVANE_KEYCHAIN_KEYSTORE", "DISPLAY",
                                 "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
            env.remove(QString::fromLatin1(name));
        env.insert(u"HOME"_s, dir.filePath(u"home"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, configHome);
        env.insert(u"XDG_DATA_HOME"_s, dir.filePath(u"data"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        return env;
    }
    // Orvane started on the profile `home` in that session.
    DeviceEnvironment profile(const QString& home) const
    {
        QProcessEnvironment env = session();
        env.insert(u"ORVANE_HOME"_s, home);
        env.insert(u"ORVANE_CLOUD_DIR"_s, u"none"_s);
        env.insert(u"ORVANE_KEYCHAIN_KEYSTORE"_s, u"file"_s);
        return DeviceEnvironment::fromEnvironment(env, programDir);
    }

    QByteArray entry() const
    {
        QFile file(entryPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeEntry(const QByteArray& text) const
    {
        QDir().mkpath(QFileInfo(entryPath).absolutePath());
        QFile file(entryPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

// The process that answers on the single-instance socket, from the kernel's record of the connection.
std::optional<pid_t> instancePid(const QString& socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(1000))
        return std::nullopt;
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return std::nullopt;
    return peer.pid;
}

TEST_F(StartAtLogin, TickingTheBoxWritesAnEntryThatStartsOrvaneOnThisProfile)
{
    const QString home = dir.filePath(u"device"_s);
    {
        Device device(profile(home));
        PreferencesUIModel& prefs = device.preferences();
        ASSERT_FALSE(prefs.loginItemEnabled());
        prefs.setLaunchAtStartup(true);
        EXPECT_TRUE(prefs.loginItemError().isEmpty()) << prefs.loginItemError().toStdString();
        EXPECT_TRUE(prefs.loginItemEnabled());
        EXPECT_TRUE(prefs.launchAtStartup());
    }
    const QByteArray text = entry();
    const QString launcher = programDir + u"/orvane-launcher"_s;
    ASSERT_TRUE(QFileInfo(launcher).isExecutable()) << "the launcher is built beside orvane";
    EXPECT_TRUE(text.contains(launcher.toUtf8())) << text.toStdString();

    // Whatever the desktop runs at login: the session has no Orvane variables, the entry brings the profile.
    const QString gio = QStandardPaths::findExecutable(u"gio"_s);
    ASSERT_FALSE(gio.isEmpty()) << "gio (libglib2.0-bin) is installed by scripts/setup";
    QProcess login;
    login.setProcessEnvironment(session());
    login.start(gio, {u"launch"_s, entryPath});
    ASSERT_TRUE(login.waitForFinished(processStartMs));
    ASSERT_EQ(login.exitCode(), 0) << login.readAllStandardError().toStdString();

    const QString socketPath = runtime + u"/orvane.socket"_s;
    std::optional<pid_t> orvane;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (orvane = instancePid(socketPath)).has_value(); }, processStartMs))
        << "no Orvane answers after the login start";
    if (orvane) {
        QFile variables(u"/proc/%1/environ"_s.arg(*orvane));
        EXPECT_TRUE(variables.open(QIODevice::ReadOnly));
        EXPECT_TRUE(variables.readAll().split('\0').contains("ORVANE_HOME=" + home.toUtf8()))
            << "Orvane did not start on the ticked profile";
        ::kill(*orvane, SIGTERM);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !instancePid(socketPath); }, processStartMs));
    }
}

TEST_F(StartAtLogin, ALauncherThatIsMissingReadsAsOffAndSaysWhy)
{
    DeviceEnvironment environment = profile(dir.filePath(u"device"_s));
    environment.launcherProgram = dir.filePath(u"gone/orvane-launcher"_s);
    Device device(environment);
    PreferencesUIModel& prefs = device.preferences();
    prefs.setLaunchAtStartup(true);
    EXPECT_FALSE(prefs.loginItemEnabled());
    EXPECT_FALSE(prefs.launchAtStartup()) << "the box stays ticked over nothing";
    EXPECT_TRUE(prefs.loginItemError().contains(environment.launcherProgram)) << prefs.loginItemError().toStdString();
    EXPECT_FALSE(QFile::exists(entryPath));
}

// The user's own Orvane starts at login; what another profile does must leave that entry exactly as it is.
TEST_F(StartAtLogin, AnotherProfileLeavesTheEntryAlone)
{
    {
        Device owner(profile(dir.filePath(u"main"_s)));
        owner.preferences().setLaunchAtStartup(true);
        ASSERT_TRUE(owner.preferences().loginItemEnabled());
    }
    const QByteArray before = entry();

    struct Other
    {
        const char* name;
        DeviceEnvironment environment;
    };
    // Where a profile that wrongly read the session would look.
    const QByteArray sessionConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
    const Other others[] = {
        {"throw-away --profile",
         CommandLine::parse({u"orvane"_s, u"--profile"_s, dir.filePath(u"throwaway"_s)}).options.environment()},
        {"ORVANE_HOME profile", profile(dir.filePath(u"second"_s))},
    };
    for (const Other& other : others) {
        SCOPED_TRACE(other.name);
        Device device(other.environment); // applies its stored "off" at start
        EXPECT_EQ(entry(), before);
        PreferencesUIModel& prefs = device.preferences();
        prefs.setLaunchAtStartup(true);
        EXPECT_EQ(entry(), before);
        EXPECT_FALSE(prefs.loginItemEnabled());
        EXPECT_FALSE(prefs.launchAtStartup());
        EXPECT_FALSE(prefs.loginItemError().isEmpty());
        prefs.setLaunchAtStartup(false);
        EXPECT_EQ(entry(), before);
    }
    if (sessionConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", sessionConfig);
}

} // namespace
