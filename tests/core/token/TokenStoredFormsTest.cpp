/*
 * Pins the forms in which a TokenModel is stored and exchanged: the keychain comment JSON that
 * jsonText writes and decode reads, the normalizing reader, the export, import and text
 * dictionaries, the content hash compared between devices, and the otpauth URI reader and writer.
 * Most groups are table-driven: a row names a text edit applied to a known base input, then the
 * test checks the decoded member, a thrown DecodingError or an empty result. sampleToken and
 * record supply the two base inputs, so changing them shifts many pinned expectations at once.
 */
#include "core/common/Corekin.h"
#include "core/common/StringExt.h"
#include "core/token/TokenModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Id of the sample token. The pinned texts write it upper case and without braces.
const QUuid kId = QUuid::fromString(QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301"));

// Builds the fixed token most pinned outputs rest on. The slash in the user name and the quote in
// the issuer exercise JSON escaping, and the row index is 4. Setting the id afterwards replaces
// whatever make assigned, so the id member of every pinned text stays the same.
TokenModelPtr sampleToken()
{
    auto token =
        TokenModel::make(QStringLiteral("alice/ops"), QStringLiteral("Exa\"mple"), tokenPeriods::standard,
                         tokenDigits::standard, tokenAlgorithms::standard, 4, QStringLiteral("JBFHX9CSUMMI2IFV"), 1);
    token->id = kId;
    return token;
}

// The keychain item's comment, byte for byte: stored items on every device hold this form.
TEST(TokenCommentRecord, PrettyFormIsPinned)
{
    // Keys appear in the writer's fixed order, not sorted. '/' is escaped as '\/'. TokenID joins
    // the user name and issuer with an underscore after the prefix. Any change to this text
    // changes the form that existing keychain items hold.
    const QString expected = QStringLiteral(R"({
  "id" : "3F2504E0-4F89-41D3-9A0C-0305E82C3301",
  "warningLine" : "PLEASE DO NOT CHANGE ANYTHING, THIS IS THE TOKEN CONFIGURATION",
  "RowIndex" : 4,
  "Username" : "alice\/ops",
  "Issuer" : "Exa\"mple",
  "TokenID" : "Orvane:alice\/ops_Exa\"mple",
  "Period" : 30,
  "Digits" : 6,
  "Algorithm" : "HMAC-SHA1"
})");
    EXPECT_EQ(sampleToken()->jsonText(false), expected);
}

TEST(TokenCommentRecord, CompactFormSortsKeysByCodePoint)
{
    // The compact form sorts keys by code point, so every upper-case key precedes "id" and
    // "warningLine", and the escapes match the pretty form.
    EXPECT_EQ(sampleToken()->jsonText(true),
              QStringLiteral(R"({"Algorithm":"HMAC-SHA1","Digits":6,"Issuer":"Exa\"mple","Period":30,"RowIndex":4,)"
                             R"("TokenID":"Orvane:alice\/ops_Exa\"mple","Username":"alice\/ops",)"
                             R"("id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301",)"
                             R"("warningLine":"PLEASE DO NOT CHANGE ANYTHING, THIS IS THE TOKEN CONFIGURATION"})"));
}

TEST(TokenCommentRecord, RoundTripsAndLeavesSecretScopeAndCodeAtDefaults)
{
    const auto original = sampleToken();
    // Synchronizable and the code are set away from their defaults to show that decode does not
    // take them from the text: it gives Synchronizable 1 and OTPToken "0" regardless.
    original->Synchronizable = 0;
    original->OTPToken = QStringLiteral("123456");
    const auto read = TokenModel::decode(original->jsonText(false).toUtf8());
    EXPECT_EQ(read->id, kId);
    EXPECT_EQ(read->Username, original->Username);
    EXPECT_EQ(read->Issuer, original->Issuer);
    EXPECT_EQ(read->TokenID, original->TokenID);
    EXPECT_EQ(read->RowIndex, 4);
    // The secret is left out of the comment record, so it decodes empty. The last check confirms
    // that the written text does not contain it.
    EXPECT_EQ(read->Secret, QString());
    EXPECT_EQ(read->Synchronizable, 1);
    EXPECT_EQ(read->OTPToken, QStringLiteral("0"));
    EXPECT_FALSE(original->jsonText(false).contains(QStringLiteral("JBFHX9CSUMMI2IFV")));
}

// Compact record with values that differ from the standard settings (period 45, 9 digits, MD5,
// lower-case id), so a test can tell stored values from defaults. QByteArray::replace changes
// every occurrence of replaceFrom, and an empty replaceFrom returns the record unchanged.
QByteArray record(const QByteArray& replaceFrom = {}, const QByteArray& replaceTo = {})
{
    QByteArray json = R"({"id":"3f2504e0-4f89-41d3-9a0c-0305e82c3301","warningLine":"w","RowIndex":2,)"
                      R"("Username":"alice","Issuer":"Example","TokenID":"Orvane:x_y","Period":45,"Digits":9,)"
                      R"("Algorithm":"MD5"})";
    if (!replaceFrom.isEmpty())
        json.replace(replaceFrom, replaceTo);
    return json;
}

TEST(TokenCommentRecord, KeepsStoredValuesAsTheyAre)
{
    // An unknown array member is inserted before Algorithm and must be skipped. TokenID, Period,
    // Digits and Algorithm must come back exactly as stored, not derived or normalised.
    const auto token = TokenModel::decode(record(R"("Algorithm")", R"("Extra":[1,2],"Algorithm")"));
    EXPECT_EQ(token->id, kId); // lower-case id text accepted
    EXPECT_EQ(token->warningLine, QStringLiteral("w"));
    EXPECT_EQ(token->TokenID, QStringLiteral("Orvane:x_y")); // not derived again
    EXPECT_EQ(token->Period, 45);
    EXPECT_EQ(token->Digits, 9);
    EXPECT_EQ(token->Algorithm, QStringLiteral("MD5"));

    // The same members in reverse order must decode alike, so the reader does not depend on member
    // position.
    const auto reordered = TokenModel::decode(
        QByteArray(R"({"Algorithm":"HMAC-SHA1","Digits":6,"Period":30,"TokenID":"t","Issuer":"i","Username":"u",)"
                   R"("RowIndex":0,"warningLine":"w","id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301"})"));
    EXPECT_EQ(reordered->Username, QStringLiteral("u"));
}

