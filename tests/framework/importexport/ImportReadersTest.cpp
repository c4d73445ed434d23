// The readers: each input gives proposals, refused rows or the alert it raises, and nothing else.
#include "ImportFixture.h"
#include "tests/messages/MigrationPayloads.h"

namespace {

// The Base32 secret shared by most link cases.
const QString secret = QStringLiteral("JBFHX9CSUMMI2IFV");

// One reader input with its expected result: how many tokens it proposes, how many rows it
// refuses, and the single alert it raises, if any.
struct ReaderCase
{
    const char* name;
    ORVANE_ROW_NAME(ReaderCase)
    enum class Reader { json, uri, migration } reader;
    QString input;
    int proposed;
    int refused;
    std::optional<AppErrors> alert;
};

// Packs the entries into a migration payload and returns its link fully percent-encoded, the form
// a scanned code carries.
QString migration(std::initializer_list<MigrationPayloads::Entry> entries)
{
    return MigrationPayloads::url(MigrationPayloads::payload(entries)).toString(QUrl::FullyEncoded);
}

// A valid list with one token and only the three keys a token needs.
const QString acmeJSON = QStringLiteral(R"([{"Username":"alice","Issuer":"Acme","Secret":"JBSWY3DPEHPK3PXP"}])");

// A faulty entry inside a readable input becomes a refused row, and the rest is still offered. For
// example, JsonBadBase32 gives 1 proposed and 1 refused from two entries. An input that cannot be
// read as a whole raises one alert and proposes nothing. This covers a single object, an empty
// list, an upper-case scheme, an empty or non-Base32 link secret, a wrong migration host and
// undecodable migration data. A lower-case secret is accepted. Counter-based, MD5, steam and
// 45-second tokens are refused as rows.
const ReaderCase readerCases[] = {
    {"JsonOneToken", ReaderCase::Reader::json, acmeJSON, 1, 0, std::nullopt},
    {"JsonTwoTokensWithOptions", ReaderCase::Reader::json,
     QStringLiteral(R"([{"Username":"a","Issuer":"A","Secret":"JBSWY3DPEHPK3PXP","Period":60,"Digits":8,
                        "Algorithm":"HMAC-SHA256","id":"6F1C2A4E-0000-4000-8000-000000000001"},
                       {"Username":"b","Issuer":"B","Secret":"gezdgnbvgy3tqojq"}])"),
     2, 0, std::nullopt},
    {"JsonBadBase32IsRefusedWithReason", ReaderCase::Reader::json,
     QStringLiteral(R"([{"Username":"a","Issuer":"A","Secret":"JBSW1!"},
                       {"Username":"b","Issuer":"B","Secret":"GEZDGNBVGY3TQOJQ"}])"),
     1, 1, std::nullopt},
    {"JsonUnsupportedPeriodIsRefused", ReaderCase::Reader::json,
     QStringLiteral(R"([{"Username":"a","Issuer":"A","Secret":"JBSWY3DPEHPK3PXP","Period":45}])"), 0, 1, std::nullopt},
    {"JsonUnsupportedDigitsIsRefused", ReaderCase::Reader::json,
     QStringLiteral(R"([{"Username":"a","Issuer":"A","Secret":"JBSWY3DPEHPK3PXP","Digits":9}])"), 0, 1, std::nullopt},
    {"JsonSingleObject", ReaderCase::Reader::json,
     QStringLiteral(R"({"Username":"a","Issuer":"A","Secret":"JBSWY3DPEHPK3PXP"})"), 0, 0, AppErrors::JSONDecodeError},
    {"JsonEmptyArray", ReaderCase::Reader::json, QStringLiteral("[ ]"), 0, 0, AppErrors::importNoTokens},
    {"JsonNotFramed", ReaderCase::Reader::json, QStringLiteral("Secret=JBFHX9CSUMMI2IFV"), 0, 0,
     AppErrors::JSONDecodeError},
    {"JsonMissingSecretIsRefusedTheRestOffered", ReaderCase::Reader::json,
     QStringLiteral(R"([{"Username":"a","Issuer":"A","Secret":"JBSWY3DPEHPK3PXP"},{"Username":"b","Issuer":"B"}])"), 1,
     1, std::nullopt},
    {"JsonBadIdIsRefused", ReaderCase::Reader::json,
     QStringLiteral(R"([{"Username":"a","Issuer":"A","Secret":"JBSWY3DPEHPK3PXP","id":"nope"}])"), 0, 1, std::nullopt},
    {"JsonListWithoutObjects", ReaderCase::Reader::json, QStringLiteral("[1, \"two\"]"), 0, 0,
     AppErrors::JSONDecodeError},
    {"UriPlain", ReaderCase::Reader::uri, ImportFixture::uri(QStringLiteral("Acme"), QStringLiteral("al"), secret), 1,
     0, std::nullopt},
    {"UriPastedWithBlanksAroundIt", ReaderCase::Reader::uri,
     QStringLiteral(" ") + ImportFixture::uri(QStringLiteral("Acme"), QStringLiteral("al"), secret) +
         QStringLiteral(" \r\n"),
     1, 0, std::nullopt},
    {"UriCapitalSchemeIsNoOtpauthUri", ReaderCase::Reader::uri,
     QStringLiteral("OTPAUTH://TOTP/Acme:al?secret=JBFHX9CSUMMI2IFV"), 0, 0, AppErrors::QRDecodeError},
    {"UriEmptySecret", ReaderCase::Reader::uri,
     ImportFixture::uri(QStringLiteral("Acme"), QStringLiteral("al"), QString()), 0, 0, AppErrors::invalidSecret},
    {"UriNonBase32Secret", ReaderCase::Reader::uri,
     ImportFixture::uri(QStringLiteral("Acme"), QStringLiteral("al"), QStringLiteral("NOT-BASE32")), 0, 0,
     AppErrors::invalidSecret},
    {"UriMd5IsRefused", ReaderCase::Reader::uri,
     ImportFixture::uri(QStringLiteral("Acme"), QStringLiteral("al"), secret, QStringLiteral("&algorithm=MD5")), 0, 1,
     std::nullopt},
    {"UriSteamEncoderIsRefused", ReaderCase::Reader::uri,
     ImportFixture::uri(QStringLiteral("Acme"), QStringLiteral("al"), secret, QStringLiteral("&encoder=steam")), 0, 1,
     std::nullopt},
    {"UriFortyFiveSecondsIsRefused", ReaderCase::Reader::uri,
     ImportFixture::uri(QStringLiteral("Acme"), QStringLiteral("al"), secret, QStringLiteral("&period=45")), 0, 1,
     std::nullopt},
    {"MigrationTwoEntries", ReaderCase::Reader::migration,
     migration({MigrationPayloads::entry("\x01\x02\x03\x04\x05", QStringLiteral("Acme"), QStringLiteral("al")),
                MigrationPayloads::entry("\x09\x08\x07\x06\x05", QStringLiteral("Forge"), QStringLiteral("bo"),
                                         MigrationPayload::ALGORITHM_SHA256, MigrationPayload::DIGIT_COUNT_EIGHT)}),
     2, 0, std::nullopt},
    {"UriCounterBasedIsRefused", ReaderCase::Reader::uri,
     QStringLiteral("otpauth://hotp/Acme:al?secret=JBFHX9CSUMMI2IFV&counter=3"), 0, 1, std::nullopt},
    {"MigrationCounterBasedAndMd5EntriesAreRefused", ReaderCase::Reader::migration,
     migration({MigrationPayloads::entry("\x01\x02\x03\x04\x05", QStringLiteral("Acme"), QStringLiteral("al")),
                MigrationPayloads::entry("\x09\x08\x07\x06\x05", QStringLiteral("Bank"), QStringLiteral("bo"),
                                         MigrationPayload::ALGORITHM_SHA1, MigrationPayload::DIGIT_COUNT_SIX,
                                         MigrationPayload::OTP_TYPE_HOTP),
                MigrationPayloads::entry("\x07\x07\x07\x07\x07", QStringLiteral("Old"), QStringLiteral("cy"),
                                         MigrationPayload::ALGORITHM_MD5)}),
     1, 2, std::nullopt},
    {"MigrationOnlyCounterBased", ReaderCase::Reader::migration,
     migration({MigrationPayloads::entry("\x09\x08\x07\x06\x05", QStringLiteral("Bank"), QStringLiteral("bo"),
                                         MigrationPayload::ALGORITHM_SHA1, MigrationPayload::DIGIT_COUNT_SIX,
                                         MigrationPayload::OTP_TYPE_HOTP)}),
     0, 1, std::nullopt},
    {"MigrationWrongPrefix", ReaderCase::Reader::migration, QStringLiteral("otpauth-migration://online?data=AA"), 0, 0,
     AppErrors::QRDecodeError},
    {"MigrationGarbagePayload", ReaderCase::Reader::migration,
     QStringLiteral("otpauth-migration://offline?data=%2F%2F%2F%2F"), 0, 0, AppErrors::importTokenDecodeError},
};

