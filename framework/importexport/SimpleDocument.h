#pragma once

// The files the exporter writes, as values: a JSON text, one QR image, or an archive already built on disk.
// Every write goes through QSaveFile with owner-only permissions: an export holds secrets in the clear.
#include <QByteArray>
#include <QString>
#include <optional>

struct SimpleDocument
{
    QString message;

    // Reads strict UTF-8; none for an empty file, one that cannot be read, or other bytes.
    [[nodiscard]] static std::optional<SimpleDocument> read(const QString& path);
    // Returns the reason when the file could not be written.
    [[nodiscard]] std::optional<QString> write(const QString& path) const;
    // Overwrites the text before letting it go, so the secrets do not linger in freed memory.
    void wipe();
};

// Writes `bytes` to `path` atomically with mode 0600; the reason when it failed.
[[nodiscard]] std::optional<QString> writePrivateFile(const QString& path, const QByteArray& bytes);
