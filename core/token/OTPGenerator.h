#pragma once

// The time-based one-time password (RFC 6238 over RFC 4226) of a decoded secret at a moment in time.
#include "platform/dispatch/Clock.h"

#include <QByteArray>
#include <QString>

class OTPGenerator
{
public:
    enum class Algorithm { sha1, sha256, sha512 };
    enum class Error {
        invalidTime,   // the time step lies outside 0 ... 2^32 - 1
        invalidPeriod, // below 1
        invalidDigits, // not 6, 7 or 8
    };

    // Throws invalidPeriod, then invalidDigits.
    OTPGenerator(QByteArray secret, Algorithm algorithm, qint64 period, qint64 digits);

    // `time` in whole seconds since 1970; a negative time means now (read from `clock`). Throws invalidTime.
    [[nodiscard]] QString generate(qint64 time, const Clock& clock = Clock::system()) const;

    [[nodiscard]] const QByteArray& secret() const { return m_secret; }
    [[nodiscard]] Algorithm algorithm() const { return m_algorithm; }
    [[nodiscard]] qint64 period() const { return m_period; }
    [[nodiscard]] qint64 digits() const { return m_digits; }

    bool operator==(const OTPGenerator&) const = default;

private:
    QByteArray m_secret;
    Algorithm m_algorithm;
    qint64 m_period;
    qint64 m_digits;
};
