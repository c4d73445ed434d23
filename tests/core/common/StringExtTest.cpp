/*
 * Checks StringExt's text helpers and ArrayExt's list moves. Counting, padding and positional
 * access work in user-perceived characters, not UTF-16 units. Whitespace is the Unicode
 * white-space set. wrap adds line breaks after break characters once a line passes its threshold.
 * The encoding helpers go through UTF-8 bytes: Base32 alphabet matching, strict Base64 and SHA-1
 * hex. Each parameterised suite reads its cases from a constant row table and names the generated
 * tests after each row's name.
 */
#include "core/common/StringExt.h"

#include "core/common/ArrayExt.h"

#include <QList>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Builds a QString from a UTF-16 literal, for the test texts with non-Latin code points.
QString utf16(const char16_t* text)
{
    return QString::fromUtf16(text);
}

TEST(StringWhitespace, IsTheUnicodeWhiteSpaceSet)
{
    // NEL, NBSP, ideographic space, line and paragraph separators, vertical tab.
    EXPECT_EQ(StringExt::trimmed(utf16(u"\u0085\u00a0\u3000 a b\u2028\u2029\v")), QStringLiteral("a b"));
    // An em space with tab and newline counts as blank, and a null QString is blank too.
    EXPECT_TRUE(StringExt::isBlank(utf16(u"\t\u2003\n")));
    EXPECT_TRUE(StringExt::isBlank(QString()));
    EXPECT_FALSE(StringExt::isBlank(utf16(u"\u200b"))); // zero-width space is not white space
    // Every white-space character anywhere is removed, including the line separator and NEL, not
    // just those at the ends.
    EXPECT_EQ(StringExt::removingWhitespace(utf16(u" a b\tc\u2028d\u0085e ")), QStringLiteral("abcde"));
    EXPECT_EQ(StringExt::removing(QStringLiteral("1.2.3"), QStringLiteral(".")), QStringLiteral("123"));
    // The whole needle is matched: the "--" goes and the single "-" stays.
    EXPECT_EQ(StringExt::removing(QStringLiteral("a--b-c"), QStringLiteral("--")), QStringLiteral("ab-c"));
    // An empty needle leaves the text unchanged.
    EXPECT_EQ(StringExt::removing(QStringLiteral("abc"), QString()), QStringLiteral("abc"));
}

TEST(StringCharacters, CountsUserPerceivedCharacters)
{
    // Grapheme clusters are counted: e with a combining acute, a joiner-linked family sequence and
    // CRLF each count as one.
    EXPECT_EQ(StringExt::characterCount(utf16(u"e\u0301")), 1);
    EXPECT_EQ(StringExt::characterCount(utf16(u"\U0001F468\u200D\U0001F469\u200D\U0001F467")), 1);
    EXPECT_EQ(StringExt::characterCount(QStringLiteral("\r\n")), 1);
    EXPECT_EQ(StringExt::characterCount(QString()), 0);
}

// One row of the isJSON table: the name labels the generated test, and isJSON is the expected
// answer.
struct ShapeRow
{
    const char* name;
    ORVANE_ROW_NAME(ShapeRow)
    const char16_t* text;
    bool isJSON;
};

// Only the outer shape after trimming blanks is tested. A matching brace or bracket pair passes; a
// lone or mismatched pair, an empty text or a blank one fails.
constexpr ShapeRow kShapes[] = {
    {"BracesInBlanks", u"  {}\n", true},
    {"BracketsInBlanks", u"\t[ ]  ", true},
    {"LoneBrace", u"{", false},
    {"BraceThenBracket", u"{ ]", false},
    {"Empty", u"", false},
    {"OnlyBlanks", u" \n ", false},
    {"Object", u"{\"a\":1}", true},
    {"Text", u"otpauth://totp/a", false},
};

class StringIsJSON : public testing::TestWithParam<ShapeRow>
{
};

