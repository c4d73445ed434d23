#include "framework/importexport/DroppedFile.h"

#include "core/common/StringExt.h"
#include "framework/FrameworkLog.h"

#include <QCoreApplication>
#include <QLocale>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("DroppedFile", text);
}

QString tooLarge(qint64 bytes)
{
    // Both in powers of 1000, the unit the bound is set in, so that a file over it never reads as smaller. Where the
    // rounded figures would read alike, the bytes themselves show the difference.
    const QLocale locale;
    const QString size = locale.formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
    if (size == locale.formattedDataSize(DroppedFile::maxTextBytes, 1, QLocale::DataSizeSIFormat))
        return tr("The file is %1 bytes, larger than any file of tokens (at most %2 bytes). It was not read.")
            .arg(locale.toString(bytes), locale.toString(DroppedFile::maxTextBytes));
    return tr("The file is %1, larger than any file of tokens (at most %2). It was not read.")
        .arg(size, locale.formattedDataSize(DroppedFile::maxTextBytes, 0, QLocale::DataSizeSIFormat));
}

} // namespace

DroppedFile::Opened DroppedFile::open(const QString& path, std::optional<qint64> maxBytes)
{
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer; the checks below then
    // run on what was opened, not on a name that could have been swapped in between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        qCWarning(lcFramework) << "dropped file not opened, errno" << error;
        return {nullptr, tr("The file could not be opened: %1").arg(QString::fromLocal8Bit(std::strerror(error)))};
    }
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return {nullptr, tr("Only regular files can be imported; this is a folder, a pipe or a device.")};
    }
    if (maxBytes && status.st_size > *maxBytes) {
        ::close(fd);
        return {nullptr, tooLarge(status.st_size)};
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {nullptr, tr("The file could not be opened: %1").arg(file->errorString())};
    }
    return {std::move(file), QString()};
}

DroppedText DroppedFile::readText(const QString& path)
{
    Opened opened = open(path, maxTextBytes);
    if (!opened.file)
        return {std::nullopt, opened.refusal};
    // One byte over the bound tells a file that grew after it was opened.
    const QByteArray bytes = opened.file->read(maxTextBytes + 1);
    if (bytes.size() > maxTextBytes)
        return {std::nullopt, tooLarge(bytes.size())};
    if (bytes.isEmpty())
        return {std::nullopt, tr("The file is empty.")};
    auto text = StringExt::utf8Text(bytes);
    if (!text)
        return {std::nullopt, tr("The file could not be read as UTF-8 text.")};
    return {std::move(text), QString()};
}
