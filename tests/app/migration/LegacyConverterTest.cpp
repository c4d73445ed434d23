// The converter of the previous generation's items on a real device keychain: what it finds, converts, passes
// over and keeps, what it deletes, what it announces, and that no secret reaches the log.
#include "tests/app/migration/ConverterFixture.h"
#include "tests/support/LogCapture.h"

#include <QByteArray>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The expected fate of the single legacy item written by each row.
enum class Outcome { converted, skipped, badSecret, duplicateKept, duplicateRemoved };

// service, account and value are written as the previous generation wrote them. issuer, user and
// secret describe the token expected from a converted item and stay empty for the other outcomes.
struct LegacyRow
{
    const char* name;
    ORVANE_ROW_NAME(LegacyRow)
    const char* service;
    const char* account;
    QByteArray value;
    Outcome outcome;
    const char* issuer = ""; // of the converted token
    const char* user = "";
    const char* secret = "";
};

class LegacyItems : public ConverterFixture, public ::testing::WithParamInterface<LegacyRow>
{
};

TEST_P(LegacyItems, EachItemIsConvertedOrKeptAndCounted)
{
    const LegacyRow& row = GetParam();
    const QString service = QString::fromUtf8(row.service);
    const QString account = QString::fromUtf8(row.account);
    // A newer token of the same issuer and user: with another secret, and the very same token.
    if (row.outcome == Outcome::duplicateKept)
        store(u"Bank"_s, u"ann"_s, u"MFRGGZDFMZTWQ2LK"_s);
    // The already-converted case: a current token with the same issuer, user and secret as the
    // legacy item.
    if (row.outcome == Outcome::duplicateRemoved)
        store(u"Bank"_s, u"ann"_s, u"JBFHX9CSUMMI2IFV"_s);
    writeLegacy(service, account, row.value);

    // findTokens must run before migrateTokens, which works through tokensFound. Each row writes
    // one item, so exactly one is found.
    converter.findTokens();
    ASSERT_EQ(converter.tokensFound.size(), 1);
    converter.migrateTokens();

    // The legacy item stays only when it was skipped, had a bad secret or yielded to a newer token
    // with another secret. It is deleted when converted or when it repeats a token already
    // converted.
    const bool kept =
        row.outcome == Outcome::skipped || row.outcome == Outcome::badSecret || row.outcome == Outcome::duplicateKept;
    EXPECT_EQ(legacyExists(service, account), kept);
    EXPECT_EQ(converter.converted, row.outcome == Outcome::converted ? 1 : 0);
    EXPECT_EQ(converter.skipped, row.outcome == Outcome::skipped ? 1 : 0);
    EXPECT_EQ(converter.importError, row.outcome == Outcome::badSecret ? 1 : 0);
    const bool duplicate = row.outcome == Outcome::duplicateKept || row.outcome == Outcome::duplicateRemoved;
    EXPECT_EQ(converter.duplicates, duplicate ? 1 : 0);
    // Only an undecodable secret sets the app-state error; skipped items and duplicates do not.
    EXPECT_EQ(root.appStateError == appStateErrors::error, row.outcome == Outcome::badSecret);

    if (row.outcome == Outcome::converted) {
        const TokenModelPtr token = stored(QString::fromUtf8(row.issuer), QString::fromUtf8(row.user));
        ASSERT_TRUE(token);
        EXPECT_EQ(token->Secret, QString::fromUtf8(row.secret));
        // The legacy item holds only a secret, so every converted token gets a period of 30 and 6
        // digits.
        EXPECT_EQ(token->Period, 30);
        EXPECT_EQ(token->Digits, 6);
        // With the fixture's default settings the converted token lands in the cloud keychain (1).
        EXPECT_EQ(token->Synchronizable, 1);
    }
    if (duplicate) {
        // The newer secret is never overwritten.
        const TokenModelPtr token = stored(u"Bank"_s, u"ann"_s);
        ASSERT_TRUE(token);
        EXPECT_EQ(token->Secret, row.outcome == Outcome::duplicateKept ? u"MFRGGZDFMZTWQ2LK"_s : u"JBFHX9CSUMMI2IFV"_s);
        // Still a single token in the list, so no second Bank entry was added beside the newer
        // one.
        EXPECT_EQ(list.tokenList().size(), 1);
    }
}

