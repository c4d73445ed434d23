// What each payload entry becomes: the otpauth URI's items, its label, and the token the otpauth reader makes of it.
#include "MigrationPayloads.h"
#include "core/token/Base32.h"
#include "core/token/TokenModel.h"

#include <QUrlQuery>
#include <gtest/gtest.h>
#include <liboath/oath.h>

using namespace MigrationPayloads;

namespace {

// A fixed 10-byte secret shared by the cases whose subject is not the secret.
const QByteArray secret10("\x3d\xc6\xca\xa4\x82\x4a\x6d\x28\x87\x67", 10);

// Decodes the exporter-style URI for p. A thrown case is reported as a non-fatal failure and
// yields an empty list, so callers' size assertions stop the test.
QList<QUrl> decoded(const MigrationPayload& p)
{
    const Outcome outcome = decode(url(p));
    if (const auto* error = std::get_if<OTPProtobuf>(&outcome))
        ADD_FAILURE() << "decode failed with case " << int(*error);
    return std::holds_alternative<QList<QUrl>>(outcome) ? std::get<QList<QUrl>>(outcome) : QList<QUrl>();
}

// The named query item with percent escapes resolved; an absent item gives an empty string.
QString item(const QUrl& url, const char* name)
{
    return QUrlQuery(url).queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}

// One mapping from payload settings to the URI's host and items. movingItem is "period" for
// time-based entries and "counter" for counter-based ones, and movingValue is its expected text.
struct SettingsCase
{
    const char* name;
    ORVANE_ROW_NAME(SettingsCase)
    MigrationPayload::Algorithm algorithm;
    MigrationPayload::DigitCount digits;
    MigrationPayload::OtpType type;
    const char* host;
    const char* movingItem; // "period" or "counter"
    const char* movingValue;
    const char* digitsItem;
    // Empty in the unspecified row: the item is still listed, but its value is empty.
    const char* algorithmItem;
};

// Entries the reader cannot compute (MD5, counter-based) keep what makes the reader refuse them.
constexpr SettingsCase settingsCases[] = {
    {"Sha1Six", MigrationPayload::ALGORITHM_SHA1, MigrationPayload::DIGIT_COUNT_SIX, MigrationPayload::OTP_TYPE_TOTP,
     "totp", "period", "30", "6", "SHA1"},
    {"Sha256Six", MigrationPayload::ALGORITHM_SHA256, MigrationPayload::DIGIT_COUNT_SIX,
     MigrationPayload::OTP_TYPE_TOTP, "totp", "period", "30", "6", "SHA256"},
    {"Sha512Eight", MigrationPayload::ALGORITHM_SHA512, MigrationPayload::DIGIT_COUNT_EIGHT,
     MigrationPayload::OTP_TYPE_TOTP, "totp", "period", "30", "8", "SHA512"},
    {"UnspecifiedEverything", MigrationPayload::ALGORITHM_UNSPECIFIED, MigrationPayload::DIGIT_COUNT_UNSPECIFIED,
     MigrationPayload::OTP_TYPE_UNSPECIFIED, "totp", "period", "30", "", ""},
    {"Md5KeptForTheReader", MigrationPayload::ALGORITHM_MD5, MigrationPayload::DIGIT_COUNT_SIX,
     MigrationPayload::OTP_TYPE_TOTP, "totp", "period", "30", "6", "MD5"},
    {"HotpKeepsItsCounter", MigrationPayload::ALGORITHM_SHA1, MigrationPayload::DIGIT_COUNT_SIX,
     MigrationPayload::OTP_TYPE_HOTP, "hotp", "counter", "5", "6", "SHA1"},
};

// Parameterised over settingsCases.
class MigrationSettings : public ::testing::TestWithParam<SettingsCase>
{
};

// The entry sits between two plain ones, so a skip or a failure cannot hide behind list order.
TEST_P(MigrationSettings, MapsKindDigitsAndAlgorithm)
{
    const SettingsCase& c = GetParam();
    // Only the middle entry carries the row's settings; the outer two use the defaults SHA1, six
    // digits and TOTP.
    Entry middle = entry(secret10, QStringLiteral("Middle"), QStringLiteral("m"), c.algorithm, c.digits, c.type);
    // The counter is set on every row, but only the HOTP row expects it ("5"); time-based rows
    // expect period 30 instead.
    middle.set_counter(5);
    const QList<QUrl> urls = decoded(payload({entry(secret10, QStringLiteral("First"), QStringLiteral("f")), middle,
                                              entry(secret10, QStringLiteral("Last"), QStringLiteral("l"))}));

    // Three URIs in payload order, so index 1 is the middle entry.
    ASSERT_EQ(urls.size(), 3);
    const QUrl& u = urls[1];
    EXPECT_EQ(u.scheme(), QStringLiteral("otpauth"));
    EXPECT_EQ(u.host(), QString::fromLatin1(c.host));
    QStringList names;
    // Collects item names in order, so the check below also fixes their sequence: secret, issuer,
    // period or counter, digits, algorithm.
    for (const auto& [name, value] : QUrlQuery(u).queryItems())
        names << name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("secret"), QStringLiteral("issuer"), QString::fromLatin1(c.movingItem),
                                  QStringLiteral("digits"), QStringLiteral("algorithm")}));
    EXPECT_EQ(item(u, "issuer"), QStringLiteral("Middle"));
    EXPECT_EQ(item(u, c.movingItem), QString::fromLatin1(c.movingValue));
    EXPECT_EQ(item(u, "digits"), QString::fromLatin1(c.digitsItem));
    EXPECT_EQ(item(u, "algorithm"), QString::fromLatin1(c.algorithmItem));
}

