// The token views' rules, without a display: tile states and texts, the list's decisions, the drag move, the bar,
// the sleep in the background.
#include "app/tokens/BackgroundSleep.h"
#include "app/tokens/CountdownBarRules.h"
#include "app/tokens/DragMoveRule.h"
#include "app/tokens/HoverSelectRule.h"
#include "app/tokens/TileRules.h"
#include "app/tokens/TokenListRules.h"
#include "tests/support/FakeClock.h"

#include <QPoint>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A 30-second cycle begins at 1'700'000'010 (a multiple of 30).
constexpr double cycleStart = 1'700'000'010.0;

// One row of the state table. The offset is counted from the start of the row's own period, so
// each row's expected seconds left can be checked by hand.
struct StateRow
{
    const char* name;
    ORVANE_ROW_NAME(StateRow)
    int period;
    double offset; // seconds after the cycle began
    int secondsLeft;
    TokenStates state;
    bool refused;
};

class TileStateAt : public ::testing::TestWithParam<StateRow>
{
};

// The moment is placed in the cycle and turned into the shown second. The tile rules are then
// checked against that second and the row's period.
TEST_P(TileStateAt, FollowsTheCodesOwnPeriodAndRefusesItsLastSeconds)
{
    const StateRow& row = GetParam();
    // 1'700'000'040 begins a 60-second period as well.
    const double now = (row.period == 60 ? cycleStart + 30.0 : cycleStart) + row.offset;
    // Example: with "GraceFrom8", 21.99 s in plus the 10 ms early publish gives second 22, so 8 s
    // are left. With "LastNormal", 21.98 s in is still second 21, so 9 s are left.
    const qint64 second = TokenTimer::shownSecond(now);
    EXPECT_EQ(TileRules::secondsLeft(second, row.period), row.secondsLeft);
    EXPECT_EQ(TileRules::stateAt(second, row.period), row.state);
    // TileRules::inGrace is expected to be true on exactly the rows marked refused, those with 5
    // or fewer seconds left. It is expected to be false on the rows whose state is
    // TokenStates::inGrace.
    EXPECT_EQ(TileRules::inGrace(second, row.period), row.refused);
}

