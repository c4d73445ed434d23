/*
 * Test helpers that build migration entries and payloads with the generated protobuf types,
 * serialize them, Base64 them and wrap the text in an otpauth-migration URI. decode runs the
 * shared decoder and turns its thrown OTPProtobuf case into the second alternative of the outcome,
 * so tests compare failures as values.
 */
#include "MigrationPayloads.h"

#include "messages/CorekinProtobuf.h"

namespace MigrationPayloads {

Entry entry(QByteArrayView secret, const QString& issuer, const QString& name, MigrationPayload::Algorithm algorithm,
            MigrationPayload::DigitCount digits, MigrationPayload::OtpType type)
{
    Entry e;
    // An explicit length keeps zero bytes inside the secret, which a C-string copy would cut off.
    e.set_secret(std::string(secret.data(), size_t(secret.size())));
    e.set_issuer(issuer.toStdString());
    e.set_name(name.toStdString());
    e.set_algorithm(algorithm);
    e.set_digits(digits);
    e.set_type(type);
    return e;
}

MigrationPayload payload(std::initializer_list<Entry> entries)
{
    MigrationPayload p;
    // Version 1 and batch size 1 are always set here; tests change batch fields afterwards when
    // they need to.
    p.set_version(1);
    p.set_batch_size(1);
    for (const auto& e : entries)
        *p.add_otp_parameters() = e;
    return p;
}

QByteArray bytes(const MigrationPayload& payload)
{
    const std::string serialized = payload.SerializeAsString();
    return QByteArray(serialized.data(), qsizetype(serialized.size()));
}

QString base64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QUrl url(const MigrationPayload& payload)
{
    // Percent-encoding makes "+", "/" and "=" safe in the query; StrictMode parses the escapes as
    // written.
    return QUrl::fromEncoded("otpauth-migration://offline?data=" + QUrl::toPercentEncoding(base64(bytes(payload))),
                             QUrl::StrictMode);
}

QUrl rawURL(const QString& query)
{
    // The query is appended unchanged, so tests control every escape and separator.
    return QUrl(QStringLiteral("otpauth-migration://offline?") + query);
}

Outcome decode(const QUrl& url)
{
    try {
        return CorekinProtobuf::shared().decodeMigrationURL(url);
    } catch (OTPProtobuf error) {
        return error;
    }
}

} // namespace MigrationPayloads
