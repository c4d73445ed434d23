#include "platform/folders/Folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace Folders {
namespace {

QString home()
{
    return qEnvironmentVariable("ORVANE_HOME");
}

QString under(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location) + QStringLiteral("/orvane");
}

} // namespace

QString deviceConfigDir()
{
    const QString h = home();
    return h.isEmpty() ? under(QStandardPaths::GenericConfigLocation) : h;
}

QString deviceDataDir()
{
    const QString h = home();
    return h.isEmpty() ? under(QStandardPaths::GenericDataLocation) : h;
}

std::optional<QString> cloudAccountDir()
{
    if (qEnvironmentVariableIsSet("ORVANE_CLOUD_DIR")) {
        const QString dir = qEnvironmentVariable("ORVANE_CLOUD_DIR");
        if (dir.isEmpty() || dir == QLatin1String("none"))
            return std::nullopt;
        return dir;
    }
    return under(QStandardPaths::GenericDataLocation) + QStringLiteral("/cloud");
}

bool ensurePrivateDir(const QString& path)
{
    if (QDir(path).exists())
        return true;
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace Folders
