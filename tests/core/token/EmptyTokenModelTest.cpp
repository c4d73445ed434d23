/*
 * Tests EmptyTokenModel, the editing form for a token. It covers the form's validation of issuer,
 * username and secret, its change tracking, loading and resetting, its content hash, and building
 * a TokenModel from its fields. load copies a stored token in normalised form under a fresh id and
 * keeps that token as originalModel. reset clears the fields but keeps originalModel.
 * makeTokenModel turns the fields back into a token that carries the form's id.
 */
#include "core/token/EmptyTokenModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// A 16-character Base32 secret made of two full blocks, accepted both by the strict decoder and by
// the form.
const QString goodSecret = QStringLiteral("JBFHX9CSUMMI2IFV");

struct ValidationRow
{
    const char* name;
    const char16_t* issuer;
    const char16_t* username;
    const char16_t* secret;
    bool valid;
    ORVANE_ROW_NAME(ValidationRow)
};

// The form's validation rules, in the order they are tested.
constexpr ValidationRow validationRows[] = {
    {"NewForm", u"", u"", u"", false},
    {"Valid", u"Example", u"alice", u"JBFHX9CSUMMI2IFV", true},
    {"IssuerOfTwo", u"Ex", u"alice", u"JBFHX9CSUMMI2IFV", false},
    {"UsernameOfTwo", u"Example", u"al", u"JBFHX9CSUMMI2IFV", false},
    {"NamesOfThree", u"Exa", u"ali", u"JBFHX9CSUMMI2IFV", true},
    {"ThreeCharactersWithBlanks", u" a ", u"b  ", u"JBFHX9CSUMMI2IFV", true},
    // Would be saved as a token with empty names.
    {"IssuerOfThreeBlanks", u"   ", u"alice", u"JBFHX9CSUMMI2IFV", false},
    {"UsernameOfBlanksAndNewline", u"Example", u"  \n", u"JBFHX9CSUMMI2IFV", false},
    // Counted in user-perceived characters: e + combining acute is one.
    {"TwoCharactersOfFourCodeUnits", u"e\u0301e\u0301", u"alice", u"JBFHX9CSUMMI2IFV", false},
    {"ThreeCharactersOfFiveCodeUnits", u"e\u0301e\u0301x", u"alice", u"JBFHX9CSUMMI2IFV", true},
    {"EmptySecret", u"Example", u"alice", u"", false},
    {"LowerCaseSecret", u"Example", u"alice", u"jbakq3syrdoz7pza", false},
    {"PaddedSecret", u"Example", u"alice", u"JBTHE5ODNGOG5FZRHS======", false},
    {"SecretWithInnerBlank", u"Example", u"alice", u"JBSWY3DP EHPK3PXP", false},
    {"SecretOf17IsAnIncompleteBlock", u"Example", u"alice", u"JBIQC4DYCQGB3JBMA", false},
    {"SecretWithStrayBits", u"Example", u"alice", u"JBZPM8ECIUWS1BEFBK", false},
    {"SecretOf18WithoutStrayBits", u"Example", u"alice", u"JBTHE5ODNGOG5FZRHS", true},
};

// The rows show the rules. Issuer and username need at least three user-perceived characters and
// must not be only blanks. The secret must pass the strict decoder and also be upper case with no
// padding or blanks, although Base32::decode itself accepts lower case and padding. In the
// 18-character "…AA" secret the last 'A' leaves zero stray bits, so it passes, while "…AB" leaves
// 01 and fails.
class EmptyTokenModelValidation : public ::testing::TestWithParam<ValidationRow>
{
};

TEST_P(EmptyTokenModelValidation, IsSecretValid)
{
    const ValidationRow row = GetParam();
    EmptyTokenModel form;
    form.setIssuer(QString::fromUtf16(row.issuer));
    form.setUsername(QString::fromUtf16(row.username));
    // Every row sets all three fields, so each row tests the one rule its name gives while the
    // other fields stay valid.
    form.setSecret(QString::fromUtf16(row.secret));
    EXPECT_EQ(form.isSecretValid(), row.valid);
}

