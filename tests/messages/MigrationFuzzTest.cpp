// Random, mutated and truncated payloads: every call returns URIs or fails with one of the two cases callers handle.
#include "MigrationPayloads.h"
#include "core/token/TokenModel.h"

#include <QUrlQuery>
#include <google/protobuf/stubs/logging.h>
#include <gtest/gtest.h>
#include <random>

using namespace MigrationPayloads;

namespace {

class Fuzzer
{
public:
    // A fixed seed replays the same rounds, so a failing round number can be reproduced.
    explicit Fuzzer(std::uint32_t seed) : m_random(seed) {}

    // Both bounds are inclusive.
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    QByteArray randomBytes(int maxLength)
    {
        // Anything from 0 to maxLength bytes, each from 0 to 255.
        QByteArray bytes(number(0, maxLength), Qt::Uninitialized);
        for (auto& b : bytes)
            b = char(number(0, 255));
        return bytes;
    }

    QString randomName()
    {
        // Pieces that stress label handling: the colon separator, blanks, a slash, a line break,
        // URL escapes and separators, and characters outside ASCII.
        static const QString pieces[] = {QStringLiteral("Acme"),      QStringLiteral(":"),
                                         QStringLiteral(" "),         QStringLiteral("alice@example.com"),
                                         QStringLiteral("/"),         QStringLiteral("\u00fc"),
                                         QStringLiteral("\n"),        QStringLiteral("%"),
                                         QStringLiteral("&="),        QStringLiteral("+"),
                                         QStringLiteral("\U0001F511")};
        QString name;
        // Zero to four pieces, so empty names occur.
        for (int i = number(0, 4); i > 0; --i)
            name += pieces[number(0, int(std::size(pieces)) - 1)];
        return name;
    }

    // A payload an exporter could write, with now and then a number no exporter knows.
    MigrationPayload randomPayload()
    {
        MigrationPayload p;
        for (int i = number(0, 4); i > 0; --i) {
            Entry* e = p.add_otp_parameters();
            // One time in six the secret is forced empty; otherwise randomBytes can still return
            // zero bytes.
            const QByteArray secret = randomBytes(number(0, 5) == 0 ? 0 : 40);
            e->set_secret(secret.toStdString());
            e->set_issuer(randomName().toStdString());
            e->set_name(randomName().toStdString());
            // Algorithm numbers -1 to 6 and digit counts -1 to 3 run past the valid ranges that
            // usableEntries accepts.
            e->set_algorithm(static_cast<MigrationPayload::Algorithm>(number(-1, 6)));
            e->set_digits(static_cast<MigrationPayload::DigitCount>(number(-1, 3)));
            e->set_type(static_cast<MigrationPayload::OtpType>(number(0, 3)));
            e->set_counter(number(-3, 3));
        }
        p.set_version(number(-2, 2));
        p.set_batch_size(number(-2, 2));
        p.set_batch_index(number(-2, 2));
        // The batch id spans all of int, including negatives, which are encoded as long varints.
        p.set_batch_id(number(INT_MIN, INT_MAX));
        return p;
    }

    // Damages serialized bytes in one of four ways: truncate at a random point, overwrite one to
    // four bytes, insert up to 6 random bytes, or replace everything with up to 80 random bytes.
    QByteArray mutated(QByteArray bytes)
    {
        switch (number(0, 3)) {
        case 0:
            return bytes.left(number(0, int(bytes.size())));
        case 1:
            for (int i = number(1, 4); i > 0 && !bytes.isEmpty(); --i)
                bytes[number(0, int(bytes.size()) - 1)] = char(number(0, 255));
            return bytes;
        case 2:
            return bytes.insert(number(0, int(bytes.size())), randomBytes(6));
        default:
            return randomBytes(80);
        }
    }

