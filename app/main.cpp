// Orvane: one instance per user. A later start hands its request (URLs, --toggle) to the running one and exits.
#include "app/AppLog.h"
#include "app/device/Device.h"
#include "app/device/QuitAfterListPaint.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/CommandLine.h"
#include "app/shell/OrvaneApp.h"
#include "app/shell/SecretArguments.h"
#include "app/shell/SingleInstance.h"

#include <QApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QSystemTrayIcon>
#include <csignal>

namespace {

// The log goes to whatever error output the desktop, a launch tool or a terminal handed over. Once nobody reads it,
// each log line raises SIGPIPE, which would end Orvane; a handler (unlike ignoring the signal) is reset for the
// programs Orvane starts.
void surviveAnUnreadErrorOutput()
{
    struct sigaction action = {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    surviveAnUnreadErrorOutput();
    // A normal day logs no details; QT_LOGGING_RULES (e.g. "orvane.*.debug=true") still turns them on.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    // Usage, version and refusals need no display, so the command line is answered before the GUI starts.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    CommandLine commandLine = CommandLine::parse(arguments);
    commandLine.makeProfile();
    if (const auto status = commandLine.answer())
        return *status;

    QApplication app(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("orvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/orvane/orvane.svg")));

    SecretArguments::wipe(argc, argv);
    for (const QString& argument : std::as_const(commandLine.ignored))
        qCWarning(lcApp) << "ignoring an argument that is neither an option nor a link:" << argument;
    const StartOptions& options = commandLine.options;
    const LaunchRequest& request = commandLine.request;
    const QString socketPath = options.socketPath(SingleInstance::defaultSocketPath());
    if (SingleInstance::forward(socketPath, request))
        return 0;
    SingleInstance instance(socketPath);
    if (!instance.listen()) {
        // Another start won the race for the socket: hand the request to it.
        if (SingleInstance::forward(socketPath, request))
            return 0;
        qCWarning(lcApp) << "running without the single-instance socket" << socketPath;
    }

    const bool trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    QApplication::setQuitOnLastWindowClosed(!trayAvailable);

    Device device(options.environment());
    if (options.quitAfterFirstPaint)
        new QuitAfterListPaint(&app);
    OrvaneApp orvane(device);
    QObject::connect(&instance, &SingleInstance::requestReceived, &orvane.delegate(), &AppDelegate::handleRequest);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &orvane.delegate(), &AppDelegate::applicationWillTerminate);
    orvane.start(trayAvailable);
    if (request.toggle || !request.urls.isEmpty())
        orvane.delegate().handleRequest(request);
    return app.exec();
}
