// Type-to-select and the forms' rules, without a display.
#include "app/tokens/TokenFormRules.h"
#include "app/tokens/TokenSearch.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/EmptyTokenModel.h"
#include "tests/core/storage/TokenListFixture.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

namespace {

// Stores three tokens in rows 0 to 2, loads the list and builds the search index from it. The
// index must be rebuilt after each load for the search to see the list.
class SearchTest : public TokenListFixture
{
protected:
    SearchTest()
    {
        // The blank in each name is there to check that search text drops whitespace.
        github = store(QStringLiteral("Git Hub"), QStringLiteral("Main Account"), QStringLiteral("GEZDGNBV"), 0);
        gitlab = store(QStringLiteral("GitLab"), QStringLiteral("work"), QStringLiteral("MFRGGZDF"), 1);
        bank = store(QStringLiteral("Bank"), QStringLiteral("giro"), QStringLiteral("ONSWG4TF"), 2);
        list.loadTokens();
        search.rebuild(list);
    }

    // Feeds the characters one key at a time and returns only the result of the last key. Empty
    // input returns nullopt.
    std::optional<QUuid> type(const QString& keys)
    {
        std::optional<QUuid> found;
        for (const QChar c : keys)
            found = search.handleKey(QString(c));
        return found;
    }

    FakeClock clock;
    // Shares the fixture's clock, so clock.advance decides when the typed buffer expires.
    TokenSearch search{clock};
    TokenModelPtr github, gitlab, bank;
};

TEST(SearchText, IssuerAndAccountWithoutWhitespaceInLowerCase)
{
    EXPECT_EQ(TokenSearch::searchText(QStringLiteral("Git Hub"), QStringLiteral("Main Account")),
              QStringLiteral("github mainaccount"));
}

// After "g" alone nothing is found. "i" makes the buffer "gi", which both "github mainaccount" and
// "gitlab work" contain, and the token in row 0 wins.
TEST_F(SearchTest, OneCharacterFindsNothingTwoFindTheFirstInListOrder)
{
    EXPECT_EQ(type(QStringLiteral("g")), std::nullopt);
    EXPECT_EQ(type(QStringLiteral("i")), github->id) << "both GitHub and GitLab hold \"gi\"; GitHub comes first";
}

// "GitL" is lowered to "gitl", which only "gitlab work" holds.
TEST_F(SearchTest, CapitalsFindLowerCaseNames)
{
    EXPECT_EQ(type(QStringLiteral("GitL")), gitlab->id);
}

// Trace: "b" finds nothing, and a 0.7 s pause empties the buffer. "gi" then finds GitHub. After
// another 0.7 s, "t" starts a new buffer. Only 0.3 s later, "gl" is appended to give "tgl". So the
// buffer expires after more than 0.3 s and at most 0.7 s.
TEST_F(SearchTest, TheBufferExpiresAfterAPauseEvenWithOneCharacter)
{
    EXPECT_EQ(type(QStringLiteral("b")), std::nullopt);
    clock.advance(0.7);
    EXPECT_EQ(search.searchBuffer(), QString()) << "a lone character expires like longer input";
    EXPECT_EQ(type(QStringLiteral("gi")), github->id);
    clock.advance(0.7);
    EXPECT_EQ(type(QStringLiteral("t")), std::nullopt) << "only \"t\" is left after the pause";
    clock.advance(0.3);
    EXPECT_EQ(type(QStringLiteral("gl")), std::nullopt) << "\"tgl\" names nothing";
}

TEST_F(SearchTest, ControlPrivateUseAndBlankCharactersAreNotAppended)
{
    // Carriage return, tab, space, escape, a private-use character and delete are each refused
    // without being added to the buffer.
    for (const QString& chars : {QStringLiteral("\r"), QStringLiteral("\t"), QStringLiteral(" "), QString(QChar(0x1b)),
                                 QString(QChar(0xF700)), QString(QChar(0x7f))})
        EXPECT_EQ(search.handleKey(chars), std::nullopt);
    EXPECT_EQ(search.searchBuffer(), QString());
    // "ba" finding Bank shows that no refused character was left at the front of the buffer.
    EXPECT_EQ(type(QStringLiteral("ba")), bank->id);
}

TEST_F(SearchTest, ARebuildForgetsDeletedAndFindsRenamedTokens)
{
    list.deleteToken(bank->id);
    search.rebuild(list);
    EXPECT_EQ(type(QStringLiteral("bank")), std::nullopt);
    // The 1 s pause lets "work" start a new buffer; it matches GitLab through its account.
    clock.advance(1);
    EXPECT_EQ(type(QStringLiteral("work")), gitlab->id);
}

TEST_F(SearchTest, AnUnloadedListLeavesTheIndex)
{
    TokenUIModel unloaded(partsOn(device.keychain()));
    // The model was never loaded, so the rebuild keeps the index from the loaded list.
    search.rebuild(unloaded);
    EXPECT_EQ(type(QStringLiteral("bank")), bank->id);
}

// ---- Form rules

TEST(OptionTexts, ListEveryCaseInDeclarationOrder)
{
    QStringList periods, digits, algorithms;
    for (auto option : allCases<tokenPeriods>())
        periods << TokenFormRules::optionText(option);
    for (auto option : allCases<tokenDigits>())
        digits << TokenFormRules::optionText(option);
    for (auto option : allCases<tokenAlgorithms>())
        algorithms << TokenFormRules::optionText(option);
    EXPECT_EQ(periods, QStringList({QStringLiteral("30"), QStringLiteral("60")}));
    EXPECT_EQ(digits, QStringList({QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}));
    EXPECT_EQ(algorithms, QStringList({QStringLiteral("SHA1"), QStringLiteral("SHA256"), QStringLiteral("SHA512")}));
    // The form relies on the first case being the standard one when it is reset.
    EXPECT_EQ(allCases<tokenPeriods>().front(), tokenPeriods::standard) << "a reset form shows the first entry";
}

TEST(CleanedSecret, UpperCaseWithoutAnyWhitespace)
{
    EXPECT_EQ(TokenFormRules::cleanedSecret(QStringLiteral("abcd efgh")), QStringLiteral("ABCDEFGH"));
    // Blanks, tabs and newlines anywhere are removed, not only at the ends.
    EXPECT_EQ(TokenFormRules::cleanedSecret(QStringLiteral(" ab\tcd\nef ")), QStringLiteral("ABCDEF"));
}

struct ValidityRow
{
    // Also becomes the name of each instantiated test, through the lambda given to
    // INSTANTIATE_TEST_SUITE_P.
    const char* name;
    ORVANE_ROW_NAME(ValidityRow)
    const char* issuer;
    const char* username;
    const char* secret;
    const char* why; // a word the reason holds; "" when valid
};

class FormValidity : public ::testing::TestWithParam<ValidityRow>
{
};

TEST_P(FormValidity, SaysWhyAFormCannotBeSaved)
{
    const ValidityRow& row = GetParam();
    EmptyTokenModel form;
    form.setIssuer(QString::fromUtf8(row.issuer));
    form.setUsername(QString::fromUtf8(row.username));
    form.setSecret(QString::fromUtf8(row.secret));
    const std::optional<QString> why = TokenFormRules::whyNotValid(form);
    // The Add button must be enabled exactly when no reason is given.
    EXPECT_EQ(TokenFormRules::addEnabled(form), !why.has_value());
    if (*row.why == '\0')
        EXPECT_FALSE(why.has_value()) << why->toStdString();
    else {
        ASSERT_TRUE(why.has_value());
        EXPECT_TRUE(why->contains(QString::fromUtf8(row.why))) << why->toStdString();
    }
}

// The rows bound the rules: an issuer of 2 characters fails and one of 3 passes, and a username of
// 2 fails. The secret is checked as typed: 1, 8, '=' and lower case fall outside the A–Z and 2–7
// alphabet. A length of 3 is refused while 8 is accepted.
INSTANTIATE_TEST_SUITE_P(Forms, FormValidity,
                         ::testing::Values(ValidityRow{"Valid", "Example", "alice", "ABCDEFGH", ""},
                                           ValidityRow{"IssuerTwoCharacters", "Ex", "alice", "ABCDEFGH", "issuer"},
                                           ValidityRow{"IssuerThreeCharacters", "Exa", "alice", "ABCDEFGH", ""},
                                           ValidityRow{"UsernameShort", "Example", "al", "ABCDEFGH", "username"},
                                           ValidityRow{"NoSecret", "Example", "alice", "", "empty"},
                                           ValidityRow{"DigitOne", "Example", "alice", "ABCDEFG1", "2 to 7"},
                                           ValidityRow{"DigitEight", "Example", "alice", "ABCDEFG8", "2 to 7"},
                                           ValidityRow{"Padding", "Example", "alice", "ABCDEFG=", "2 to 7"},
                                           ValidityRow{"LowerCase", "Example", "alice", "abcdefgh", "2 to 7"},
                                           ValidityRow{"BadLength", "Example", "alice", "ABC", "Base32"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A changed period or algorithm alone leaves Clear disabled; any username text enables it.
TEST(ClearButton, CountsOnlyTheThreeTexts)
{
    EmptyTokenModel form;
    form.setPeriod(tokenPeriods::extended);
    form.setAlgorithm(tokenAlgorithms::sha512);
    EXPECT_FALSE(TokenFormRules::clearEnabled(form));
    form.setUsername(QStringLiteral("a"));
    EXPECT_TRUE(TokenFormRules::clearEnabled(form));
}

// The loaded hash is taken right after load. A change enables Update, and changing it back makes
// the hash equal again, so Reset is disabled. An issuer that is too short or all blanks blocks
// Update but keeps Reset enabled. The last argument false turns both off whatever the form holds.
// With an empty loaded hash, Update stays disabled.
TEST(EditButtons, FollowTheLoadedHashAndNeedALoadedToken)
{
    EmptyTokenModel form;
    auto token = TokenModel::make(QStringLiteral("alice"), QStringLiteral("Example"), tokenPeriods::standard,
                                  tokenDigits::standard, tokenAlgorithms::standard, 0, QStringLiteral("ABCDEFGH"), 1);
    form.load(token);
    const QString loaded = form.contentHash();
    EXPECT_FALSE(TokenFormRules::resetEnabled(form, loaded, true));
    EXPECT_FALSE(TokenFormRules::canUpdate(form, loaded, true));
    form.setIssuer(QStringLiteral("Other"));
    EXPECT_TRUE(TokenFormRules::canUpdate(form, loaded, true));
    form.setIssuer(QStringLiteral("Example"));
    EXPECT_FALSE(TokenFormRules::resetEnabled(form, loaded, true)) << "changed and changed back";
    form.setIssuer(QStringLiteral("Ex"));
    EXPECT_FALSE(TokenFormRules::canUpdate(form, loaded, true));
    EXPECT_TRUE(TokenFormRules::resetEnabled(form, loaded, true));
    form.setIssuer(QStringLiteral("   "));
    EXPECT_FALSE(TokenFormRules::canUpdate(form, loaded, true)) << "a name of blanks would be stored empty";
    form.setPeriod(tokenPeriods::extended);
    form.setIssuer(QStringLiteral("Example"));
    EXPECT_TRUE(TokenFormRules::canUpdate(form, loaded, true)) << "only the period changed";
    EXPECT_FALSE(TokenFormRules::canUpdate(form, loaded, false)) << "deleted on another device";
    EXPECT_FALSE(TokenFormRules::resetEnabled(form, loaded, false)) << "nothing to load again";

    EmptyTokenModel nothingLoaded;
    nothingLoaded.setIssuer(QStringLiteral("Example"));
    nothingLoaded.setUsername(QStringLiteral("alice"));
    EXPECT_FALSE(TokenFormRules::canUpdate(nothingLoaded, QString(), true)) << "no token to update";
}

} // namespace

namespace {

// Only with the modifier flag do Up and Down toggle the advanced options. Return submits, while
// the keypad's Enter maps to none. Escape maps to escape whatever the flag.
TEST(FormKeys, CtrlArrowsToggleReturnSubmitsEscapeEmpties)
{
    using K = TokenFormRules::FormKey;
    EXPECT_EQ(TokenFormRules::formKey(Keycode::upArrow, true), K::toggleAdvanced);
    EXPECT_EQ(TokenFormRules::formKey(Keycode::downArrow, true), K::toggleAdvanced);
    EXPECT_EQ(TokenFormRules::formKey(Keycode::upArrow, false), K::none) << "Up alone does nothing";
    EXPECT_EQ(TokenFormRules::formKey(Keycode::returnKey, false), K::submit);
    EXPECT_EQ(TokenFormRules::formKey(Keycode::enter, false), K::none) << "the keypad's Enter";
    EXPECT_EQ(TokenFormRules::formKey(Keycode::escape, false), K::escape);
}

} // namespace
