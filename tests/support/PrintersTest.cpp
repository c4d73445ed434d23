// What a failing case prints: a QString as its text, a table row as its name. No include brings the printers in here:
// test support gives them to every file, and a file that missed them would print bytes.
#include <QString>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace {

struct NamedByText
{
    const char* name;
    ORVANE_ROW_NAME(NamedByText)
    int bytes;
};

struct NamedByQString
{
    QString name;
    ORVANE_ROW_NAME(NamedByQString)
};

struct NamedByFunction
{
    const char* page;
    bool dark;
    std::string name() const { return std::string(page) + (dark ? "Dark" : "Light"); }
    ORVANE_ROW_NAME(NamedByFunction)
};

TEST(Printers, AQStringPrintsAsItsTextQuoted)
{
    EXPECT_EQ(::testing::PrintToString(QStringLiteral("Ampersand & Co")), "\"Ampersand & Co\"");
    EXPECT_EQ(::testing::PrintToString(QString()), "\"\"");
    // Beyond ASCII, as gtest shows a std::string: escaped, then as text.
    EXPECT_EQ(::testing::PrintToString(QStringLiteral("Caf\u00e9")),
              ::testing::PrintToString(std::string("Caf\xc3\xa9")));
}

TEST(Printers, AFailingQStringComparisonShowsBothTexts)
{
    const QString stored = QStringLiteral("Gamma");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(stored, QStringLiteral("Delta")), "\"Gamma\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(stored, QStringLiteral("Delta")), "\"Delta\"");
}

TEST(Printers, ARowPrintsAsItsName)
{
    EXPECT_EQ(::testing::PrintToString(NamedByText{"Ampersand", 24}), "Ampersand");
    EXPECT_EQ(::testing::PrintToString(NamedByQString{QStringLiteral("Caf\u00e9")}), "Caf\xc3\xa9");
    EXPECT_EQ(::testing::PrintToString(NamedByFunction{"Glossary", true}), "GlossaryDark");
    EXPECT_EQ(::testing::PrintToString(std::make_tuple(NamedByText{"Ampersand", 24}, false)), "(Ampersand, false)");
}

} // namespace
