/*
 * Checks that HotkeyCombination turns a Qt key sequence into an X keysym and an XCB modifier mask.
 * It also checks how a combination matches the state of a key event. A parameterised table passes
 * each sequence string through QKeySequence::fromString into fromKeySequence and compares the
 * result with an optional expected combination; nullopt marks sequences that must be refused. A
 * separate test checks that every lock-key mask the combination grabs also matches it, while
 * states with one modifier more or fewer do not.
 */
#include "platform/hotkey/HotkeyCombination.h"

#include <gtest/gtest.h>
#include <xcb/xproto.h>

namespace {

struct SequenceRow
{
    const char* name;
    ORVANE_ROW_NAME(SequenceRow)
    const char* sequence;
    // nullopt when fromKeySequence must refuse the sequence.
    std::optional<HotkeyCombination> expected;
};

class HotkeySequence : public ::testing::TestWithParam<SequenceRow>
{
};

TEST_P(HotkeySequence, MapsToKeysymAndMask)
{
    const auto& row = GetParam();
    EXPECT_EQ(HotkeyCombination::fromKeySequence(QKeySequence::fromString(QString::fromLatin1(row.sequence))),
              row.expected);
}

// Per this table, Qt's Alt corresponds to XCB Mod1 and Meta to Mod4.
constexpr quint16 shift = XCB_MOD_MASK_SHIFT, ctrl = XCB_MOD_MASK_CONTROL, alt = XCB_MOD_MASK_1, super = XCB_MOD_MASK_4;

// Letters map to their lowercase keysym whatever case the sequence uses, and the modifier order in
// the string does not matter. An empty sequence, two chords and a key with no X keysym are all
// refused.
INSTANTIATE_TEST_SUITE_P(Table, HotkeySequence,
                         ::testing::Values(SequenceRow{"DefaultShiftAltCtrlO", "Shift+Alt+Ctrl+O",
                                                       HotkeyCombination{'o', shift | alt | ctrl}},
                                           SequenceRow{"CtrlAltO", "Ctrl+Alt+O", HotkeyCombination{'o', ctrl | alt}},
                                           SequenceRow{"MetaF5", "Meta+F5", HotkeyCombination{0xffc2, super}},
                                           SequenceRow{"Digit", "Ctrl+7", HotkeyCombination{'7', ctrl}},
                                           SequenceRow{"Empty", "", std::nullopt},
                                           SequenceRow{"TwoChords", "Ctrl+A, Ctrl+B", std::nullopt},
                                           SequenceRow{"NoXKey", "Ctrl+Ä", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HotkeyCombination, GrabsEveryLockVariantAndMatchesThemAll)
{
    const HotkeyCombination combo{'o', XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1};
    const auto masks = combo.grabMasks();
    // Every grabbed variant must match, so a press still counts when lock keys add their bits to
    // the state.
    ASSERT_EQ(masks.size(), 4);
    for (const quint16 mask : masks)
        EXPECT_TRUE(combo.matchesState(mask)) << mask;
    // One more modifier than bound is another combination.
    EXPECT_FALSE(combo.matchesState(combo.modifiers | XCB_MOD_MASK_SHIFT));
    // Fewer modifiers than the combination is bound to do not match either.
    EXPECT_FALSE(combo.matchesState(XCB_MOD_MASK_CONTROL));
}

} // namespace