TEST_P(StringIsJSON, LooksAtTheShapeOnly)
{
    EXPECT_EQ(StringExt::isJSON(utf16(GetParam().text)), GetParam().isJSON);
}

// The lambda turns each row's name into the generated test's suffix.
INSTANTIATE_TEST_SUITE_P(Cases, StringIsJSON, testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StringSanitized, KeepsLettersDigitsAndSafePunctuationOfAnyScript)
{
    // Spaces, parentheses and the slash are dropped; letters and digits stay.
    EXPECT_EQ(StringExt::sanitized(QStringLiteral("My Bank (old)/alice smith")), QStringLiteral("MyBankoldalicesmith"));
    // Underscore, colon, at sign, hyphen and dot are kept, as are accented letters.
    EXPECT_EQ(StringExt::sanitized(utf16(u"Caf\u00e9_2:a@b-c.d")), utf16(u"Caf\u00e9_2:a@b-c.d"));
    // CJK letters, a combining mark and Arabic-Indic digits are kept; only the spaces are removed.
    EXPECT_EQ(StringExt::sanitized(utf16(u"\u6771\u4eac e\u0301 \u0661\u0662")),
              utf16(u"\u6771\u4eace\u0301\u0661\u0662"));
    // Asterisk, question mark, quote, angle brackets, bar and backslash are all removed.
    EXPECT_EQ(StringExt::sanitized(QStringLiteral("a*b?c\"d<e>f|g\\h")), QStringLiteral("abcdefgh"));
    // Letter-numbers, circled letters and the zero-width joiners are word characters too.
    EXPECT_EQ(StringExt::sanitized(utf16(u"\u216b \u24b6/\u0915\u094d\u200d\u0937 a\u200cb")),
              utf16(u"\u216b\u24b6\u0915\u094d\u200d\u0937a\u200cb"));
}

TEST(StringPositions, PadSubstringAndCharacterClampToTheText)
{
    // Padding fills up to the width. A longer text keeps its last width characters, so "1234" at 3
    // gives "234".
    EXPECT_EQ(StringExt::leftPadded(QStringLiteral("7"), 3, u'0'), QStringLiteral("007"));
    EXPECT_EQ(StringExt::leftPadded(QStringLiteral("1234"), 3, u'0'), QStringLiteral("234"));
    // e with a combining acute is one character, so width 2 adds a single zero.
    EXPECT_EQ(StringExt::leftPadded(utf16(u"e\u0301"), 2, u'0'), utf16(u"0e\u0301"));

    // The text is a, b, precomposed é, e with a combining acute, and c: five characters in six
    // UTF-16 units.
    const QString text = utf16(u"ab\u00e9e\u0301c");
    // Index 3 is the combined e. Index 5 is past the end and -1 is before the start, and both give
    // an empty string.
    EXPECT_EQ(StringExt::character(text, 3), utf16(u"e\u0301"));
    EXPECT_EQ(StringExt::character(text, 5), QString());
    EXPECT_EQ(StringExt::character(text, -1), QString());
    // Out-of-range bounds are clamped into the text: a start of -3 acts as 0, and an end of 99 as
    // the text's end.
    EXPECT_EQ(StringExt::substring(text, -3, 2), QStringLiteral("ab"));
    EXPECT_EQ(StringExt::substring(text, 1, 99), utf16(u"b\u00e9e\u0301c"));
    // Index 4 counts characters, so it lands on "c" and not on the combining unit.
    EXPECT_EQ(StringExt::substringFrom(text, 4), QStringLiteral("c"));
    EXPECT_EQ(StringExt::substringTo(text, -1), QString());
    EXPECT_EQ(StringExt::substringTo(text, 99), text);
}

