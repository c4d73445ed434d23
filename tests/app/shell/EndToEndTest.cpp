// The real program on a private X server with a tray host: the icon docks, a click drops the token window down under
// it, Escape, the global shortcut and `orvane --toggle` close and open it, a second start hands over its URL, and a
// text field pastes.
#include "tests/support/XvfbServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int waitMs = 20000;

bool waitFor(const std::function<bool()>& condition, int timeoutMs = waitMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QThread::msleep(50); // polling interval; the condition decides
    }
    return condition();
}

class EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!server.start())
            GTEST_SKIP() << "no X server: " << server.error().toStdString();
        env = server.environment();
        for (const char* folder : {"home", "config", "data", "runtime", "device"})
            QDir().mkpath(profile.filePath(QString::fromLatin1(folder)));
        QFile::setPermissions(profile.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("HOME"), profile.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), profile.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), profile.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("ORVANE_HOME"), profile.filePath(QStringLiteral("device")));
        env.insert(QStringLiteral("ORVANE_CLOUD_DIR"), QStringLiteral("none"));
        env.insert(QStringLiteral("ORVANE_KEYCHAIN_KEYSTORE"), QStringLiteral("file"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
        // A profile past its first run on the local keychain: no start-up sheet covers the windows.
        QFile defaults(profile.filePath(QStringLiteral("device/defaults.json")));
        ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
        defaults.write(R"({"isFirstRun": 1, "iCloudEnabled": false, "OTPPrefsVersion": 1})");
        defaults.close();

        trayer.setProcessEnvironment(env);
        trayer.start(QStringLiteral("trayer"),
                     {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                      QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                      QStringLiteral("--height"), QStringLiteral("24"), QStringLiteral("--transparent"),
                      QStringLiteral("false")});
        ASSERT_TRUE(trayer.waitForStarted(5000)) << "trayer is installed by scripts/setup";
        ASSERT_TRUE(waitFor([this] {
            return !windows({QStringLiteral("--class"), QStringLiteral("trayer")}).isEmpty();
        })) << "the tray host did not come up";
    }

    void TearDown() override
    {
        for (QProcess* process : {&app, &trayer}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(2000);
        }
    }

    void startOrvane()
    {
        app.setProcessEnvironment(env);
        app.setStandardErrorFile(profile.filePath(QStringLiteral("orvane.log")));
        app.start(QStringLiteral(ORVANE_BIN), {});
        ASSERT_TRUE(app.waitForStarted(5000));
    }

    // Runs `orvane` once more, as a later start does; its exit code.
    int startAgain(const QStringList& arguments)
    {
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(ORVANE_BIN), arguments);
        if (!second.waitForFinished(waitMs))
            return -1;
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    QStringList windows(const QStringList& search) const
    {
        const auto out = server.run(QStringLiteral("xdotool"), QStringList{QStringLiteral("search")} + search);
        return out ? out->split(u'\n', Qt::SkipEmptyParts) : QStringList();
    }
    bool dropDownShown() const
    {
        return !windows({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Orvane tokens$")})
                    .isEmpty();
    }
    bool mainWindowShown() const
    {
        return !windows({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Orvane - ")})
                    .isEmpty();
    }
    QRect geometry(const QString& window) const
    {
        const auto out = server.run(QStringLiteral("xdotool"),
                                    {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
        QRect rect;
        if (!out)
            return rect;
        for (const QString& line : out->split(u'\n')) {
            const auto value = line.section(u'=', 1).toInt();
            if (line.startsWith(u"X="))
                rect.moveLeft(value);
            else if (line.startsWith(u"Y="))
                rect.moveTop(value);
            else if (line.startsWith(u"WIDTH="))
                rect.setWidth(value);
            else if (line.startsWith(u"HEIGHT="))
                rect.setHeight(value);
        }
        return rect;
    }
    // The icon Orvane docked into the tray host: a small window of ours inside trayer's.
    std::optional<QRect> trayIcon() const
    {
        for (const QString& id : windows({QStringLiteral("--classname"), QStringLiteral("orvane")})) {
            const QRect rect = geometry(id);
            if (rect.width() > 0 && rect.width() <= 32 && rect.height() <= 32 && rect.top() < 24)
                return rect;
        }
        return std::nullopt;
    }
    bool key(const QString& keys) const
    {
        return server.run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}).has_value();
    }
    QString appLog()
    {
        QFile log(profile.filePath(QStringLiteral("orvane.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    XvfbServer server;
    QTemporaryDir profile;
    QProcessEnvironment env;
    QProcess trayer;
    QProcess app;
};

TEST_F(EndToEnd, TrayShortcutToggleAndASecondStart)
{
    startOrvane();
    ASSERT_TRUE(waitFor([this] { return mainWindowShown(); })) << appLog().toStdString();

    std::optional<QRect> icon;
    ASSERT_TRUE(waitFor([&] { return (icon = trayIcon()).has_value(); })) << "the tray icon did not dock";

    // A click on the icon drops the token window down under it and closes the main window.
    ASSERT_TRUE(server.run(QStringLiteral("xdotool"),
                           {QStringLiteral("mousemove"), QString::number(icon->center().x()),
                            QString::number(icon->center().y()), QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(waitFor([this] { return dropDownShown(); })) << appLog().toStdString();
    const auto dropDown =
        windows({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Orvane tokens$")})
            .value(0);
    const QRect placed = geometry(dropDown);
    EXPECT_GT(placed.top(), icon->bottom()) << "below the icon";
    EXPECT_LE(placed.right(), 1279) << "inside the screen; icon at " << icon->x() << ',' << icon->y() << ' '
                                    << icon->width() << 'x' << icon->height() << ", window at " << placed.x() << ','
                                    << placed.y() << ' ' << placed.width() << 'x' << placed.height();
    EXPECT_LE(placed.left(), icon->center().x());
    EXPECT_GE(placed.right(), icon->center().x());
    EXPECT_TRUE(waitFor([this] { return !mainWindowShown(); }));

    ASSERT_TRUE(key(QStringLiteral("Escape")));
    EXPECT_TRUE(waitFor([this] { return !dropDownShown(); })) << "Escape closes it";

    // The global shortcut, pressed twice.
    ASSERT_TRUE(key(QStringLiteral("shift+alt+ctrl+o")));
    EXPECT_TRUE(waitFor([this] { return dropDownShown(); })) << appLog().toStdString();
    ASSERT_TRUE(key(QStringLiteral("shift+alt+ctrl+o")));
    EXPECT_TRUE(waitFor([this] { return !dropDownShown(); }));

    // What a Wayland user binds in the desktop's keyboard settings.
    EXPECT_EQ(startAgain({QStringLiteral("--toggle")}), 0);
    EXPECT_TRUE(waitFor([this] { return dropDownShown(); }));
    EXPECT_EQ(startAgain({QStringLiteral("--toggle")}), 0);
    EXPECT_TRUE(waitFor([this] { return !dropDownShown(); }));

    // A second start with a URL hands it over and exits; the running instance opens its main window for it.
    EXPECT_EQ(startAgain({QStringLiteral("otpauth://totp/ACME:jo@example.com?secret=JBSWY3DPEHPK3PXP")}), 0);
    EXPECT_TRUE(waitFor([this] { return appLog().contains(QStringLiteral("opened token URL")); }))
        << appLog().toStdString();
    EXPECT_TRUE(waitFor([this] { return mainWindowShown(); }));
    EXPECT_FALSE(appLog().contains(QStringLiteral("JBSWY3DPEHPK3PXP"))) << "the secret never reaches the log";
    EXPECT_EQ(app.state(), QProcess::Running);

    // Ctrl+V pastes into the focused field of the new-token form: pasted twice, then copied back whole.
    QFile clip(profile.filePath(QStringLiteral("clip.txt")));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    clip.write("PASTED");
    clip.close();
    ASSERT_TRUE(server.run(QStringLiteral("xclip"),
                           {QStringLiteral("-selection"), QStringLiteral("clipboard"), clip.fileName()}));
    ASSERT_TRUE(key(QStringLiteral("ctrl+n")));
    ASSERT_TRUE(key(QStringLiteral("ctrl+v")));
    ASSERT_TRUE(key(QStringLiteral("ctrl+v")));
    ASSERT_TRUE(key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(key(QStringLiteral("ctrl+c")));
    EXPECT_TRUE(waitFor([this] {
        return server.run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                                    QStringLiteral("clipboard")}) == QStringLiteral("PASTEDPASTED");
    })) << appLog().toStdString();
}

} // namespace
