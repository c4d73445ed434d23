/*
 * Pins JsonText output byte for byte. The compact writer for string maps is checked for escapes
 * and key order. The pretty and compact-sorted styles are checked for nested variants, and number
 * formatting is checked with its non-finite cases. Corekin::jsonString is tested on top of these:
 * the flag picks sorted compact or pretty output, values with no JSON form give std::nullopt, and
 * its pretty output must parse back into the same map.
 */
#include "core/common/JsonText.h"

#include "core/common/Corekin.h"
#include "core/token/TokenModel.h"

#include <QJsonDocument>
#include <QUuid>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Builds from a UTF-16 literal so that astral characters reach the writer as surrogate pairs.
QString u(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Other devices hash this text: its exact bytes are the contract.
TEST(JsonTextCompact, EscapesAndKeyOrderArePinned)
{
    // QMap orders keys by UTF-16 unit, so the writer has to re-sort them itself. Uppercase "B"
    // still comes before "a" and "b".
    const QMap<QString, QString> dictionary{
        {QStringLiteral("b"), u(u"q\"b\\s/\b\f\n\r\t\u0001\u001f\u007f\u00e9\U0001F600")},
        {QStringLiteral("a"), QStringLiteral("")},
        {QStringLiteral("B"), QStringLiteral("upper")},
        {u(u"\uff21"), QStringLiteral("bmp")},        // U+FF21 sorts before U+1F600 by code point,
        {u(u"\U0001F600"), QStringLiteral("astral")}, // though its UTF-16 unit is larger
    };
    const QByteArray expected =
        "{\"B\":\"upper\",\"a\":\"\",\"b\":\"q\\\"b\\\\s\\/\\b\\f\\n\\r\\t\\u0001\\u001f"
        "\x7f\xc3\xa9\xf0\x9f\x98\x80\",\"\xef\xbc\xa1\":\"bmp\",\"\xf0\x9f\x98\x80\":\"astral\"}";
    EXPECT_EQ(JsonText::writeCompact(dictionary), expected);
}

TEST(JsonTextPretty, IndentsByTwoWithSpacedColons)
{
    // Object keeps insertion order. Pretty output follows it (z, list, empty, nested, a), while
    // compactSorted sorts the keys.
    JsonText::Object object{{
        {QStringLiteral("z"), 1},
        {QStringLiteral("list"), QVariantList{true, QVariant::fromValue(nullptr), 2.5, QStringLiteral("a/b")}},
        {QStringLiteral("empty"), QVariantList{}},
        {QStringLiteral("nested"), QVariantMap{{QStringLiteral("k"), QVariantMap{}}}},
        {QStringLiteral("a"), -7LL},
    }};
    // Indentation is two spaces, colons have a space on each side, and empty containers stay on
    // one line as [] and {}.
    const QByteArray expected = R"({
  "z" : 1,
  "list" : [
    true,
    null,
    2.5,
    "a\/b"
  ],
  "empty" : [],
  "nested" : {
    "k" : {}
  },
  "a" : -7
})";
    EXPECT_EQ(JsonText::write(QVariant::fromValue(object), JsonText::Style::pretty), expected);
    EXPECT_EQ(JsonText::write(QVariant::fromValue(object), JsonText::Style::compactSorted),
              QByteArray(R"({"a":-7,"empty":[],"list":[true,null,2.5,"a\/b"],"nested":{"k":{}},"z":1})"));
}

TEST(JsonTextNumbers, IntegralDoublesHaveNoFraction)
{
    const auto write = [](const QVariant& v) { return JsonText::write(v, JsonText::Style::compactSorted); };
    // A double with no fractional part is written without ".0".
    EXPECT_EQ(write(30.0), QByteArray("30"));
    EXPECT_EQ(write(0.1), QByteArray("0.1"));
    EXPECT_EQ(write(-0.5), QByteArray("-0.5"));
    // This value is 2^53+1, which a double cannot hold, so integers must be written without going
    // through double.
    EXPECT_EQ(write(qint64(9007199254740993LL)), QByteArray("9007199254740993"));
    // NaN and infinity have no JSON form, so the whole write gives std::nullopt instead of text.
    EXPECT_EQ(write(std::nan("")), std::nullopt);
    EXPECT_EQ(write(INFINITY), std::nullopt);
}

TEST(CorekinJsonString, SortedCompactOrPrettyAndNoneForNonJson)
{
    const QVariantMap map{{QStringLiteral("b"), 1}, {QStringLiteral("a"), 2}};
    // With true the output is sorted and compact. With false it is pretty, and keys are still in
    // sorted order.
    EXPECT_EQ(Corekin::shared().jsonString(map, true), QStringLiteral(R"({"a":2,"b":1})"));
    EXPECT_EQ(Corekin::shared().jsonString(map, false), QStringLiteral("{\n  \"a\" : 2,\n  \"b\" : 1\n}"));
    // A QUuid or QByteArray anywhere in the value makes the result std::nullopt rather than a
    // string form.
    EXPECT_EQ(Corekin::shared().jsonString(QVariantMap{{QStringLiteral("id"), QVariant::fromValue(QUuid())}}, true),
              std::nullopt);
    EXPECT_EQ(Corekin::shared().jsonString(QVariantList{QByteArray("x")}, false), std::nullopt);
    // A bare string is accepted as a top-level fragment and returned quoted.
    EXPECT_EQ(Corekin::shared().jsonString(QStringLiteral("fragment"), true), QStringLiteral("\"fragment\""));

    // What it writes, a JSON parser reads back.
    const QVariantMap nested{{QStringLiteral("list"), QVariantList{1, u(u"\u00e9\n"), QVariantMap{}}}};
    const auto text = Corekin::shared().jsonString(nested, false);
    ASSERT_TRUE(text);
    // Covers a non-ASCII character, a newline and an empty nested map, all read back unchanged.
    EXPECT_EQ(QJsonDocument::fromJson(text->toUtf8()).toVariant().toMap(), nested);
}

} // namespace
