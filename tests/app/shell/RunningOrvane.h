#pragma once

// The real `orvane` binary on a throw-away profile under a private X server with a tray host, driven as a user
// drives it: real key presses through xdotool, the clipboard read back through xclip. Tests skip, with a message,
// only when the machine has no X server.
#include "core/storage/KeychainWrapper.h"
#include "core/storage/TokenKeychain.h"
#include "core/token/TokenModel.h"
#include "platform/keychain/Keychain.h"
#include "tests/support/KeychainSetup.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XvfbServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>

inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = waitCeilingMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QThread::msleep(50); // polling interval; the condition decides
    }
    return condition();
}

// A token the profile's keychain holds before the program starts.
struct StoredToken
{
    const char* issuer;
    const char* secret;
};

class RunningOrvane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!XvfbServer::installed())
            GTEST_SKIP() << "no X server: Xvfb is not installed";
        // A window manager gives the keyboard to new windows and back to the one below when they close, as on a
        // user's desktop.
        ASSERT_TRUE(server.start({.windowManager = true, .tray = trayHost(), .trayKeepsItsStrip = trayKeepsItsStrip()}))
            << server.error().toStdString();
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
        // Each line says what it is (debug, info, warning, ...) and where it comes from; the filter stays Orvane's.
        env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{type} %{category}: %{message}"));
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        // A profile past its first run on the local keychain: no start-up sheet covers the windows.
        QFile defaults(profile.filePath(QStringLiteral("device/defaults.json")));
        ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
        defaults.write(R"({"isFirstRun": 1, "iCloudEnabled": false, "OTPPrefsVersion": 1)" + extraDefaults() + "}");
        defaults.close();
    }

    // More defaults of the profile, each starting with a comma.
    virtual QByteArray extraDefaults() const { return {}; }
    // Whether the desktop has a tray for Orvane's icon, as most do and some (GNOME's) do not.
    virtual bool trayHost() const { return true; }
    // Whether the tray's strip is kept free of windows, as a desktop's panel keeps its own.
    virtual bool trayKeepsItsStrip() const { return false; }

    void TearDown() override
    {
        if (app.state() == QProcess::NotRunning)
            return;
        app.terminate();
        if (!app.waitForFinished(5000))
            app.kill();
        app.waitForFinished(2000);
    }

    void startOrvane(const QStringList& arguments = {})
    {
        app.setProcessEnvironment(env);
        app.setStandardErrorFile(profile.filePath(QStringLiteral("orvane.log")));
        app.start(QStringLiteral(ORVANE_BIN), arguments);
        ASSERT_TRUE(app.waitForStarted(waitCeilingMs));
    }

    // Puts the tokens in the profile's keychain in this order, as earlier runs left them; the models go to `added`.
    void storeTokens(std::initializer_list<StoredToken> tokens, QList<TokenModelPtr>* added = nullptr)
    {
        Keychain keychain(profile.filePath(QStringLiteral("device")), std::nullopt, KeychainKey::Policy::fileOnly);
        const TokenKeychain store{KeychainWrapper(keychain)};
        int row = 0;
        for (const StoredToken& token : tokens) {
            auto model = TokenModel::make(QStringLiteral("user"), QString::fromLatin1(token.issuer),
                                          tokenPeriods::standard, tokenDigits::standard, tokenAlgorithms::standard, 0,
                                          QString::fromLatin1(token.secret), 0);
            ASSERT_TRUE(keychainSetup::addToKeychain(store, *model, row++)) << token.issuer;
            if (added)
                *added << model;
        }
    }

    // Runs `orvane` once more, as a later start does; its exit code.
    int startAgain(const QStringList& arguments)
    {
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(ORVANE_BIN), arguments);
        if (!second.waitForFinished(waitCeilingMs))
            return -1;
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    QStringList windows(const QStringList& search) const { return server.windows(search); }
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
    // Whether the window whose title matches has the keyboard. A key pressed before the window manager hands it over
    // goes to the window that had it, so a test, as a user does, waits for this before typing.
    bool hasKeyboard(const QString& titlePattern) const
    {
        const auto title =
            server.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")});
        return title && QRegularExpression(titlePattern).match(title->trimmed()).hasMatch();
    }
    // Whether the window manager, too, takes the window whose title matches as the one with the keyboard, with its own
    // key bindings in place: its keys (Alt+F4) act on the window it thinks active, which it learns a moment after the
    // server does.
    bool windowManagerActive(const QString& titlePattern) const
    {
        if (!server.windowManagerCaughtUp())
            return false;
        const auto title =
            server.run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
        return hasKeyboard(titlePattern) && title &&
               QRegularExpression(titlePattern).match(title->trimmed()).hasMatch();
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
        // Several keys, separated by blanks, are pressed one after the other.
        return server
            .run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys.split(u' ', Qt::SkipEmptyParts))
            .has_value();
    }
    bool type(const QString& text) const
    {
        return server
            .run(QStringLiteral("xdotool"),
                 {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text})
            .has_value();
    }
    // Typed text lands in a focused text field: typed and copied back whole, then erased. Elsewhere the letters go to
    // the token list's type-to-select, and Ctrl+C copies a code, if anything.
    bool textFieldTakesTyping() const
    {
        key(QStringLiteral("ctrl+a"));
        type(QStringLiteral("probe"));
        key(QStringLiteral("ctrl+a"));
        key(QStringLiteral("ctrl+c"));
        const bool typed = clipboard() == QStringLiteral("probe");
        key(QStringLiteral("BackSpace"));
        return typed;
    }
    // What the clipboard holds now; none when it holds no text.
    std::optional<QString> clipboard() const
    {
        return server.run(QStringLiteral("xclip"),
                          {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    }
    void setClipboard(const QByteArray& text)
    {
        QFile clip(profile.filePath(QStringLiteral("clip.txt")));
        ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
        clip.write(text);
        clip.close();
        ASSERT_TRUE(server.run(QStringLiteral("xclip"),
                               {QStringLiteral("-selection"), QStringLiteral("clipboard"), clip.fileName()}));
    }
    // Visible windows whose title matches the pattern.
    bool windowShown(const QString& titlePattern) const
    {
        return !windows({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titlePattern}).isEmpty();
    }
    // The global shortcut is grabbed only after the first frame, so a window on screen does not mean it is taken.
    bool shortcutTaken()
    {
        return appLog().contains(QStringLiteral("global shortcut \"Ctrl+Alt+Shift+O\" registered"));
    }
    QString appLog()
    {
        QFile log(profile.filePath(QStringLiteral("orvane.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    XvfbServer server;
    QTemporaryDir profile;
    QProcessEnvironment env;
    QProcess app;
};