// Worked rows: "Orvane: Mail: bob" loses the blank before bob, and "Orvane: Shop:ann:work" keeps
// "ann:work" whole. The 17-character secret yields 16: 16 Base32 characters carry 80 bits (10
// bytes), and the 17th adds 5 bits that complete no byte. A service with one piece after the
// prefix, or a value that is not text, is skipped.
INSTANTIATE_TEST_SUITE_P(
    Items, LegacyItems,
    ::testing::Values(
        LegacyRow{"LowerCaseSecret", "Orvane: GitHub:ann", "ann", "jbakq3syrdoz7pza", Outcome::converted, "GitHub",
                  "ann", "JBFHX9CSUMMI2IFV"},
        LegacyRow{"BlankAfterColonDeletedAsFound", "Orvane: Mail: bob", " bob", "GEZDGNBVGY3TQOJQ", Outcome::converted,
                  "Mail", "bob", "GEZDGNBVGY3TQOJQ"},
        LegacyRow{"ColonInUserNameKeptWhole", "Orvane: Shop:ann:work", "ann:work", "GEZDGNBVGY3TQOJQ",
                  Outcome::converted, "Shop", "ann:work", "GEZDGNBVGY3TQOJQ"},
        LegacyRow{"LastCharacterWithoutBytesDropped", "Orvane: Wiki:ann", "ann", "GEZDGNBVGY3TQOJQG",
                  Outcome::converted, "Wiki", "ann", "GEZDGNBVGY3TQOJQ"},
        LegacyRow{"TwoPieceService", "Orvane: OnlyIssuer", "x", "GEZDGNBVGY3TQOJQ", Outcome::skipped},
        LegacyRow{"ValueNotText", "Orvane: Odd:ann", "ann", QByteArray("\xff\xfe\xfd", 3), Outcome::skipped},
        LegacyRow{"NotBase32", "Orvane: Broken:ann", "ann", "NOT*BASE32!", Outcome::badSecret},
        LegacyRow{"SameNameOtherSecret", "Orvane: Bank:ann", "ann", "JBFHX9CSUMMI2IFV", Outcome::duplicateKept},
        LegacyRow{"AlreadyConverted", "Orvane: Bank:ann", "ann", "JBFHX9CSUMMI2IFV", Outcome::duplicateRemoved}),
    [](const auto& info) { return std::string(info.param.name); });

// Only services that start with the prefix and a blank are found. A current token, another prefix
// and a prefix without the blank are all passed over.
TEST_F(ConverterFixture, OnlyItemsOfThePreviousGenerationAreFound)
{
    store(u"Current"_s, u"ann"_s, u"JBFHX9CSUMMI2IFV"_s, 0, 0);
    writeLegacy(u"Other: App:ann"_s, u"ann"_s, "GEZDGNBVGY3TQOJQ");
    writeLegacy(u"Orvane:NoBlank:ann"_s, u"ann"_s, "GEZDGNBVGY3TQOJQ");
    converter.findTokens();
    EXPECT_TRUE(converter.tokensFound.isEmpty());

    // Once a matching item exists, it is found by its full service string.
    writeLegacy(u"Orvane: Found:ann"_s, u"ann"_s, "GEZDGNBVGY3TQOJQ");
    converter.findTokens();
    ASSERT_EQ(converter.tokensFound.size(), 1);
    EXPECT_EQ(converter.tokensFound[0].service, u"Orvane: Found:ann"_s);
}

// Runs the whole conversion with this device's cloud setting on and off.
struct CloudSetting
{
    const char* name;
    ORVANE_ROW_NAME(CloudSetting)
    bool iCloudEnabled;
};