    QString randomData()
    {
        // Base64 characters, their URL-safe variants, padding, and separators that a query might
        // hold.
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=-_% \n&#";
        QString data;
        for (int i = number(0, 60); i > 0; --i)
            data += QLatin1Char(alphabet[number(0, int(sizeof alphabet) - 2)]);
        return data;
    }

private:
    std::mt19937 m_random;
};

// Whether an unmutated payload must decode, and to how many URIs.
int usableEntries(const MigrationPayload& p)
{
    int usable = 0;
    for (const auto& e : p.otp_parameters()) {
        // One unusable entry fails the whole payload, so it returns at once. Example: two entries
        // where the second has digits 3 gives -1, not 1.
        if (e.secret().empty() || e.algorithm() < 0 || e.algorithm() > 4 || e.digits() < 0 || e.digits() > 2)
            return -1;
        ++usable;
    }
    // A payload with no entries must fail too.
    return usable > 0 ? usable : -1;
}

// Accepts either of the two error cases, or a non-empty list whose every URI is a valid otpauth
// URI with host totp or hotp.
void expectHandled(const Outcome& outcome, const char* what, int round)
{
    if (const auto* error = std::get_if<OTPProtobuf>(&outcome)) {
        EXPECT_TRUE(*error == OTPProtobuf::InvalidURL || *error == OTPProtobuf::DecodingError)
            << what << " round " << round << " case " << int(*error);
        return;
    }
    const auto& urls = std::get<QList<QUrl>>(outcome);
    EXPECT_FALSE(urls.isEmpty()) << what << " round " << round;
    for (const QUrl& u : urls) {
        const bool timeBased = u.host() == QStringLiteral("totp");
        EXPECT_TRUE(u.isValid() && u.scheme() == QStringLiteral("otpauth") && (timeBased || u.host() == u"hotp"))
            << what << " round " << round << ": " << u.toEncoded().constData();
        const OtpauthReading reading = TokenModel::fromURL(u);
        // Counter-based and MD5 entries must be refused by the reader; every other URI must give a
        // token with a secret.
        if (!timeBased || QUrlQuery(u).queryItemValue(QStringLiteral("algorithm")) == u"MD5") {
            ASSERT_TRUE(reading.refusal) << what << " round " << round << ": " << u.toEncoded().constData();
            continue;
        }
        ASSERT_TRUE(reading) << what << " round " << round << ": " << u.toEncoded().constData() << " "
                             << reading.refusal->message().toStdString();
        EXPECT_FALSE(reading->Secret.isEmpty()) << what << " round " << round;
    }
}

constexpr int rounds = 3000;

TEST(MigrationFuzz, RandomPayloadsDecodeToTheirUsableEntries)
{
    Fuzzer fuzzer(20240611);
    for (int round = 0; round < rounds; ++round) {
        const MigrationPayload p = fuzzer.randomPayload();
        // Undamaged payloads must match usableEntries exactly: DecodingError for -1, otherwise
        // that many URIs.
        const Outcome outcome = decode(url(p));
        const int expected = usableEntries(p);
        if (expected < 0) {
            ASSERT_TRUE(std::holds_alternative<OTPProtobuf>(outcome)) << "round " << round;
            EXPECT_EQ(std::get<OTPProtobuf>(outcome), OTPProtobuf::DecodingError) << "round " << round;
        } else {
            ASSERT_TRUE(std::holds_alternative<QList<QUrl>>(outcome)) << "round " << round;
            EXPECT_EQ(std::get<QList<QUrl>>(outcome).size(), expected) << "round " << round;
            expectHandled(outcome, "valid", round);
        }
    }
}

TEST(MigrationFuzz, DamagedPayloadsFailCleanly)
{
    // Damaged strings are rejected by the parser, which says so on its log.
    google::protobuf::LogSilencer quiet;
    Fuzzer fuzzer(7);
    for (int round = 0; round < rounds; ++round) {
        // The damage happens before Base64 and percent encoding, so the URI is well formed and
        // only the payload bytes are broken.
        const QByteArray damaged = fuzzer.mutated(bytes(fuzzer.randomPayload()));
        expectHandled(
            decode(rawURL(QStringLiteral("data=") + QString::fromLatin1(QUrl::toPercentEncoding(base64(damaged))))),
            "damaged", round);
    }
}

TEST(MigrationFuzz, RandomDataTextFailsCleanly)
{
    // Random text goes straight after "data=" unescaped, so Base64 and URL handling see malformed
    // input too.
    google::protobuf::LogSilencer quiet;
    Fuzzer fuzzer(99);
    for (int round = 0; round < rounds; ++round)
        expectHandled(decode(rawURL(QStringLiteral("data=") + fuzzer.randomData())), "text", round);
}

} // namespace
