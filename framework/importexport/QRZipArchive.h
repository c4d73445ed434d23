#pragma once

// The QR export: one PNG QR image per token, written into a private temporary folder and packed, stored without
// compression under the folder "Orvane Tokens", into "Orvane-TokensQR.zip". The archive object owns its temporary
// folder and removes it, archive included, when it goes, whatever path ended the export.
#include "core/token/TokenModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class QRZipArchive
{
public:
    static inline const QString archiveName = QStringLiteral("Orvane-TokensQR.zip");
    static inline const QString folderName = QStringLiteral("Orvane Tokens");

    struct Failure
    {
        enum class Kind { noTokens, folder, images, archive };
        Kind kind;
        QString title;
        QString text;
    };
    struct Result
    {
        std::shared_ptr<QRZipArchive> archive;
        std::optional<Failure> failure;
    };

    // Builds the archive under `tempBase` (the user's temporary folder when empty). Fails as a whole when any
    // image could not be made: a backup missing a token must not look complete.
    [[nodiscard]] static Result create(const QList<TokenModelPtr>& tokens, const QString& tempBase = {});

    // Sanitised "issuer_account.png" per token, made unique (ignoring case) with "-2", "-3", ... in order.
    [[nodiscard]] static QStringList entryNames(const QList<TokenModelPtr>& tokens);

    // The archive file; valid while this object lives.
    [[nodiscard]] QString path() const;
    // The private folder holding the archive.
    [[nodiscard]] QString folder() const { return m_folder.path(); }

    QRZipArchive(const QRZipArchive&) = delete;
    QRZipArchive& operator=(const QRZipArchive&) = delete;

private:
    explicit QRZipArchive(const QString& tempBase);
    QTemporaryDir m_folder;
};

// Creates `path` with mode 0700, or makes an existing folder 0700; false (with a warning) when neither works.
bool ensurePrivateFolder(const QString& path);