class ConversionRun : public ConverterFixture, public ::testing::WithParamInterface<CloudSetting>
{
};

TEST_P(ConversionRun, ConvertsIntoTheChosenKeychainAnnouncesOnlyWithTheCloudAndLogsNoSecret)
{
    root.iCloudEnabled = GetParam().iCloudEnabled;
    // An existing token at row 0 in the keychain the setting picks, so converted tokens must take
    // rows after it.
    store(u"Existing"_s, u"zoe"_s, u"KRSXG5CTMVRXEZLU"_s, 0, GetParam().iCloudEnabled ? 1 : 0);
    // Four items: a valid secret stored in lower case, a valid one, one that is not Base32, and
    // one whose service lacks the user piece. That makes 2 converted, 1 import error and 1
    // skipped.
    const QStringList secrets{u"JBFHX9CSUMMI2IFV"_s, u"GEZDGNBVGY3TQOJQ"_s, u"NOTBASE32!!"_s, u"ONSWG4TFOQYTEMZU"_s};
    writeLegacy(u"Orvane: One:ann"_s, u"ann"_s, secrets[0].toLower().toUtf8());
    writeLegacy(u"Orvane: Two:bob"_s, u"bob"_s, secrets[1].toUtf8());
    writeLegacy(u"Orvane: Bad:cy"_s, u"cy"_s, secrets[2].toUtf8());
    writeLegacy(u"Orvane: Short"_s, u"dee"_s, secrets[3].toUtf8());

    LogCapture capture;
    converter.findTokens();
    converter.migrateTokens();

    EXPECT_EQ(converter.converted, 2);
    EXPECT_EQ(converter.skipped, 1);
    EXPECT_EQ(converter.importError, 1);
    // Appended after the list's rows, in the keychain the setting names.
    const TokenModelPtr one = stored(u"One"_s, u"ann"_s);
    const TokenModelPtr two = stored(u"Two"_s, u"bob"_s);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->Synchronizable, GetParam().iCloudEnabled ? 1 : 0);
    // A row above 0 and distinct rows show the two converted tokens were appended after Existing.
    EXPECT_GT(one->RowIndex, 0);
    EXPECT_NE(one->RowIndex, two->RowIndex);

    if (GetParam().iCloudEnabled) {
        ASSERT_EQ(announced.size(), 1u);
        // With the cloud on, one "new" message counts both converted tokens and carries the list's
        // current hash.
        EXPECT_EQ(announced[0].type, u"new"_s);
        EXPECT_EQ(announced[0].count, 2);
        EXPECT_EQ(announced[0].hashCheck, list.listHash());
    } else {
        EXPECT_TRUE(announced.empty());
    }

    // What was not converted is still offered.
    converter.findTokens();
    QStringList left;
    for (const migrationToken& entry : converter.tokensFound)
        left.append(entry.service);
    EXPECT_EQ(left, (QStringList{u"Orvane: Bad:cy"_s, u"Orvane: Short"_s}));

    bool named = false;
    // No log line holds any of the four secrets, in any case, yet one names the failing token as
    // "Bad (cy)".
    for (const QString& line : LogCapture::taken()) {
        named = named || line.contains(u"Base32 Decode of the secret for Bad (cy)"_s);
        for (const QString& secret : secrets) {
            EXPECT_FALSE(line.contains(secret, Qt::CaseInsensitive)) << line.toStdString();
        }
    }
    EXPECT_TRUE(named);
    // The alert names the failure without showing the bad secret.
    EXPECT_FALSE(alert.text.contains(secrets[2], Qt::CaseInsensitive));
    // Only tokens bound for the cloud keychain take part in sync.
    EXPECT_EQ(alert.explain.endsWith(u"\n\nCloud synchronisation is halted."_s), GetParam().iCloudEnabled)
        << alert.explain.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Settings, ConversionRun,
                         ::testing::Values(CloudSetting{"CloudOn", true}, CloudSetting{"CloudOff", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
