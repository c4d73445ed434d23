/*
 * Decides at login whether Orvane needs starting. parse fills Options from the command line,
 * falling back to a socket in the runtime folder and to an executable found beside the launcher or
 * on the PATH. run then probes that socket with instanceAnswers before it checks the program and
 * starts it detached. A successful connect means some process is listening, so nothing starts; a
 * socket file with no listener refuses the connect and counts as no instance.
 */
#include "launcher/OrvaneLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcLauncher, "orvane.launcher")

namespace OrvaneLauncher {

QString defaultSocketPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/orvane.socket");
}

QString defaultAppPath(const QString& launcherDir)
{
    const QString sibling = launcherDir + QStringLiteral("/orvane");
    if (QFileInfo(sibling).isExecutable())
        return sibling;
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("orvane"));
    // When neither is found the sibling path is still returned, so run later reports that it does
    // not exist instead of trying an empty path.
    return onPath.isEmpty() ? sibling : onPath;
}

bool parse(const QStringList& arguments, const QString& launcherDir, Options& options, QString& error)
{
    options = Options{};
    // Index 0 is the program name. Each flag consumes the next argument, and a flag given twice
    // keeps its last value.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        QString* target = argument == QLatin1String("--app")      ? &options.appPath
                          : argument == QLatin1String("--socket") ? &options.socketPath
                                                                  : nullptr;
        // Unknown arguments, a flag at the end, or a flag followed by an empty string all fail;
        // e.g. a lone "--app" stops here because i + 1 equals the size.
        if (!target || i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
            error = QStringLiteral("usage: orvane-launcher [--app PATH] [--socket PATH]");
            return false;
        }
        *target = arguments.at(++i);
    }
    if (options.appPath.isEmpty())
        options.appPath = defaultAppPath(launcherDir);
    if (options.socketPath.isEmpty())
        options.socketPath = defaultSocketPath();
    return true;
}

bool instanceAnswers(const QString& socketPath)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    // sun_path must also hold the terminating zero, which the zeroed struct supplies, so a path of
    // sizeof(sun_path) bytes or more is refused and counts as no instance.
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Only whether connect succeeded matters; the connection is closed at once.
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return connected;
}

int run(const Options& options)
{
    if (instanceAnswers(options.socketPath)) {
        qCInfo(lcLauncher) << "Orvane already runs; nothing to start";
        return 0;
    }
    const QFileInfo app(options.appPath);
    if (!app.exists() || !app.isFile() || !app.isExecutable()) {
        qCWarning(lcLauncher) << "cannot start Orvane:" << options.appPath
                              << (app.exists() ? "is not an executable file" : "does not exist");
        return 1;
    }
    QProcess process;
    process.setProgram(app.absoluteFilePath());
    process.setStandardOutputFile(QProcess::nullDevice());
    qint64 pid = 0;
    // The child is not waited for, so the launcher can exit while Orvane keeps running; pid
    // receives its process id.
    if (!process.startDetached(&pid)) {
        qCWarning(lcLauncher) << "cannot start Orvane:" << options.appPath << process.errorString();
        return 1;
    }
    qCInfo(lcLauncher) << "started Orvane, process" << pid;
    return 0;
}

} // namespace OrvaneLauncher
