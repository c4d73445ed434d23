// Placement, the open/close machine, the hover-close rule and the list-change debounce of the drop-down.
#include "app/shell/DropDownController.h"
#include "app/shell/DropDownPlacement.h"
#include "app/shell/FocusLossRule.h"
#include "app/shell/HoverCloseRule.h"
#include "app/shell/TrailingDebounce.h"
#include "platform/events/NotificationNames.h"
#include "tests/support/FakeClock.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using DropDownPlacement::Screen;

const QSize dropDown{360, 600};
// Two screens side by side; the right one has a 24-point panel at the top, the left one a panel at the bottom.
const QList<Screen> twoScreens{{QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 776)},
                               {QRect(1280, 0, 1920, 1080), QRect(1280, 24, 1920, 1056)}};

struct PlacementRow
{
    const char* name;
    ORVANE_ROW_NAME(PlacementRow)
    std::optional<QRect> anchor;
    QPoint cursor;
    QList<Screen> screens;
    QPoint expected;
};

class Placement : public ::testing::TestWithParam<PlacementRow>
{
};

TEST_P(Placement, PlacesInsideTheAnchorsScreen)
{
    const auto& row = GetParam();
    const QPoint origin = DropDownPlacement::origin(row.anchor, row.cursor, row.screens, dropDown);
    EXPECT_EQ(origin, row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Placement,
    ::testing::Values(
        // Centred under an icon in the middle of the top panel of the right screen, 4 points below it.
        PlacementRow{"UnderIcon", QRect(2000, 1, 22, 22), {}, twoScreens, QPoint(2010 - 180, 27)},
        // An icon at the far right: the right edge is clamped to the screen.
        PlacementRow{"RightEdgeClamped", QRect(3170, 1, 22, 22), {}, twoScreens, QPoint(3200 - 360, 27)},
        // An icon at the far left of the right screen stays on that screen instead of spilling to the left one.
        PlacementRow{"LeftEdgeOfSecondScreen", QRect(1282, 1, 22, 22), {}, twoScreens, QPoint(1280, 27)},
        // A bottom panel on the left screen opens the drop-down upwards, above the icon.
        PlacementRow{"BottomPanelOpensUp", QRect(600, 778, 22, 22), {}, twoScreens, QPoint(610 - 180, 778 - 600 - 4)},
        // No tray geometry: the top-right corner of the screen under the pointer.
        PlacementRow{"NoTrayUsesCursorScreen", std::nullopt, QPoint(100, 100), twoScreens, QPoint(1280 - 360 - 4, 4)},
        PlacementRow{"EmptyAnchorIsNoAnchor", QRect(), QPoint(2500, 500), twoScreens, QPoint(3200 - 360 - 4, 28)},
        // A screen lower than the drop-down: the top stays visible.
        PlacementRow{"TallerThanScreen",
                     QRect(300, 1, 22, 22),
                     {},
                     {{QRect(0, 0, 800, 480), QRect(0, 0, 800, 480)}},
                     QPoint(310 - 180, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Placement, PointsOffEveryScreenUseTheNearest)
{
    EXPECT_EQ(DropDownPlacement::screenIndexAt(QPoint(5000, 10), twoScreens), 1);
    EXPECT_EQ(DropDownPlacement::screenIndexAt(QPoint(-50, 900), twoScreens), 0);
    EXPECT_EQ(DropDownPlacement::screenIndexAt(QPoint(0, 0), {}), -1);
}

// A window registry that records what the controller did.
struct FakeWindows
{
    QStringList log;
    int timerStops = 0;
    bool questionWaiting = false;

    DropDownController make()
    {
        DropDownController::Windows windows{
            [this] { log << QStringLiteral("show"); }, [this] { log << QStringLiteral("hide"); },
            [this] { log << QStringLiteral("closeOthers"); }, [this] { return questionWaiting; },
            [this] { log << QStringLiteral("showQuestion"); }};
        DropDownController::Hooks hooks{[this] { ++timerStops; }, [this](const QString& name) { log << name; }};
        return DropDownController(std::move(windows), std::move(hooks));
    }
};

TEST(DropDownController, ToggleOpensThenClosesWithTheFullSequence)
{
    FakeWindows fake;
    auto controller = fake.make();
    controller.toggle(DropDownController::Sender::trayIcon);
    EXPECT_TRUE(controller.isShown());
    EXPECT_EQ(fake.log,
              QStringList({QStringLiteral("closeOthers"), QStringLiteral("show"), Notification::toolbarOpen}));
    EXPECT_EQ(fake.timerStops, 1);

    fake.log.clear();
    controller.toggle(DropDownController::Sender::trayIcon);
    EXPECT_FALSE(controller.isShown());
    EXPECT_EQ(fake.log, QStringList({QStringLiteral("hide"), Notification::toolbarClose}));
}

TEST(DropDownController, OnlyOutsideRequestsCloseTheOtherWindows)
{
    for (const auto sender : {DropDownController::Sender::trayIcon, DropDownController::Sender::shortcut,
                              DropDownController::Sender::application}) {
        FakeWindows fake;
        auto controller = fake.make();
        controller.open(sender);
        EXPECT_EQ(fake.log.contains(QStringLiteral("closeOthers")), sender != DropDownController::Sender::application);
    }
}

// A sheet or alert waiting in a window, or the first run's keychain choice, is brought forward by the tray and the
// shortcut; the application's own openings go on.
TEST(DropDownController, AWaitingQuestionComesForwardInsteadOfTheDropDown)
{
    for (const auto sender : {DropDownController::Sender::trayIcon, DropDownController::Sender::shortcut,
                              DropDownController::Sender::application}) {
        FakeWindows fake;
        fake.questionWaiting = true;
        auto controller = fake.make();
        controller.toggle(sender);
        const bool outside = sender != DropDownController::Sender::application;
        EXPECT_EQ(controller.isShown(), !outside);
        EXPECT_EQ(fake.log.contains(QStringLiteral("showQuestion")), outside);
        EXPECT_EQ(fake.log.contains(QStringLiteral("closeOthers")), false);
        EXPECT_EQ(fake.timerStops, outside ? 0 : 1);
    }
}

TEST(DropDownController, EveryCloseIsTheSameAndHappensOnce)
{
    FakeWindows fake;
    auto controller = fake.make();
    controller.close(); // nothing to close
    EXPECT_TRUE(fake.log.isEmpty());
    controller.open(DropDownController::Sender::shortcut);
    fake.log.clear();
    // Losing the focus, Escape and a header button arrive together: one close, one "toolbarClose".
    controller.close();
    controller.close();
    EXPECT_EQ(fake.log.count(Notification::toolbarClose), 1);
    EXPECT_EQ(fake.log.count(QStringLiteral("hide")), 1);
}

// A Leave `leaveAfter` seconds past the opening, the pointer entered `enterAfter` seconds past it (or never), the clock
// set `set` seconds either way in between.
struct HoverRow
{
    const char* name;
    ORVANE_ROW_NAME(HoverRow)
    double enterAfter; // < 0: the pointer never enters
    double leaveAfter;
    bool ownPopup;
    bool closes;
    double set = 0;
};

class HoverClose : public ::testing::TestWithParam<HoverRow>
{
};

TEST_P(HoverClose, DecidesOnLeave)
{
    const auto& row = GetParam();
    FakeClock clock;
    HoverCloseRule rule(clock);
    rule.opened();
    if (row.enterAfter >= 0) {
        clock.advance(row.enterAfter);
        rule.entered();
    }
    clock.step(row.set);
    clock.advance(row.leaveAfter - std::max(row.enterAfter, 0.0));
    EXPECT_EQ(rule.left(row.ownPopup), row.closes);
}

INSTANTIATE_TEST_SUITE_P(Table, HoverClose,
                         ::testing::Values(HoverRow{"TooSoon", 0.1, 0.2, false, false},
                                           HoverRow{"AfterOneSecond", 0.1, 1.0, false, true},
                                           HoverRow{"JustPastThreshold", -1, 0.31, false, true},
                                           HoverRow{"StaleAfterFiveMinutes", 0.1, 301.0, false, false},
                                           HoverRow{"OwnContextMenu", 0.1, 2.0, true, false},
                                           HoverRow{"ClockSetBackWhileHovering", 0.1, 1.0, false, true, -3600.0},
                                           HoverRow{"ClockSetForwardWhileHovering", 0.1, 1.0, false, true, 3600.0},
                                           HoverRow{"ClockSetForwardRightAfterOpening", 0.1, 0.2, false, false, 200.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HoverClose, AClosingLeaveStartsTheClockAgainAtTheNextEntry)
{
    FakeClock clock;
    HoverCloseRule rule(clock);
    rule.opened();
    clock.advance(1.0);
    EXPECT_TRUE(rule.left(false));
    // Until the pointer enters again, a further Leave closes nothing.
    clock.advance(1.0);
    EXPECT_FALSE(rule.left(false));
    clock.advance(400.0);
    rule.entered();
    clock.advance(0.1);
    EXPECT_FALSE(rule.left(false));
    clock.advance(0.9);
    EXPECT_TRUE(rule.left(false));
}

// Word of a lost focus, come `after` seconds past the opening, with or without the focus had meanwhile, the clock set
// `set` seconds either way in between.
struct FocusLossRow
{
    ORVANE_ROW_NAME(FocusLossRow)
    const char* name;
    double set;
    double after;
    bool focused;
    bool closes;
};

class FocusLoss : public ::testing::TestWithParam<FocusLossRow>
{
};

TEST_P(FocusLoss, CountsOnlyForTheDropDownOpenNow)
{
    const FocusLossRow& row = GetParam();
    FakeClock clock;
    FocusLossRule rule(clock);
    rule.opened();
    if (row.focused)
        rule.focused();
    clock.step(row.set);
    clock.advance(row.after);
    EXPECT_EQ(rule.closes(), row.closes);
    // Opened again: what the last opening had counts no more.
    rule.opened();
    clock.advance(0.1);
    EXPECT_FALSE(rule.closes());
}

INSTANTIATE_TEST_SUITE_P(Table, FocusLoss,
                         ::testing::Values(FocusLossRow{"LateWordOfTheLastClosing", 0, 0.4, false, false},
                                           FocusLossRow{"JustBeforeTheWordCanBeNew", 0, 0.99, false, false},
                                           FocusLossRow{"OpenLongEnough", 0, 1.0, false, true},
                                           FocusLossRow{"FocusedThenLeftAtOnce", 0, 0.2, true, true},
                                           FocusLossRow{"ClockSetForwardBeforeALateWord", 3600.0, 0.4, false, false},
                                           FocusLossRow{"ClockSetBackWhileOpenLongEnough", -3600.0, 1.0, false, true},
                                           FocusLossRow{"ClockSetBackAfterTheFocus", -3600.0, 0.2, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrailingDebounce, ActsOnceAfterTheLastOfABurst)
{
    FakeClock clock;
    int runs = 0;
    TrailingDebounce debounce(clock, 1.0, [&] { ++runs; });
    debounce.trigger();
    clock.advance(0.6);
    debounce.trigger(); // the list changed again: the reaction follows the later change
    clock.advance(0.6);
    EXPECT_EQ(runs, 0);
    clock.advance(0.5);
    EXPECT_EQ(runs, 1);
    // A change after an empty list is still seen (it never stops reacting).
    debounce.trigger();
    clock.advance(1.0);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(debounce.isPending());
}

} // namespace
