// No information screen shows markup characters as typed: its labels are plain text, so "_never_" would read with
// its underscores.
#include "tests/support/LiteralMarkup.h"

#include "ShownTexts.h"
#include "framework/info/InfoTexts.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The checker itself: markup is found, and the plain uses of the same characters are not.
TEST(LiteralMarkup, Checker)
{
    const std::pair<const char*, QStringList> rows[] = {
        {"Tokens will _never_ be synchronized", {QStringLiteral("_never_")}},
        {"a *fine* token and **strong** words", {QStringLiteral("*fine*"), QStringLiteral("**"), QStringLiteral("**")}},
        {"run `orvane --toggle`", {QStringLiteral("`"), QStringLiteral("`")}},
        {"<b>Bold</b> &amp; more", {QStringLiteral("<"), QStringLiteral("<"), QStringLiteral("&amp;")}},
        {"see [the FAQ](https://example.org)", {QStringLiteral("](")}},
        {"## Heading", {QStringLiteral("## ")}},
        {"Issuer_Token.png and snake_case_name", {}},
        {"*) The Issuer has no effect", {}},
        {"2 * 3 = 6, Ctrl+Shift+O, (re-) Enabling", {}},
        {"Issuer *", {}},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(literalMarkup(QString::fromUtf8(text)), expected) << text;
}

class EveryInformationScreen : public ::testing::TestWithParam<Shown>
{
};

TEST_P(EveryInformationScreen, ShowsNoLiteralMarkup)
{
    std::unique_ptr<QWidget> screen = GetParam().build();
    ASSERT_TRUE(screen);
    screen->show();
    const QStringList texts = shownTexts(screen.get());
    EXPECT_FALSE(texts.isEmpty());
    for (const QString& text : texts) {
        // The licence is shown word for word as shipped, its addresses in angle brackets included.
        if (text == InfoTexts::licenceText())
            continue;
        const QStringList found = literalMarkup(text);
        EXPECT_TRUE(found.isEmpty()) << found.join(u' ').toStdString() << " in: " << text.left(160).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryInformationScreen, ::testing::ValuesIn(informationScreens()),
                         [](const auto& info) { return info.param.name.toStdString(); });

} // namespace
