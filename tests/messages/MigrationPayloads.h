#pragma once

// Builds migration payloads and URIs with the generated encoder, and runs the decoder with its failure as a value.
#include "core/common/AppErrors.h"
#include "messages/MigrationPayload.pb.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <initializer_list>
#include <optional>
#include <variant>

namespace MigrationPayloads {

using Entry = MigrationPayload::OtpParameters;

[[nodiscard]] Entry entry(QByteArrayView secret, const QString& issuer, const QString& name,
                          MigrationPayload::Algorithm algorithm = MigrationPayload::ALGORITHM_SHA1,
                          MigrationPayload::DigitCount digits = MigrationPayload::DIGIT_COUNT_SIX,
                          MigrationPayload::OtpType type = MigrationPayload::OTP_TYPE_TOTP);
[[nodiscard]] MigrationPayload payload(std::initializer_list<Entry> entries);

[[nodiscard]] QByteArray bytes(const MigrationPayload& payload);
// Standard padded Base64, as exporters write it.
[[nodiscard]] QString base64(const QByteArray& bytes);
// The URI exporters produce: the Base64 percent-encoded in the "data" item.
[[nodiscard]] QUrl url(const MigrationPayload& payload);
// The URI with `query` written as is after "?".
[[nodiscard]] QUrl rawURL(const QString& query);

// The URIs, or the case the decoder threw.
using Outcome = std::variant<QList<QUrl>, OTPProtobuf>;
[[nodiscard]] Outcome decode(const QUrl& url);

} // namespace MigrationPayloads