// Each row's name becomes its test-name suffix.
INSTANTIATE_TEST_SUITE_P(Tables, MigrationSettings, ::testing::ValuesIn(settingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One issuer and account pair, with the URI path, the issuer item, and what the reader takes back
// out.
struct LabelCase
{
    const char* name;
    ORVANE_ROW_NAME(LabelCase)
    const char* issuer;
    const char* account;
    const char* path; // as encoded in the URI
    const char* issuerItem;
    const char* readIssuer; // what the otpauth reader makes of the URI
    const char* readUsername;
};

// Example, row Trimmed: issuer " Acme\t" and account "alice\n" lose their outer blanks, giving
// path "/Acme:alice" and issuer item "Acme". In OtherIssuersPrefixKeptWhole the account's "Forge:"
// prefix differs from the issuer, so it stays and its colon is escaped as %3A.
constexpr LabelCase labelCases[] = {
    {"IssuerAndAccount", "Acme", "alice", "/Acme:alice", "Acme", "Acme", "alice"},
    {"EmptyAccountStaysEmpty", "Acme", "", "/", "Acme", "Acme", ""},
    {"BothEmpty", "", "", "/", "", "", ""},
    {"NoIssuer", "", "alice", "/alice", "", "", "alice"},
    {"Trimmed", " Acme\t", "alice\n", "/Acme:alice", "Acme", "Acme", "alice"},
    {"IssuerRepeatedInName", "Acme", "Acme:alice@example.com", "/Acme:alice@example.com", "Acme", "Acme",
     "alice@example.com"},
    {"IssuerRepeatedWithBlank", "Acme", "Acme: alice", "/Acme:alice", "Acme", "Acme", "alice"},
    {"NameIsOnlyIssuerPrefix", "Acme", "Acme:", "/", "Acme", "Acme", ""},
    {"IssuerInsideNameKept", "Acme", "alice.Acme", "/Acme:alice.Acme", "Acme", "Acme", "alice.Acme"},
    {"OtherIssuersPrefixKeptWhole", "Forge Inc", "Forge:alice", "/Forge%20Inc:Forge%3Aalice", "Forge Inc", "Forge Inc",
     "Forge:alice"},
    {"ColonInIssuer", "A:B", "alice:work", "/A%3AB:alice%3Awork", "A:B", "A:B", "alice:work"},
    {"NameWithoutIssuerIsALabel", "", "Acme:alice", "/Acme:alice", "", "Acme", "alice"},
    {"BlanksInside", "Acme Corp", "alice smith", "/Acme%20Corp:alice%20smith", "Acme Corp", "Acme Corp", "alice smith"},
    {"SlashInName", "Acme", "team/alice", "/Acme:team%2Falice", "Acme", "Acme", "team/alice"},
    {"PlusAndAmpersand", "A+B & Co", "alice+1", "/A%2BB%20%26%20Co:alice%2B1", "A+B & Co", "A+B & Co", "alice+1"},
    {"NonAscii",
     "B\xc3\xbc"
     "cher",
     "j\xc3\xb6rg", "/B%C3%BCcher:j%C3%B6rg",
     "B\xc3\xbc"
     "cher",
     "B\xc3\xbc"
     "cher",
     "j\xc3\xb6rg"},
};

class MigrationLabel : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P(MigrationLabel, ReadsBackAsTheEntrysIssuerAndAccount)
{
    const LabelCase& c = GetParam();
    // A single entry built from the row's UTF-8 issuer and account.
    const QList<QUrl> urls =
        decoded(payload({entry(secret10, QString::fromUtf8(c.issuer), QString::fromUtf8(c.account))}));
    ASSERT_EQ(urls.size(), 1);
    const QByteArray encoded = urls[0].toEncoded();
    // Every byte of the encoded URI must be below 0x80, so non-ASCII text reaches the URI only as
    // percent escapes.
    EXPECT_TRUE(std::all_of(encoded.cbegin(), encoded.cend(), [](char ch) { return uchar(ch) < 0x80; }))
        << encoded.constData();
    // FullyEncoded compares the path with its escapes exactly as written, such as %20 for a blank
    // or %2F for a slash.
    EXPECT_EQ(urls[0].path(QUrl::FullyEncoded), QString::fromUtf8(c.path));
    EXPECT_EQ(item(urls[0], "issuer"), QString::fromUtf8(c.issuerItem));

    // Reads the URI back with the app's otpauth reader; a null token means the reader refused it.
    const TokenModelPtr token = TokenModel::fromURL(urls[0]).token;
    ASSERT_TRUE(token);
    EXPECT_EQ(token->Issuer, QString::fromUtf8(c.readIssuer));
    EXPECT_EQ(token->Username, QString::fromUtf8(c.readUsername));
}

INSTANTIATE_TEST_SUITE_P(Labels, MigrationLabel, ::testing::ValuesIn(labelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One secret length and algorithm, with the Base32 item's expected shape and the settings handed
// to liboath for the reference code.
struct SecretCase
{
    const char* name;
    ORVANE_ROW_NAME(SecretCase)
    int length;
    MigrationPayload::Algorithm algorithm;
    MigrationPayload::DigitCount digits;
    // Base32 writes one character per 5 bits, rounded up; padding fills the item to a multiple of
    // 8 characters.
    int secretItemLength; // without padding
    int padding;
    int oathFlags;
    int readDigits;
    const char* readAlgorithm;
};

// Worked length: 16 bytes are 128 bits, and 128 / 5 rounds up to 26 characters, padded with 6 to
// reach 32. 64 bytes are 512 bits, which gives 103 characters plus 1 pad.
constexpr SecretCase secretCases[] = {
    {"OneByte", 1, MigrationPayload::ALGORITHM_SHA1, MigrationPayload::DIGIT_COUNT_SIX, 2, 6, 0, 6, "HMAC-SHA1"},
    {"TenBytes", 10, MigrationPayload::ALGORITHM_SHA1, MigrationPayload::DIGIT_COUNT_SIX, 16, 0, 0, 6, "HMAC-SHA1"},
    {"SixteenBytes", 16, MigrationPayload::ALGORITHM_SHA1, MigrationPayload::DIGIT_COUNT_EIGHT, 26, 6, 0, 8,
     "HMAC-SHA1"},
    {"TwentyBytesSha256", 20, MigrationPayload::ALGORITHM_SHA256, MigrationPayload::DIGIT_COUNT_SIX, 32, 0,
     OATH_TOTP_HMAC_SHA256, 6, "HMAC-SHA256"},
    {"ThirtyTwoBytesSha256", 32, MigrationPayload::ALGORITHM_SHA256, MigrationPayload::DIGIT_COUNT_EIGHT, 52, 4,
     OATH_TOTP_HMAC_SHA256, 8, "HMAC-SHA256"},
    {"SixtyFourBytesSha512", 64, MigrationPayload::ALGORITHM_SHA512, MigrationPayload::DIGIT_COUNT_EIGHT, 103, 1,
     OATH_TOTP_HMAC_SHA512, 8, "HMAC-SHA512"},
    {"UnspecifiedReadsAsDefaults", 20, MigrationPayload::ALGORITHM_UNSPECIFIED,
     MigrationPayload::DIGIT_COUNT_UNSPECIFIED, 32, 0, 0, 6, "HMAC-SHA1"},
};

class MigrationSecret : public ::testing::TestWithParam<SecretCase>
{
protected:
    // liboath is set up once for the whole suite, before the first case runs.
    static void SetUpTestSuite() { ASSERT_EQ(oath_init(), OATH_OK); }
};

// The code the imported token shows must be the code of the exporter's raw secret bytes.
TEST_P(MigrationSecret, TokenShowsTheCodeOfTheRawSecret)
{
    const SecretCase& c = GetParam();
    // Deterministic, varied bytes: i = 0 gives 13, i = 1 gives 110 ^ 0 = 110, i = 2 gives 207 ^ 1
    // = 206, and larger values wrap through char.
    QByteArray raw(c.length, Qt::Uninitialized);
    for (int i = 0; i < c.length; ++i)
        raw[i] = char((i * 97 + 13) ^ (i >> 1));
    const QList<QUrl> urls =
        decoded(payload({entry(raw, QStringLiteral("Acme"), QStringLiteral("alice"), c.algorithm, c.digits)}));
    ASSERT_EQ(urls.size(), 1);

    const QString secretItem = item(urls[0], "secret");
    // Padding included here; the next check counts without it.
    EXPECT_EQ(secretItem.size(), c.secretItemLength + c.padding);
    EXPECT_EQ(QString(secretItem).remove(QLatin1Char('=')).size(), c.secretItemLength);
    EXPECT_TRUE(secretItem.endsWith(QString(c.padding, QLatin1Char('='))));

    const TokenModelPtr token = TokenModel::fromURL(urls[0]).token;
    ASSERT_TRUE(token);
    // The token's secret is Base32 text that must decode to the exact raw bytes.
    EXPECT_EQ(Base32::decode(token->Secret), raw);
    EXPECT_EQ(token->Digits, c.readDigits);
    // No case sets a period, so the reader's 30 seconds must appear.
    EXPECT_EQ(token->Period, 30);
    EXPECT_EQ(token->Algorithm, QString::fromLatin1(c.readAlgorithm));

    // Codes are compared at four widely spaced instants, so a wrong step count or time window
    // shows up.
    for (const qint64 time : {59LL, 1'111'111'109LL, 1'700'000'000LL, 2'000'000'000LL}) {
        // Zeroed and large enough for eight digits plus the terminating NUL.
        char expected[16] = {};
        // Reference code from liboath: 30-second step, start offset 0, the row's digit count and
        // HMAC flag.
        ASSERT_EQ(oath_totp_generate2(raw.constData(), size_t(raw.size()), time_t(time), 30, 0, c.readDigits,
                                      c.oathFlags, expected),
                  OATH_OK);
        EXPECT_EQ(token->refreshCode(time), QString::fromLatin1(expected)) << "at " << time;
    }
}

INSTANTIATE_TEST_SUITE_P(Secrets, MigrationSecret, ::testing::ValuesIn(secretCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MigrationPayloadFields, BatchFieldsAndUnknownFieldsDoNotDisturbTheEntries)
{
    MigrationPayload p = payload({entry(secret10, QStringLiteral("Acme"), QStringLiteral("alice")),
                                  entry(secret10, QStringLiteral("Beta"), QStringLiteral("bob"))});
    // Negative batch id and index, and a batch size that does not match the two entries.
    p.set_batch_id(-1);
    p.set_batch_index(-2);
    p.set_batch_size(3);
    // Fields a newer exporter might add, on the payload and on an entry.
    p.GetReflection()->MutableUnknownFields(&p)->AddVarint(99, 7);
    p.mutable_otp_parameters(0)
        ->GetReflection()
        ->MutableUnknownFields(p.mutable_otp_parameters(0))
        ->AddLengthDelimited(12, "extra");

    // A negative int32 goes on the wire as a 10-byte varint.
    ASSERT_TRUE(bytes(p).contains(QByteArray("\x28\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 11)));

    // Both entries must still come out, in order, with their accounts.
    const QList<QUrl> urls = decoded(p);
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(TokenModel::fromURL(urls[0])->Username, QStringLiteral("alice"));
    EXPECT_EQ(TokenModel::fromURL(urls[1])->Username, QStringLiteral("bob"));
}

} // namespace
