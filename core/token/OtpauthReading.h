#pragma once

// What reading an otpauth URI gives: a token, or the reason it was refused. A URI whose codes this system cannot
// compute is refused rather than read with default settings, which would show wrong codes.
#include <QString>
#include <memory>
#include <optional>

class TokenModel;

struct OtpauthRefusal
{
    enum class Reason {
        unsupportedAlgorithm,
        unsupportedDigits,
        unsupportedPeriod,
        unsupportedEncoder, // codes that are not decimal digits
        counterBased,       // an otpauth://hotp URI: codes by counter, not by time
        malformedText,      // a name or value that is not UTF-8 once percent-decoded
    };

    Reason reason;
    QString value; // the offending item as written, percent-decoded; empty for malformedText
    // The names as far as they could be read, so a caller can say which token was refused.
    QString issuer;
    QString account;

    // A sentence for the user that names what is not supported.
    [[nodiscard]] QString message() const;
};

struct OtpauthReading
{
    std::shared_ptr<TokenModel> token; // none when refused
    std::optional<OtpauthRefusal> refusal;

    explicit operator bool() const { return token != nullptr; }
    TokenModel* operator->() const { return token.get(); }
    TokenModel& operator*() const { return *token; }
};
