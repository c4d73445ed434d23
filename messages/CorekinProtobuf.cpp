#include "messages/CorekinProtobuf.h"

#include "core/common/AppErrors.h"
#include "core/common/StringExt.h"
#include "core/token/Base32.h"
#include "messages/MigrationPayload.pb.h"
#include "messages/ProtobufLog.h"

#include <QUrlQuery>
#include <algorithm>
#include <array>

namespace {

// Indexed by the enum numbers of the schema. An unspecified count or algorithm becomes an empty item, which the
// otpauth reader takes as its default; a count of 0 would be refused there as unsupported.
constexpr std::array<int, 3> digitCounts{0, 6, 8};
const std::array<QString, 5> algorithmNames{QString(), QStringLiteral("HMAC-SHA1"), QStringLiteral("HMAC-SHA256"),
                                            QStringLiteral("HMAC-SHA512"), QStringLiteral("MD5")};

// Exporters write padded standard Base64; the URL-safe alphabet, missing padding or wrapped lines mean the text was
// damaged on its way here, and a payload decoded from it cannot be trusted.
std::optional<QByteArray> strictBase64(const QString& text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return std::move(result.decoded);
}

QByteArray payloadBytes(const QUrl& url)
{
    if (!url.isValid() || !url.hasQuery())
        throw OTPProtobuf::InvalidURL;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    const auto data = std::find_if(items.cbegin(), items.cend(),
                                   [](const auto& item) { return item.first == QLatin1String("data"); });
    // "data=" is an empty payload; "data" alone is no value at all.
    if (data == items.cend() || data->second.isNull())
        throw OTPProtobuf::InvalidURL;
    auto bytes = strictBase64(data->second);
    if (!bytes)
        throw OTPProtobuf::InvalidURL;
    return *bytes;
}

QString text(const std::string& utf8)
{
    auto decoded = StringExt::utf8Text(QByteArray::fromRawData(utf8.data(), qsizetype(utf8.size())));
    if (!decoded)
        throw OTPProtobuf::DecodingError;
    return std::move(*decoded);
}

QByteArray queryValue(const QString& value)
{
    return QUrl::toPercentEncoding(value, "=:@/");
}

std::optional<QUrl> otpauthURL(const QByteArray& kind, const QString& issuer, const QString& secret,
                               const QString& name, const QByteArray& moving, int digits, const QString& algorithm)
{
    const QString trimmedIssuer = StringExt::trimmed(issuer);
    const QString trimmedSecret = StringExt::trimmed(secret);
    QString account = StringExt::trimmed(name);
    // Exporters often repeat the issuer in the name ("Acme:alice"); kept, it would become the account name.
    const QString issuerPrefix = trimmedIssuer + QLatin1Char(':');
    if (!trimmedIssuer.isEmpty() && account.startsWith(issuerPrefix))
        account = StringExt::trimmed(account.mid(issuerPrefix.size()));

    // The issuer item carries the issuer anyway, so a literal colon only goes between two names. The reader splits
    // at the first literal colon, so one inside either name is encoded and stays in it ("Forge:alice" under
    // "Forge Inc"); a name without an issuer keeps its colon, the label form of "Acme:alice".
    // "/" inside a name would split the path and cut the label short.
    const QByteArray label =
        trimmedIssuer.isEmpty() || account.isEmpty()
            ? QUrl::toPercentEncoding(account, ":@")
            : QUrl::toPercentEncoding(trimmedIssuer, "@") + ':' + QUrl::toPercentEncoding(account, "@");
    QByteArray encoded = "otpauth://" + kind + "/" + label;
    encoded += "?secret=" + queryValue(trimmedSecret);
    encoded += "&issuer=" + queryValue(trimmedIssuer);
    encoded += moving;
    encoded += "&digits=" + (digits > 0 ? QByteArray::number(digits) : QByteArray());
    encoded += "&algorithm=" + queryValue(QString(algorithm).remove(QStringLiteral("HMAC-")));

    QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> counterBasedURL(const QString& issuer, const QString& secret, const QString& name, qint64 counter,
                                    int digits, const QString& algorithm)
{
    return otpauthURL("hotp", issuer, secret, name, "&counter=" + QByteArray::number(counter), digits, algorithm);
}

QList<QUrl> urlsFromPayload(const CorekinProtobuf& builder, const QByteArray& bytes)
{
    MigrationPayload payload;
    if (!payload.ParseFromArray(bytes.constData(), int(bytes.size())))
        throw OTPProtobuf::DecodingError;
    if (payload.otp_parameters().empty())
        throw OTPProtobuf::EmptyPayload;

    QList<QUrl> urls;
    for (const auto& entry : payload.otp_parameters()) {
        const QByteArrayView secretBytes(entry.secret().data(), qsizetype(entry.secret().size()));
        const QString secret = Base32::encode(secretBytes);
        if (secretBytes.isEmpty() || secret.isEmpty())
            throw OTPProtobuf::InvalidSecret;
        try {
            (void)Base32::decode(secret);
        } catch (const Base32::Error&) {
            throw OTPProtobuf::InvalidSecret;
        }

        // Open enums: an exporter's number we do not know fails the payload rather than guessing.
        const int digitsNumber = entry.digits();
        const int algorithmNumber = entry.algorithm();
        if (digitsNumber < 0 || digitsNumber >= int(digitCounts.size()) || algorithmNumber < 0 ||
            algorithmNumber >= int(algorithmNames.size()))
            throw OTPProtobuf::DecodingError;

        // A counter-based entry keeps its kind and counter, and an MD5 one its algorithm, so the import can list
        // each as refused with its reason instead of dropping it or showing wrong codes.
        const QString issuer = text(entry.issuer());
        const QString name = text(entry.name());
        const auto url = entry.type() == MigrationPayload::OTP_TYPE_HOTP
                             ? counterBasedURL(issuer, secret, name, entry.counter(), digitCounts[digitsNumber],
                                               algorithmNames[algorithmNumber])
                             : builder.makeOTPAuthURL(issuer, secret, name, 30, digitCounts[digitsNumber],
                                                      algorithmNames[algorithmNumber]);
        if (url)
            urls.append(*url);
    }
    if (urls.isEmpty())
        throw OTPProtobuf::EmptyPayload;
    return urls;
}

} // namespace

CorekinProtobuf& CorekinProtobuf::shared()
{
    ProtobufLog::route();
    static CorekinProtobuf instance;
    return instance;
}

QList<QUrl> CorekinProtobuf::decodeMigrationURL(const QUrl& url) const
{
    const QByteArray bytes = payloadBytes(url);
    try {
        return urlsFromPayload(*this, bytes);
    } catch (OTPProtobuf) {
        // The import shows one alert for every fault inside the payload.
        throw OTPProtobuf::DecodingError;
    }
}

std::optional<QUrl> CorekinProtobuf::makeOTPAuthURL(const QString& issuer, const QString& secret, const QString& name,
                                                    int period, int digits, const QString& algorithm) const
{
    return otpauthURL("totp", issuer, secret, name, "&period=" + QByteArray::number(period), digits, algorithm);
}
