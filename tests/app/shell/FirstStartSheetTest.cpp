// The real program's first start on an empty profile under a private X server without a window manager: the
// keychain choice must stand above the main window, where the user can answer it.
#include "tests/support/XvfbServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QThread::msleep(50); // polling interval; the condition decides
    }
    return condition();
}

TEST(FirstStart, TheKeychainChoiceStandsAboveTheMainWindow)
{
    XvfbServer server;
    if (!server.start())
        GTEST_SKIP() << "no X server: " << server.error().toStdString();
    QTemporaryDir profile;
    QProcessEnvironment env = server.environment();
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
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

} // namespace
