/*
 * Tests the values TokenModel derives or normalises: the TokenID built from username and issuer,
 * what make stores unchanged and what it normalises, and the secret normalisation shared by make
 * and setSecret. It also covers the check for non-standard settings and the conversion of raw
 * values into the period, digit and algorithm options.
 */
#include "core/token/TokenModel.h"

#include <gtest/gtest.h>

namespace {

struct TokenIDRow
{
    const char* name;
    ORVANE_ROW_NAME(TokenIDRow)
    const char16_t* username;
    const char16_t* issuer;
    const char16_t* tokenID;
};

// TokenID is "Orvane:", then the username, "_" and the issuer. In these rows, a blank that ends
// the ID is dropped, while the username's leading blank stays because it sits after the prefix.
// Inner blanks also stay.
constexpr TokenIDRow kTokenIDs[] = {
    {"Plain", u"alice", u"Example", u"Orvane:alice_Example"},
    {"IssuerTrailingBlankDropped", u"alice", u"Example ", u"Orvane:alice_Example"},
    {"UsernameLeadingBlankKept", u" alice", u"Example", u"Orvane: alice_Example"},
    {"InnerBlanksKept", u"al ice", u"Ex ample", u"Orvane:al ice_Ex ample"},
    {"BothEmpty", u"", u"", u"Orvane:_"},
};

class TokenID : public testing::TestWithParam<TokenIDRow>
{
};

TEST_P(TokenID, IsDerivedFromUsernameAndIssuer)
{
    const auto& row = GetParam();
    // make and the static makeTokenID must agree on every row.
    const auto token =
        TokenModel::make(QString::fromUtf16(row.username), QString::fromUtf16(row.issuer), tokenPeriods::standard,
                         tokenDigits::standard, tokenAlgorithms::standard, 0, QString(), 1);
    EXPECT_EQ(token->TokenID, QString::fromUtf16(row.tokenID));
    EXPECT_EQ(TokenModel::makeTokenID(QString::fromUtf16(row.username), QString::fromUtf16(row.issuer)),
              QString::fromUtf16(row.tokenID));
}

INSTANTIATE_TEST_SUITE_P(Cases, TokenID, testing::ValuesIn(kTokenIDs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TokenModelMake, TakesOptionsAndNormalisesOnlyTheSecret)
{
    const auto token =
        TokenModel::make(QStringLiteral(" alice"), QStringLiteral("Example "), tokenPeriods::extended,
                         tokenDigits::large, tokenAlgorithms::sha512, 3, QStringLiteral("  jbsw y3dp\n"), 0);
    // Names are stored exactly as given. Only the secret is trimmed and upper-cased, and its inner
    // blank survives.
    EXPECT_EQ(token->Username, QStringLiteral(" alice"));
    EXPECT_EQ(token->Issuer, QStringLiteral("Example "));
    EXPECT_EQ(token->Secret, QStringLiteral("JBSW Y3DP"));
    EXPECT_EQ(token->Period, 60);
    EXPECT_EQ(token->Digits, 8);
    EXPECT_EQ(token->Algorithm, QStringLiteral("HMAC-SHA512"));
    EXPECT_EQ(token->RowIndex, 3);
    EXPECT_EQ(token->Synchronizable, 0);
    // A new token's code is "0" until it is refreshed, and each make draws a fresh, non-null id.
    EXPECT_EQ(token->OTPToken, QStringLiteral("0"));
    EXPECT_EQ(token->warningLine, QStringLiteral("PLEASE DO NOT CHANGE ANYTHING, THIS IS THE TOKEN CONFIGURATION"));
    EXPECT_FALSE(token->id.isNull());
    EXPECT_NE(token->id, TokenModel::make({}, {}, tokenPeriods::standard, tokenDigits::standard,
                                          tokenAlgorithms::standard, 0, {}, 1)
                             ->id);
}

TEST(TokenModelSecret, UpperCasesAndTrimsTheUnicodeWhitespaceSet)
{
    // Trimming covers Unicode whitespace beyond ASCII, such as U+3000, U+0085 and U+2028.
    // Upper-casing is full Unicode, so "ß" grows into "SS".
    EXPECT_EQ(TokenModel::normalizedSecret(QString::fromUtf16(u"\u3000\u0085 abc def\u2028\r\n")),
              QStringLiteral("ABC DEF"));
    EXPECT_EQ(TokenModel::normalizedSecret(QString::fromUtf16(u"stra\u00dfe")), QStringLiteral("STRASSE"));
    const auto token =
        TokenModel::make({}, {}, tokenPeriods::standard, tokenDigits::standard, tokenAlgorithms::standard, 0, {}, 1);
    // setSecret applies the same rule, and padding is not whitespace, so it is kept.
    token->setSecret(QStringLiteral(" mzxw6===\t"));
    EXPECT_EQ(token->Secret, QStringLiteral("MZXW6==="));
}

TEST(TokenModelSettings, NonStandardUnlessThirtySixAndSha1)
{
    const auto token =
        TokenModel::make({}, {}, tokenPeriods::standard, tokenDigits::standard, tokenAlgorithms::standard, 0, {}, 1);
    // Standard means period 30, 6 digits and HMAC-SHA1. Changing any one of them alone makes the
    // settings non-standard.
    EXPECT_FALSE(token->hasNonStandardSettings());
    token->Algorithm = QStringLiteral("HMAC-SHA256");
    EXPECT_TRUE(token->hasNonStandardSettings());
    token->Algorithm = QStringLiteral("HMAC-SHA1");
    token->Period = 45;
    EXPECT_TRUE(token->hasNonStandardSettings());
    token->Period = 30;
    token->Digits = 7;
    EXPECT_TRUE(token->hasNonStandardSettings());
}

TEST(TokenOptions, ConstructFromExactRawValuesOnly)
{
    // The conversions accept only exact raw values and give nullopt otherwise, including for an
    // algorithm name in a different case. rawValue maps an option back to its text.
    EXPECT_EQ(tokenPeriodsFrom(60), tokenPeriods::extended);
    EXPECT_EQ(tokenPeriodsFrom(45), std::nullopt);
    EXPECT_EQ(tokenDigitsFrom(7), tokenDigits::medium);
    EXPECT_EQ(tokenDigitsFrom(9), std::nullopt);
    EXPECT_EQ(tokenAlgorithmsFrom(QStringLiteral("HMAC-SHA256")), tokenAlgorithms::sha256);
    EXPECT_EQ(tokenAlgorithmsFrom(QStringLiteral("hmac-sha256")), std::nullopt);
    EXPECT_EQ(rawValue(tokenAlgorithms::sha512), QStringLiteral("HMAC-SHA512"));
}

} // namespace
