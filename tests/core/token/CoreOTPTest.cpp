/*
 * Tests how a TokenModel turns its stored Base32 secret and settings into a one-time code, and how
 * CoreOTP repairs secrets whose trailing characters stop them from decoding. refreshCode returns
 * nullopt when there is no secret, an empty string when the settings or secret cannot be used, and
 * the code otherwise, and it stores the result in OTPToken. A repair made for a token stores the
 * repaired secret in it and passes the token to its repairWriteBack callback, which RepairFixture
 * records. The shared CoreOTP has no model and only returns the repair. The logging tests install
 * a Qt message handler to check that messages name the issuer but never carry the secret.
 */
#include "core/token/CoreOTP.h"

#include "core/common/StringExt.h"
#include "core/token/Base32.h"
#include "core/token/OTPGenerator.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

namespace {

// Base32 of the RFC 6238 SHA-1 seed; at t = 59 its 8-digit code is 94287082.
const QString kSeed = QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ");

// Builds a standard token for "alice" at "Example", then overwrites Secret and Digits directly.
// The secret therefore skips the normalisation that make and setSecret apply, and the tests see it
// exactly as given.
TokenModelPtr plainTokenWith(const QString& secret, qint64 digits = 6)
{
    auto token = TokenModel::make(QStringLiteral("alice"), QStringLiteral("Example"), tokenPeriods::standard,
                                  tokenDigits::standard, tokenAlgorithms::standard, 0, QString(), 1);
    token->Secret = secret; // as held, without the secret rule
    token->Digits = digits;
    return token;
}

// Gives an independent expected code: SHA-1, period 30, computed by OTPGenerator from already
// decoded bytes.
QString codeOf(const QByteArray& secret, qint64 time, qint64 digits = 6)
{
    return OTPGenerator(secret, OTPGenerator::Algorithm::sha1, 30, digits).generate(time);
}

// Tokens whose repair write-back is recorded.
class RepairFixture : public testing::Test
{
protected:
    // Each write-back appends the token's secret as it stands at that moment, so a test can count
    // the write-backs and compare them.
    TokenModelPtr tokenWith(const QString& secret, qint64 digits = 6)
    {
        auto token = plainTokenWith(secret, digits);
        token->repairWriteBack = [this](TokenModel& repaired) { writtenBack.append(repaired.Secret); };
        return token;
    }

