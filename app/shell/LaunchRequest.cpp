/*
 * Encodes a launch request as one compact JSON line and decodes it strictly, rejecting anything
 * malformed, and routes an opened URL to a token import, a migration import, the main window or
 * nowhere.
 */
#include "app/shell/LaunchRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

bool startsWithScheme(const QString& url, QLatin1String prefix)
{
    return url.startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace

QByteArray LaunchRequest::encode() const
{
    QJsonObject object;
    object.insert(QStringLiteral("toggle"), toggle);
    object.insert(QStringLiteral("urls"), QJsonArray::fromStringList(urls));
    // The trailing newline ends the message; decode trims it before parsing.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<LaunchRequest> LaunchRequest::decode(const QByteArray& message)
{
    // An oversized message is refused before any parsing.
    if (message.size() > maxMessageBytes)
        return std::nullopt;
    const auto document = QJsonDocument::fromJson(message.trimmed());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // Both keys must be present with the right types; a missing or numeric toggle refuses the
    // request.
    if (!object.value(QStringLiteral("toggle")).isBool() || !object.value(QStringLiteral("urls")).isArray())
        return std::nullopt;
    LaunchRequest request;
    request.toggle = object.value(QStringLiteral("toggle")).toBool();
    for (const auto& url : object.value(QStringLiteral("urls")).toArray()) {
        // One non-string entry refuses the whole request, not just that URL.
        if (!url.isString())
            return std::nullopt;
        request.urls.append(url.toString());
    }
    return request;
}

OpenedUrl::Route OpenedUrl::route(const QString& url)
{
    // A counter-based link goes to the import too, which lists it as refused with its reason.
    if (startsWithScheme(url, QLatin1String("otpauth://totp/")) ||
        startsWithScheme(url, QLatin1String("otpauth://hotp/")))
        return Route::importToken;
    if (startsWithScheme(url, QLatin1String("otpauth-migration://offline")))
        return Route::importMigration;
    const QUrl parsed(url);
    // The scheme compares without case; the host must match exactly.
    if (parsed.scheme().compare(u"orvane", Qt::CaseInsensitive) == 0 && parsed.host() == u"viewer")
        return Route::showMainWindow;
    // Every other link, including other otpauth forms, is ignored.
    return Route::ignore;
}