// Runs every row of readerCases.
class ImportReaders : public ImportFixture, public ::testing::WithParamInterface<ReaderCase>
{
};

// The reader is called without a source name, so a failed input comes back as an alert and not as
// a refused row.
TEST_P(ImportReaders, GiveProposalsRefusalsOrOneAlert)
{
    const ReaderCase& c = GetParam();
    std::optional<AppErrors> returned;
    switch (c.reader) {
    case ReaderCase::Reader::json:
        returned = model->importJSON(c.input);
        break;
    case ReaderCase::Reader::uri:
        returned = model->importURI(c.input);
        break;
    case ReaderCase::Reader::migration:
        returned = model->importMigration(c.input);
        break;
    }
    // The returned error and the expected one must both be present or both absent. Their codes are
    // compared only when both exist.
    EXPECT_EQ(returned.has_value(), c.alert.has_value());
    if (c.alert && returned) {
        EXPECT_EQ(code(*returned), code(*c.alert));
    }
    // shownAlerts first delivers queued events. The returned alert must then have been shown
    // exactly once, and rows with no alert must show none.
    EXPECT_EQ(shownAlerts(), c.alert ? QList<int>{code(*c.alert)} : QList<int>{});
    EXPECT_EQ(model->proposedImportList().size(), c.proposed);

    // Only when the reader produced rows does buildImportLists split them into offered and
    // refused. totalRows is their sum, so JsonBadBase32 gives 1 + 1 = 2.
    if (c.proposed + c.refused > 0) {
        model->buildImportLists();
        EXPECT_EQ(model->importRefusedList().size(), c.refused);
        for (const RefusedImport& refused : model->importRefusedList())
            EXPECT_FALSE(refused.reason.isEmpty());
        EXPECT_EQ(model->totalRows(), c.proposed + c.refused);
    }
}

