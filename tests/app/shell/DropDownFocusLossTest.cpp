// Word that Orvane lost the focus, as the window system gives it, in the program as main() assembles it: the drop-down
// closes when the user went to another program, once a short grace passed without one of its own windows taking the
// focus, and stays when the word is late news of the Escape that closed it before the shortcut opened it again. The
// pointer leaving it closes it too, but not while it is still on its way from the tray icon. How long it has been
// open and the grace are elapsed time on the program's clock, whatever the clock is set to.
#include "app/shell/DropDownController.h"
#include "app/shell/DropDownWindow.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/FakeClock.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct LossRow
{
    ORVANE_ROW_NAME(LossRow)
    const char* name;
    // The window manager focused the drop-down before the word came; otherwise the word follows an Escape and a
    // second opening.
    bool focused;
    // Between the opening and the word: the clock set this far either way, and this much time gone by.
    double set;
    double after;
    // Another of the program's windows took the focus at once: the word was about a move between our own windows.
    bool cameBack;
    bool closes;
};

class DropDownFocusLoss : public ::testing::TestWithParam<LossRow>
{
};

// The window system's word that another program has the focus, or that one of ours has it again.
void focusGoes(Qt::ApplicationState state)
{
    Q_EMIT qApp->applicationStateChanged(state);
}

// Well past the program's grace after word of a lost focus, in the clock's time.
constexpr double pastTheGraceSeconds = 1.0;

// The drop-down the global shortcut opens, once it has the keyboard; none when it never took it.
DropDownWindow* openedByShortcut(AppDelegate& delegate)
{
    delegate.togglePopupWindow(DropDownController::Sender::shortcut);
    DropDownWindow* dropDown = delegate.dropDownWindow();
    if (!dropDown || !QTest::qWaitFor([dropDown] { return dropDown->isActiveWindow(); }, waitCeilingMs))
        return nullptr;
    return dropDown;
}

TEST_P(DropDownFocusLoss, ClosesOnlyWhenTheUserLeftTheDropDownOpenNow)
{
    const LossRow& row = GetParam();
    FakeClock clock;
    RunningApp app({.defaults = {{QStringLiteral("launchAsToolbar"), true}}, .trayAvailable = true, .clock = &clock});
    AppDelegate& delegate = app.delegate();
    DropDownWindow* dropDown = openedByShortcut(delegate);
    ASSERT_NE(dropDown, nullptr) << "the shortcut brought no drop-down that took the keyboard";
    if (!row.focused) {
        ASSERT_TRUE(userKeyIn(dropDown, Qt::Key_Escape));
        ASSERT_FALSE(delegate.menuBarItemShown());
        // Opened again at once: no event is handled before the word, so the window manager has not focused it.
        delegate.togglePopupWindow(DropDownController::Sender::shortcut);
        ASSERT_TRUE(delegate.menuBarItemShown());
    }
    clock.step(row.set);
    clock.advance(row.after);
    focusGoes(Qt::ApplicationInactive);
    // The grace runs on the clock: nothing is decided until it moves.
    ASSERT_TRUE(delegate.menuBarItemShown()) << "closed at the word, with no grace";
    if (row.cameBack)
        focusGoes(Qt::ApplicationActive);
    clock.advance(pastTheGraceSeconds);
    EXPECT_EQ(!delegate.menuBarItemShown(), row.closes);
    EXPECT_EQ(!dropDown->isVisible(), row.closes);
}

INSTANTIATE_TEST_SUITE_P(Shell, DropDownFocusLoss,
                         ::testing::Values(LossRow{"FocusedThenLeft", true, 0, 0.2, false, true},
                                           LossRow{"FocusedThenMovedToAnotherOfOurs", true, 0, 0.2, true, false},
                                           LossRow{"LateWordOfTheEscape", false, 0, 0.2, false, false},
                                           LossRow{"LateWordAfterTheClockWentForward", false, 3600.0, 0.2, false,
                                                   false},
                                           LossRow{"LeftAfterTheClockWentBack", false, -3600.0, 1.0, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HoverRow
{
    ORVANE_ROW_NAME(HoverRow)
    const char* name;
    // Between the opening and the pointer leaving: the clock set this far either way, and this much time gone by.
    double set;
    double after;
    bool closes;
};

class DropDownPointerLeaves : public ::testing::TestWithParam<HoverRow>
{
};

// The pointer goes back where it was, so that it rests over nothing the next case shows.
struct PointerPut
{
    const QPoint before = QCursor::pos();
    ~PointerPut() { QCursor::setPos(before); }
};

TEST_P(DropDownPointerLeaves, ClosesOnlyOnceThePointerHadTimeToArrive)
{
    const HoverRow& row = GetParam();
    const PointerPut put;
    FakeClock clock;
    RunningApp app({.defaults = {{QStringLiteral("launchAsToolbar"), true}}, .trayAvailable = true, .clock = &clock});
    AppDelegate& delegate = app.delegate();
    DropDownWindow* dropDown = openedByShortcut(delegate);
    ASSERT_NE(dropDown, nullptr) << "the shortcut brought no drop-down that took the keyboard";
    const QRect frame = dropDown->frameGeometry();
    QCursor::setPos(frame.center());
    WAIT_UNTIL(dropDown->underMouse());
    clock.step(row.set);
    clock.advance(row.after);
    QCursor::setPos(frame.bottomRight() + QPoint(40, 40));
    // The drop-down decides as the pointer's leaving is handled.
    WAIT_UNTIL(!dropDown->underMouse());
    EXPECT_EQ(!delegate.menuBarItemShown(), row.closes);
    EXPECT_EQ(!dropDown->isVisible(), row.closes);
}

INSTANTIATE_TEST_SUITE_P(Shell, DropDownPointerLeaves,
                         ::testing::Values(HoverRow{"AfterOneSecond", 0, 1.0, true},
                                           HoverRow{"AfterOneSecondWithTheClockSetBack", -3600.0, 1.0, true},
                                           HoverRow{"TooSoonWithTheClockSetForward", 200.0, 0.1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
