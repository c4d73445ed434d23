/*
 * Keeps stored folders and files owner-only with POSIX calls. New paths are created with private
 * modes, so they are never open in between, and anything already there is tightened through lstat
 * and chmod, never through a symbolic link. Every failure is logged with the system's error text
 * and returned as false.
 */
#include "platform/folders/Folders.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcFolders, "orvane.platform.folders")

namespace Folders {
namespace {

constexpr mode_t privateDir = S_IRWXU;
constexpr mode_t privateFile = S_IRUSR | S_IWUSR;

} // namespace

bool makePrivate(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT;
    // Symbolic links and special files are refused rather than changed.
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode))
        return false;
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return true;
    // Sets the whole mode, owner bits included: a 0755 folder becomes 0700, and a 0744 file
    // becomes 0600.
    const mode_t wanted = S_ISDIR(st.st_mode) ? privateDir : privateFile;
    if (::chmod(name.constData(), wanted) != 0) {
        const char* const reason = std::strerror(errno); // before logging can change errno
        qCWarning(lcFolders).noquote() << "cannot make private:" << path << reason;
        return false;
    }
    qCInfo(lcFolders).noquote() << "made private (was" << QString::number(st.st_mode & 0777, 8) + u')' << path;
    return true;
}

bool ensurePrivateDir(const QString& path)
{
    // The folders that are missing, innermost last; each is made owner-only from the start.
    QStringList missing;
    for (QString dir = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo::exists(dir);
         dir = QFileInfo(dir).path()) {
        missing.prepend(dir);
        if (dir == QFileInfo(dir).path())
            break;
    }
    for (const QString& dir : std::as_const(missing)) {
        // The umask can only narrow mkdir's mode; EEXIST is tolerated, as when the folder appears
        // between the check and the mkdir.
        if (::mkdir(QFile::encodeName(dir).constData(), privateDir) != 0 && errno != EEXIST) {
            const char* const reason = std::strerror(errno); // before logging can change errno
            qCWarning(lcFolders).noquote() << "cannot create folder:" << dir << reason;
            return false;
        }
    }
    // The path may exist as a file, and only a folder counts.
    return QFileInfo(path).isDir() && makePrivate(path);
}

bool ensurePrivateDatabase(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // There is no O_TRUNC, so an existing database is kept; O_NOFOLLOW fails on a link; the mode
    // applies only when the file is created.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, privateFile);
    if (fd < 0) {
        const char* const reason = std::strerror(errno); // before logging can change errno
        qCWarning(lcFolders).noquote() << "cannot create file:" << path << reason;
        return false;
    }
    ::close(fd);
    bool ok = true;
    for (const char* suffix : {"", "-wal", "-shm"})
        ok = makePrivate(path + QLatin1String(suffix)) && ok;
    return ok;
}

} // namespace Folders