// Each row's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(Inputs, ImportReaders, ::testing::ValuesIn(readerCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ImportReading = ImportFixture;

// A text from a named place (a dropped file, one of several links) that cannot be read is listed under its name
// with what is wrong with it, instead of an alert that names nothing.
struct NamedSourceCase
{
    const char* name;
    ORVANE_ROW_NAME(NamedSourceCase)
    ReaderCase::Reader reader;
    QString input;
    QString row; // "source: reason"
};

// The same faulty inputs as in readerCases, now with a source name. The expected row is that name,
// a colon, then the reason. JSON is named as the file notes.txt, and links by their place, Link 2.
// A text holding an otpauth link is not read as one. Broken JSON quotes the parser's message and
// character offset.
const NamedSourceCase namedSourceCases[] = {
    {"JsonNotFramed", ReaderCase::Reader::json, QStringLiteral("Secret=JBFHX9CSUMMI2IFV"),
     QStringLiteral("notes.txt: The file is not JSON: Orvane's JSON begins with [ and ends with ].")},
    {"TextHoldingALink", ReaderCase::Reader::json, QStringLiteral("otpauth://totp/Acme:al?secret=JBFHX9CSUMMI2IFV\n"),
     QStringLiteral(
         "notes.txt: The file holds an otpauth link, not Orvane's JSON. Open the link itself to import its token.")},
    {"JsonBroken", ReaderCase::Reader::json, QStringLiteral("[{\"Issuer\": ]"),
     QStringLiteral("notes.txt: The file is not valid JSON: object is missing after a comma at character 13.")},
    {"JsonSingleObject", ReaderCase::Reader::json,
     QStringLiteral(R"({"Username":"a","Issuer":"A","Secret":"JBSWY3DPEHPK3PXP"})"),
     QStringLiteral("notes.txt: The file holds JSON, but not a list of tokens: Orvane's JSON is a list [ … ] of token "
                    "objects { … }.")},
    {"JsonEmptyList", ReaderCase::Reader::json, QStringLiteral("[]"),
     QStringLiteral("notes.txt: The file's list of tokens is empty.")},
    {"UriCapitalScheme", ReaderCase::Reader::uri, QStringLiteral("OTPAUTH://TOTP/Acme:al?secret=JBFHX9CSUMMI2IFV"),
     QStringLiteral("Link 2: This is not a valid otpauth://totp/ link.")},
    {"UriEmptySecret", ReaderCase::Reader::uri,
     ImportFixture::uri(QStringLiteral("Acme"), QStringLiteral("al"), QString()),
     QStringLiteral("Link 2: The link of Acme (al) has no secret.")},
    {"UriNonBase32Secret", ReaderCase::Reader::uri,
     ImportFixture::uri(QStringLiteral("Acme"), QStringLiteral("al"), QStringLiteral("NOT-BASE32")),
     QStringLiteral("Link 2: The secret of Acme (al) is not valid Base32.")},
    {"MigrationWrongPrefix", ReaderCase::Reader::migration, QStringLiteral("otpauth-migration://online?data=AA"),
     QStringLiteral("Link 2: This is not a valid otpauth-migration://offline link.")},
    {"MigrationGarbagePayload", ReaderCase::Reader::migration,
     QStringLiteral("otpauth-migration://offline?data=%2F%2F%2F%2F"),
     QStringLiteral("Link 2: The migration link's data cannot be decoded; it may be cut short or damaged.")},
};