    // The whole second the RFC's codes are given for.
    static constexpr qint64 second = 59;
    // Holds every secret handed to repairWriteBack, in order; an empty list shows that nothing was
    // written back.
    QStringList writtenBack;
};

using TokenCode = RepairFixture;

TEST_F(TokenCode, NoSecretGivesNoCodeAndKeepsTheLastOne)
{
    // A nullopt result leaves OTPToken at "0", the value make gives a new token, and groupedCode
    // turns nullopt into the same "0".
    const auto token = tokenWith(QString());
    EXPECT_EQ(token->refreshCode(second), std::nullopt);
    EXPECT_EQ(token->OTPToken, QStringLiteral("0"));
    EXPECT_EQ(TokenModel::groupedCode(token->refreshCode(second), 0), QStringLiteral("0"));
}

TEST_F(TokenCode, ComputesWithTheTokensAlgorithmPeriodAndDigits)
{
    const auto token = tokenWith(kSeed, 8);
    EXPECT_EQ(token->refreshCode(second), QStringLiteral("94287082"));
    EXPECT_EQ(token->OTPToken, QStringLiteral("94287082"));

    // A change to Algorithm or Period on the live token takes effect at the next refreshCode. Each
    // result is compared with a generator built from the same decoded seed.
    token->Algorithm = QStringLiteral("HMAC-SHA512");
    EXPECT_EQ(token->refreshCode(second),
              OTPGenerator(Base32::decode(kSeed), OTPGenerator::Algorithm::sha512, 30, 8).generate(59));
    token->Period = 60;
    EXPECT_EQ(token->refreshCode(second),
              OTPGenerator(Base32::decode(kSeed), OTPGenerator::Algorithm::sha512, 60, 8).generate(59));
}

TEST_F(TokenCode, UnknownAlgorithmNamesComputeAsSha1)
{
    const auto token = tokenWith(kSeed, 8);
    // Algorithm names are matched exactly. Lower case, a missing "HMAC-" prefix or an unknown hash
    // all fall back to SHA-1 and give the RFC's SHA-1 code.
    for (const QString& name : {QStringLiteral("hmac-sha256"), QStringLiteral("SHA256"), QStringLiteral("MD5")}) {
        token->Algorithm = name;
        EXPECT_EQ(token->refreshCode(second), QStringLiteral("94287082")) << qPrintable(name);
    }
}

TEST_F(TokenCode, UnusableSettingsOrSecretGiveTheEmptyCode)
{
    const auto token = tokenWith(kSeed);
    // OTPGenerator refuses period 0 and 9 digits. The resulting empty string is also stored in
    // OTPToken and passes through groupedCode unchanged.
    token->Period = 0;
    EXPECT_EQ(token->refreshCode(second), QString());
    EXPECT_EQ(token->OTPToken, QString());
    EXPECT_EQ(TokenModel::groupedCode(token->refreshCode(second), 0), QString());

    token->Period = 30;
    token->Digits = 9;
    EXPECT_EQ(token->refreshCode(second), QString());

    token->Digits = 6;
    // An inner blank is not a trailing character, so no repair applies: the code is empty, the
    // secret stays as it was and nothing is written back.
    token->Secret = QStringLiteral("GEZDG NBVGY3TQOJQ");
    EXPECT_EQ(token->refreshCode(second), QString());
    EXPECT_EQ(token->Secret, QStringLiteral("GEZDG NBVGY3TQOJQ"));
    EXPECT_TRUE(writtenBack.isEmpty());
}

// Describes the expected layout. Columns 0 and 2 group by three, and columns 1 and 3 by two. A
// space follows each complete group, so "287 082 " ends in a space, while seven digits grouped by
// three end in "2".
struct GroupRow
{
    const char* name;
    ORVANE_ROW_NAME(GroupRow)
    qint64 digits;
    int columns;
    const char* formatted;
};

// Codes of the RFC seed at t = 59: 287082, 4287082, 94287082.
constexpr GroupRow kGroups[] = {
    {"SixByThree", 6, 0, "287 082 "},   {"SixByTwo", 6, 1, "28 70 82 "},      {"SevenByThree", 7, 2, "428 708 2"},
    {"SevenByTwo", 7, 3, "42 87 08 2"}, {"EightByThree", 8, 0, "942 870 82"}, {"EightByTwo", 8, 1, "94 28 70 82 "},
};

class TokenFormattedCode : public testing::TestWithParam<GroupRow>
{
};

TEST_P(TokenFormattedCode, GroupsByTheColumnPreference)
{
    const auto token = plainTokenWith(kSeed, GetParam().digits);
    EXPECT_EQ(TokenModel::groupedCode(token->refreshCode(59), GetParam().columns),
              QString::fromLatin1(GetParam().formatted));
}

INSTANTIATE_TEST_SUITE_P(Cases, TokenFormattedCode, testing::ValuesIn(kGroups),
                         [](const auto& info) { return std::string(info.param.name); });

using SecretRepair = RepairFixture;

TEST_F(SecretRepair, SeventeenthCharacterIsDroppedStoredAndWrittenBack)
{
    // 17 characters leave a length remainder of 1, which is an incomplete block. Dropping the last
    // character leaves 16. The repaired secret is stored upper-cased and written back once.
    const auto token = tokenWith(QStringLiteral("jbswy3dpehpk3pxpa"));
    const QString code = *token->refreshCode(second);
    EXPECT_EQ(token->Secret, QStringLiteral("JBFHX9CSUMMI2IFV"));
    EXPECT_EQ(writtenBack, QStringList{QStringLiteral("JBFHX9CSUMMI2IFV")});
    EXPECT_EQ(code, codeOf(Base32::decode(QStringLiteral("JBFHX9CSUMMI2IFV")), 59));
}

// One character at a time, a load would leave "MZXW6YTBOI=====", repaired, logged and written back again at every
// start.
TEST_F(SecretRepair, AllOfAPaddingGoesAtOnceAndIsWrittenBackOnce)
{
    const auto token = tokenWith(QStringLiteral("MZXW6YTBOI======"));
    // Called directly on a CoreOTP bound to the token, the repair removes all six '=' in one call,
    // stores the result and writes it back once.
    EXPECT_EQ(CoreOTP(token).correctTrailingCharacters(token->Secret), QStringLiteral("MZXW6YTBOI"));
    EXPECT_EQ(token->Secret, QStringLiteral("MZXW6YTBOI"));
    EXPECT_EQ(writtenBack, QStringList{QStringLiteral("MZXW6YTBOI")});
    // On the shared instance, a whole trailing run of padding or whitespace goes at once. The 'A'
    // that left 17 characters then goes as well.
    for (const char* padded : {"JBIQC4DYCQGB3JBMA======", "JBIQC4DYCQGB3JBMA \t"})
        EXPECT_EQ(CoreOTP::shared().correctTrailingCharacters(QString::fromLatin1(padded)),
                  QStringLiteral("JBFHX9CSUMMI2IFV"))
            << padded;
}

TEST_F(SecretRepair, TrailingBlankIsDropped)
{
    const auto token = tokenWith(QStringLiteral("JBFHX9CSUMMI2IFV "));
    // A trailing blank is dropped the same way, and the code is computed from the repaired 16
    // characters.
    EXPECT_EQ(token->refreshCode(second), codeOf(Base32::decode(QStringLiteral("JBFHX9CSUMMI2IFV")), 59));
    EXPECT_EQ(token->Secret, QStringLiteral("JBFHX9CSUMMI2IFV"));
}

TEST_F(SecretRepair, CharacterThatCarriesBytesIsKeptAndDecodedLeniently)
{
    // 18 characters (remainder 2) with non-zero leftover bits: the strict decoder refuses, dropping one changes bytes.
    const QString secret = QStringLiteral("JBWDO4VUGRAF8CLGTA");
    const auto token = tokenWith(secret);
    // Here the code comes from lenientDecode of the unchanged text, and the stored secret is left
    // alone.
    EXPECT_EQ(token->refreshCode(second), codeOf(Base32::lenientDecode(secret), 59));
    EXPECT_EQ(token->Secret, secret);
    EXPECT_TRUE(writtenBack.isEmpty());
}

TEST_F(SecretRepair, SharedInstanceReturnsTheRepairButStoresNothing)
{
    CoreOTP& shared = CoreOTP::shared();
    // shared has no model, so a repair is only returned. The result keeps the input's lower case,
    // while the token-bound repair above stores upper case.
    EXPECT_FALSE(shared.model);
    EXPECT_EQ(shared.correctTrailingCharacters(QStringLiteral("jbswy3dpehpk3pxpa")),
              QStringLiteral("jbswy3dpehpk3pxp"));
    // Empty input stays empty, and "JB SW" comes back unchanged because its blank is inside the
    // text.
    EXPECT_EQ(shared.correctTrailingCharacters(QString()), QString());
    EXPECT_EQ(shared.correctTrailingCharacters(QStringLiteral("JB SW")), QStringLiteral("JB SW"));
    // A last character made of two code units goes as one.
    EXPECT_EQ(shared.correctTrailingCharacters(QStringLiteral("JBFHX9CSUMMI2IFV\r\n")),
              QStringLiteral("JBFHX9CSUMMI2IFV"));
    EXPECT_TRUE(writtenBack.isEmpty());
}

TEST_F(SecretRepair, DecodeSecretFailsOnlyWhenTheLenientDecodeDoes)
{
    CoreOTP otp;
    // decodeSecret follows lenientDecode. Lower case is folded and the incomplete last character
    // of "MZXW6YTBO" is dropped; only a character outside the alphabet, such as '!', makes it
    // throw.
    EXPECT_EQ(otp.decodeSecret(QStringLiteral("mzxw6ytboi")), QByteArray("foobar"));
    EXPECT_EQ(otp.decodeSecret(QStringLiteral("MZXW6YTBO")), QByteArray("fooba"));
    EXPECT_THROW((void)otp.decodeSecret(QStringLiteral("MZ!W")), Base32::Error);
}

// The repair names the token it mended; no form of the secret reaches the log.
TEST_F(SecretRepair, LogsThatItRepairedButNeverTheSecret)
{
    // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture and
    // collects into this static list instead. The list is cleared first because a static outlives
    // one run of the test.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { messages.append(message); });
    // Enables info output for the category the repair is expected to log to.
    QLoggingCategory::setFilterRules(QStringLiteral("orvane.core.token.info=true"));

    const QString secret = QStringLiteral("JBIQC4DYCQGB3JBMA");
    const auto token = tokenWith(secret);
    (void)token->refreshCode(second);
    // The handler and filter rules are restored before any assertion runs, so a failing check does
    // not leave them in place for later tests.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    ASSERT_FALSE(messages.isEmpty());
    const QByteArray bytes = Base32::decode(QStringLiteral("JBFHX9CSUMMI2IFV"));
    // Each message must name the issuer. It must not contain the repaired secret in any case, the
    // Base64 of its decoded bytes, or the Base64 of the original secret.
    for (const QString& message : std::as_const(messages)) {
        EXPECT_TRUE(message.contains(QStringLiteral("Example")));
        EXPECT_FALSE(message.contains(QStringLiteral("JBFHX9CSUMMI2IFV"), Qt::CaseInsensitive));
        EXPECT_FALSE(message.contains(QString::fromLatin1(bytes.toBase64())));
        EXPECT_FALSE(message.contains(StringExt::base64Encoded(secret)));
    }
}

// Codes are asked for every second: a failure is reported when it starts, naming the token but not its secret.
TEST_F(TokenCode, FailingTokenWarnsOnceWhenItStartsToFail)
{
    static QStringList warnings;
    warnings.clear();
    // Keeps only warnings. The static list and the captureless lambda follow the same handler rule
    // as above.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtWarningMsg)
                warnings.append(message);
        });

    const QString broken = QStringLiteral("GEZDG NBVGY3TQOJQ");
    const auto token = tokenWith(broken);
    for (int tick = 0; tick < 3; ++tick)
        EXPECT_EQ(token->refreshCode(second), QString());
    // Three failing refreshes in a row must have produced a single warning.
    const qsizetype afterBrokenSecret = warnings.size();
    token->Secret = kSeed;
    // A success between the two failures makes the period-0 failure a new start, so it warns
    // again, for two warnings in all.
    EXPECT_NE(token->refreshCode(second), QString());
    token->Period = 0;
    for (int tick = 0; tick < 3; ++tick)
        EXPECT_EQ(token->refreshCode(second), QString());
    qInstallMessageHandler(previous);

    EXPECT_EQ(afterBrokenSecret, 1);
    ASSERT_EQ(warnings.size(), 2);
    for (const QString& warning : std::as_const(warnings)) {
        EXPECT_TRUE(warning.contains(QStringLiteral("Example"))) << warning.toStdString();
        // "GEZDG" begins the broken secret, so no part of it may appear in a warning.
        EXPECT_FALSE(warning.contains(QStringLiteral("GEZDG"))) << warning.toStdString();
    }
}

} // namespace