INSTANTIATE_TEST_SUITE_P(Rules, EmptyTokenModelValidation, ::testing::ValuesIn(validationRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EmptyTokenModelTest, HasChangesLooksAtTheThreeTextsOnly)
{
    EmptyTokenModel form;
    EXPECT_FALSE(form.hasChanges());
    form.setPeriod(tokenPeriods::extended);
    form.setSynchronizable(0);
    form.setRowIndex(4);
    EXPECT_FALSE(form.hasChanges());

    // The loop uses pointers to member functions, and each setter gets a fresh form, so a change
    // is seen through that one field alone.
    for (void (EmptyTokenModel::*setter)(const QString&) :
         {&EmptyTokenModel::setIssuer, &EmptyTokenModel::setUsername, &EmptyTokenModel::setSecret}) {
        EmptyTokenModel one;
        (one.*setter)(QStringLiteral(" "));
        EXPECT_TRUE(one.hasChanges());
    }
}

// Builds a token as it might be held after outside edits. Period 45 and 9 digits match no option,
// and the secret is lower case with a newline, bypassing the normalisation make applies.
TokenModelPtr storedToken()
{
    auto token = TokenModel::make(QStringLiteral("alice"), QStringLiteral("Example"), tokenPeriods::standard,
                                  tokenDigits::standard, tokenAlgorithms::standard, 4, goodSecret, 0);
    token->Period = 45;
    token->Digits = 9;
    token->Algorithm = QStringLiteral("HMAC-SHA512");
    token->Secret = QStringLiteral("jbakq3syrdoz7pza\n");
    return token;
}

TEST(EmptyTokenModelTest, LoadNormalisesTheTokenUnderANewId)
{
    const TokenModelPtr token = storedToken();
    EmptyTokenModel form;
    // The spy is set up before load so that it counts the notifications load emits.
    QSignalSpy periods(&form, &EmptyTokenModel::PeriodChanged);
    form.load(token);

    EXPECT_NE(form.id(), token->id);
    EXPECT_EQ(form.Username(), QStringLiteral("alice"));
    EXPECT_EQ(form.Issuer(), QStringLiteral("Example"));
    EXPECT_EQ(form.Secret(), goodSecret);
    // Values with no matching option fall back to the defaults: 45 shows as tokenPeriods::standard
    // and 9 as tokenDigits::standard. The secret is trimmed and upper-cased to goodSecret.
    EXPECT_EQ(form.Period(), tokenPeriods::standard) << "45 shows as 30";
    EXPECT_EQ(form.Digits(), tokenDigits::standard) << "9 shows as 6";
    EXPECT_EQ(form.Algorithm(), tokenAlgorithms::sha512);
    EXPECT_EQ(form.RowIndex(), 4);
    EXPECT_EQ(form.Synchronizable(), 0);
    EXPECT_EQ(form.originalModel(), token);
    // A single load emits PeriodChanged exactly once.
    EXPECT_EQ(periods.count(), 1);

    token->Period = 60;
    token->Digits = 7;
    token->Algorithm = QStringLiteral("hmac-sha256");
    // A second load on the same form overwrites its fields. The exact raw values 60 and 7 map to
    // their options, but the lower-case algorithm name does not.
    form.load(token);
    EXPECT_EQ(form.Period(), tokenPeriods::extended);
    EXPECT_EQ(form.Digits(), tokenDigits::medium);
    EXPECT_EQ(form.Algorithm(), tokenAlgorithms::standard) << "names match case-sensitively";
}

TEST(EmptyTokenModelTest, ResetRestoresANewFormButKeepsTheOriginal)
{
    const TokenModelPtr token = storedToken();
    EmptyTokenModel form;
    form.load(token);
    const QUuid loadedId = form.id();
    // reset draws an id distinct from the loaded one and restores the new-form defaults, including
    // Synchronizable 1. originalModel still points at the loaded token.
    form.reset();

    EXPECT_NE(form.id(), loadedId);
    EXPECT_TRUE(form.Username().isEmpty());
    EXPECT_TRUE(form.Issuer().isEmpty());
    EXPECT_TRUE(form.Secret().isEmpty());
    EXPECT_EQ(form.Period(), tokenPeriods::standard);
    EXPECT_EQ(form.Digits(), tokenDigits::standard);
    EXPECT_EQ(form.Algorithm(), tokenAlgorithms::standard);
    EXPECT_EQ(form.RowIndex(), 0);
    EXPECT_EQ(form.Synchronizable(), 1);
    EXPECT_FALSE(form.hasChanges());
    EXPECT_FALSE(form.isSecretValid());
    EXPECT_EQ(form.originalModel(), token);
}

TEST(EmptyTokenModelTest, ContentHashCoversScopeButNotRowOrId)
{
    EmptyTokenModel form;
    form.setUsername(QStringLiteral("alice"));
    form.setIssuer(QStringLiteral("Example"));
    form.setSecret(goodSecret);
    // SHA-1 of {"Algorithm":"HMAC-SHA1","Digits":"6","Issuer":"Example","Period":"30","Secret":"JBFHX9CSUMMI2IFV",
    // "Synchronizable":"1","Username":"alice"}
    const QString golden = QStringLiteral("d39d33df647b59a1989cf0a45926240498196a72");
    // The hash is taken over the JSON shown above, so the row index and id do not enter it.
    // Changing a listed field, such as Synchronizable or Digits, changes the hash.
    EXPECT_EQ(form.contentHash(), golden);

    // Row 9 is set before reset, so the second pass checks that a new id and another row still
    // give the same hash.
    form.setRowIndex(9);
    form.reset();
    form.setUsername(QStringLiteral("alice"));
    form.setIssuer(QStringLiteral("Example"));
    form.setSecret(goodSecret);
    form.setRowIndex(9);
    EXPECT_EQ(form.contentHash(), golden) << "a new id and another row";

    form.setSynchronizable(0);
    EXPECT_NE(form.contentHash(), golden);
    form.setSynchronizable(1);
    form.setDigits(tokenDigits::large);
    EXPECT_NE(form.contentHash(), golden);
}

TEST(EmptyTokenModelTest, MakeTokenModelTrimsNamesKeepsTheFormIdAndPlacesNewTokensLast)
{
    EmptyTokenModel form;
    form.setUsername(QStringLiteral(" alice\n"));
    form.setIssuer(QStringLiteral("Example "));
    form.setSecret(QStringLiteral(" jbakq3syrdoz7pza "));
    form.setPeriod(tokenPeriods::extended);
    form.setDigits(tokenDigits::large);
    form.setAlgorithm(tokenAlgorithms::sha256);
    form.setSynchronizable(0);
    form.setRowIndex(2);

    // Editing (first argument false) keeps the form's own row 2 and ignores the 5. The names are
    // trimmed, the secret is normalised, and TokenID is built from the trimmed names.
    const TokenModelPtr edited = form.makeTokenModel(false, 5);
    EXPECT_EQ(edited->RowIndex, 2);
    EXPECT_EQ(edited->id, form.id());
    EXPECT_EQ(edited->Username, QStringLiteral("alice"));
    EXPECT_EQ(edited->Issuer, QStringLiteral("Example"));
    EXPECT_EQ(edited->TokenID, QStringLiteral("Orvane:alice_Example"));
    EXPECT_EQ(edited->Secret, goodSecret);
    EXPECT_EQ(edited->Period, 60);
    EXPECT_EQ(edited->Digits, 8);
    EXPECT_EQ(edited->Algorithm, QStringLiteral("HMAC-SHA256"));
    EXPECT_EQ(edited->Synchronizable, 0);

    // Adding (true) gives the token row 5 and also writes that row back into the form's RowIndex.
    const TokenModelPtr added = form.makeTokenModel(true, 5);
    EXPECT_EQ(added->RowIndex, 5);
    EXPECT_EQ(form.RowIndex(), 5);
}

} // namespace
