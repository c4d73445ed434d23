/*
 * Builds the QR export archive. `create` makes a `QRZipArchive`, whose `QTemporaryDir` owns
 * everything written. It makes an owner-only "Orvane Tokens" folder inside it and writes one 0600
 * PNG per token under the names from `entryNames`. Only when every image is written does
 * `writeArchive` pack them with libzip, each entry stored uncompressed and carrying Unix modes.
 * The archive is then set to 0600 and the loose images are removed. Any failure returns a
 * `Failure` and drops the archive object, so its temporary folder goes with it.
 */
#include "framework/importexport/QRZipArchive.h"

#include "core/common/StringExt.h"
#include "framework/FrameworkLog.h"
#include "framework/importexport/QRImage.h"
#include "framework/importexport/SimpleDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <sys/stat.h>
#include <zip.h>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("QRZipArchive", text);
}

// Owner read, write and search only: mode 0700.
constexpr QFileDevice::Permissions ownerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Unpacking makes folders and files with the modes stored here; without them the folder would come out open to
// everyone around the private images.
bool setUnixMode(zip_t* archive, zip_int64_t index, mode_t mode)
{
    // With `ZIP_OPSYS_UNIX`, the high 16 bits of the external attributes hold the Unix mode. For
    // example, a regular file with mode 0600 is stored as `0100600 << 16`.
    return zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                            zip_uint32_t(mode) << 16) == 0;
}

// Packs `files` (names inside `folder`) into `archivePath`; the reason when it failed.
std::optional<QString> writeArchive(const QString& archivePath, const QString& folder, const QStringList& files)
{
    int openError = 0;
    // `ZIP_EXCL` makes the open fail if an archive already exists at that path instead of adding
    // to it.
    zip_t* archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_EXCL, &openError);
    if (!archive) {
        // There is no archive handle yet to ask, so the reason is built from the error code that
        // `zip_open` filled in.
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return reason;
    }
    // The reason is read before `zip_discard`, which frees the archive without writing it, so no
    // partial zip file is left.
    const auto fail = [archive] {
        const QString reason = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        return reason;
    };
    const QByteArray top = QRZipArchive::folderName.toUtf8();
    // The folder entry comes first so that unpacking creates the folder with its 0700 mode before
    // the files inside it.
    const zip_int64_t folderIndex = zip_dir_add(archive, top.constData(), ZIP_FL_ENC_UTF_8);
    if (folderIndex < 0 || !setUnixMode(archive, folderIndex, S_IFDIR | 0700))
        return fail();
    for (const QString& name : files) {
        const QByteArray source = QFile::encodeName(QDir(folder).filePath(name));
        // libzip reads the source file only when `zip_close` writes the archive, so the images
        // must stay on disk until after the close below.
        zip_source_t* file = zip_source_file(archive, source.constData(), 0, -1); // -1: to the end
        if (!file)
            return fail();
        const QByteArray entry = (QRZipArchive::folderName + u'/' + name).toUtf8();
        const zip_int64_t index = zip_file_add(archive, entry.constData(), file, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // When `zip_file_add` fails, the source still belongs to the caller and is freed here.
            // On success the archive owns it.
            zip_source_free(file);
            return fail();
        }
        // Each entry is stored rather than deflated, then given mode 0600. A failure at either
        // step aborts the whole archive.
        if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0) < 0 ||
            !setUnixMode(archive, index, S_IFREG | 0600))
            return fail();
    }
    // `zip_close` writes the file. If it fails, the handle stays open, and `fail` discards it.
    if (zip_close(archive) < 0)
        return fail();
    return std::nullopt;
}

} // namespace

bool ensurePrivateFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isDir()) {
        qCWarning(lcFramework) << "not a folder:" << path;
        return false;
    }
    // `mkpath` also creates any missing parent folders.
    if (!info.exists() && !QDir().mkpath(path)) {
        qCWarning(lcFramework) << "folder not created:" << path;
        return false;
    }
    // Also applied to a folder that already existed, so a wider mode left on it is narrowed to
    // 0700.
    if (!QFile::setPermissions(path, ownerOnlyFolder)) {
        qCWarning(lcFramework) << "folder not made private:" << path;
        return false;
    }
    return true;
}

