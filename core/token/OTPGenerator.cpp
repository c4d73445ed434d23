#include "core/token/OTPGenerator.h"

#include <array>
#include <cmath>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <stdexcept>

namespace {

// Codes are computed every second for every token: one keyed context per algorithm per thread, fetched once, so a
// code costs a re-key and one MAC instead of a provider lookup.
class MacContexts
{
public:
    MacContexts()
    {
        m_mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        static constexpr std::array<const char*, 3> digests{"SHA1", "SHA256", "SHA512"};
        for (size_t i = 0; i < digests.size(); ++i) {
            m_contexts[i] = m_mac ? EVP_MAC_CTX_new(m_mac) : nullptr;
            if (!m_contexts[i])
                continue;
            const OSSL_PARAM params[] = {
                OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(digests[i]), 0),
                OSSL_PARAM_construct_end(),
            };
            if (EVP_MAC_CTX_set_params(m_contexts[i], params) != 1) {
                EVP_MAC_CTX_free(m_contexts[i]);
                m_contexts[i] = nullptr;
            }
        }
    }
    ~MacContexts()
    {
        for (EVP_MAC_CTX* context : m_contexts)
            EVP_MAC_CTX_free(context);
        EVP_MAC_free(m_mac);
    }
    MacContexts(const MacContexts&) = delete;
    MacContexts& operator=(const MacContexts&) = delete;

    // Returns the MAC length; throws when OpenSSL refuses (never expected with these digests).
    size_t mac(OTPGenerator::Algorithm algorithm, const QByteArray& key, const unsigned char* message,
               size_t messageLength, unsigned char* out, size_t outSize)
    {
        EVP_MAC_CTX* context = m_contexts[size_t(algorithm)];
        // A null key would keep the previous token's key; an empty key must be a real, empty one.
        static const unsigned char emptyKey = 0;
        const auto* keyBytes = key.isEmpty() ? &emptyKey : reinterpret_cast<const unsigned char*>(key.constData());
        size_t length = 0;
        if (!context || EVP_MAC_init(context, keyBytes, size_t(key.size()), nullptr) != 1 ||
            EVP_MAC_update(context, message, messageLength) != 1 || EVP_MAC_final(context, out, &length, outSize) != 1)
            throw std::runtime_error("HMAC failed");
        return length;
    }

private:
    EVP_MAC* m_mac = nullptr;
    std::array<EVP_MAC_CTX*, 3> m_contexts{};
};

MacContexts& macContexts()
{
    thread_local MacContexts contexts;
    return contexts;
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
    const double step = std::floor(seconds / double(m_period));
    // Compared as a double first: converting an out-of-range double to an integer is undefined.
    if (!(step >= 0.0 && step <= 4294967295.0))
        throw Error::invalidTime;
    const auto counter = quint64(step);

    std::array<unsigned char, 8> message{};
    for (int i = 7; i >= 0; --i)
        message[size_t(i)] = static_cast<unsigned char>((counter >> (8 * (7 - i))) & 0xFF);

    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    const size_t length =
        macContexts().mac(m_algorithm, m_secret, message.data(), message.size(), mac.data(), mac.size());

    const size_t offset = mac[length - 1] & 0x0F;
    const quint32 truncated = (quint32(mac[offset]) << 24 | quint32(mac[offset + 1]) << 16 |
                               quint32(mac[offset + 2]) << 8 | quint32(mac[offset + 3])) &
                              0x7FFFFFFF;
    static constexpr std::array<quint32, 3> modulus{1'000'000, 10'000'000, 100'000'000};
    const quint32 value = truncated % modulus[size_t(m_digits - 6)];

    // Zero-padded to exactly `digits` characters; the value is always below 10^digits.
    std::array<char16_t, 8> text{};
    quint32 rest = value;
    for (qsizetype i = m_digits - 1; i >= 0; --i) {
        text[size_t(i)] = char16_t(u'0' + rest % 10);
        rest /= 10;
    }
    return QString::fromUtf16(text.data(), m_digits);
}
