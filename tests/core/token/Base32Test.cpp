/*
 * Checks the Base32 codec against the RFC 4648 vectors and pins down how its two decoders differ.
 * decode is strict and reports each failure by throwing a Base32::Error, whose value the tables
 * record. lenientDecode repairs what it can and throws only nonAlphabetCharacter. Each table row
 * is one parameterised case, named by its first field.
 */
#include "core/token/Base32.h"

#include <gtest/gtest.h>

namespace {

struct Rfc4648Row
{
    const char* name;
    ORVANE_ROW_NAME(Rfc4648Row)
    const char* bytes;
    const char* text;
};

// RFC 4648 section 10.
constexpr Rfc4648Row kRfc4648[] = {
    {"Empty", "", ""},
    {"F", "f", "MY======"},
    {"Fo", "fo", "MZXQ===="},
    {"Foo", "foo", "MZXW6==="},
    {"Foob", "foob", "MZXW6YQ="},
    {"Fooba", "fooba", "MZXW6YTB"},
    {"Foobar", "foobar", "MZXW6YTBOI======"},
};

class Base32Rfc4648 : public testing::TestWithParam<Rfc4648Row>
{
};

TEST_P(Base32Rfc4648, EncodesAndDecodesBothWays)
{
    const QByteArray bytes(GetParam().bytes);
    const QString text = QString::fromLatin1(GetParam().text);
    EXPECT_EQ(Base32::encode(bytes), text);
    EXPECT_EQ(Base32::decode(text), bytes);
    EXPECT_EQ(Base32::lenientDecode(text), bytes);
}

// The row's name field becomes the case name, so it must be unique and made only of letters,
// digits and underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(Rfc4648Section10, Base32Rfc4648, testing::ValuesIn(kRfc4648),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Base32Encode, EveryLengthRoundTripsThroughTheStrictDecoder)
{
    QByteArray bytes;
    // Each text is encoded before the append, so lengths 0 through 41 are covered and each
    // remainder modulo 5 occurs at least eight times. Every encoding must be padded to a multiple
    // of 8 characters.
    for (int length = 0; length < 42; ++length) {
        const QString text = Base32::encode(bytes);
        EXPECT_EQ(text.size() % 8, 0);
        EXPECT_EQ(Base32::decode(text), bytes) << length;
        // Gives varied byte values: length 0 appends 41, length 1 appends 114, and length 3
        // appends 260 & 0xFF = 4.
        bytes.append(char((length * 73 + 41) & 0xFF));
    }
}

struct StrictRow
{
    const char* name;
    ORVANE_ROW_NAME(StrictRow)
    const char16_t* text;
    const char* bytes; // nullptr when the decode fails
    Base32::Error error;
};

// The rows show the strict rules. Case is folded, and trailing padding of any count is dropped;
// after that, the length modulo 8 must not be 1, 3 or 6. A non-ASCII character is reported before
// the length, and an ASCII non-alphabet character after it: TrailingNewline is 9 long, so it fails
// on length. Stray bits are the unused low bits of the last character. "MY" gives 01100 11000: 8
// bits make "f" and the last two are zero. "MZ" leaves 01 and is refused.
constexpr StrictRow kStrict[] = {
    {"LowerCase", u"mzxw6ytboi", "foobar", {}},
    {"NoPadding", u"MZXW6YQ", "foob", {}},
    {"ExcessPadding", u"MY==========", "f", {}},
    {"OnlyPadding", u"========", "", {}},
    {"RemainderOne", u"MZXW6YTBO", nullptr, Base32::Error::incompleteBlock},
    {"RemainderThree", u"ABC", nullptr, Base32::Error::incompleteBlock},
    {"RemainderSix", u"MZXW6Y", nullptr, Base32::Error::incompleteBlock},
    {"NonAsciiBeforeLengthTest", u"MZXW6YTB\u00e9", nullptr, Base32::Error::nonAlphabetCharacter},
    {"PadInsideText", u"MY=AMZXQ", nullptr, Base32::Error::nonAlphabetCharacter},
    {"DigitOne", u"MZXW6YT1", nullptr, Base32::Error::nonAlphabetCharacter},
    {"InnerBlank", u"MZXW 6YQ", nullptr, Base32::Error::nonAlphabetCharacter},
    {"TrailingNewline", u"MZXW6YTB\n", nullptr, Base32::Error::incompleteBlock},
    {"StrayBitsTwoChars", u"MZ", nullptr, Base32::Error::strayBits},
    {"StrayBitsFourChars", u"MZXR", nullptr, Base32::Error::strayBits},
    {"StrayBitsFiveChars", u"MZXW7", nullptr, Base32::Error::strayBits},
    {"StrayBitsSevenChars", u"MZXW6YR", nullptr, Base32::Error::strayBits},
    {"BadCharacterBeforeStrayBits", u"M1", nullptr, Base32::Error::nonAlphabetCharacter},
};

class Base32Strict : public testing::TestWithParam<StrictRow>
{
};

TEST_P(Base32Strict, AcceptsOnlyWellFormedText)
{
    const auto& row = GetParam();
    const QString text = QString::fromUtf16(row.text);
    // When bytes is set, the text must decode to exactly those bytes. When it is null, the decode
    // must throw row.error.
    if (row.bytes) {
        EXPECT_EQ(Base32::decode(text), QByteArray(row.bytes));
        return;
    }
    // The FAIL after the call catches a decode that returns instead of throwing. Only the enum
    // type is caught, so a throw of any other type escapes and fails the test.
    try {
        (void)Base32::decode(text);
        FAIL() << "decoded";
    } catch (Base32::Error error) {
        EXPECT_EQ(error, row.error);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Base32Strict, testing::ValuesIn(kStrict),
                         [](const auto& info) { return std::string(info.param.name); });

struct LenientRow
{
    const char* name;
    ORVANE_ROW_NAME(LenientRow)
    const char16_t* text;
    const char* bytes; // nullptr: nonAlphabetCharacter
};

// The rows show the lenient rules. Case is folded, and padding is trimmed at both ends, then
// whitespace at both ends, including U+2028 and U+0085. An incomplete last character and nonzero
// stray bits are dropped rather than refused, so "MZ" still gives "f". Padding goes before
// whitespace, so "MZXW6YTBOI==\n" still holds "==" once the newline is gone and fails as inner
// text. Inner blanks, digits outside 2 to 7 and combining marks also fail.
constexpr LenientRow kLenient[] = {
    {"FoldsCaseAndTrimsPadding", u"mzxw6ytboi======", "foobar"},
    {"TrimsWhitespaceAtBothEnds", u" \t\u2028MZXW6YTBOI\u0085\n", "foobar"},
    {"DropsIncompleteTrailingBits", u"MZXW6YTBO", "fooba"},
    {"IgnoresStrayBits", u"MZ", "f"},
    {"LeadingPadding", u"==MY", "f"},
    {"PadTrimmedBeforeWhitespaceStays", u"MZXW6YTBOI==\n", nullptr},
    {"InnerBlank", u"MZXW 6YQ", nullptr},
    {"DigitOne", u"MZXW1", nullptr},
    {"CombiningMark", u"MZXW6Y\u0301", nullptr},
    {"Empty", u"", ""},
};

class Base32Lenient : public testing::TestWithParam<LenientRow>
{
};

TEST_P(Base32Lenient, DecodesWhatTheRepairNeeds)
{
    const auto& row = GetParam();
    const QString text = QString::fromUtf16(row.text);
    if (row.bytes) {
        EXPECT_EQ(Base32::lenientDecode(text), QByteArray(row.bytes));
        return;
    }
    // Every lenient failure in the table must be nonAlphabetCharacter.
    try {
        (void)Base32::lenientDecode(text);
        FAIL() << "decoded";
    } catch (Base32::Error error) {
        EXPECT_EQ(error, Base32::Error::nonAlphabetCharacter);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Base32Lenient, testing::ValuesIn(kLenient),
                         [](const auto& info) { return std::string(info.param.name); });

// lenientDecode folds case with full Unicode upper-casing, which can lengthen the text before it
// is decoded.
TEST(Base32Lenient, UsesFullUnicodeUpperCasing)
{
    // "ß" upper-cases to "SS", two alphabet characters.
    EXPECT_EQ(Base32::lenientDecode(QString::fromUtf16(u"\u00df")), Base32::lenientDecode(QStringLiteral("SS")));
}

} // namespace
