// The clock set back or forward while the program shows codes, as NTP or a user does: at once, the code Return copies
// (or refuses) is the one on screen; within a second, the screen and the clipboard have the code of the clock's
// second, and keep it as the seconds go on. Set back 20 s or an hour, forward 20 s or an hour, from a period's last or
// first second, and into and out of the copy-protected last seconds.
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/storage/TokenTimer.h"
#include "platform/dispatch/Clock.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/FakeClock.h"
#include "tests/support/OathCode.h"
#include "tests/support/WaitUntil.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

// Begins a 30-second period.
constexpr double periodStart = 1'700'000'040.0;

struct SetRow
{
    const char* name;
    double at; // the clock when it is set, from the beginning of a period
    double step;
    bool protection;
    ORVANE_ROW_NAME(SetRow)
};

// The main window, active, with its one tile and the keyboard on the token list.
TokenTile* shownTile(RunningApp& app)
{
    QWidget* window = app.mainWindow();
    if (!window)
        return nullptr;
    window->activateWindow();
    TokenTile* tile = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            const QList<TokenTile*> tiles = window->findChildren<TokenTile*>();
            tile = tiles.size() == 1 && tiles.first()->isVisible() ? tiles.first() : nullptr;
            return window->isActiveWindow() && tile && qobject_cast<TokenListView*>(window->focusWidget());
        },
        waitCeilingMs);
    return shown ? tile : nullptr;
}

// Return to the window's focus widget; what the clipboard then holds, "" when the copy was refused.
QString copyWithReturn(RunningApp& app)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(app.mainWindow()->focusWidget(), Qt::Key_Return);
    return QGuiApplication::clipboard()->text();
}

class ClockSet : public ::testing::TestWithParam<SetRow>
{
};

TEST_P(ClockSet, ScreenAndClipboardAgreeAtOnceAndFollowTheClockWithinASecond)
{
    const SetRow& row = GetParam();
    FakeClock clock(periodStart + row.at - 5.3);
    RunningApp app(
        {.defaults = {{QStringLiteral("enableCopyProtection"), row.protection}}, .localTokens = 1, .clock = &clock});
    TokenTile* tile = shownTile(app);
    ASSERT_NE(tile, nullptr);
    WAIT_UNTIL(app.device().timer().isRunning());
    const QString secret = RunningApp::secret(0);
    // The last five seconds of a period are refused with protection on; the screen shows them in red.
    const auto refused = [&](qint64 second) { return row.protection && 30 - second % 30 <= 5; };

    clock.advanceTo(periodStart + row.at);
    const auto before = static_cast<qint64>(std::floor(clock.now()));
    ASSERT_EQ(tile->codeText().remove(u' '), oathCode(secret, time_t(before)));

    clock.step(row.step);
    {
        SCOPED_TRACE("just set, before the countdown's next update");
        const QString shown = tile->codeText().remove(u' ');
        EXPECT_EQ(shown, oathCode(secret, time_t(before))) << "the screen changes with the countdown";
        EXPECT_EQ(copyWithReturn(app), refused(before) ? QString() : shown);
    }

    clock.advance(1.0);
    for (int second = 0; second < 4; ++second) {
        const auto now = static_cast<qint64>(std::floor(clock.now()));
        SCOPED_TRACE(::testing::Message() << (now - before) << " s from the second it was set in");
        EXPECT_EQ(tile->codeText().remove(u' '), oathCode(secret, time_t(now)));
        EXPECT_EQ(app.device().timer().progress(), double(30 - now % 30)) << "the bar's seconds left";
        EXPECT_EQ(copyWithReturn(app), refused(now) ? QString() : oathCode(secret, time_t(now)));
        clock.advanceTo(double(now) + 1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, ClockSet,
                         ::testing::Values(SetRow{"BackTwentyInAFirstSecond", 0.4, -20.0, false},
                                           SetRow{"BackTwentyInALastSecond", -0.6, -20.0, false},
                                           SetRow{"BackAnHourInAFirstSecond", 0.4, -3600.0, false},
                                           SetRow{"BackAnHourInALastSecond", -0.6, -3600.0, false},
                                           SetRow{"ForwardTwenty", -0.6, 20.0, false},
                                           SetRow{"ForwardAnHour", 0.4, 3600.0, false},
                                           SetRow{"BackIntoTheProtectedSeconds", 15.4, -20.0, true},
                                           SetRow{"ForwardOutOfTheProtectedSeconds", -2.6, 20.0, true}),
                         [](const ::testing::TestParamInfo<SetRow>& info) { return std::string(info.param.name); });

// The same program over the system's own timers, on a clock the test sets back an hour: the countdown and the code
// follow within the wait, where a timer counting to a time on the clock would hold them for the hour.
TEST(ClockSetOverSystemTimers, ScreenAndClipboardFollowAClockSetBackAnHour)
{
    double set = 0.0;
    const std::unique_ptr<Clock> clock = Clock::overWallTime([&set] { return Clock::system().now() + set; });
    RunningApp app(
        {.defaults = {{QStringLiteral("enableCopyProtection"), false}}, .localTokens = 1, .clock = clock.get()});
    TokenTile* tile = shownTile(app);
    ASSERT_NE(tile, nullptr);
    const QString secret = RunningApp::secret(0);
    const auto clockCode = [&] { return oathCode(secret, time_t(std::floor(clock->now()))); };
    WAIT_UNTIL(app.device().timer().isRunning() && tile->codeText().remove(u' ') == clockCode());

    set = -3600.0;
    WAIT_UNTIL(tile->codeText().remove(u' ') == clockCode());
    // And keeps counting the seconds of the clock as set.
    const TokenTimer& timer = app.device().timer();
    const qint64 followed = timer.shownSecond();
    WAIT_UNTIL(timer.shownSecond() >= followed + 2);
    const qint64 second = timer.shownSecond();
    // A loaded machine may hold the loop for a moment; a timer counting to the clock would be an hour behind.
    EXPECT_LE(std::abs(double(second) - std::floor(clock->now())), 5.0) << "the countdown is not the clock's";
    EXPECT_EQ(timer.progress(), double(30 - second % 30)) << "the bar's seconds left";
    WAIT_UNTIL(tile->codeText().remove(u' ') == oathCode(secret, time_t(timer.shownSecond())));
    const QString shown = tile->codeText().remove(u' ');
    EXPECT_EQ(copyWithReturn(app), shown);
}

} // namespace
