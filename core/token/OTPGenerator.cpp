/*
 * Computes time-based one-time codes. The constructor rejects a period below 1 and a digit count
 * outside 6 to 8. generate turns a time into a counter step and takes the HMAC of that big-endian
 * counter under the secret with the chosen digest. It then truncates the MAC dynamically and
 * renders the last digits with leading zeros.
 */
#include "core/token/OTPGenerator.h"

#include <QtEndian>
#include <array>
#include <cmath>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <stdexcept>

namespace {

// SHA-1 has no case of its own; it falls through to the final return.
const EVP_MD* digestOf(OTPGenerator::Algorithm algorithm)
{
    switch (algorithm) {
    case OTPGenerator::Algorithm::sha256:
        return EVP_sha256();
    case OTPGenerator::Algorithm::sha512:
        return EVP_sha512();
    case OTPGenerator::Algorithm::sha1:
        break;
    }
    return EVP_sha1();
}

} // namespace

OTPGenerator::OTPGenerator(QByteArray secret, Algorithm algorithm, qint64 period, qint64 digits)
    : m_secret(std::move(secret)), m_algorithm(algorithm), m_period(period), m_digits(digits)
{
    if (period < 1)
        throw Error::invalidPeriod;
    if (digits < 6 || digits > 8)
        throw Error::invalidDigits;
}

QString OTPGenerator::generate(qint64 time, const Clock& clock) const
{
    const double seconds = time < 0 ? clock.now() : double(time);
    // With a period of 30, time 59 gives step 1 and time 60 gives step 2.
    const double step = std::floor(seconds / double(m_period));
    // Compared as a double first: converting an out-of-range double to an integer is undefined.
    if (!(step >= 0.0 && step <= 4294967295.0))
        throw Error::invalidTime;
    const quint64 counter = qToBigEndian(quint64(step));

    // A null key would mean "no key"; an empty secret must be a real, empty key.
    static const unsigned char emptyKey = 0;
    const auto* key = m_secret.isEmpty() ? &emptyKey : reinterpret_cast<const unsigned char*>(m_secret.constData());
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int length = 0;
    if (!HMAC(digestOf(m_algorithm), key, int(m_secret.size()), reinterpret_cast<const unsigned char*>(&counter),
              sizeof counter, mac.data(), &length))
        throw std::runtime_error("HMAC failed");

    // Dynamic truncation (RFC 4226, 5.3).
    const size_t offset = mac[length - 1] & 0x0F;
    // The low nibble gives an offset of 0 to 15, so the four bytes read end at index 18 at most,
    // inside even a 20-byte SHA-1 MAC. Clearing the top bit keeps the value non-negative.
    const quint32 truncated = qFromBigEndian<quint32>(mac.data() + offset) & 0x7FFFFFFF;
    quint32 modulus = 1;
    for (qint64 i = 0; i < m_digits; ++i)
        modulus *= 10;
    // With 6 digits the modulus is 1000000, and a remainder of 42 becomes "000042".
    return QString::number(truncated % modulus).rightJustified(m_digits, u'0');
}
