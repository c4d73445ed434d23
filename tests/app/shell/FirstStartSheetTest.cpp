// The real program's first start on an empty profile under a private X server: the keychain choice must stand above
// the main window, where the user can answer it (even without a window manager), and the sign-in sheet that follows
// "Get Started" must be painted on the screen and leave no sheet behind.
#include "tests/app/shell/RunningOrvane.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>

namespace {

// The private X server's session for an empty profile: no session bus (so no desktop keyring), the user's
// configuration inside the profile, Qt's log on stderr.
QProcessEnvironment firstStartEnvironment(const XvfbServer& server, const QTemporaryDir& profile)
{
    QProcessEnvironment env = server.environment();
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
    return env;
}

// Ends a program of the test, by force if it does not go.
void stop(QProcess& process)
{
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(2000);
}

TEST(FirstStart, TheKeychainChoiceStandsAboveTheMainWindow)
{
    XvfbServer server;
    if (!server.start())
        GTEST_SKIP() << "no X server: " << server.error().toStdString();
    QTemporaryDir profile;
    const QProcessEnvironment env = firstStartEnvironment(server, profile);
    QProcess app;
    app.setProcessEnvironment(env);
    app.setStandardErrorFile(profile.filePath(QStringLiteral("orvane.log")));
    app.start(QStringLiteral(ORVANE_BIN), {QStringLiteral("--profile"), profile.filePath(QStringLiteral("device"))});
    ASSERT_TRUE(app.waitForStarted(waitCeilingMs));

    QFile log(profile.filePath(QStringLiteral("orvane.log")));
    const auto logText = [&log] {
        log.close();
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    };
    // The launch has run its course, window raises included, once it reaches the global shortcut.
    ASSERT_TRUE(waitFor([&] { return logText().contains(QStringLiteral("global shortcut")); })) << "no launch";

    // The root's children, topmost first, by name.
    const auto stacking = [&server] {
        QStringList names;
        const auto tree =
            server.run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
        for (const QString& line : tree.value_or(QString()).split(u'\n'))
            if (line.count(u'"') >= 2)
                names << line.section(u'"', 1, 1);
        return names;
    };
    const auto sheetOnTop = [&] {
        const QStringList names = stacking();
        const qsizetype sheet = names.indexOf(QStringLiteral("Welcome to Orvane"));
        // Titled by the keychain, which the sheet's offer may switch.
        const qsizetype main = names.indexOf(QRegularExpression(QStringLiteral("Orvane - .*")));
        return sheet >= 0 && main >= 0 && sheet < main;
    };
    EXPECT_TRUE(waitFor(sheetOnTop)) << "stacking: " << stacking().join(QStringLiteral(", ")).toStdString() << "\n"
                                     << logText().toStdString();

    stop(app);
}

// Where a window stands on the screen, from its geometry as the server reports it.
std::optional<QRect> windowRect(const XvfbServer& server, const QString& window)
{
    const auto out =
        server.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    if (!out)
        return std::nullopt;
    QHash<QString, int> values;
    for (const QString& line : out->split(u'\n', Qt::SkipEmptyParts))
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
    const QRect rect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                     values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
    return rect.isEmpty() ? std::nullopt : std::optional(rect);
}

// The shown windows whose title matches the pattern.
QStringList visibleWindows(const XvfbServer& server, const QString& title)
{
    return server.windows({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title});
}

// Waits for a shown window whose title matches the pattern; the first such, or none when none came.
QString shownWindow(const XvfbServer& server, const QString& title)
{
    QString window;
    waitFor([&] {
        window = visibleWindows(server, title).value(0);
        return !window.isEmpty();
    });
    return window;
}

// The share of pure black pixels the screen shows where a window stands; none when it cannot be read.
std::optional<double> blackShareOnScreen(const XvfbServer& server, const QString& window)
{
    const auto rect = windowRect(server, window);
    const auto screen = server.screen();
    if (!rect || !screen)
        return std::nullopt;
    const QRect visible = rect->intersected(QRect(0, 0, screen->width, screen->height));
    if (visible.isEmpty())
        return std::nullopt;
    qsizetype black = 0;
    for (int y = visible.top(); y <= visible.bottom(); ++y)
        for (int x = visible.left(); x <= visible.right(); ++x)
            black += screen->at(x, y) == 0;
    return double(black) / (double(visible.width()) * visible.height());
}

// A link opened at the first start without a cloud account, where the user picks the Cloud Keychain all the same:
// "Get Started" brings the sign-in sheet up painted; Escape and the window manager's close leave it up, and its
// default, the Local Keychain, takes it away without leaving a sheet behind that blocks the window.
TEST(FirstStart, TheSignInSheetAfterGetStartedIsPaintedAndLeavesNothingBehind)
{
    if (!XvfbServer::installed())
        GTEST_SKIP() << "no X server: Xvfb is not installed";
    XvfbServer server;
    ASSERT_TRUE(server.start({.windowManager = true})) << server.error().toStdString();
    QTemporaryDir profile;
    const QProcessEnvironment env = firstStartEnvironment(server, profile);

    QProcess app;
    app.setProcessEnvironment(env);
    app.setStandardErrorFile(profile.filePath(QStringLiteral("orvane.log")));
    app.start(QStringLiteral(ORVANE_BIN),
              {QStringLiteral("--profile"), profile.filePath(QStringLiteral("device")),
               QStringLiteral("otpauth://totp/Smoke:alice?secret=JBSWY3DPEHPK3PXP&issuer=Smoke")});
    ASSERT_TRUE(app.waitForStarted(waitCeilingMs));
    QFile log(profile.filePath(QStringLiteral("orvane.log")));
    const auto logText = [&log] {
        log.close();
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    };
    ASSERT_TRUE(waitFor([&] { return logText().contains(QStringLiteral("1 token up for review")); }))
        << logText().toStdString();
    const QString firstRun = shownWindow(server, QStringLiteral("^Welcome to Orvane$"));
    ASSERT_FALSE(firstRun.isEmpty());

    // The keychain choice stands over its window, not where the window was before the window manager placed it.
    const auto sheetRect = windowRect(server, firstRun);
    const auto mainRect = windowRect(server, shownWindow(server, QStringLiteral("^Orvane - ")));
    ASSERT_TRUE(sheetRect && mainRect);
    EXPECT_NEAR(sheetRect->center().x(), mainRect->center().x(), 30)
        << "sheet at " << sheetRect->x() << "," << sheetRect->y() << ", window at " << mainRect->x() << ","
        << mainRect->y();
    EXPECT_TRUE(mainRect->contains(sheetRect->center()));

    // Up from the chosen Local Keychain chooses the Cloud Keychain, then Return on the sheet's default button gets
    // started.
    ASSERT_TRUE(
        server.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), firstRun}));
    ASSERT_TRUE(
        server.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")}));
    const QString signIn = shownWindow(server, QStringLiteral("^Cloud account$"));
    ASSERT_FALSE(signIn.isEmpty()) << logText().toStdString();
    EXPECT_TRUE(waitFor([&] { return blackShareOnScreen(server, signIn).value_or(1.0) < 0.2; }))
        << "the sign-in sheet is not painted: " << blackShareOnScreen(server, signIn).value_or(-1.0) << " black";
    EXPECT_TRUE(visibleWindows(server, QStringLiteral("^Welcome to Orvane$")).isEmpty())
        << "the first-run sheet is still up";

    // Keys are handled in order: the sheet is gone only through Return, so the profile is on the local keychain.
    ASSERT_TRUE(server.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape"),
                                                       QStringLiteral("alt+F4"), QStringLiteral("Return")}));
    EXPECT_TRUE(waitFor([&] { return visibleWindows(server, QStringLiteral("^Cloud account$")).isEmpty(); }));
    EXPECT_TRUE(waitFor([&] {
        QFile defaults(profile.filePath(QStringLiteral("device/defaults.json")));
        return defaults.open(QIODevice::ReadOnly) && defaults.readAll().contains(R"("iCloudEnabled": false)");
    })) << "the sheet went without its action";
    EXPECT_TRUE(visibleWindows(server, QStringLiteral("^Welcome to Orvane$")).isEmpty())
        << "a sheet is left over the window";
    // The main window has the keyboard again: nothing modal is left in front of it.
    EXPECT_TRUE(waitFor([&] {
        const auto active =
            server.run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
        return active.value_or(QString()).startsWith(QStringLiteral("Orvane - "));
    }));

    stop(app);
}

