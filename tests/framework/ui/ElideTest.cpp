// Cutting a name to a width: whole characters only, "…" in place of the rest, the frame around the name whole; a
// token's "Issuer (account)" cut in the issuer first, so tokens of one issuer still read apart. Widths are counted in
// UTF-16 code units (10 each), so a cut by code units instead of characters would fit a width that ends inside a
// surrogate pair or between a letter and its accent, and show up in these rows.
#include "framework/ui/Elide.h"

#include <gtest/gtest.h>

namespace {

qreal unitsWide(const QString& text)
{
    return 10.0 * text.size();
}

struct ElideCase
{
    const char* name;
    ORVANE_ROW_NAME(ElideCase)
    const char16_t* frame;
    const char16_t* text;
    qreal width;
    const char16_t* shown;
};

const ElideCase kCases[] = {
    {"FitsWhole", u"Edit '%1'", u"GitHub", 1000, u"Edit 'GitHub'"},
    {"FitsExactly", u"Edit '%1'", u"GitHub", 130, u"Edit 'GitHub'"},
    {"OneUnitShortIsCut", u"Edit '%1'", u"GitHub", 129, u"Edit 'GitH…'"},
    {"ClosingQuoteKept", u"Edit '%1'", u"GitHub Enterprise", 180, u"Edit 'GitHub Ent…'"},
    {"BlankBeforeTheCutDropped", u"Edit '%1'", u"GitHub Enterprise", 150, u"Edit 'GitHub…'"},
    {"ClosingBracketKept", u"(%1)", u"müller.alice@example.com", 120, u"(müller.al…)"},
    {"NothingFitsKeepsTheFrame", u"Edit '%1'", u"GitHub", 0, u"Edit '…'"},
    {"NoFrame", u"%1", u"alice@example.com", 110, u"alice@exam…"},
    // "u" and a combining diaeresis are one character: never "Mu…".
    {"AccentStaysOnItsLetter", u"%1", u"Mu\u0308ller", 35, u"M…"},
    {"AccentedLetterWhole", u"%1", u"Mu\u0308ller", 45, u"Mu\u0308…"},
    // An emoji outside the BMP is a surrogate pair: never half of it.
    {"SurrogatePairWhole", u"%1", u"😀😀 Team", 40, u"😀…"},
    // A woman and a laptop joined by ZWJ are one character.
    {"JoinedEmojiWhole", u"[%1]", u"👩\u200d💻 Dev", 60, u"[…]"},
    {"JoinedEmojiKept", u"[%1]", u"👩\u200d💻 Dev", 80, u"[👩\u200d💻…]"},
    {"FlagWhole", u"%1", u"🇩🇪 Bank", 40, u"…"},
    {"Cjk", u"Edit '%1'", u"株式会社テスト", 110, u"Edit '株式会…'"},
};

class ElideRule : public ::testing::TestWithParam<ElideCase>
{
};

TEST_P(ElideRule, CutsAfterWholeCharactersAndKeepsTheFrame)
{
    const ElideCase& c = GetParam();
    const QString shown = Elide::framed(QString::fromUtf16(c.frame), QString::fromUtf16(c.text), c.width, unitsWide);
    EXPECT_EQ(shown, QString::fromUtf16(c.shown));
    // The one case where nothing fits aside, what is shown fits.
    if (c.width > 0) {
        EXPECT_LE(unitsWide(shown), c.width);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, ElideRule, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PairCase
{
    ORVANE_ROW_NAME(PairCase)
    const char* name;
    const char16_t* issuer;
    const char16_t* account;
    qreal width;
    const char16_t* shown;
};

const PairCase kPairs[] = {
    {"FitsWhole", u"Initech Global", u"alice", 1000, u"Initech Global (alice)"},
    {"FitsExactly", u"Initech Global", u"alice", 220, u"Initech Global (alice)"},
    {"IssuerGivesWayAccountWhole", u"Initech Global", u"alice", 180, u"Initech G… (alice)"},
    {"BlankBeforeTheCutDropped", u"Initech Global", u"alice", 160, u"Initech… (alice)"},
    {"AccountWholeBesideTheFirstLetter", u"Initech Global", u"alice", 100, u"I… (alice)"},
    {"AccountCutOnlyBesideTheFirstLetter", u"Initech Global", u"alice", 99, u"I… (ali…)"},
    {"NothingFitsKeepsTheFrame", u"Initech Global", u"alice", 0, u"I… (…)"},
    {"OneLetterIssuerStandsWhole", u"X", u"alice", 60, u"X (a…)"},
    // The issuer's first character is whole, never half a surrogate pair.
    {"EmojiIssuerKeptWhole", u"😀 Team", u"alice", 100, u"😀… (ali…)"},
    {"AccentStaysOnItsLetterInTheAccount", u"Initech", u"Mu\u0308ller", 80, u"I… (M…)"},
};

class ElidePair : public ::testing::TestWithParam<PairCase>
{
};

TEST_P(ElidePair, CutsTheIssuerBeforeTheAccount)
{
    const PairCase& c = GetParam();
    const QString frame = QStringLiteral("%1 (%2)");
    const QString shown =
        Elide::pair(frame, QString::fromUtf16(c.issuer), QString::fromUtf16(c.account), c.width, unitsWide);
    EXPECT_EQ(shown, QString::fromUtf16(c.shown));
    if (c.width > 0) {
        EXPECT_LE(unitsWide(shown), c.width);
    }
    // No cut is narrower than the least one, which a label asks the layout for.
    EXPECT_LE(unitsWide(Elide::leastPair(frame, QString::fromUtf16(c.issuer))), unitsWide(shown));
}

INSTANTIATE_TEST_SUITE_P(Names, ElidePair, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