struct RejectedRow
{
    const char* name;
    ORVANE_ROW_NAME(RejectedRow)
    const char* from;
    const char* to;
};

// Each row patches record(); an empty "to" deletes a member together with its comma. Refused cases
// include a missing required member, a number given as a string or a fraction, null, a number
// where text is expected, and any id text other than the bare dashed form (braces, other
// separators or a trailing blank).
constexpr RejectedRow kRejected[] = {
    {"MissingWarningLine", R"("warningLine":"w",)", ""},
    {"MissingId", R"("id":"3f2504e0-4f89-41d3-9a0c-0305e82c3301",)", ""},
    {"PeriodAsString", R"("Period":45)", R"("Period":"45")"},
    {"RowIndexFraction", R"("RowIndex":2)", R"("RowIndex":2.5)"},
    {"DigitsNull", R"("Digits":9)", R"("Digits":null)"},
    {"UsernameNumber", R"("Username":"alice")", R"("Username":7)"},
    {"IdNotUuid", R"(3f2504e0-4f89-41d3-9a0c-0305e82c3301)", "not-a-uuid"},
    {"IdWithBraces", R"("3f2504e0-4f89-41d3-9a0c-0305e82c3301")", R"("{3f2504e0-4f89-41d3-9a0c-0305e82c3301}")"},
    {"IdWithoutDashes", R"("3f2504e0-4f89-41d3-9a0c-0305e82c3301")", R"("3f2504e0x4f89x41d3x9a0cx0305e82c3301")"},
    {"IdWithTrailingBlank", R"("3f2504e0-4f89-41d3-9a0c-0305e82c3301")", R"("3f2504e0-4f89-41d3-9a0c-0305e82c3301 ")"},
    {"NotAnObject", R"({"id")", R"([{"id")"},
};

class TokenCommentRejected : public testing::TestWithParam<RejectedRow>
{
};

TEST_P(TokenCommentRejected, FailsWithTheDecodingError)
{
    QByteArray json = record(GetParam().from, GetParam().to);
    // The NotAnObject row opens an array with '['. Closing it here keeps the text valid JSON, so
    // the refusal comes from the top level not being an object rather than from a syntax error.
    if (json.startsWith('['))
        json.append(']');
    EXPECT_THROW((void)TokenModel::decode(json), TokenModel::DecodingError);
}

INSTANTIATE_TEST_SUITE_P(Cases, TokenCommentRejected, testing::ValuesIn(kRejected),
                         [](const auto& info) { return std::string(info.param.name); });

// What the JSON decoder makes of stored texts that other writers (older versions, other devices, a hand edit) may
// have left: the member a row changes comes back with `expected`, or the record is refused (`expected` null).
struct TextRow
{
    const char* name;
    ORVANE_ROW_NAME(TextRow)
    const char* from;
    const char* to;
    const char* member;
    const char* expected;
};

// "*" in the from column means the whole input is the to text. Worked cases: 2.0 and 2e2 give 2
// and 200, -0 gives 0, and a leading zero or a value past the qint64 range is refused. A repeated
// member keeps its last value. Trailing whitespace passes, but a trailing comma or text does not.
// A lone or reversed surrogate escape refuses the whole record wherever it appears, as
// SurrogateInWarning shows by checking Username.
constexpr TextRow kTexts[] = {
    {"Plain", "", "", "Username", "alice"},
    {"Spaced", R"("RowIndex":2,)", " \t\r\n\"RowIndex\" \n: 2 ,\n ", "RowIndex", "2"},
    {"SimpleEscapes", R"("alice")", R"("a\"l\\i\/c\be\f\n\r\t")", "Username", "a\"l\\i/c\be\f\n\r\t"},
    {"UnicodeEscape", R"("alice")", R"("al\u00e9ice")", "Username", "al\xc3\xa9ice"},
    {"NonAscii", R"("Example")", R"("Müller ∑ 😀")", "Issuer", "Müller ∑ 😀"},
    {"SurrogatePairEscape", R"("Example")", R"("Ex\ud83d\ude00")", "Issuer", "Ex😀"},
    {"LoneHighSurrogate", R"("alice")", R"("al\ud800ice")", "Username", nullptr},
    {"LoneLowSurrogate", R"("Example")", R"("Ex\udc00")", "Issuer", nullptr},
    {"ReversedPair", R"("Example")", R"("\ude00\ud83d")", "Issuer", nullptr},
    {"SurrogateInWarning", R"("warningLine":"w")", R"("warningLine":"\ud800")", "Username", nullptr},
    {"NonCharacter", R"("Example")", "\"Ex\xef\xbf\xbe\"", "Issuer", "Ex\xef\xbf\xbe"},
    {"RawTabInText", R"("alice")", "\"al\tice\"", "Username", "al\tice"},
    {"NegativeRow", R"("RowIndex":2)", R"("RowIndex":-3)", "RowIndex", "-3"},
    {"MinusZeroRow", R"("RowIndex":2)", R"("RowIndex":-0)", "RowIndex", "0"},
    {"RowWithZeroFraction", R"("RowIndex":2)", R"("RowIndex":2.0)", "RowIndex", "2"},
    {"RowWithExponent", R"("RowIndex":2)", R"("RowIndex":2e2)", "RowIndex", "200"},
    {"RowWithLeadingZero", R"("RowIndex":2)", R"("RowIndex":02)", "RowIndex", nullptr},
    {"RowOf15Digits", R"("RowIndex":2)", R"("RowIndex":999999999999999)", "RowIndex", "999999999999999"},
    {"RowOf19Digits", R"("RowIndex":2)", R"("RowIndex":9223372036854775807)", "RowIndex", "9223372036854775807"},
    {"RowBeyondInt64", R"("RowIndex":2)", R"("RowIndex":92233720368547758070)", "RowIndex", nullptr},
    {"RepeatedMember", R"("Issuer":"Example",)", R"("Issuer":"First","Issuer":"Example",)", "Issuer", "Example"},
    {"RepeatedExtra", R"("Issuer")", R"("x":1,"x":"y","Issuer")", "Issuer", "Example"},
    {"ExtraLiterals", R"("Issuer")", R"("t":true,"f":false,"n":null,"Issuer")", "Issuer", "Example"},
    {"ExtraNested", R"("Issuer")", R"("o":{"a":[1,{"b":2}]},"Issuer")", "Issuer", "Example"},
    {"DigitsTrue", R"("Digits":9)", R"("Digits":true)", "Digits", nullptr},
    {"MissingAlgorithm", R"(,"Algorithm":"MD5")", "", "Algorithm", nullptr},
    {"UpperCaseId", R"(3f2504e0-4f89-41d3-9a0c-0305e82c3301)", "3F2504E0-4F89-41D3-9A0C-0305E82C3301", "id",
     "3F2504E0-4F89-41D3-9A0C-0305E82C3301"},
    {"IdWithTrailingNewline", R"(3f2504e0-4f89-41d3-9a0c-0305e82c3301)", R"(3f2504e0-4f89-41d3-9a0c-0305e82c3301\n)",
     "id", nullptr},
    {"TrailingComma", R"("MD5"})", R"("MD5",})", "Algorithm", nullptr},
    {"TrailingText", R"("MD5"})", R"("MD5"} x)", "Algorithm", nullptr},
    {"TrailingBlank", R"("MD5"})", "\"MD5\"} \n", "Algorithm", "MD5"},
    {"Unterminated", R"("MD5"})", R"("MD5)", "Algorithm", nullptr},
    {"MissingColon", R"("Digits":9)", R"("Digits" 9)", "Digits", nullptr},
    {"EmptyObject", "*", "{}", "id", nullptr},
    {"Array", "*", "[]", "id", nullptr},
    {"Empty", "*", "", "id", nullptr},
};