QRZipArchive::QRZipArchive(const QString& tempBase)
    : m_folder(QDir(tempBase.isEmpty() ? QDir::tempPath() : tempBase).filePath(QStringLiteral("orvane-XXXXXX")))
{
}

QString QRZipArchive::path() const
{
    return m_folder.filePath(archiveName);
}

QStringList QRZipArchive::entryNames(const QList<TokenModelPtr>& tokens)
{
    QStringList names;
    QSet<QString> taken;
    for (const TokenModelPtr& token : tokens) {
        // Example: tokens giving "A_b.png", "a_B.png" and "a_b.png" become "A_b.png", "a_B-2.png"
        // and "a_b-3.png". The counter keeps rising until the case-folded name is free.
        const QString base = StringExt::sanitized(token->Issuer) + u'_' + StringExt::sanitized(token->Username);
        QString name = base + QStringLiteral(".png");
        for (int n = 2; taken.contains(name.toCaseFolded()); ++n)
            name = base + u'-' + QString::number(n) + QStringLiteral(".png");
        taken.insert(name.toCaseFolded());
        names.append(name);
    }
    return names;
}

QRZipArchive::Result QRZipArchive::create(const QList<TokenModelPtr>& tokens, const QString& tempBase)
{
    // An empty list fails before any temporary folder is made.
    if (tokens.isEmpty())
        return {nullptr, Failure{Failure::Kind::noTokens, tr("No Tokens?"), tr("We could not load you tokens")}};

    // The constructor is private, so `make_shared` cannot reach it and the object is created with
    // `new`.
    std::shared_ptr<QRZipArchive> archive(new QRZipArchive(tempBase));
    const QString images = QDir(archive->folder()).filePath(folderName);
    // QTemporaryDir makes its folder 0700; the image folder inside is made so too.
    if (!archive->m_folder.isValid() || !ensurePrivateFolder(images)) {
        return {nullptr, Failure{Failure::Kind::folder, tr("Error writing QR"),
                                 tr("The temporary folder for the QR images could not be created: %1")
                                     .arg(archive->m_folder.errorString())}};
    }

    const QStringList names = entryNames(tokens);
    int failed = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const auto url = tokens.at(i)->otpauthURL();
        // A token without a URL, or a URL too long for a QR code, yields no image and is counted
        // as failed below. The encoded URL bytes are read as Latin-1.
        const auto image = url ? makeQRImage(QString::fromLatin1(url->toEncoded())) : std::nullopt;
        const auto png = image ? pngData(*image) : std::nullopt;
        // `writePrivateFile` returns a reason only on failure, so a value here means the write
        // failed. Every token is still tried so that the count covers them all.
        if (!png || writePrivateFile(QDir(images).filePath(names.at(i)), *png)) {
            ++failed;
            qCWarning(lcFramework) << "QR image not written for entry" << i;
        }
    }
    // Example: 1 failure among 5 tokens gives "1 of 5" and no archive. The returned null pointer
    // drops the object, and its temporary folder is removed with everything in it.
    if (failed > 0) {
        return {
            nullptr,
            Failure{
                Failure::Kind::images, tr("Error writing QR"),
                tr("%1 of %2 QR images could not be written, so no archive was made.").arg(failed).arg(tokens.size())}};
    }
    if (const auto reason = writeArchive(archive->path(), images, names)) {
        qCWarning(lcFramework) << "QR archive not written:" << *reason;
        return {nullptr, Failure{Failure::Kind::archive, tr("Error writing QR"),
                                 tr("The archive could not be written: %1").arg(*reason)}};
    }
    // A failure to narrow the archive's mode is only logged; the archive is still returned.
    if (!QFile::setPermissions(archive->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        qCWarning(lcFramework) << "QR archive not made private";
    // The images are in the archive now; they need not wait for the export to end.
    if (!QDir(images).removeRecursively())
        qCWarning(lcFramework) << "QR images left until the export ends";
    // The temporary folder and the archive remain until the last holder of this pointer lets it
    // go.
    return {archive, std::nullopt};
}
