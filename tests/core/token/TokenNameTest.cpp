/*
 * Checks how TokenName builds a title, a detail and a label from an issuer and an account, and how
 * fromLabel reads a label back into a name. Two parameterised gtest suites each take one constexpr
 * row table through ValuesIn, and each row's name field becomes its generated test name.
 */
#include "core/token/TokenName.h"

#include <gtest/gtest.h>

namespace {

// Names as imports, links and other devices hand them in: missing, blank or padded.
struct NameRow
{
    const char* name;
    ORVANE_ROW_NAME(NameRow)
    const char* issuer;
    const char* account;
    const char* title;
    const char* detail;
    const char* label;
};

// Each row gives the issuer and account as handed in, then the expected title, detail and label.
// Blanks around each name are trimmed. With no issuer the account becomes the title and the detail
// stays empty, and with neither name the title is "Unnamed token". For example, "  Echo\n" and "
// bo " give "Echo (bo)".
constexpr NameRow nameRows[] = {
    {"BothNames", "Delta", "dave", "Delta", "dave", "Delta (dave)"},
    {"IssuerOnly", "Delta", "", "Delta", "", "Delta"},
    {"AccountOnly", "", "demo", "demo", "", "demo"},
    {"Neither", "", "", "Unnamed token", "", "Unnamed token"},
    {"BlanksOnly", "   ", " \t\n", "Unnamed token", "", "Unnamed token"},
    {"BlankIssuer", "   ", " lead", "lead", "", "lead"},
    {"PaddedNames", "  Echo\n", " bo ", "Echo", "bo", "Echo (bo)"},
};

class TokenNames : public ::testing::TestWithParam<NameRow>
{
};

TEST_P(TokenNames, StartWithAWordAndCarryNoEmptyBrackets)
{
    const NameRow& row = GetParam();
    const TokenName name = TokenName::of(QString::fromUtf8(row.issuer), QString::fromUtf8(row.account));
    EXPECT_EQ(name.title, QString::fromUtf8(row.title));
    EXPECT_EQ(name.detail, QString::fromUtf8(row.detail));
    EXPECT_EQ(name.label(), QString::fromUtf8(row.label));
    // Read back from its label, as another device's message names it.
    const std::optional<TokenName> read = TokenName::fromLabel(name.label());
    // A label reads back only when it carries an account in brackets, so rows with an empty detail
    // expect nullopt. BothNames must turn "Delta (dave)" back into title Delta and detail dave.
    EXPECT_EQ(read, name.detail.isEmpty() ? std::nullopt : std::optional(name));
}

// The lambda turns each row's name into the test name, so names must be unique and valid gtest
// identifiers.
INSTANTIATE_TEST_SUITE_P(Names, TokenNames, ::testing::ValuesIn(nameRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Labels as a change message carries them, with brackets inside the names.
struct LabelRow
{
    const char* name;
    ORVANE_ROW_NAME(LabelRow)
    const char* label;
    // Null: not a label with an account.
    const char* title;
    const char* detail;
};

// Going by these rows, the account sits in the last bracket pair at the top level. "Delta (EU)
// (dave)" keeps "(EU)" in the title, and "Delta (dave (work))" keeps the inner pair in the detail.
// A label with no text before the pair, with an empty pair or with an unclosed pair reads as
// nullopt.
constexpr LabelRow labelRows[] = {
    {"IssuerAndAccount", "Delta (dave)", "Delta", "dave"},
    {"BracketsInTheIssuer", "Delta (EU) (dave)", "Delta (EU)", "dave"},
    {"BracketsInTheAccount", "Delta (dave (work))", "Delta", "dave (work)"},
    {"NoAccount", "Delta", nullptr, nullptr},
    {"BracketedIssuerAlone", "(dave)", nullptr, nullptr},
    {"Unclosed", "Delta (dave", nullptr, nullptr},
    {"EmptyBrackets", "Delta ()", nullptr, nullptr},
};

class TokenLabels : public ::testing::TestWithParam<LabelRow>
{
};

TEST_P(TokenLabels, ReadBackIssuerAndAccount)
{
    const LabelRow& row = GetParam();
    const std::optional<TokenName> read = TokenName::fromLabel(QString::fromUtf8(row.label));
    // A null title marks a row that must not read as a name, so the detail column is not checked.
    if (!row.title) {
        EXPECT_EQ(read, std::nullopt);
        return;
    }
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->title, QString::fromUtf8(row.title));
    EXPECT_EQ(read->detail, QString::fromUtf8(row.detail));
}

INSTANTIATE_TEST_SUITE_P(Labels, TokenLabels, ::testing::ValuesIn(labelRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
