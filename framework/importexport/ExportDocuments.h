#pragma once

// The two export documents besides the JSON text: one token's QR image, and a built QR archive.
#include "framework/importexport/QRZipArchive.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

struct ImageDocument
{
    std::optional<QByteArray> imageData; // PNG bytes
    QString filename;

    // The token's QR image; no data when no image could be made of its URI.
    [[nodiscard]] static ImageDocument forToken(const TokenModel& token);
    // Writes the PNG with mode 0600; the reason when it failed (also when there is no image).
    [[nodiscard]] std::optional<QString> write(const QString& path) const;
};

struct ZipDocument
{
    std::shared_ptr<QRZipArchive> archive;

    // Copies the archive with mode 0600; the reason when it failed.
    [[nodiscard]] std::optional<QString> write(const QString& path) const;
};