class NamedSources : public ImportFixture, public ::testing::WithParamInterface<NamedSourceCase>
{
};

// With a source name the reader still returns an error, but no alert is shown. The fault becomes
// the only row of the review.
TEST_P(NamedSources, AreListedWithWhatWasWrongAndRaiseNoAlert)
{
    const NamedSourceCase& c = GetParam();
    switch (c.reader) {
    case ReaderCase::Reader::json:
        EXPECT_TRUE(model->importJSON(c.input, QStringLiteral("notes.txt")));
        break;
    case ReaderCase::Reader::uri:
        EXPECT_TRUE(model->importURI(c.input, QStringLiteral("Link 2")));
        break;
    case ReaderCase::Reader::migration:
        EXPECT_TRUE(model->importMigration(c.input, QStringLiteral("Link 2")));
        break;
    }
    model->buildImportLists();
    QStringList rows;
    for (const RefusedImport& refused : model->importRefusedList())
        rows.append(refused.label + QStringLiteral(": ") + refused.reason);
    // Compared as std::string so that a failure prints both texts.
    EXPECT_EQ(rows.join(u'\n').toStdString(), c.row.toStdString());
    EXPECT_EQ(model->totalRows(), 1);
    EXPECT_TRUE(shownAlerts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, NamedSources, ::testing::ValuesIn(namedSourceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Entries a hand-edited file gets wrong: each is named (by its token, else its place) with its fault, the good
// ones come in.
TEST_F(ImportReading, EveryUnreadableJsonEntryIsNamedWithItsFaultAndTheRestOffered)
{
    // Seven entries, of which only Minimal is complete. A fault is labelled "Issuer (Username)"
    // when both read as text, or the Username alone when Issuer is missing. Otherwise it is "Entry
    // N of tokens.json", with N counted from 1; entry 4 has numbers for names and entry 7 is a
    // bare number. The Period given as the string "30" is refused, not converted.
    ASSERT_FALSE(model->importJSON(QStringLiteral(R"([{"Issuer":"NoSecret","Username":"v"},
        {"Issuer":"Minimal","Username":"w","Secret":"ONQXK5HBHAFDA6BR"},
        {"Username":"x","Secret":"JBFHX9CSUMMI2IFV"},
        {"Issuer":5,"Username":6,"Secret":"JBFHX9CSUMMI2IFV"},
        {"Issuer":"Mill","Username":"y","Secret":"JBFHX9CSUMMI2IFV","id":"nope"},
        {"Issuer":"Vale","Username":"z","Secret":"JBFHX9CSUMMI2IFV","Period":"30"},
        7])"),
                                   QStringLiteral("tokens.json")));
    model->buildImportLists();
    QStringList rows;
    for (const RefusedImport& refused : model->importRefusedList())
        rows.append(refused.label + QStringLiteral(": ") + refused.reason);
    EXPECT_EQ(rows.join(u'\n').toStdString(), "NoSecret (v): The entry has no \"Secret\".\n"
                                              "x: The entry has no \"Issuer\".\n"
                                              "Entry 4 of tokens.json: The entry's \"Issuer\" is not text.\n"
                                              "Mill (y): The entry's \"id\" is not a UUID.\n"
                                              "Vale (z): The entry's \"Period\" is not a whole number.\n"
                                              "Entry 7 of tokens.json: The entry is not a token: each token is an "
                                              "object { … } in the list.");
    // Only the one complete entry reaches the review.
    ASSERT_EQ(model->importTokenList().size(), 1);
    EXPECT_EQ(model->importTokenList().first()->Issuer, QStringLiteral("Minimal"));
    EXPECT_TRUE(shownAlerts().isEmpty());
}

// Links opened together are read into one review; one that cannot be read is named by its place among them.
TEST_F(ImportReading, LinksOpenedTogetherAreOfferedInOneReview)
{
    // Three links scanned together, with the second a migration link whose data cannot be decoded.
    // That link is refused as Link 2, its place counted from 1. The other two are offered in their
    // order. importScanned returns true once it has built a review.
    ASSERT_TRUE(model->importScanned(QStringList{
        uri(QStringLiteral("Delta"), QStringLiteral("de"), secret),
        QStringLiteral("otpauth-migration://offline?data=%2F%2F%2F%2F"),
        uri(QStringLiteral("Echo"), QStringLiteral("ec"), QStringLiteral("GEZDGNBVGY3TQOJQ")),
    }));
    QStringList offered;
    for (const TokenModelPtr& token : model->importTokenList())
        offered.append(token->Issuer);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Delta"), QStringLiteral("Echo")}));
    ASSERT_EQ(model->importRefusedList().size(), 1);
    EXPECT_EQ(model->importRefusedList().first().label, QStringLiteral("Link 2"));
    EXPECT_TRUE(shownAlerts().isEmpty());

    // A single scanned link is labelled "The link" instead of by a place. This scan replaces the
    // earlier review, which leaves one refused row.
    ASSERT_TRUE(model->importScanned(QStringLiteral("otpauth-migration://offline?data=%2F%2F%2F%2F")));
    ASSERT_EQ(model->importRefusedList().size(), 1);
    EXPECT_EQ(model->importRefusedList().first().label, QStringLiteral("The link"));
    EXPECT_TRUE(shownAlerts().isEmpty()) << "a link is no QR code image";
}

TEST_F(ImportReading, JsonKeepsWhatItReadsAndRepairsTheSecret)
{
    // The secret has blanks around it, is in lower case and has a 17th character. Period 60, 7
    // digits and SHA-512 are kept as read, while the file's warningLine is replaced by the
    // default.
    ASSERT_FALSE(model->importJSON(QStringLiteral(
        R"([{"Username":"алиса","Issuer":"Почта","Secret":" gezdgnbvgy3tqojqa ","Period":60,"Digits":7,
             "Algorithm":"HMAC-SHA512","warningLine":"ignored"}])")));
    const TokenModelPtr token = model->proposedImportList().value(0);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->Issuer, QStringLiteral("Почта"));
    EXPECT_EQ(token->Username, QStringLiteral("алиса"));
    EXPECT_EQ(token->Secret, QStringLiteral("GEZDGNBVGY3TQOJQ")); // the 17th character adds no bits
    EXPECT_EQ(token->Period, 60);
    EXPECT_EQ(token->Digits, 7);
    EXPECT_EQ(token->Algorithm, QStringLiteral("HMAC-SHA512"));
    EXPECT_EQ(token->warningLine, TokenModel::defaultWarningLine);

    // All of a padding goes at once: the stored secret then needs no repair at any later start.
    ASSERT_FALSE(model->importJSON(QStringLiteral(R"([{"Username":"f","Issuer":"Foo","Secret":"MZXW6YTBOI======"}])")));
    ASSERT_EQ(model->proposedImportList().size(), 2);
    EXPECT_EQ(model->proposedImportList().at(1)->Secret, QStringLiteral("MZXW6YTBOI"));
}

// Literal blanks, as people type links and some generators write them; "%20" in their place always worked.
TEST_F(ImportReading, LinksWithLiteralBlanksAreReadLikeEncodedOnes)
{
    // A link text with the issuer and account it must give.
    struct Link
    {
        QString text;
        QString issuer;
        QString account;
    };
    // Each link puts blanks in a different place. The first has them inside the label and the
    // issuer parameter, and they are kept. The second has them before the account, and they are
    // dropped. The third has them inside the secret, and they are removed.
    const Link links[] = {
        {QStringLiteral("otpauth://totp/Some Issuer:alice?secret=JBFHX9CSUMMI2IFV&issuer=Some Issuer"),
         QStringLiteral("Some Issuer"), QStringLiteral("alice")},
        {QStringLiteral("otpauth://totp/Issuer:  whitespace@example.com?secret=JBFHX9CSUMMI2IFV"),
         QStringLiteral("Issuer"), QStringLiteral("whitespace@example.com")},
        {QStringLiteral("otpauth://totp/Acme:alice?issuer=Acme&secret=JBSW Y3DP EHPK 3PXP"), QStringLiteral("Acme"),
         QStringLiteral("alice")},
    };
    for (const Link& link : links) {
        SCOPED_TRACE(link.text.toStdString());
        // A scanned QR code and an opened link go the same way.
        EXPECT_FALSE(model->importURI(link.text));
        ASSERT_TRUE(model->importScanned(link.text));
        ASSERT_EQ(model->importTokenList().size(), 1);
        const TokenModelPtr token = model->importTokenList().first();
        EXPECT_EQ(token->Issuer, link.issuer);
        EXPECT_EQ(token->Username, link.account);
        EXPECT_EQ(token->Secret, secret);
        // Empties the review so that each link is checked on its own.
        model->clearImport();
    }
    EXPECT_TRUE(shownAlerts().isEmpty());
}

TEST_F(ImportReading, CounterBasedTokensAreListedAsRefusedWithTheirReason)
{
    // A counter-based link and a counter-based migration entry both become refused rows labelled
    // "Issuer (account)", in the order they were read. Neither raises an alert.
    ASSERT_TRUE(model->importScanned(QStringLiteral("otpauth://hotp/Bank:bo?secret=JBFHX9CSUMMI2IFV&counter=7")));
    ASSERT_FALSE(model->importMigration(migration({MigrationPayloads::entry(
        "\x09\x08\x07\x06\x05", QStringLiteral("Shop"), QStringLiteral("cy"), MigrationPayload::ALGORITHM_SHA1,
        MigrationPayload::DIGIT_COUNT_SIX, MigrationPayload::OTP_TYPE_HOTP)})));
    model->buildImportLists();
    const QList<RefusedImport> refused = model->importRefusedList();
    ASSERT_EQ(refused.size(), 2);
    EXPECT_EQ(refused.at(0).label, QStringLiteral("Bank (bo)"));
    EXPECT_EQ(refused.at(1).label, QStringLiteral("Shop (cy)"));
    for (const RefusedImport& row : refused)
        EXPECT_TRUE(row.reason.contains(QStringLiteral("Counter-based"))) << row.reason.toStdString();
    EXPECT_TRUE(shownAlerts().isEmpty());
}

TEST_F(ImportReading, AFailingReaderLeavesEarlierProposalsAlone)
{
    // A web address and a JSON list of numbers both fail, and neither removes the Acme proposal
    // read before them.
    ASSERT_FALSE(model->importJSON(acmeJSON));
    EXPECT_TRUE(model->importURI(QStringLiteral("https://example.com")));
    EXPECT_TRUE(model->importJSON(QStringLiteral("[1, 2]")));
    EXPECT_EQ(model->proposedImportList().size(), 1);
}

TEST_F(ImportReading, ScannedUrlsBuildTheReview)
{
    // A scanned otpauth link builds a review at once. A later scan of an app link that is no
    // otpauth link returns false and leaves a review with no rows, so the Acme row is gone too.
    // Neither raises an alert.
    EXPECT_TRUE(model->importScanned(uri(QStringLiteral("Acme"), QStringLiteral("al"), secret)));
    EXPECT_EQ(model->importTokenList().size(), 1);
    EXPECT_FALSE(model->importScanned(QStringLiteral("orvane://viewer")));
    EXPECT_EQ(model->totalRows(), 0);
    EXPECT_TRUE(shownAlerts().isEmpty());
}

// The QR export writes "Issuer:account" even when one is empty; the import must give back exactly that token.
TEST_F(ImportReading, ExportedTokenWithAnEmptyNameComesBackAsItWas)
{
    // An empty issuer, an empty account, and names that themselves hold colons, the same character
    // the exported label uses between issuer and account.
    const std::pair<QString, QString> names[] = {
        {QString(), QStringLiteral("alice")},
        {QStringLiteral("Acme"), QString()},
        {QStringLiteral("ACME:EU"), QStringLiteral("alice:work")},
    };
    for (const auto& [issuer, account] : names) {
        // Built with the standard period, digits and algorithm. otpauthURL must give a link for
        // each pair.
        const auto exported = TokenModel::make(account, issuer, tokenPeriods::standard, tokenDigits::standard,
                                               tokenAlgorithms::standard, 0, secret, 1);
        const auto url = exported->otpauthURL();
        ASSERT_TRUE(url);
        // The link is scanned as its encoded text, as a QR code would carry it. The failure
        // message prints it.
        ASSERT_TRUE(model->importScanned(QString::fromLatin1(url->toEncoded()))) << url->toEncoded().constData();
        // Each scan replaces the review, so there is exactly one proposal per pair, with both
        // names as exported.
        const QList<TokenModelPtr> proposed = model->proposedImportList();
        ASSERT_EQ(proposed.size(), 1);
        EXPECT_EQ(proposed.first()->Issuer, issuer);
        EXPECT_EQ(proposed.first()->Username, account);
    }
}

} // namespace
