// What a failing case prints: a QString as its text, a table row and an enum value as their names. No include brings
// the printers in here: test support gives them to every file, and a file that missed them would print bytes.
#include <QString>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

// An enum of a class: its names go in the global namespace, where the class lives.
struct Holder
{
    enum class Kind { first, second };
};
ORVANE_ENUM_NAMES(Holder::Kind, first, second)

namespace {

enum class Way { byPointer = 4, byKey = 1, byMenu };
// Out of order, and leaving a value out.
ORVANE_ENUM_NAMES(Way, byKey, byPointer)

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

TEST(Printers, AnEnumValuePrintsAsItsName)
{
    EXPECT_EQ(::testing::PrintToString(Way::byPointer), "byPointer");
    EXPECT_EQ(::testing::PrintToString(Way::byKey), "byKey");
    EXPECT_EQ(::testing::PrintToString(Way::byMenu), "Way(2)") << "a value without a name shows its number";
    EXPECT_EQ(::testing::PrintToString(Holder::Kind::second), "second");
    EXPECT_EQ(::testing::PrintToString(std::make_tuple(NamedByText{"Ampersand", 24}, Way::byKey)),
              "(Ampersand, byKey)");
    EXPECT_EQ(enumName::of(Holder::Kind::first), "first");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(Way::byKey, Way::byPointer), "byPointer");
}

} // namespace