TEST(StringWrap, BreaksAfterTheFirstBreakCharacterFromWidthMinusEight)
{
    // A text with no break character gets no line break, even at the full width.
    const QString forty(40, u'x');
    EXPECT_EQ(StringExt::wrap(forty, 40), forty);

    // 31 letters, then a letter at 32 (pending), then "," at 33 takes the break.
    const QString text = QString(32, u'a') + QStringLiteral(",bbb cccc");
    // The comma at character 33 is the first break character at or after 32, so the line ends
    // right after it.
    EXPECT_EQ(StringExt::wrap(text, 40), QString(32, u'a') + QStringLiteral(",\nbbb cccc"));
    // A break character exactly at 32 breaks there, and one that ends the text still gets its line break.
    EXPECT_EQ(StringExt::wrap(QString(31, u'a') + QStringLiteral("/") + QString(9, u'b') + QStringLiteral("."), 40),
              QString(31, u'a') + QStringLiteral("/\n") + QString(9, u'b') + QStringLiteral("."));
    // After the break the count starts over. The 40 b's fill characters 1 to 40, and the period at
    // 41 is the first break character past 32, so a line break follows it at the very end.
    const QString longTail = QString(31, u'a') + QStringLiteral(" ") + QString(40, u'b') + QStringLiteral(".");
    EXPECT_EQ(StringExt::wrap(longTail, 40),
              QString(31, u'a') + QStringLiteral(" \n") + QString(40, u'b') + QStringLiteral(".\n"));
    // An existing line break does not restart the count.
    EXPECT_EQ(StringExt::wrap(QStringLiteral("a\n") + QString(30, u'a') + QStringLiteral(" rest of it"), 40),
              QStringLiteral("a\n") + QString(30, u'a') + QStringLiteral(" \nrest of it"));
    // At width 8 the threshold is zero, and the text comes back unchanged despite its break
    // characters.
    EXPECT_EQ(StringExt::wrap(QStringLiteral("a. b, c/ d e f"), 8), QStringLiteral("a. b, c/ d e f"));
}

TEST(StringWrap, NoLineStartsWithABlank)
{
    // The blanks after a break character end its line instead of starting the next one.
    EXPECT_EQ(StringExt::wrap(QString(32, u'a') + QStringLiteral(",  bbb cccc"), 40),
              QString(32, u'a') + QStringLiteral(",  \nbbb cccc"));

    const QString prompt = QStringLiteral("You have enabled the Cloud Keychain, but we have found Local Tokens in your "
                                          "account. Do you want to Migrate these tokens?");
    const QString wrapped = StringExt::wrap(prompt, 40);
    ASSERT_TRUE(wrapped.contains(u'\n'));
    // Each line of the wrapped prompt is checked, and a failing line is printed with the
    // assertion.
    for (const QString& line : wrapped.split(u'\n'))
        EXPECT_FALSE(line.startsWith(u' ')) << line.toStdString();
    // Only line breaks are added.
    EXPECT_EQ(QString(wrapped).remove(u'\n'), prompt);
}

TEST(StringBase32Alphabet, UpperCaseLettersAndTwoToSeven)
{
    // An empty text matches. Lower case, the padding sign, a space and the digits 1 and 8 each
    // make the match fail.
    EXPECT_TRUE(StringExt::matchesBase32Alphabet(QString()));
    EXPECT_TRUE(StringExt::matchesBase32Alphabet(QStringLiteral("JBSWY3DPEHPK3PXP")));
    EXPECT_FALSE(StringExt::matchesBase32Alphabet(QStringLiteral("jbswy3dpehpk3pxp")));
    EXPECT_FALSE(StringExt::matchesBase32Alphabet(QStringLiteral("MZXW6===")));
    EXPECT_FALSE(StringExt::matchesBase32Alphabet(QStringLiteral("MZXW 6")));
    EXPECT_FALSE(StringExt::matchesBase32Alphabet(QStringLiteral("MZXW18")));
}

