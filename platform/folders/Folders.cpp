#include "platform/folders/Folders.h"

#include <QDir>
#include <QFile>

namespace Folders {

bool ensurePrivateDir(const QString& path)
{
    if (QDir(path).exists())
        return true;
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace Folders
