// Where the focus ring shows: wherever the keyboard put the focus or was used since, never where only a click did.
#include "framework/ui/FocusVisibility.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Step = std::function<void(FocusVisibility&)>;

Step click()
{
    return [](FocusVisibility& f) { f.pointerPressed(); };
}
Step key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [k, modifiers](FocusVisibility& f) { f.keyPressed(k, modifiers); };
}
Step shortcut()
{
    return [](FocusVisibility& f) { f.shortcutUsed(); };
}
Step focus(Qt::FocusReason reason)
{
    return [reason](FocusVisibility& f) { f.focusMoved(reason); };
}

struct Row
{
    const char* name;
    ORVANE_ROW_NAME(Row)
    std::vector<Step> steps;
    bool shown;
};

class FocusVisibilityRule : public testing::TestWithParam<Row>
{
};

TEST_P(FocusVisibilityRule, FollowsTheKeyboard)
{
    FocusVisibility rule;
    for (const Step& step : GetParam().steps)
        step(rule);
    EXPECT_EQ(rule.shown(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FocusVisibilityRule,
    testing::Values(
        Row{"BeforeAnyInput", {}, true}, Row{"AClickedControl", {click(), focus(Qt::MouseFocusReason)}, false},
        Row{"FocusByMouseAlone", {focus(Qt::MouseFocusReason)}, false},
        // A window opened by a click takes its first focus on activation.
        Row{"AWindowOpenedByAClick", {click(), focus(Qt::ActiveWindowFocusReason)}, false},
        Row{"AWindowOpenedByAKey", {key(Qt::Key_Return), focus(Qt::ActiveWindowFocusReason)}, true},
        Row{"FocusSetByTheProgramAfterAClick", {click(), focus(Qt::OtherFocusReason)}, false},
        Row{"TabAfterAClick", {click(), key(Qt::Key_Tab), focus(Qt::TabFocusReason)}, true},
        Row{"BacktabAfterAClick",
            {click(), key(Qt::Key_Backtab, Qt::ShiftModifier), focus(Qt::BacktabFocusReason)},
            true},
        // Qt passes the focus on along the chain, with a Tab reason, from a control hidden or disabled
        // under a click: nothing was typed.
        Row{"FocusPassedOnAfterAClick", {click(), focus(Qt::TabFocusReason)}, false},
        Row{"FocusPassedBackAfterAClick", {click(), focus(Qt::BacktabFocusReason)}, false},
        Row{"AMnemonicAfterAClick", {click(), focus(Qt::ShortcutFocusReason)}, true},
        // Arrows walk a group of buttons without a focus reason of their own.
        Row{"AnArrowAfterAClick", {click(), key(Qt::Key_Down), focus(Qt::OtherFocusReason)}, true},
        Row{"SpaceOnAClickedControl", {click(), key(Qt::Key_Space)}, true},
        Row{"AClickAfterTab",
            {key(Qt::Key_Tab), focus(Qt::TabFocusReason), click(), focus(Qt::MouseFocusReason)},
            false},
        Row{"AModifierHeldForAClick", {click(), key(Qt::Key_Shift, Qt::ShiftModifier)}, false},
        Row{"ACommandShortcut", {click(), key(Qt::Key_C, Qt::ControlModifier)}, false},
        Row{"AnAltShortcut", {click(), key(Qt::Key_F4, Qt::AltModifier)}, false},
        Row{"ShiftedTyping", {click(), key(Qt::Key_A, Qt::ShiftModifier)}, true},
        // A shortcut is keyboard use: where it moves the focus, or opens a window, the ring shows.
        Row{"FocusAMenuKeyMovesAfterAClick",
            {click(), key(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier), focus(Qt::OtherFocusReason)},
            true},
        Row{"FocusAShortcutTheMapTookMovesAfterAClick", {click(), shortcut(), focus(Qt::OtherFocusReason)}, true},
        Row{"AWindowTheDesktopShortcutOpensAfterAClick",
            {click(), shortcut(), focus(Qt::ActiveWindowFocusReason)},
            true},
        Row{"AClickAfterAShortcut", {click(), shortcut(), click(), focus(Qt::OtherFocusReason)}, false},
        Row{"AModifierAloneAfterAClick",
            {click(), key(Qt::Key_Control, Qt::ControlModifier), focus(Qt::OtherFocusReason)},
            false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