// The countdown publishes each whole second 10 ms early; the state changes with it. A 60-second code keeps its
// colour and can be copied while the shared 30-second cycle is in its last seconds.
INSTANTIATE_TEST_SUITE_P(Cycle, TileStateAt,
                         ::testing::Values(StateRow{"NewCode", 30, 0.0, 30, TokenStates::isExpired, false},
                                           StateRow{"OneSecondIn", 30, 1.5, 29, TokenStates::isExpired, false},
                                           StateRow{"Normal", 30, 10.0, 20, TokenStates::normal, false},
                                           StateRow{"LastNormal", 30, 21.98, 9, TokenStates::normal, false},
                                           StateRow{"GraceFrom8", 30, 21.99, 8, TokenStates::inGrace, false},
                                           StateRow{"GraceAt6", 30, 24.5, 6, TokenStates::inGrace, false},
                                           StateRow{"RefusedAt5", 30, 24.995, 5, TokenStates::willExpire, true},
                                           StateRow{"RefusedAt1", 30, 29.5, 1, TokenStates::willExpire, true},
                                           StateRow{"NextCycleEarly", 30, 29.995, 30, TokenStates::isExpired, false},
                                           StateRow{"SixtyNewCode", 60, 0.5, 60, TokenStates::isExpired, false},
                                           StateRow{"SixtySecondSecond", 60, 1.5, 59, TokenStates::isExpired, false},
                                           StateRow{"SixtyThirdSecond", 60, 2.5, 58, TokenStates::normal, false},
                                           StateRow{"Sixty33Left", 60, 27.0, 33, TokenStates::normal, false},
                                           StateRow{"Sixty28Left", 60, 32.0, 28, TokenStates::normal, false},
                                           StateRow{"SixtyGraceAt8", 60, 52.0, 8, TokenStates::inGrace, false},
                                           StateRow{"SixtyRefusedAt5", 60, 55.0, 5, TokenStates::willExpire, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Of the four states, only willExpire copies under protection. Grace gets its own colour, and both
// normal and isExpired show the primary colour.
TEST(TileLook, RedAndProtectedOnlyWhenAboutToExpire)
{
    using TileRules::CodeColour;
    EXPECT_EQ(TileRules::lookFor(TokenStates::willExpire).codeColour, CodeColour::red);
    EXPECT_TRUE(TileRules::lookFor(TokenStates::willExpire).protectedCopy);
    EXPECT_EQ(TileRules::lookFor(TokenStates::inGrace).codeColour, CodeColour::grace);
    EXPECT_FALSE(TileRules::lookFor(TokenStates::inGrace).protectedCopy);
    for (TokenStates state : {TokenStates::normal, TokenStates::isExpired}) {
        EXPECT_EQ(TileRules::lookFor(state).codeColour, CodeColour::primary);
        EXPECT_FALSE(TileRules::lookFor(state).protectedCopy);
    }
}

// The preference names a palette colour; a value the palette lacks must still show a selection.
TEST(TileSelectionColour, NamesAPaletteColourWithItsLabel)
{
    // Names the palette lacks, a palette colour that is not a selection colour, and an empty
    // preference all fall back to the default selection colour. The grayblue name passes through
    // as it is.
    const QString fallback = QStringLiteral("token.selected.default");
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("token.selected.default"), fallback},
        {QStringLiteral("token.selected.grayblue"), QStringLiteral("token.selected.grayblue")},
        {QStringLiteral("token.selected.pink"), fallback},
        {QStringLiteral("red.token"), fallback},
        {QString(), fallback},
    };
    // The preference is printed with a failure so the row that failed can be told apart.
    for (const auto& [preference, expected] : rows)
        EXPECT_EQ(TileRules::selectionColour(preference), expected) << preference.toStdString();
}

// One grouping case. For six digits, columns 2 gives groups of three and columns 3 gives groups of
// two. Columns 0 groups like 2, and the last group holds whatever digits remain.
struct CodeRow
{
    const char* name;
    ORVANE_ROW_NAME(CodeRow)
    tokenDigits digits;
    int columns;
    const char* shown;
};

class TileCode : public ::testing::TestWithParam<CodeRow>
{
};

// RFC 6238's SHA-1 seed at T = 59 s gives 94287082 (8 digits); its last 6 and 7 digits are the shorter codes.
TEST_P(TileCode, GroupsTheCodeOfTheMomentAndTrims)
{
    const CodeRow& row = GetParam();
    auto token =
        TokenModel::make(QStringLiteral("alice"), QStringLiteral("Example"), tokenPeriods::standard, row.digits,
                         tokenAlgorithms::standard, 0, QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"), 1);
    // The shown second 59 is passed directly. For example, the seven-digit code 4287082 in groups
    // of two ends with the single digit "2".
    EXPECT_EQ(TileRules::codeText(token.get(), row.columns, 59), QString::fromLatin1(row.shown));
}

INSTANTIATE_TEST_SUITE_P(Grouping, TileCode,
                         ::testing::Values(CodeRow{"SixByThree", tokenDigits::standard, 2, "287 082"},
                                           CodeRow{"SixByThreeColumnsZero", tokenDigits::standard, 0, "287 082"},
                                           CodeRow{"EightByThree", tokenDigits::large, 2, "942 870 82"},
                                           CodeRow{"SixByTwo", tokenDigits::standard, 3, "28 70 82"},
                                           CodeRow{"SevenByTwo", tokenDigits::medium, 3, "42 87 08 2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A null token shows the word "Error". A token with an empty secret shows "0", not a code padded
// to its digit count.
TEST(TileCodeText, ShowsErrorWithoutTokenAndZeroWithoutSecret)
{
    EXPECT_EQ(TileRules::codeText(nullptr, 2, 1'700'000'000), QStringLiteral("Error"));
    auto empty = TokenModel::make(QStringLiteral("bob"), QStringLiteral("Empty"), tokenPeriods::standard,
                                  tokenDigits::standard, tokenAlgorithms::standard, 0, QString(), 1);
    EXPECT_EQ(TileRules::codeText(empty.get(), 2, 1'700'000'000), QStringLiteral("0"));
}

struct FileNameRow
{
    const char* name;
    ORVANE_ROW_NAME(FileNameRow)
    const char* issuer;
    const char* file;
};

class QRFileName : public ::testing::TestWithParam<FileNameRow>
{
};

TEST_P(QRFileName, IsTheIssuerAsStoredInOneFileName)
{
    // Each row's issuer is read as UTF-8, so the multibyte rows are measured in bytes by the final
    // length check.
    const FileNameRow& row = GetParam();
    auto token = TokenModel::make(QStringLiteral("alice"), QString::fromUtf8(row.issuer), tokenPeriods::standard,
                                  tokenDigits::standard, tokenAlgorithms::standard, 0, QStringLiteral("ABCDEFGH"), 1);
    const QString name = TileRules::qrFileName(token.get());
    EXPECT_EQ(name, QString::fromUtf8(row.file));
    // Only the slash is replaced in the rows below, by '-'. Blanks, control characters, dots and
    // '&' are kept as the issuer stores them.
    EXPECT_FALSE(name.contains(u'/'));
    // 255 is a limit on bytes, so the name is converted to UTF-8 before it is measured.
    EXPECT_LE(name.toUtf8().size(), 255) << "the longest name a Linux folder holds";
}

// 130 two-byte letters: 260 bytes, past the 255 a file name may take; 122 of them and "_Token.png" fill it.
const std::string longIssuer = [] {
    std::string text;
    for (int i = 0; i < 130; ++i)
        text += "\u00dc";
    return text;
}();
const std::string longFile = [] {
    // 255 bytes less the 10 of "_Token.png" leaves 245. That space holds 122 two-byte letters (244
    // bytes), and a 123rd would need 246. So the cut keeps whole letters and ends at 254 bytes.
    std::string text;
    for (int i = 0; i < 122; ++i)
        text += "\u00dc";
    return text + "_Token.png";
}();

// Parent-directory segments and a name made only of dots stay in the name; only the slashes become
// '-'. An empty issuer leaves just the suffix.
INSTANTIATE_TEST_SUITE_P(
    Issuers, QRFileName,
    ::testing::Values(FileNameRow{"Plain", "Example", "Example_Token.png"},
                      FileNameRow{"BlanksAtTheEnds", "  Example ", "  Example _Token.png"},
                      FileNameRow{"BlanksInside", "My  Bank", "My  Bank_Token.png"},
                      FileNameRow{"Ampersand", "Smith & Wesson", "Smith & Wesson_Token.png"},
                      FileNameRow{"Slashes", "../../etc/passwd", "..-..-etc-passwd_Token.png"},
                      FileNameRow{"ControlCharacters", "Ex\nam\tple\x01", "Ex\nam\tple\x01_Token.png"},
                      FileNameRow{"OnlyDots", "..", ".._Token.png"}, FileNameRow{"Empty", "", "_Token.png"},
                      FileNameRow{"Unicode", "Bücher.de", "Bücher.de_Token.png"},
                      FileNameRow{"LongerThanAName", longIssuer.c_str(), longFile.c_str()}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a token, the name is built from "exportToken" plus the usual suffix.
TEST(QRFileNameWithoutToken, StartsWithExportToken)
{
    EXPECT_EQ(TileRules::qrFileName(nullptr), QStringLiteral("exportToken_Token.png"));
}

// ---- List

TEST(ListClick, CopiesOnlyInTheDropDownOrWithOneClick)
{
    // A click copies when either flag is set. Only with both flags false does it merely select.
    EXPECT_FALSE(TokenListRules::clickCopies(false, false));
    EXPECT_TRUE(TokenListRules::clickCopies(true, false));
    EXPECT_TRUE(TokenListRules::clickCopies(false, true));
    EXPECT_TRUE(TokenListRules::clickCopies(true, true));
}

TEST(ListKeys, OnlyWhileItsWindowShowsHasFocusAndNoTextFieldHasIt)
{
    // Keys are taken only when the list's window is shown, the key belongs to that window, and no
    // text field holds the keyboard. Any one of these failing refuses the key.
    EXPECT_TRUE(TokenListRules::takesKeys(true, true, false));
    EXPECT_FALSE(TokenListRules::takesKeys(false, true, false)) << "hidden drop-down";
    EXPECT_FALSE(TokenListRules::takesKeys(true, false, false)) << "the key is for another window";
    EXPECT_FALSE(TokenListRules::takesKeys(true, true, true)) << "typing in a form";
}

// command and option are the two modifier flags. hasText says whether the key produces a
// character, and the mapping depends on it for Backspace and letters.
struct KeyRow
{
    const char* name;
    ORVANE_ROW_NAME(KeyRow)
    Keycode key;
    bool command;
    bool option;
    bool hasText;
    TokenListRules::ListAction action;
};

class ListKeyAction : public ::testing::TestWithParam<KeyRow>
{
};

TEST_P(ListKeyAction, MapsTheKey)
{
    const KeyRow& row = GetParam();
    EXPECT_EQ(TokenListRules::actionForKey(row.key, row.command, row.option, row.hasText), row.action);
}

using A = TokenListRules::ListAction;
// Forward Delete asks to delete with or without a modifier. Backspace (deleteKey) asks to delete
// only with the command modifier and otherwise searches. A letter with either modifier is left
// alone as a shortcut.
INSTANTIATE_TEST_SUITE_P(
    Keys, ListKeyAction,
    ::testing::Values(KeyRow{"Down", Keycode::downArrow, false, false, false, A::selectNext},
                      KeyRow{"Up", Keycode::upArrow, false, false, false, A::selectPrevious},
                      KeyRow{"Home", Keycode::home, false, false, false, A::selectFirst},
                      KeyRow{"End", Keycode::end, false, false, false, A::selectLast},
                      KeyRow{"PageUp", Keycode::pageUp, false, false, false, A::selectPageUp},
                      KeyRow{"PageDown", Keycode::pageDown, false, false, false, A::selectPageDown},
                      KeyRow{"Return", Keycode::returnKey, false, false, true, A::copy},
                      KeyRow{"KeypadEnter", Keycode::enter, false, false, true, A::copy},
                      KeyRow{"CtrlDelete", Keycode::forwardDelete, true, false, false, A::confirmDelete},
                      KeyRow{"DeleteAloneAsksToDelete", Keycode::forwardDelete, false, false, false, A::confirmDelete},
                      KeyRow{"CtrlBackspace", Keycode::deleteKey, true, false, true, A::confirmDelete},
                      KeyRow{"DeleteAloneSearches", Keycode::deleteKey, false, false, true, A::search},
                      KeyRow{"Letter", Keycode::g, false, false, true, A::search},
                      KeyRow{"CapitalLetterSearchesToo", Keycode::g, false, false, true, A::search},
                      KeyRow{"CtrlLetterIsAShortcut", Keycode::c, true, false, true, A::none},
                      KeyRow{"AltLetterIsAShortcut", Keycode::c, false, true, true, A::none},
                      KeyRow{"ShiftAlone", Keycode::shift, false, false, false, A::none}),
    [](const auto& info) { return std::string(info.param.name); });

// Seven tiles 60 px tall and 4 px apart fill 444 px; a page moves six on, keeping the edge tile in view.
TEST(ListPages, MoveByAPageLessOneAndStopAtTheEnds)
{
    // Seven tiles take 7 × 60 px, plus 6 gaps of 4 px, which is 444 px. One pixel less fits only
    // six.
    EXPECT_EQ(TokenListRules::tilesPerPage(444, 60, 4), 7);
    EXPECT_EQ(TokenListRules::tilesPerPage(443, 60, 4), 6);
    // Even a view shorter than one tile counts as one tile per page, and a zero tile height also
    // gives one tile per page. This keeps the step below from being zero or negative.
    EXPECT_EQ(TokenListRules::tilesPerPage(30, 60, 4), 1) << "a view shorter than a tile still pages";
    EXPECT_EQ(TokenListRules::tilesPerPage(400, 0, 0), 1) << "nothing measured yet";
    // A page moves by tiles-per-page less one: 0 → 6 → 12 with 7 per page. The result is clamped
    // to the list, so 196 + 6 = 202 stops at 199 and 3 − 6 stops at 0.
    EXPECT_EQ(TokenListRules::pageTarget(0, 200, 7, true), 6);
    EXPECT_EQ(TokenListRules::pageTarget(6, 200, 7, true), 12);
    EXPECT_EQ(TokenListRules::pageTarget(12, 200, 7, false), 6);
    EXPECT_EQ(TokenListRules::pageTarget(196, 200, 7, true), 199);
    EXPECT_EQ(TokenListRules::pageTarget(3, 200, 7, false), 0);
    // With one tile per page, a page less one would be zero, but the case expects a move of one.
    EXPECT_EQ(TokenListRules::pageTarget(5, 200, 1, true), 6) << "one tile a page still moves";
    // With nothing selected (−1), either direction lands on the first tile. An empty list stays at
    // −1.
    EXPECT_EQ(TokenListRules::pageTarget(-1, 200, 7, true), 0) << "nothing selected";
    EXPECT_EQ(TokenListRules::pageTarget(-1, 200, 7, false), 0);
    EXPECT_EQ(TokenListRules::pageTarget(-1, 0, 7, true), -1) << "an empty list";
}

TEST(ListScroll, ClickSelectionsStayPut)
{
    // The argument says whether the selection came from a click. Only selections made some other
    // way scroll into view.
    EXPECT_FALSE(TokenListRules::scrollsToSelection(true));
    EXPECT_TRUE(TokenListRules::scrollsToSelection(false));
}

// Each report of the pointer over a tile, in order, and whether it chooses that tile.
struct HoverRow
{
    // One hover case. The optional rest is fed to the rule before any report, then each report is
    // checked against whether it should choose a tile.
    const char* name;
    ORVANE_ROW_NAME(HoverRow)
    std::optional<QPoint> rest; // where the pointer was as the list came on screen
    std::vector<std::pair<QPoint, bool>> reports;
};

class HoverSelect : public ::testing::TestWithParam<HoverRow>
{
};

// The rule compares each report with the last position it knows: the rest, or the previous report.
// For example, after a report at (520, 90), a return to the resting (500, 90) counts as a move and
// chooses.
TEST_P(HoverSelect, OnlyAPointerThatMovedChoosesATile)
{
    HoverSelectRule rule;
    // Without a rest the rule knows no earlier position, so the first report chooses, as the
    // "NoRestKnown" row expects.
    if (GetParam().rest)
        rule.rest(*GetParam().rest);
    for (std::size_t i = 0; i < GetParam().reports.size(); ++i) {
        const auto& [pointer, chooses] = GetParam().reports.at(i);
        EXPECT_EQ(rule.pointed(pointer), chooses) << "report " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, HoverSelect,
    ::testing::Values(
        HoverRow{"MappedUnderARestingPointer", QPoint(500, 90), {{QPoint(500, 90), false}}},
        HoverRow{"MovedOntoATile", QPoint(500, 90), {{QPoint(500, 120), true}}},
        // Keys scroll another tile under the pointer where it stopped.
        HoverRow{"TilesScrolledUnderAStoppedPointer",
                 QPoint(500, 90),
                 {{QPoint(500, 120), true}, {QPoint(500, 120), false}, {QPoint(500, 120), false}}},
        HoverRow{"MovingOnWithinATile", QPoint(500, 90), {{QPoint(500, 90), false}, {QPoint(501, 90), true}}},
        HoverRow{"BackToWhereItRestedIsAMove", QPoint(500, 90), {{QPoint(520, 90), true}, {QPoint(500, 90), true}}},
        HoverRow{"NoRestKnown", std::nullopt, {{QPoint(500, 90), true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Drag

struct MoveRow
{
    // One drag case. The letters stand for tokens. current is the dragged token and item the tile
    // it entered.
    const char* name;
    ORVANE_ROW_NAME(MoveRow)
    const char* before;
    char current;
    char item;
    const char* after; // "" when nothing moves
};

class DragMove : public ::testing::TestWithParam<MoveRow>
{
};

// Each letter becomes a distinct QUuid with the letter's code in the first field and every other
// field zero. Letters absent from the order, such as 'X', stand for unknown ids.
QUuid idOf(char letter)
{
    return QUuid(static_cast<uint>(letter), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

QList<QUuid> idsOf(const char* letters)
{
    QList<QUuid> ids;
    for (const char* c = letters; *c; ++c)
        ids.append(idOf(*c));
    return ids;
}

// The dragged token is taken out and put in at the index the entered tile had. For example, ABCD
// with A entering C: A goes to index 2, giving BCAD. D entering B goes to index 1, giving ADBC.
TEST_P(DragMove, PutsTheDraggedTokenInTheEnteredSlot)
{
    const MoveRow& row = GetParam();
    const auto moved = DragMoveRule::moved(idsOf(row.before), idOf(row.current), idOf(row.item));
    // An empty expected order means no move: the token entered its own slot, or one of the ids is
    // not in the list.
    if (*row.after == '\0')
        EXPECT_FALSE(moved.has_value());
    else
        EXPECT_EQ(moved, idsOf(row.after));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, DragMove,
    ::testing::Values(MoveRow{"Down", "ABCD", 'A', 'C', "BCAD"}, MoveRow{"Up", "ABCD", 'D', 'B', "ADBC"},
                      MoveRow{"OnToTheLast", "BCAD", 'A', 'D', "BCDA"}, MoveRow{"Neighbour", "ABCD", 'B', 'C', "ACBD"},
                      MoveRow{"OwnSlot", "ABCD", 'B', 'B', ""}, MoveRow{"UnknownSource", "ABCD", 'X', 'B', ""},
                      MoveRow{"UnknownTarget", "ABCD", 'A', 'X', ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The order is carried from step to step as a drag would carry it. Since A always sits just before
// the tile it enters next, each step moves it by exactly one place.
TEST(DragMoveAlong, TheFirstTileDraggedOverEveryOtherEndsLast)
{
    QList<QUuid> order = idsOf("ABCDE");
    for (char item : {'B', 'C', 'D', 'E'}) {
        const auto moved = DragMoveRule::moved(order, idOf('A'), idOf(item));
        ASSERT_TRUE(moved.has_value()) << item;
        EXPECT_EQ(moved->indexOf(idOf('A')), order.indexOf(idOf('A')) + 1) << "one place per step";
        order = *moved;
    }
    EXPECT_EQ(order, idsOf("BCDEA"));
}

// The first argument says whether a list stored the new order. A new order is returned only to
// undo a shown order that no list took. A taken order, or one that never changed, gives nothing.
TEST(DragEnd, RevertsAnOrderNoListTookAndKeepsATakenOne)
{
    const QList<QUuid> before = idsOf("ABC");
    const QList<QUuid> shown = idsOf("BCA");
    EXPECT_EQ(DragMoveRule::orderAfterDrag(false, shown, before), before) << "dropped outside every list";
    EXPECT_FALSE(DragMoveRule::orderAfterDrag(true, shown, before)) << "a list stored the new order";
    EXPECT_FALSE(DragMoveRule::orderAfterDrag(false, before, before)) << "nothing moved";
}

// A view 400 px tall scrolls within 36 px of either edge, faster nearer the edge and the longer the drag is held.
TEST(DragAutoScroll, ScrollsOnlyNearTheEdgesAndSpeedsUp)
{
    // The band is 36 px at each end of a 400 px view. Positions 0–35 scroll up (negative) and
    // 364–399 scroll down (positive), while 36 and 363 are already outside it.
    EXPECT_EQ(DragMoveRule::autoScrollStep(200, 400), 0) << "the middle";
    EXPECT_EQ(DragMoveRule::autoScrollStep(36, 400), 0);
    EXPECT_EQ(DragMoveRule::autoScrollStep(363, 400), 0);
    EXPECT_LT(DragMoveRule::autoScrollStep(35, 400), 0) << "near the top";
    EXPECT_GT(DragMoveRule::autoScrollStep(364, 400), 0) << "near the bottom";
    EXPECT_LT(DragMoveRule::autoScrollStep(0, 400), DragMoveRule::autoScrollStep(30, 400)) << "faster at the edge";
    // Positions past the edge step as fast as the edge itself, so the speed does not keep growing
    // as the pointer leaves the view.
    EXPECT_EQ(DragMoveRule::autoScrollStep(-20, 400), DragMoveRule::autoScrollStep(0, 400)) << "past the edge";
    // Per the case messages, the third argument is how long the drag has been held. At 90 the step
    // is four times the unheld step, and 1000 gives no more than 90 does.
    EXPECT_EQ(DragMoveRule::autoScrollStep(399, 400, 90), 4 * DragMoveRule::autoScrollStep(399, 400)) << "held";
    EXPECT_EQ(DragMoveRule::autoScrollStep(399, 400, 1000), DragMoveRule::autoScrollStep(399, 400, 90));
    // In a 20 px view, 10 px is in no band, yet a 40 px view still scrolls at 2 px. The bands
    // therefore shrink with short views rather than vanishing at a fixed height.
    EXPECT_EQ(DragMoveRule::autoScrollStep(10, 20), 0) << "a view too short for a band";
    EXPECT_NE(DragMoveRule::autoScrollStep(2, 40), 0);
}

// ---- Countdown bar

TEST(BarColour, ByWholeSecondsLeft)
{
    using C = CountdownBarRules::BarColour;
    // The bar goes progress at 8 or more seconds left, accent at 7 and 6, and red at 5 and below.
    // Its accent begins a second later than the tiles' grace colour, which starts at 8.
    const std::pair<int, C> rows[] = {{30, C::progress}, {8, C::progress}, {7, C::accent}, {6, C::accent},
                                      {5, C::red},       {1, C::red},      {0, C::red}};
    for (const auto& [seconds, colour] : rows)
        EXPECT_EQ(CountdownBarRules::colourFor(seconds), colour) << seconds;
}

TEST(BarWidth, FillsAllButTheMinimumAndNeverLessThanIt)
{
    // The width is (track − 8) × seconds left / 30, but never less than 8. For example, (308 − 8)
    // × 15 / 30 = 150, and with 0.5 s left, 300 × 0.5 / 30 = 5 is raised to 8.
    EXPECT_DOUBLE_EQ(CountdownBarRules::barWidth(30, 308), 300);
    EXPECT_DOUBLE_EQ(CountdownBarRules::barWidth(15, 308), 150);
    EXPECT_DOUBLE_EQ(CountdownBarRules::barWidth(0, 308), 8);
    EXPECT_DOUBLE_EQ(CountdownBarRules::barWidth(0.5, 308), 8);
    // A track laid out at width 0 (or not yet laid out) draws the minimum, and the full bar once it has a width.
    EXPECT_DOUBLE_EQ(CountdownBarRules::barWidth(30, 0), 8);
    EXPECT_DOUBLE_EQ(CountdownBarRules::barWidth(30, 108), 100);
}

TEST(BarAnimation, RunsOnlyWhenSwitchedOnCountingAndOnScreen)
{
    // The three flags are the setting, whether the countdown is counting, and whether the window
    // is on screen. All three must be true.
    EXPECT_TRUE(CountdownBarRules::animates(true, true, true));
    EXPECT_FALSE(CountdownBarRules::animates(false, true, true)) << "setting off";
    EXPECT_FALSE(CountdownBarRules::animates(true, false, true)) << "countdown stopped";
    EXPECT_FALSE(CountdownBarRules::animates(true, true, false)) << "hidden window";
}

// The smooth bar runs within the second the countdown shows: full at the update for a new period, as the codes
// change, and never ahead of or behind the codes while the clock has been set and the countdown has yet to follow.
TEST(BarAnimation, ShrinksWithinTheSecondTheCountdownShows)
{
    // The shown second is 10 s into the cycle, so 20 s are left. A quarter of a second into that
    // second gives 19.75.
    const auto shown = static_cast<qint64>(cycleStart) + 10; // 20 s left
    EXPECT_NEAR(CountdownBarRules::smoothSecondsLeft(shown, cycleStart + 10.25), 19.75, 0.02);
    // 10 ms before a new cycle, the countdown already shows the new second, so the bar is full at
    // 30.
    EXPECT_NEAR(CountdownBarRules::smoothSecondsLeft(static_cast<qint64>(cycleStart), cycleStart - 0.01), 30.0, 0.005);
    // The result stays between the shown second's value and one less. A clock set back gives 20,
    // the top of that range, and a clock set an hour on gives 19, the bottom of it.
    EXPECT_DOUBLE_EQ(CountdownBarRules::smoothSecondsLeft(shown, cycleStart - 9.75), 20.0) << "set back 20 s";
    EXPECT_DOUBLE_EQ(CountdownBarRules::smoothSecondsLeft(shown, cycleStart + 3610.25), 19.0) << "set an hour on";
}

// One sleep case. The first two flags are inputs, and the rest are the asleep and counting states
// expected in the background and back in front.
struct SleepRow
{
    const char* name;
    ORVANE_ROW_NAME(SleepRow)
    bool sleepWanted;
    bool countingBefore;
    bool asleepBehind; // in the background
    bool countingBehind;
    bool countingAfter; // back in front
};

class BackgroundSleepRule : public ::testing::TestWithParam<SleepRow>
{
};

TEST_P(BackgroundSleepRule, StopsOnlyWhatItRestarts)
{
    const SleepRow& row = GetParam();
    // The fake clock drives the countdown, and the countdown is started, or left stopped, before
    // the sleep is built, as the row asks.
    FakeClock clock;
    TokenTimer timer(clock);
    if (row.countingBefore)
        timer.start();
    BackgroundSleep sleep(timer, [&row] { return row.sleepWanted; });
    std::vector<bool> announced;
    // Every asleepChanged emission is recorded, so the case can check that each change is
    // announced once and that no announcement comes when nothing changes.
    QObject::connect(&sleep, &BackgroundSleep::asleepChanged,
                     [&announced](bool asleep) { announced.push_back(asleep); });

    sleep.setApplicationActive(false);
    sleep.setApplicationActive(false); // a second report of the same state changes nothing
    EXPECT_EQ(sleep.asleep(), row.asleepBehind);
    EXPECT_EQ(timer.isRunning(), row.countingBehind);

    sleep.setApplicationActive(true);
    EXPECT_FALSE(sleep.asleep());
    EXPECT_EQ(timer.isRunning(), row.countingAfter);
    // Only a case that fell asleep announces anything: true on going to the background, then false
    // on coming back.
    const std::vector<bool> expected = row.asleepBehind ? std::vector<bool>{true, false} : std::vector<bool>{};
    EXPECT_EQ(announced, expected);
}

// In the last row the app is asleep in the background, yet the countdown stays stopped afterwards.
// The sleep restarts only a countdown it stopped itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackgroundSleepRule,
    ::testing::Values(SleepRow{"UnwantedKeepsCounting", false, true, false, true, true},
                      SleepRow{"WantedStopsAndRestarts", true, true, true, false, true},
                      // The drop-down closed or another page: the countdown was not running for the codes.
                      SleepRow{"StoppedCountdownStaysStopped", true, false, true, false, false}),
    [](const ::testing::TestParamInfo<SleepRow>& info) { return std::string(info.param.name); });

} // namespace
