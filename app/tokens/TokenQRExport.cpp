#include "app/tokens/TokenQRExport.h"

#include "app/AppLog.h"
#include "app/tokens/TileRules.h"
#include "app/tokens/TokenViewServices.h"
#include "core/common/NativeAlert.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSaveFile>

namespace TokenQRExport {

namespace {
QString tr(const char* text)
{
    return QCoreApplication::translate("TokenQRExport", text);
}

void report(const TokenViewServices& services, const QString& text, const QString& explain)
{
    services.alert->showManual(tr("QR Code not saved"), text, explain, std::nullopt, std::nullopt);
}

void saveUnlocked(const TokenViewServices& services, const TokenModelPtr& token)
{
    const std::optional<QUrl> url = token->otpauthURL();
    std::optional<QImage> image;
    if (url && services.makeQRImage)
        image = services.makeQRImage(url->toString(QUrl::FullyEncoded));
    if (!image || image->isNull()) {
        report(services, tr("No QR code could be made of this token."),
               tr("Its texts may be too long for a QR code. Export the token as a file instead."));
        return;
    }
    if (!services.askSavePath)
        return;
    const QString path = services.askSavePath(TileRules::qrFileName(token.get()));
    if (path.isEmpty())
        return; // cancelled
    if (const std::optional<QString> failure = writePNG(*image, path))
        report(services, tr("The file could not be written."), *failure);
}
} // namespace

std::optional<QString> writePNG(const QImage& image, const QString& path)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return tr("The picture could not be encoded as PNG.");
    QSaveFile file(path);
    // The picture holds the secret: nobody but the user may read it, not even for a moment.
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || file.write(png) != png.size() ||
        !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        qCWarning(lcApp) << "QR image not saved:" << reason;
        return reason;
    }
    return std::nullopt;
}

void save(const TokenViewServices& services, const TokenModelPtr& token)
{
    if (!token) {
        report(services, tr("There is no token to save."), QString());
        return;
    }
    // The login may answer after the view that asked is gone: the save keeps its own copy of what it needs.
    const auto proceed = [services, token] { saveUnlocked(services, token); };
    if (!services.prefs.protectExport()) {
        proceed();
        return;
    }
    // Without a way to log in, a protected export is refused rather than let through.
    if (services.unlockExport)
        services.unlockExport(proceed);
    else
        report(services, tr("Exports are protected by your login."), tr("The login check is not available."));
}

} // namespace TokenQRExport
