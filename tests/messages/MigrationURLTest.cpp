// The migration URI's "data" item and its Base64, and payloads that fail as a whole.
#include "MigrationPayloads.h"

#include <gtest/gtest.h>

using namespace MigrationPayloads;

namespace {

// A real payload whose Base64 holds "+", "/" and "=" padding, so every escaping rule meets all three.
const QString& awkwardData()
{
    // Built once on first use. Leading zero bytes shift the secret against Base64's 3-byte groups,
    // and extra name characters change the total length until the text holds "+", "/" and a
    // trailing "=".
    static const QString data = [] {
        // Bytes 0xfb 0xef 0xbe give "++++" and 0xff 0xff 0xff "////" once aligned to a Base64 group.
        for (int align = 0; align < 3; ++align) {
            for (int extra = 0; extra < 3; ++extra) {
                const QByteArray secret = QByteArray(align, '\0') + QByteArray("\xfb\xef\xbe\xff\xff\xff");
                const QString name = QStringLiteral("alice") + QString(extra, QLatin1Char('x'));
                const QString text = base64(bytes(payload({entry(secret, QStringLiteral("Acme"), name)})));
                if (text.contains(QLatin1Char('+')) && text.contains(QLatin1Char('/')) &&
                    text.endsWith(QLatin1Char('=')))
                    return text;
            }
        }
        // Empty if no combination works; the query test asserts that this did not happen.
        return QString();
    }();
    return data;
}

QString percentEncoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The three results a query can lead to.
enum class Expect { decodes, invalidURL, decodingError };

struct QueryCase
{
    const char* name;
    ORVANE_ROW_NAME(QueryCase)
    QString (*query)(const QString& data);
    Expect expect;
};

// Each row builds a query around the awkward data. Raw "+" decodes, so it is not read as a blank;
// only the first item named exactly "data" is used, which is why "AA-_" after a good item is
// ignored but breaks the decode when it comes first.
constexpr QueryCase queryCases[] = {
    {"RawPlusSlashEquals", [](const QString& d) -> QString { return QStringLiteral("data=") + d; }, Expect::decodes},
    {"PercentEncodedPlusSlashEquals",
     [](const QString& d) -> QString { return QStringLiteral("data=") + percentEncoded(d); }, Expect::decodes},
    {"AmongOtherItems",
     [](const QString& d) -> QString { return QStringLiteral("v=1&data=") + percentEncoded(d) + QStringLiteral("&x"); },
     Expect::decodes},
    {"FirstDataItemWins",
     [](const QString& d) -> QString {
         // A broken second data item after a good one.
         return QStringLiteral("data=") + percentEncoded(d) + QStringLiteral("&data=AA-_");
     },
     Expect::decodes},
    {"FirstDataItemBroken",
     [](const QString& d) -> QString { return QStringLiteral("data=AA-_&data=") + percentEncoded(d); },
     Expect::invalidURL},
    {"FirstDataItemWithoutValue",
     [](const QString& d) -> QString { return QStringLiteral("data&data=") + percentEncoded(d); }, Expect::invalidURL},
    {"CapitalNameSkipped",
     [](const QString& d) -> QString { return QStringLiteral("Data=AA-_&data=") + percentEncoded(d); },
     Expect::decodes},
    {"OnlyCapitalName", [](const QString& d) -> QString { return QStringLiteral("Data=") + percentEncoded(d); },
     Expect::invalidURL},
    {"OnlyOtherName", [](const QString& d) -> QString { return QStringLiteral("payload=") + percentEncoded(d); },
     Expect::invalidURL},
    {"NameWithoutValue", [](const QString&) -> QString { return QStringLiteral("data"); }, Expect::invalidURL},
    {"EmptyQuery", [](const QString&) -> QString { return QString(); }, Expect::invalidURL},
    {"UrlSafeAlphabet",
     [](const QString& d) -> QString {
         // URL-safe "-" and "_" in place of "+" and "/" are rejected.
         return QStringLiteral("data=") +
                QString(d).replace(QLatin1Char('+'), QLatin1Char('-')).replace(QLatin1Char('/'), QLatin1Char('_'));
     },
     Expect::invalidURL},
    {"MissingPadding",
     [](const QString& d) -> QString {
         // Padding stripped, so the text is no longer a multiple of 4 characters.
         return QStringLiteral("data=") + percentEncoded(QString(d).remove(QLatin1Char('=')));
     },
     Expect::invalidURL},
    {"TooMuchPadding",
     [](const QString& d) -> QString { return QStringLiteral("data=") + percentEncoded(d + QStringLiteral("====")); },
     Expect::invalidURL},
    {"LineBreakInside",
     [](const QString& d) -> QString {
         // An encoded line break after the eighth character.
         return QStringLiteral("data=") + percentEncoded(d.left(8)) + QStringLiteral("%0A") + percentEncoded(d.mid(8));
     },
     Expect::invalidURL},
    {"TrailingCRLF",
     [](const QString& d) -> QString { return QStringLiteral("data=") + percentEncoded(d) + QStringLiteral("%0D%0A"); },
     Expect::invalidURL},
    {"PlusAsSpace",
     [](const QString& d) -> QString {
         // "+" written as an encoded blank, as form encoding would read it.
         return QStringLiteral("data=") + QString(d).replace(QLatin1Char('+'), QStringLiteral("%20"));
     },
     Expect::invalidURL},
    {"ZeroBytePayload", [](const QString&) -> QString { return QStringLiteral("data="); }, Expect::decodingError},
};

class MigrationQuery : public ::testing::TestWithParam<QueryCase>
{
};

TEST_P(MigrationQuery, DecodesOnlyAWellFormedFirstDataItem)
{
    ASSERT_FALSE(awkwardData().isEmpty());
    const Outcome outcome = decode(rawURL(GetParam().query(awkwardData())));
    switch (GetParam().expect) {
    case Expect::decodes:
        ASSERT_TRUE(std::holds_alternative<QList<QUrl>>(outcome));
        ASSERT_EQ(std::get<QList<QUrl>>(outcome).size(), 1);
        // startsWith because the found name may carry extra "x" characters.
        EXPECT_TRUE(std::get<QList<QUrl>>(outcome).front().path().startsWith(QStringLiteral("/Acme:alice")));
        break;
    case Expect::invalidURL:
        ASSERT_TRUE(std::holds_alternative<OTPProtobuf>(outcome));
        EXPECT_EQ(std::get<OTPProtobuf>(outcome), OTPProtobuf::InvalidURL);
        break;
    case Expect::decodingError:
        ASSERT_TRUE(std::holds_alternative<OTPProtobuf>(outcome));
        EXPECT_EQ(std::get<OTPProtobuf>(outcome), OTPProtobuf::DecodingError);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(DataItem, MigrationQuery, ::testing::ValuesIn(queryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MigrationURL, WithoutQueryIsInvalid)
{
    // No query at all means no data item.
    const Outcome outcome = decode(QUrl(QStringLiteral("otpauth-migration://offline")));
    ASSERT_TRUE(std::holds_alternative<OTPProtobuf>(outcome));
    EXPECT_EQ(std::get<OTPProtobuf>(outcome), OTPProtobuf::InvalidURL);
}

TEST(MigrationURL, UnsplittableURLIsInvalid)
{
    // The blank in the host gives InvalidURL before any data is read.
    const Outcome outcome = decode(QUrl(QStringLiteral("otpauth-migration://off line?data=") + awkwardData()));
    ASSERT_TRUE(std::holds_alternative<OTPProtobuf>(outcome));
    EXPECT_EQ(std::get<OTPProtobuf>(outcome), OTPProtobuf::InvalidURL);
}

struct BadPayloadCase
{
    const char* name;
    ORVANE_ROW_NAME(BadPayloadCase)
    QByteArray (*bytes)();
};

// Every fault below the Base64 layer reaches the caller as DecodingError, and no URI comes out.
constexpr BadPayloadCase badPayloadCases[] = {
    {"NotProtobufText", [] { return QByteArray("this is not a migration payload"); }},
    {"AllOnes", [] { return QByteArray(12, '\xff'); }},
    {"TruncatedInsideEntry",
     [] {
         // Dropping the last 3 bytes cuts the only entry short.
         const QByteArray whole =
             bytes(payload({entry("0123456789", QStringLiteral("Acme"), QStringLiteral("alice"))}));
         return whole.left(whole.size() - 3);
     }},
    {"NoEntries",
     [] {
         // A payload with no entries fails even though other fields are set.
         MigrationPayload p = payload({});
         p.set_batch_id(42);
         return bytes(p);
     }},
    {"EmptySecretInTheMiddle",
     [] {
         // An empty secret between two good entries fails the whole payload rather than being
         // skipped.
         return bytes(payload({entry("0123456789", QStringLiteral("A"), QStringLiteral("a")),
                               entry("", QStringLiteral("B"), QStringLiteral("b")),
                               entry("9876543210", QStringLiteral("C"), QStringLiteral("c"))}));
     }},
    {"UnknownAlgorithmNumber",
     [] {
         // Algorithm number 7 on the second entry, after a good first one.
         return bytes(payload({entry("0123456789", QStringLiteral("A"), QStringLiteral("a")),
                               entry("0123456789", QStringLiteral("B"), QStringLiteral("b"),
                                     static_cast<MigrationPayload::Algorithm>(7))}));
     }},
    {"NegativeAlgorithmNumber",
     [] {
         return bytes(payload({entry("0123456789", QStringLiteral("B"), QStringLiteral("b"),
                                     static_cast<MigrationPayload::Algorithm>(-1))}));
     }},
    {"UnknownDigitCount",
     [] {
         // Digit count 3 on the first of two entries.
         return bytes(payload({entry("0123456789", QStringLiteral("B"), QStringLiteral("b"),
                                     MigrationPayload::ALGORITHM_SHA1, static_cast<MigrationPayload::DigitCount>(3)),
                               entry("0123456789", QStringLiteral("C"), QStringLiteral("c"))}));
     }},
};

class MigrationBadPayload : public ::testing::TestWithParam<BadPayloadCase>
{
};

TEST_P(MigrationBadPayload, FailsWholeWithDecodingError)
{
    // Correct Base64 and escaping, so only the bytes themselves are broken.
    const QString data = base64(GetParam().bytes());
    const Outcome outcome =
        decode(rawURL(QStringLiteral("data=") + QString::fromLatin1(QUrl::toPercentEncoding(data))));
    ASSERT_TRUE(std::holds_alternative<OTPProtobuf>(outcome));
    EXPECT_EQ(std::get<OTPProtobuf>(outcome), OTPProtobuf::DecodingError);
}

INSTANTIATE_TEST_SUITE_P(Payload, MigrationBadPayload, ::testing::ValuesIn(badPayloadCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
