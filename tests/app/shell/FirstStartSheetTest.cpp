// The real program's first start on an empty profile under a private X server: the keychain choice must stand above
// the main window, where the user can answer it (even without a window manager), and the sign-in sheet that follows
// "Get Started" must be painted and leave no sheet behind.
#include "tests/app/shell/RunningOrvane.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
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
    ASSERT_TRUE(app.waitForStarted(5000));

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
        const qsizetype main = names.indexOf(QStringLiteral("Orvane - Cloud"));
        return sheet >= 0 && main >= 0 && sheet < main;
    };
    EXPECT_TRUE(waitFor(sheetOnTop)) << "stacking: " << stacking().join(QStringLiteral(", ")).toStdString() << "\n"
                                     << logText().toStdString();

    app.terminate();
    if (!app.waitForFinished(5000))
        app.kill();
    app.waitForFinished(2000);
}

// The share of a window's pixels that are pure black, from its X image (xwd's format: a big-endian header, the
// window's name, a colour table, then rows of 32-bit pixels); none when it cannot be read.
std::optional<double> blackShare(const XvfbServer& server, const QString& window, const QString& file)
{
    QProcess xwd;
    xwd.setProcessEnvironment(server.environment());
    xwd.start(QStringLiteral("xwd"),
              {QStringLiteral("-silent"), QStringLiteral("-id"), window, QStringLiteral("-out"), file});
    if (!xwd.waitForFinished(10000) || xwd.exitCode() != 0)
        return std::nullopt;
    QFile image(file);
    if (!image.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = image.readAll();
    const auto field = [&bytes](int index) -> quint32 {
        return qFromBigEndian<quint32>(bytes.constData() + 4 * index);
    };
    if (bytes.size() < 100)
        return std::nullopt;
    const quint32 headerSize = field(0), width = field(4), height = field(5), lsbFirst = field(7) == 0;
    const quint32 bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    const quint32 rgb = field(14) | field(15) | field(16);
    const qsizetype start = qsizetype(headerSize) + 12 * qsizetype(colours);
    if (bitsPerPixel != 32 || width == 0 || bytes.size() < start + qsizetype(height) * bytesPerLine)
        return std::nullopt;
    qsizetype black = 0;
    for (quint32 y = 0; y < height; ++y) {
        for (quint32 x = 0; x < width; ++x) {
            const char* pixel = bytes.constData() + start + qsizetype(y) * bytesPerLine + 4 * x;
            const quint32 value = lsbFirst ? qFromLittleEndian<quint32>(pixel) : qFromBigEndian<quint32>(pixel);
            black += (value & rgb) == 0;
        }
    }
    return double(black) / (double(width) * height);
}

// A link opened at the first start, with the Cloud Keychain offered and no cloud account: "Get Started" brings the
// sign-in sheet up painted, and Escape puts it away without leaving a sheet behind that blocks the window.
TEST(FirstStart, TheSignInSheetAfterGetStartedIsPaintedAndLeavesNothingBehind)
{
    XvfbServer server;
    if (!server.start())
        GTEST_SKIP() << "no X server: " << server.error().toStdString();
    QTemporaryDir profile;
    const QProcessEnvironment env = firstStartEnvironment(server, profile);
    QProcess windowManager;
    windowManager.setProcessEnvironment(env);
    windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(windowManager.waitForStarted(5000)) << "openbox is installed by scripts/setup";
    ASSERT_TRUE(waitFor([&server] {
        const auto out =
            server.run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        return out && out->contains(QStringLiteral("window id"));
    })) << "the window manager did not come up";

    QProcess app;
    app.setProcessEnvironment(env);
    app.setStandardErrorFile(profile.filePath(QStringLiteral("orvane.log")));
    app.start(QStringLiteral(ORVANE_BIN),
              {QStringLiteral("--profile"), profile.filePath(QStringLiteral("device")),
               QStringLiteral("otpauth://totp/Smoke:alice?secret=JBSWY3DPEHPK3PXP&issuer=Smoke")});
    ASSERT_TRUE(app.waitForStarted(5000));
    QFile log(profile.filePath(QStringLiteral("orvane.log")));
    const auto logText = [&log] {
        log.close();
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    };
    const auto visible = [&server](const QString& title) {
        const auto out =
            server.run(QStringLiteral("xdotool"),
                       {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title});
        return out.value_or(QString()).split(u'\n', Qt::SkipEmptyParts);
    };
    ASSERT_TRUE(waitFor([&] { return logText().contains(QStringLiteral("1 token up for review")); }))
        << logText().toStdString();
    ASSERT_TRUE(waitFor([&] { return !visible(QStringLiteral("^Welcome to Orvane$")).isEmpty(); }));

    // Return on the sheet's default button, as the user gets started.
    const QString firstRun = visible(QStringLiteral("^Welcome to Orvane$")).value(0);
    ASSERT_TRUE(
        server.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), firstRun}));
    ASSERT_TRUE(server.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitFor([&] { return !visible(QStringLiteral("^Cloud account$")).isEmpty(); }))
        << logText().toStdString();
    const QString signIn = visible(QStringLiteral("^Cloud account$")).value(0);
    const QString grab = profile.filePath(QStringLiteral("sheet.xwd"));
    EXPECT_TRUE(waitFor([&] { return blackShare(server, signIn, grab).value_or(1.0) < 0.2; }, 3000))
        << "the sign-in sheet is not painted: " << blackShare(server, signIn, grab).value_or(-1.0) << " black";
    EXPECT_TRUE(visible(QStringLiteral("^Welcome to Orvane$")).isEmpty()) << "the first-run sheet is still up";

    ASSERT_TRUE(server.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(waitFor([&] { return visible(QStringLiteral("^Cloud account$")).isEmpty(); }));
    EXPECT_TRUE(visible(QStringLiteral("^Welcome to Orvane$")).isEmpty()) << "a sheet is left over the window";
    // The main window has the keyboard again: nothing modal is left in front of it.
    EXPECT_TRUE(waitFor([&] {
        const auto active =
            server.run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
        return active.value_or(QString()).startsWith(QStringLiteral("Orvane - "));
    }));

    for (QProcess* process : {&app, &windowManager}) {
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished(2000);
    }
}

} // namespace
