/*
 * Builds and writes the two export documents besides the JSON text. One is a token's QR code as
 * PNG bytes, with a filename made of its sanitized issuer and account. The other is a copy of an
 * archive file that was built already. Both writes go through writePrivateFile and give back a
 * reason text on failure, or none on success.
 */
#include "framework/importexport/ExportDocuments.h"

#include "core/common/StringExt.h"
#include "framework/importexport/QRImage.h"
#include "framework/importexport/SimpleDocument.h"

#include <QCoreApplication>
#include <QFile>

ImageDocument ImageDocument::forToken(const TokenModel& token)
{
    ImageDocument document;
    // The issuer and account are joined by an underscore and end in ".png".
    document.filename =
        StringExt::sanitized(token.Issuer) + u'_' + StringExt::sanitized(token.Username) + QStringLiteral(".png");
    const auto url = token.otpauthURL();
    // When there is no URL or no QR image, imageData stays empty, and write() then reports that
    // there is no image.
    if (const auto image = url ? makeQRImage(QString::fromLatin1(url->toEncoded())) : std::nullopt)
        document.imageData = pngData(*image);
    return document;
}

std::optional<QString> ImageDocument::write(const QString& path) const
{
    if (!imageData)
        return QCoreApplication::translate("ImageDocument", "There is no QR image to save.");
    return writePrivateFile(path, *imageData);
}

std::optional<QString> ZipDocument::write(const QString& path) const
{
    if (!archive)
        return QCoreApplication::translate("ZipDocument", "There is no archive to save.");
    // The archive already lies in a file at archive->path(). It is read whole into memory before
    // the copy is written.
    QFile file(archive->path());
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return writePrivateFile(path, file.readAll());
}