// Renders the member a row names in the text form its expected column uses. The id is upper-cased
// without braces, so lower-case input and the UpperCaseId row compare alike. Any member name not
// listed falls through to Algorithm.
QString memberText(const TokenModel& token, const QString& member)
{
    if (member == u"id")
        return token.id.toString(QUuid::WithoutBraces).toUpper();
    if (member == u"RowIndex")
        return QString::number(token.RowIndex);
    if (member == u"Digits")
        return QString::number(token.Digits);
    if (member == u"Username")
        return token.Username;
    if (member == u"Issuer")
        return token.Issuer;
    return token.Algorithm;
}

class TokenCommentText : public testing::TestWithParam<TextRow>
{
};

TEST_P(TokenCommentText, DecodesOrRefusesTheStoredText)
{
    const TextRow& row = GetParam();
    // Rows other than "*" patch their text into record(), so only the named member differs from
    // the base.
    const QByteArray bytes = QByteArray(row.from) == "*" ? QByteArray(row.to) : record(row.from, row.to);
    if (!row.expected) {
        // These rows give decode a QString built from the UTF-8 bytes, so raw non-ASCII rows such
        // as NonAscii and NonCharacter reach the reader as decoded characters.
        EXPECT_THROW((void)TokenModel::decode(QString::fromUtf8(bytes)), TokenModel::DecodingError);
        return;
    }
    const auto token = TokenModel::decode(QString::fromUtf8(bytes));
    EXPECT_EQ(memberText(*token, QLatin1String(row.member)), QString::fromUtf8(row.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, TokenCommentText, testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TokenCommentRecord, IdTextReadsAsQUuidReadsIt)
{
    // The ids mix upper and lower case, within one id too, and each must decode to what
    // QUuid::fromString gives for the same text.
    for (const char* id : {"3f2504e0-4f89-41d3-9a0c-0305e82c3301", "3F2504E0-4F89-41D3-9A0C-0305E82C3301",
                           "00000000-0000-0000-0000-000000000000", "ffffffff-FFFF-ffff-FFFF-ffffffffffff",
                           "0123abcd-4567-89AB-cdef-0a1B2c3D4e5F"}) {
        // Only the id text differs from the base record here.
        const QByteArray json = record("3f2504e0-4f89-41d3-9a0c-0305e82c3301", id);
        EXPECT_EQ(TokenModel::decode(QString::fromUtf8(json))->id, QUuid::fromString(QLatin1String(id))) << id;
    }
}

TEST(TokenCommentRecord, WrittenRecordReadsBackFromItsText)
{
    const auto original = sampleToken();
    // Same round trip as the byte-based one above, but through the QString text that jsonText
    // returns.
    const auto read = TokenModel::decode(original->jsonText(false));
    EXPECT_EQ(read->id, kId);
    EXPECT_EQ(read->Username, original->Username);
    EXPECT_EQ(read->Issuer, original->Issuer);
    EXPECT_EQ(read->TokenID, original->TokenID);
    EXPECT_EQ(read->RowIndex, 4);
}

TEST(TokenCommentRecord, NormalizingReaderDropsWarningAndNormalisesSettings)
{
    // decodeNormalizing takes an already parsed object. It resets warningLine to the default and
    // period, digits and algorithm to 30, 6 and HMAC-SHA1 despite the record's 45, 9 and MD5. It
    // accepts RowIndex 2.0 as 2. It still throws when Issuer is missing.
    const auto token =
        TokenModel::decodeNormalizing(QJsonDocument::fromJson(record(R"("RowIndex":2)", R"("RowIndex":2.0)")).object());
    EXPECT_EQ(token->warningLine, TokenModel::defaultWarningLine);
    EXPECT_EQ(token->RowIndex, 2);
    EXPECT_EQ(token->Period, 30);
    EXPECT_EQ(token->Digits, 6);
    EXPECT_EQ(token->Algorithm, QStringLiteral("HMAC-SHA1"));
    EXPECT_THROW(
        (void)TokenModel::decodeNormalizing(QJsonDocument::fromJson(record(R"("Issuer":"Example",)", "")).object()),
        TokenModel::DecodingError);
}

TEST(TokenDictionaries, FullExportAndTextForms)
{
    const auto token = sampleToken();
    // The revealed dictionary has 10 entries, including the plain secret and the id as upper-case
    // text.
    const QVariantMap revealed = token->asDictionary(true);
    EXPECT_EQ(revealed.size(), 10);
    EXPECT_EQ(revealed.value(QStringLiteral("id")), QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301"));
    EXPECT_EQ(revealed.value(QStringLiteral("Secret")), QStringLiteral("JBFHX9CSUMMI2IFV"));
    EXPECT_EQ(revealed.value(QStringLiteral("Period")).toLongLong(), 30);

    // The masked dictionary replaces the secret with asterisks and holds the id as a QUuid value;
    // jsonString returns nullopt for this map.
    const QVariantMap masked = token->asDictionary(false);
    EXPECT_EQ(masked.value(QStringLiteral("Secret")), QStringLiteral("***********"));
    EXPECT_EQ(masked.value(QStringLiteral("id")).value<QUuid>(), kId);
    EXPECT_EQ(Corekin::shared().jsonString(masked, true), std::nullopt);

    // QVariantMap keys come back sorted, so the plain export lists exactly Issuer, Secret and
    // Username. Adding settings gives 7 entries, among them an 80-character warning line.
    EXPECT_EQ(token->exportDictionary(false).keys(),
              (QStringList{QStringLiteral("Issuer"), QStringLiteral("Secret"), QStringLiteral("Username")}));
    const QVariantMap withSettings = token->exportDictionary(true);
    EXPECT_EQ(withSettings.size(), 7);
    EXPECT_EQ(withSettings.value(QStringLiteral("warningLine")).toString().size(), 80);

    // A negative row index shows that the text dictionaries write numbers as text, sign included.
    // The content form has 8 entries, and the identity form has 9, without Secret and with the
    // upper-case id.
    token->RowIndex = -3;
    EXPECT_EQ(token->contentTextDictionary().value(QStringLiteral("RowIndex")), QStringLiteral("-3"));
    EXPECT_EQ(token->contentTextDictionary().size(), 8);
    const auto identity = token->identityTextDictionary();
    EXPECT_EQ(identity.size(), 9);
    EXPECT_FALSE(identity.contains(QStringLiteral("Secret")));
    EXPECT_EQ(identity.value(QStringLiteral("id")), QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301"));
}

// The list hash compares these digests between devices: the hashed text and the digest are pinned.
TEST(TokenContentHash, HashesThePinnedCompactText)
{
    // The hashed text is compact with sorted keys and numbers as strings, and it leaves out
    // RowIndex, id, TokenID and warningLine. contentHash(false) must equal the SHA-1 hex of
    // exactly this text.
    const auto token = sampleToken();
    const QString withoutRow = QStringLiteral(R"({"Algorithm":"HMAC-SHA1","Digits":"6","Issuer":"Exa\"mple",)"
                                              R"("Period":"30","Secret":"JBSWY3DPEHPK3PXP","Username":"alice\/ops"})");
    EXPECT_EQ(StringExt::sha1Hex(withoutRow), QStringLiteral("02a73a8590c02aafbfc46daf0f3c40f8fb19e36b"));
    EXPECT_EQ(token->contentHash(false), QStringLiteral("02a73a8590c02aafbfc46daf0f3c40f8fb19e36b"));
    EXPECT_EQ(token->contentHash(true), QStringLiteral("eb3817edf8961fbdc8eb15349b66fda7fbc89e4a"));

    // Changing the row index and the id leaves contentHash(false) unchanged, while
    // contentHash(true) changes.
    const auto moved = sampleToken();
    moved->RowIndex = 9;
    moved->id = QUuid::createUuid();
    EXPECT_EQ(moved->contentHash(false), token->contentHash(false));
    EXPECT_NE(moved->contentHash(true), token->contentHash(true));
}

// The hash is written without the generic writer, so it must give the generic writer's bytes for any content.
TEST(TokenContentHash, MatchesTheSortedDictionaryForEscapesAndNonAsciiText)
{
    const auto token = sampleToken();
    // The names hold a quote, backslash, tab, slash, a control character, accented and full-width
    // letters and a character outside the BMP, so every escape the generic writer may produce
    // appears in the hashed text.
    token->Username = QString::fromUtf16(u"\u00e9l\u00e8ve/\"q\"\t\U0001F600");
    token->Issuer = QString::fromUtf16(u"Caf\u00e9 \\ \u0001 \uff21");
    token->Secret = QStringLiteral("JBFHX9CSUMMI2IFV");
    token->Algorithm = QStringLiteral("HMAC-SHA512");
    token->Period = 60;
    token->Digits = 8;
    token->RowIndex = -12;
    for (const bool withRow : {false, true}) {
        // QMap keeps its keys sorted, matching the sorted key order of the hashed text.
        // dictionaryHash is the generic path the hand-written hash must agree with.
        QMap<QString, QString> content{
            {QStringLiteral("Username"), token->Username},   {QStringLiteral("Issuer"), token->Issuer},
            {QStringLiteral("Secret"), token->Secret},       {QStringLiteral("Period"), QStringLiteral("60")},
            {QStringLiteral("Digits"), QStringLiteral("8")}, {QStringLiteral("Algorithm"), token->Algorithm},
        };
        if (withRow)
            content.insert(QStringLiteral("RowIndex"), QStringLiteral("-12"));
        EXPECT_EQ(token->contentHash(withRow), TokenModel::dictionaryHash(content)) << "row included: " << withRow;
    }
}

// The numbers in the hashed text are written without QString::number; they must read as it writes them.
TEST(TokenContentHash, WritesNumbersAsQStringNumberDoes)
{
    const auto token = sampleToken();
    // Single- and two-digit values, a negative value and both qint64 limits cover the sign and
    // digit-count cases of the number writer.
    for (const qint64 value : {qint64(0), qint64(9), qint64(10), qint64(-1), std::numeric_limits<qint64>::min(),
                               std::numeric_limits<qint64>::max()}) {
        token->RowIndex = value;
        token->Period = value;
        token->Digits = -value / 7;
        QMap<QString, QString> content{
            {QStringLiteral("Username"), token->Username},
            {QStringLiteral("Issuer"), token->Issuer},
            {QStringLiteral("Secret"), token->Secret},
            {QStringLiteral("Period"), QString::number(token->Period)},
            {QStringLiteral("Digits"), QString::number(token->Digits)},
            {QStringLiteral("Algorithm"), token->Algorithm},
            {QStringLiteral("RowIndex"), QString::number(token->RowIndex)},
        };
        EXPECT_EQ(token->contentHash(true), TokenModel::dictionaryHash(content)) << value;
    }
}

TEST(TokenImportDictionary, ThreeTextEntriesGiveTheDefaults)
{
    // Only Username, Issuer and Secret are read. The user name keeps its leading blank, and the
    // secret is trimmed and upper-cased. TokenID is derived again from the names as stored ("
    // alice" gives "Orvane: alice_Example"), and warningLine is reset. Id, row, sync flag and
    // settings get their defaults.
    const auto token = TokenModel::fromDictionary(QVariantMap{
        {QStringLiteral("Username"), QStringLiteral(" alice")},
        {QStringLiteral("Issuer"), QStringLiteral("Example")},
        {QStringLiteral("Secret"), QStringLiteral(" jbakq3syrdoz7pza\n")},
        {QStringLiteral("TokenID"), QStringLiteral("ignored")},
        {QStringLiteral("warningLine"), QStringLiteral("ignored")},
    });
    ASSERT_TRUE(token);
    EXPECT_FALSE(token->id.isNull());
    EXPECT_EQ(token->Username, QStringLiteral(" alice"));
    EXPECT_EQ(token->TokenID, QStringLiteral("Orvane: alice_Example"));
    EXPECT_EQ(token->warningLine, TokenModel::defaultWarningLine);
    EXPECT_EQ(token->Secret, QStringLiteral("JBFHX9CSUMMI2IFV"));
    EXPECT_EQ(token->RowIndex, 0);
    EXPECT_EQ(token->Synchronizable, 1);
    EXPECT_EQ(token->Period, 30);
    EXPECT_EQ(token->Digits, 6);
    EXPECT_EQ(token->Algorithm, QStringLiteral("HMAC-SHA1"));
}

TEST(TokenImportDictionary, SettingsGoThroughTheRules)
{
    // Parses the JSON text into an object, as an import would hand it over.
    const auto read = [](const char* json) {
        return TokenModel::fromDictionary(QJsonDocument::fromJson(QByteArray(json)).object());
    };
    // Unsupported settings fall back rather than refuse: period 45 becomes 30 and the lower-case
    // algorithm name becomes HMAC-SHA1, while 7 digits, row 3 and sync 0 are kept. A period of
    // 60.0 is accepted as 60.
    const auto token = read(R"({"Username":"a","Issuer":"b","Secret":"S","Period":45,"Digits":7,)"
                            R"("Algorithm":"hmac-sha256","RowIndex":3,"Synchronizable":0})");
    ASSERT_TRUE(token);
    EXPECT_EQ(token->Period, 30);
    EXPECT_EQ(token->Digits, 7);
    EXPECT_EQ(token->Algorithm, QStringLiteral("HMAC-SHA1"));
    EXPECT_EQ(token->RowIndex, 3);
    EXPECT_EQ(token->Synchronizable, 0);
    EXPECT_EQ(read(R"({"Username":"a","Issuer":"b","Secret":"S","Period":60.0,"Algorithm":"HMAC-SHA512"})")->Period,
              60);

    // Each of these makes fromDictionary return no token: a setting or name of the wrong type, a
    // missing Secret or Username, an id that is not UUID text, a fractional period or a null flag.
    const char* const rejected[] = {
        R"({"Username":"a","Issuer":"b","Secret":"S","RowIndex":"3"})",
        R"({"Username":"a","Issuer":"b"})",
        R"({"Username":"a","Issuer":"b","Secret":7})",
        R"({"Issuer":"b","Secret":"S"})",
        R"({"Username":"a","Issuer":"b","Secret":"S","id":"nope"})",
        R"({"Username":"a","Issuer":"b","Secret":"S","id":7})",
        R"({"Username":"a","Issuer":"b","Secret":"S","Period":30.5})",
        R"({"Username":"a","Issuer":"b","Secret":"S","Digits":true})",
        R"({"Username":"a","Issuer":"b","Secret":"S","Synchronizable":null})",
        R"({"Username":"a","Issuer":"b","Secret":"S","Algorithm":1})",
    };
    for (const char* json : rejected)
        EXPECT_FALSE(read(json)) << json;
}

// Text that UTF-8 cannot hold would be stored changed; a proper pair is an ordinary character.
TEST(TokenImportDictionary, LoneSurrogatesRejectTheDictionary)
{
    const auto read = [](const char* json) {
        return TokenModel::fromDictionary(QJsonDocument::fromJson(QByteArray(json)).object());
    };
    // A lone surrogate in any text entry, Algorithm included, refuses the whole dictionary.
    const char* const rejected[] = {
        R"({"Username":"a","Issuer":"Acme\ud800","Secret":"S"})",
        R"({"Username":"\udc00a","Issuer":"b","Secret":"S"})",
        R"({"Username":"a","Issuer":"b","Secret":"S\ud83d"})",
        R"({"Username":"a","Issuer":"b","Secret":"S","Algorithm":"HMAC-SHA1\udfff"})",
    };
    for (const char* json : rejected)
        EXPECT_FALSE(read(json)) << json;

    const auto pair = read(R"({"Username":"a\ud83d\ude00","Issuer":"b","Secret":"S"})");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->Username, QString::fromUtf16(u"a\U0001F600"));
}

TEST(TokenImportDictionary, FullDictionaryRoundTripsThroughTheJsonWriter)
{
    const auto original = sampleToken();
    original->Period = 60;
    original->Algorithm = QStringLiteral("HMAC-SHA256");
    // The full dictionary goes out through the shared JSON writer and back through fromDictionary.
    // An equal contentHash(true) confirms that the names, secret, settings and row all survive.
    const auto text = Corekin::shared().jsonString(QVariantList{original->asDictionary(true)}, true);
    ASSERT_TRUE(text);
    const QJsonArray list = QJsonDocument::fromJson(text->toUtf8()).array();
    ASSERT_EQ(list.size(), 1);
    const auto read = TokenModel::fromDictionary(list.first().toObject());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, kId);
    EXPECT_EQ(read->RowIndex, 4);
    EXPECT_EQ(read->Period, 60);
    EXPECT_EQ(read->Algorithm, QStringLiteral("HMAC-SHA256"));
    EXPECT_EQ(read->Secret, original->Secret);
    EXPECT_EQ(read->contentHash(true), original->contentHash(true));
}

struct OtpauthRow
{
    const char* name;
    ORVANE_ROW_NAME(OtpauthRow)
    const char* uri;
    const char16_t* username;
    const char16_t* issuer;
    qint64 period;
    qint64 digits;
    const char* algorithm;
    const char* secret;
};

// The issuer query item wins over the label's prefix unless it is empty or absent. The label
// splits at its first literal colon, and both parts are trimmed. An encoded colon counts only when
// there is no literal one: "Text%3A%20More%20Text:Secret" keeps "Text: More Text" as the issuer.
// The first of any repeated item wins, even when it has no value. Item names are case-sensitive,
// and '+' stays a plus. The secret is trimmed, cleared of inner blanks and upper-cased.
constexpr OtpauthRow kOtpauth[] = {
    {"IssuerItemWins", "otpauth://totp/Example:alice?secret=jbakq3syrdoz7pza&issuer=Other", u"alice", u"Other", 30, 6,
     "HMAC-SHA1", "JBFHX9CSUMMI2IFV"},
    {"EmptyIssuerItemUsesLabel", "otpauth://totp/Example:alice?issuer=", u"alice", u"Example", 30, 6, "HMAC-SHA1", ""},
    {"LabelWithoutColonIsTheAccount", "otpauth://totp/alice?issuer=Example", u"alice", u"Example", 30, 6, "HMAC-SHA1",
     ""},
    {"EmailLabelWithoutIssuerPrefix", "otpauth://totp/alice@example.com?secret=JBFHX9CSUMMI2IFV&issuer=Example",
     u"alice@example.com", u"Example", 30, 6, "HMAC-SHA1", "JBFHX9CSUMMI2IFV"},
    {"NoLabel", "otpauth://totp?secret=AB", u"", u"", 30, 6, "HMAC-SHA1", "AB"},
    {"PercentEncodedLabel", "otpauth://totp/My%20Bank:alice%20smith", u"alice smith", u"My Bank", 30, 6, "HMAC-SHA1",
     ""},
    {"EncodedSlashStaysInLabel", "otpauth://totp/Ex%2Fample:alice", u"alice", u"Ex/ample", 30, 6, "HMAC-SHA1", ""},
    {"NonAsciiLabel", "otpauth://totp/B%C3%BCro:j%C3%BCrgen", u"j\u00fcrgen", u"B\u00fcro", 30, 6, "HMAC-SHA1", ""},
    // Colons: the issuer is what stands before the first one, the account everything after it.
    {"ColonThenNameHasNoIssuer", "otpauth://totp/:alice", u"alice", u"", 30, 6, "HMAC-SHA1", ""},
    {"IssuerThenColonHasNoAccount", "otpauth://totp/Acme:", u"", u"Acme", 30, 6, "HMAC-SHA1", ""},
    {"AccountKeepsLaterColons", "otpauth://totp/ACME:alice:work", u"alice:work", u"ACME", 30, 6, "HMAC-SHA1", ""},
    {"OnlyColons", "otpauth://totp/::", u":", u"", 30, 6, "HMAC-SHA1", ""},
    {"NamesAroundColonTrimmed", "otpauth://totp/Acme%20:%20bob", u"bob", u"Acme", 30, 6, "HMAC-SHA1", ""},
    {"EncodedColonStaysInIssuer", "otpauth://totp/Text%3A%20More%20Text:Secret", u"Secret", u"Text: More Text", 30, 6,
     "HMAC-SHA1", ""},
    {"EncodedColonSplitsWithoutLiteralOne", "otpauth://totp/My%20Bank%3Aalice%20smith", u"alice smith", u"My Bank", 30,
     6, "HMAC-SHA1", ""},
    {"IssuerWithColonComesBackWhole", "otpauth://totp/a%3Ab:c?issuer=a%3Ab", u"c", u"a:b", 30, 6, "HMAC-SHA1", ""},
    // Settings: supported values in any case and with blanks; absent or empty ones keep the defaults.
    {"Sha256LowerCase", "otpauth://totp/a:b?algorithm=sha256", u"b", u"a", 30, 6, "HMAC-SHA256", ""},
    {"Sha512", "otpauth://totp/a:b?algorithm=SHA512", u"b", u"a", 30, 6, "HMAC-SHA512", ""},
    {"Period60Digits8", "otpauth://totp/a:b?period=60&digits=8", u"b", u"a", 60, 8, "HMAC-SHA1", ""},
    {"SettingsTrimmed", "otpauth://totp/a:b?period=%2060%0A&digits=7%20&algorithm=%20sha1", u"b", u"a", 60, 7,
     "HMAC-SHA1", ""},
    {"EmptySettingsKeepDefaults", "otpauth://totp/a:b?period=&digits=&algorithm=&encoder=", u"b", u"a", 30, 6,
     "HMAC-SHA1", ""},
    {"FirstItemWins", "otpauth://totp/a:b?secret=AAAA&secret=BBBB&period=60&period=45", u"b", u"a", 60, 6, "HMAC-SHA1",
     "AAAA"},
    {"FirstItemWithoutValueIsAbsent", "otpauth://totp/a:b?issuer&issuer=X", u"b", u"a", 30, 6, "HMAC-SHA1", ""},
    {"NamesAreCaseSensitive", "otpauth://totp/a:b?Secret=AAAA&ISSUER=X&Period=45", u"b", u"a", 30, 6, "HMAC-SHA1", ""},
    {"PlusIsNotABlank", "otpauth://totp/a:b?issuer=A+B%2BC", u"b", u"A+B+C", 30, 6, "HMAC-SHA1", ""},
    // Blanks: trailing ones of a pasted URI leave the names, inner ones of a grouped secret are dropped.
    {"TrailingBlanksLeaveTheIssuer", "otpauth://totp/a:b?secret=JBSW&issuer=Acme%20%0A", u"b", u"Acme", 30, 6,
     "HMAC-SHA1", "JBSW"},
    {"SecretNormalised", "otpauth://totp/a:b?secret=%20jbsw%0A", u"b", u"a", 30, 6, "HMAC-SHA1", "JBSW"},
    {"BlanksInsideSecretRemoved", "otpauth://totp/a:b?secret=jbsw%20y3dp%09ehpk%0A3pxp", u"b", u"a", 30, 6, "HMAC-SHA1",
     "JBFHX9CSUMMI2IFV"},
};

class OtpauthReader : public testing::TestWithParam<OtpauthRow>
{
};

TEST_P(OtpauthReader, ReadsNamesAndSettings)
{
    const auto& row = GetParam();
    const auto token = TokenModel::fromURL(QUrl(QString::fromLatin1(row.uri)));
    // gtest builds the streamed message only when the assertion fails, that is when a refusal is
    // present.
    ASSERT_TRUE(token) << token.refusal->message().toStdString();
    EXPECT_FALSE(token.refusal);
    EXPECT_EQ(token->Username, QString::fromUtf16(row.username));
    EXPECT_EQ(token->Issuer, QString::fromUtf16(row.issuer));
    // TokenID is derived from the names read, not taken from the URI.
    EXPECT_EQ(token->TokenID, TokenModel::makeTokenID(token->Username, token->Issuer));
    EXPECT_EQ(token->Period, row.period);
    EXPECT_EQ(token->Digits, row.digits);
    EXPECT_EQ(token->Algorithm, QString::fromLatin1(row.algorithm));
    EXPECT_EQ(token->Secret, QString::fromLatin1(row.secret));
    EXPECT_EQ(token->RowIndex, 0);
    EXPECT_EQ(token->Synchronizable, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, OtpauthReader, testing::ValuesIn(kOtpauth),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedOtpauthRow
{
    const char* name;
    ORVANE_ROW_NAME(RefusedOtpauthRow)
    const char* uri;
    OtpauthRefusal::Reason reason;
    const char16_t* value;
    const char16_t* issuer;
    const char16_t* account;
};

using Reason = OtpauthRefusal::Reason;

// The refusal carries the offending text as given, such as "7x", "60s" or "HMAC-SHA256", since
// only bare SHA names are accepted. It also carries the issuer and account known at that point;
// the issuer item overrides the label, as FortyFiveSeconds shows with Acme. A hotp URI reports
// "HOTP". Percent-encoded bytes that are not valid UTF-8 report malformedText with every text
// field empty.
constexpr RefusedOtpauthRow kRefusedOtpauth[] = {
    {"MD5", "otpauth://totp/a:b?algorithm=MD5", Reason::unsupportedAlgorithm, u"MD5", u"a", u"b"},
    {"PrefixedAlgorithm", "otpauth://totp/a:b?algorithm=HMAC-SHA256", Reason::unsupportedAlgorithm, u"HMAC-SHA256",
     u"a", u"b"},
    {"FiveDigits", "otpauth://totp/a:b?digits=5", Reason::unsupportedDigits, u"5", u"a", u"b"},
    {"NineDigits", "otpauth://totp/a:b?digits=9", Reason::unsupportedDigits, u"9", u"a", u"b"},
    {"DigitsWithTrailingLetter", "otpauth://totp/a:b?digits=7x", Reason::unsupportedDigits, u"7x", u"a", u"b"},
    {"FortyFiveSeconds", "otpauth://totp/a:b?period=45&issuer=Acme", Reason::unsupportedPeriod, u"45", u"Acme", u"b"},
    {"PeriodWithUnit", "otpauth://totp/a:b?period=60s", Reason::unsupportedPeriod, u"60s", u"a", u"b"},
    {"PeriodWithoutDigits", "otpauth://totp/a:b?period=abc", Reason::unsupportedPeriod, u"abc", u"a", u"b"},
    {"SteamEncoder", "otpauth://totp/Steam:bob?secret=JBSW&encoder=steam", Reason::unsupportedEncoder, u"steam",
     u"Steam", u"bob"},
    {"CounterBased", "otpauth://hotp/Acme:bob?secret=JBFHX9CSUMMI2IFV&counter=5", Reason::counterBased, u"HOTP",
     u"Acme", u"bob"},
    {"LabelNotUtf8", "otpauth://totp/%FF:alice", Reason::malformedText, u"", u"", u""},
    {"EncodedSurrogateNotUtf8", "otpauth://totp/a:%ED%A0%80", Reason::malformedText, u"", u"", u""},
    {"IssuerItemNotUtf8", "otpauth://totp/a:b?issuer=Caf%E9", Reason::malformedText, u"", u"", u""},
    {"SecretNotUtf8", "otpauth://totp/a:b?secret=%C0%AF", Reason::malformedText, u"", u"", u""},
};

class RefusedOtpauth : public testing::TestWithParam<RefusedOtpauthRow>
{
};

TEST_P(RefusedOtpauth, NamesWhatIsUnsupported)
{
    const auto& row = GetParam();
    const auto reading = TokenModel::fromURL(QUrl(QString::fromLatin1(row.uri)));
    EXPECT_FALSE(reading);
    ASSERT_TRUE(reading.refusal);
    EXPECT_EQ(reading.refusal->reason, row.reason);
    EXPECT_EQ(reading.refusal->value, QString::fromUtf16(row.value));
    EXPECT_EQ(reading.refusal->issuer, QString::fromUtf16(row.issuer));
    EXPECT_EQ(reading.refusal->account, QString::fromUtf16(row.account));
    // The user-facing message must name the refused value.
    EXPECT_TRUE(reading.refusal->message().contains(reading.refusal->value));
    EXPECT_FALSE(reading.refusal->message().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedOtpauth, testing::ValuesIn(kRefusedOtpauth),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OtpauthWriter, WritesAnAsciiUriWithItemsInOrder)
{
    // The expected URI shows the label as issuer, colon, account, with the padded user name
    // trimmed. '&', '/' and non-ASCII letters are percent-encoded in the label and in the issuer
    // item. The items follow in a fixed order, and the algorithm is written without its HMAC-
    // prefix.
    auto token = TokenModel::make(QStringLiteral(" alice smith "), QString::fromUtf16(u"Exa&mple/\u00e9"),
                                  tokenPeriods::extended, tokenDigits::large, tokenAlgorithms::sha256, 2,
                                  QStringLiteral("JBFHX9CSUMMI2IFV"), 1);
    const auto url = token->otpauthURL();
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toString(QUrl::FullyEncoded),
              QStringLiteral("otpauth://totp/Exa%26mple%2F%C3%A9:alice%20smith?secret=JBFHX9CSUMMI2IFV"
                             "&issuer=Exa%26mple%2F%C3%A9&period=60&digits=8&algorithm=SHA256"));
}

struct RoundTripRow
{
    const char* name;
    ORVANE_ROW_NAME(RoundTripRow)
    const char16_t* issuer;
    const char16_t* username;
};

// The names contain query separators, percent signs, slashes, colons and non-ASCII letters, or are
// empty. EmptyIssuerAccountWithColon checks that an account holding a colon comes back whole when
// there is no issuer, not split at its colon.
constexpr RoundTripRow kRoundTrips[] = {
    {"Plain", u"Example", u"alice"},
    {"Blanks", u"My Bank", u"alice smith"},
    {"QuerySeparators", u"A&B=C+D", u"x&y=z"},
    {"Slashes", u"Ex/ample", u"team/alice"},
    {"NonAscii", u"\u00dcn\u00efc\u00f8d\u00e9", u"\u00fc@x"},
    {"PercentAndHash", u"100%#1", u"?q=50%"},
    {"ColonsInBothNames", u"ACME:EU", u"alice:work"},
    {"EmptyIssuer", u"", u"alice"},
    {"EmptyIssuerAccountWithColon", u"", u"Forge:alice"},
    {"EmptyAccount", u"Acme", u""},
    {"BothEmpty", u"", u""},
};

class OtpauthRoundTrip : public testing::TestWithParam<RoundTripRow>
{
};

TEST_P(OtpauthRoundTrip, RestoresNamesSecretAndSettings)
{
    for (const tokenAlgorithms algorithm :
         {tokenAlgorithms::standard, tokenAlgorithms::sha256, tokenAlgorithms::sha512}) {
        // Row 5 and sync flag 0 are not carried by the URI, so they read back as 0 and 1. The read
        // period and digits are 60 and 7.
        const auto original = TokenModel::make(QString::fromUtf16(GetParam().username),
                                               QString::fromUtf16(GetParam().issuer), tokenPeriods::extended,
                                               tokenDigits::medium, algorithm, 5, QStringLiteral("MZXW6YTBOI"), 0);
        const auto url = original->otpauthURL();
        ASSERT_TRUE(url);
        // Latin-1 and UTF-8 encodings agree only when every character is below 0x80, so this
        // checks that the fully encoded URI is plain ASCII.
        EXPECT_TRUE(url->toString(QUrl::FullyEncoded).toLatin1() == url->toString(QUrl::FullyEncoded).toUtf8());
        const auto read = TokenModel::fromURL(QUrl(url->toString(QUrl::FullyEncoded)));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Username, original->Username);
        EXPECT_EQ(read->Issuer, original->Issuer);
        EXPECT_EQ(read->Secret, original->Secret);
        EXPECT_EQ(read->Period, 60);
        EXPECT_EQ(read->Digits, 7);
        EXPECT_EQ(read->Algorithm, original->Algorithm);
        // Each read creates a fresh id, so it never matches the original's.
        EXPECT_NE(read->id, original->id);
        EXPECT_EQ(read->RowIndex, 0);
        EXPECT_EQ(read->Synchronizable, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, OtpauthRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
