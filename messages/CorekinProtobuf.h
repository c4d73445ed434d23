#pragma once

// Turns an otpauth-migration URI (several tokens in one payload) into the single-token otpauth URIs it carries.
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

class CorekinProtobuf
{
public:
    static CorekinProtobuf& shared();

    // One otpauth URI per entry, in payload order, never empty: "otpauth://totp/" for time-based entries and
    // "otpauth://hotp/" with the counter for counter-based ones, which the reader refuses. The caller has checked
    // scheme and host.
    // Throws OTPProtobuf::InvalidURL when the URI carries no well-formed "data" item, and OTPProtobuf::DecodingError
    // for anything wrong inside the payload; one bad entry fails the whole payload.
    [[nodiscard]] QList<QUrl> decodeMigrationURL(const QUrl& url) const;

    // The otpauth URI of one entry (digits 0: an empty item, the reader's default); none when the parts do not form
    // a URL.
    [[nodiscard]] std::optional<QUrl> makeOTPAuthURL(const QString& issuer, const QString& secret, const QString& name,
                                                     int period, int digits, const QString& algorithm) const;

private:
    CorekinProtobuf() = default;
};