// A first start ended while the keychain choice was up, then a second one where the user picks the Cloud Keychain
// on a profile without an account: "Get Started" leads to the sign-in sheet, as on a first start that was not cut
// short.
TEST(FirstStart, AfterOneCutShortTheCloudChoiceLeadsToTheSignInSheet)
{
    if (!XvfbServer::installed())
        GTEST_SKIP() << "no X server: Xvfb is not installed";
    XvfbServer server;
    ASSERT_TRUE(server.start({.windowManager = true})) << server.error().toStdString();
    QTemporaryDir profile;
    QProcessEnvironment env = firstStartEnvironment(server, profile);
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(ORVANE_BIN), {QStringLiteral("--profile"), profile.filePath(QStringLiteral("device"))});
    ASSERT_TRUE(first.waitForStarted(waitCeilingMs));
    EXPECT_TRUE(waitFor([&] { return !visibleWindows(server, QStringLiteral("^Welcome to Orvane$")).isEmpty(); }));
    stop(first);

    QProcess app;
    app.setProcessEnvironment(env);
    app.setStandardErrorFile(profile.filePath(QStringLiteral("orvane.log")));
    app.start(QStringLiteral(ORVANE_BIN), {QStringLiteral("--profile"), profile.filePath(QStringLiteral("device"))});
    ASSERT_TRUE(app.waitForStarted(waitCeilingMs));
    const QString firstRun = shownWindow(server, QStringLiteral("^Welcome to Orvane$"));
    EXPECT_FALSE(firstRun.isEmpty());
    if (!firstRun.isEmpty()) {
        // Up from the chosen Local Keychain chooses the Cloud Keychain, then Return on "Get Started".
        EXPECT_TRUE(server.run(QStringLiteral("xdotool"),
                               {QStringLiteral("windowactivate"), QStringLiteral("--sync"), firstRun}));
        EXPECT_TRUE(server.run(QStringLiteral("xdotool"),
                               {QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")}));
        EXPECT_TRUE(waitFor([&] { return !visibleWindows(server, QStringLiteral("^Cloud account$")).isEmpty(); }))
            << "no sign-in sheet on the Cloud Keychain without an account";
    }

    stop(app);
}

// The way out that quits: Space or Return on "Set up the account folder" ends the program, while Escape and the
// window manager's close before it do nothing. Return there once took the Local Keychain, the default, instead.
class SignInSheetQuit : public ::testing::TestWithParam<const char*>
{
};

TEST_P(SignInSheetQuit, TheFocusedQuitButtonEndsTheProgram)
{
    if (!XvfbServer::installed())
        GTEST_SKIP() << "no X server: Xvfb is not installed";
    XvfbServer server;
    ASSERT_TRUE(server.start({.windowManager = true})) << server.error().toStdString();
    QTemporaryDir profile;
    QProcessEnvironment env = firstStartEnvironment(server, profile);
    // The quit is the point here; the desktop's D-Bus library leaves a block LeakSanitizer would fail the exit for.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));

    // Past its first run on the Cloud Keychain, without an account.
    QDir().mkpath(profile.filePath(QStringLiteral("device")));
    QFile defaults(profile.filePath(QStringLiteral("device/defaults.json")));
    ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
    defaults.write(R"({"OTPPrefsVersion": 1, "isFirstRun": 1, "iCloudEnabled": true})");
    defaults.close();

    QProcess app;
    app.setProcessEnvironment(env);
    app.setStandardErrorFile(profile.filePath(QStringLiteral("orvane.log")));
    app.start(QStringLiteral(ORVANE_BIN), {QStringLiteral("--profile"), profile.filePath(QStringLiteral("device"))});
    ASSERT_TRUE(app.waitForStarted(waitCeilingMs));
    const QString sheet = shownWindow(server, QStringLiteral("^Cloud account$"));
    ASSERT_FALSE(sheet.isEmpty());
    ASSERT_TRUE(
        server.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), sheet}));
    // Focus starts on "Use the Local Keychain"; the quit button is the one before it.
    ASSERT_TRUE(server.run(QStringLiteral("xdotool"),
                           {QStringLiteral("key"), QStringLiteral("Escape"), QStringLiteral("alt+F4"),
                            QStringLiteral("shift+Tab"), QString::fromLatin1(GetParam())}));

    EXPECT_TRUE(app.waitForFinished(waitCeilingMs)) << "still running after the quit button";
    QFile stored(profile.filePath(QStringLiteral("device/defaults.json")));
    EXPECT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stored.readAll().contains(R"("iCloudEnabled": true)")) << "the keychain was switched on the way out";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    if (app.state() != QProcess::NotRunning) {
        app.kill();
        app.waitForFinished(2000);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, SignInSheetQuit, ::testing::Values("space", "Return"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