TEST(StringBase64, StandardAlphabetWithPaddingAndUtf8)
{
    // é takes two UTF-8 bytes, so six bytes encode to eight characters with no padding.
    EXPECT_EQ(StringExt::base64Encoded(utf16(u"h\u00e9llo")), QStringLiteral("aMOpbGxv"));
    EXPECT_EQ(StringExt::base64Decoded(QStringLiteral("aMOpbGxv")), utf16(u"h\u00e9llo"));
    // One byte encodes to two characters plus two padding signs.
    EXPECT_EQ(StringExt::base64Decoded(QStringLiteral("YQ==")), QStringLiteral("a"));
    EXPECT_EQ(StringExt::base64Decoded(QStringLiteral("YQ")), std::nullopt);    // padding required
    EXPECT_EQ(StringExt::base64Decoded(QStringLiteral("YQ\n=")), std::nullopt); // nothing ignored
    EXPECT_EQ(StringExt::base64Decoded(QStringLiteral("a-_b")), std::nullopt);  // URL-safe alphabet
    EXPECT_EQ(StringExt::base64Decoded(QStringLiteral("//79")), std::nullopt);  // bytes that are not UTF-8
}

TEST(StringSha1Hex, IsTheFipsDigestInLowerCaseHex)
{
    // The digest is taken over the UTF-8 bytes and written in lower-case hex, so é hashes its
    // two-byte form.
    EXPECT_EQ(StringExt::sha1Hex(QStringLiteral("abc")), QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_EQ(StringExt::sha1Hex(QString()), QStringLiteral("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
    EXPECT_EQ(StringExt::sha1Hex(utf16(u"\u00e9")), QStringLiteral("bf15be717ac1b080b4f1c456692825891ff5073d"));
}

// One row of the move table: source index, target index and the expected five-element order.
struct MoveRow
{
    const char* name;
    ORVANE_ROW_NAME(MoveRow)
    qsizetype from;
    qsizetype to;
    std::array<int, 5> result;
};

// The element at from is taken out and reinserted so that it ends at index to. For example, 0 to 3
// on 0..4 gives 1, 2, 3, 0, 4. A target past the end, 5 on five elements, leaves the list as it
// was.
constexpr MoveRow kMoves[] = {
    {"Same", 2, 2, {0, 1, 2, 3, 4}},
    {"NeighboursSwapDown", 1, 2, {0, 2, 1, 3, 4}},
    {"NeighboursSwapUp", 3, 2, {0, 1, 3, 2, 4}},
    {"ForwardEndsAtTarget", 0, 3, {1, 2, 3, 0, 4}},
    {"BackwardEndsAtTarget", 4, 1, {0, 4, 1, 2, 3}},
    {"ToLast", 1, 4, {0, 2, 3, 4, 1}},
    {"PastTheEndDoesNothing", 1, 5, {0, 1, 2, 3, 4}},
};

class ArrayMove : public testing::TestWithParam<MoveRow>
{
};

// The same rows run on a QList and a std::vector, so both kinds of container must give the same
// order.
TEST_P(ArrayMove, MovesLikeTheListReorder)
{
    QList<int> list{0, 1, 2, 3, 4};
    ArrayExt::moveFrom(list, GetParam().from, GetParam().to);
    EXPECT_EQ(list, QList<int>(GetParam().result.begin(), GetParam().result.end()));

    std::vector<int> vector{0, 1, 2, 3, 4};
    ArrayExt::moveFrom(vector, GetParam().from, GetParam().to);
    EXPECT_EQ(vector, std::vector<int>(GetParam().result.begin(), GetParam().result.end()));
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrayMove, testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArrayMoveElement, MovesTheFirstEqualElementOrNothing)
{
    // "b" appears twice so that the element moves can show which occurrence is taken.
    QStringList list{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("b")};
    ArrayExt::moveToFront(list, QStringLiteral("c"));
    EXPECT_EQ(list, (QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")}));
    // The first equal "b", at index 2, moves to the front; the later "b" stays last.
    ArrayExt::moveElement(list, QStringLiteral("b"), 0);
    EXPECT_EQ(list, (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));
    // An element not in the list leaves it unchanged.
    ArrayExt::moveToFront(list, QStringLiteral("z"));
    EXPECT_EQ(list, (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));
}

} // namespace
