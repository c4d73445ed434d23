// Orvane: one instance per user. A later start hands its request (URLs, --toggle) to the running one and exits.
#include "app/AppLog.h"
#include "app/device/Device.h"
#include "app/device/QuitAfterListPaint.h"
#include "app/device/StartOptions.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchRequest.h"
#include "app/shell/OrvaneApp.h"
#include "app/shell/SecretArguments.h"
#include "app/shell/SingleInstance.h"

#include <QApplication>
#include <QIcon>
#include <QSystemTrayIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("orvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/orvane/orvane.svg")));

    const QStringList arguments = QApplication::arguments().mid(1);
    SecretArguments::wipe(argc, argv);
    const StartOptions options = StartOptions::parse(arguments);
    const LaunchRequest request = LaunchRequest::parse(arguments);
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
