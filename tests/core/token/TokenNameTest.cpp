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
}

INSTANTIATE_TEST_SUITE_P(Names, TokenNames, ::testing::ValuesIn(nameRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
