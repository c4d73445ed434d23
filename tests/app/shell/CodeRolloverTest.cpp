// Around a code's rollover, in the program as it is assembled: the code on screen is that of the period the
// countdown bar shows, it changes together with the bar, and Return copies the code on screen. For 30- and 60-second
// codes, in the main window and in the drop-down, with the clock in the period's last second, at the countdown's
// update and in the new period's first second.
#include "app/shell/DropDownController.h"
#include "app/shell/DropDownWindow.h"
#include "app/tokens/CountdownBar.h"
#include "app/tokens/TokenTile.h"
#include "core/storage/TokenTimer.h"
#include "core/storage/TokenUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/FakeClock.h"
#include "tests/support/OathCode.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Begins a period of 30 and of 60 seconds.
constexpr double rollover = 1'700'000'040.0;

enum class Place { mainWindow, dropDown };

struct RolloverRow
{
    const char* name;
    ORVANE_ROW_NAME(RolloverRow)
    Place place;
    tokenPeriods period;
};

class CodeAtRollover : public ::testing::TestWithParam<RolloverRow>
{
protected:
    // The window that shows the list, opened and holding the keyboard.
    QWidget* showList(RunningApp& app)
    {
        QWidget* window = app.mainWindow();
        if (GetParam().place == Place::dropDown) {
            app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
            window = app.delegate().dropDownWindow();
        }
        if (!window)
            return nullptr;
        window->activateWindow();
        const bool shown = QTest::qWaitFor([window] { return window->isActiveWindow() && tile(window) && bar(window); },
                                           waitCeilingMs);
        return shown ? window : nullptr;
    }

    static TokenTile* tile(QWidget* window)
    {
        const QList<TokenTile*> tiles = window->findChildren<TokenTile*>();
        return tiles.size() == 1 && tiles.first()->isVisible() ? tiles.first() : nullptr;
    }

    static CountdownBar* bar(QWidget* window)
    {
        for (auto* bar : window->findChildren<CountdownBar*>())
            if (bar->isVisible())
                return bar;
        return nullptr;
    }
};

TEST_P(CodeAtRollover, TheCodeShownIsThatOfTheBarsPeriodAndTheOneCopied)
{
    const RolloverRow& row = GetParam();
    const bool dropDown = row.place == Place::dropDown;
    const auto period = unsigned(row.period);
    FakeClock clock(rollover - 12.4);
    // No refusal in the last seconds: the copy shows which code the program takes for the moment.
    RunningApp app({.defaults = {{QStringLiteral("enableCopyProtection"), false},
                                 {QStringLiteral("launchAsToolbar"), dropDown},
                                 {QStringLiteral("enableToolProgressbar"), true}},
                    .trayAvailable = dropDown,
                    .localTokens = 1,
                    .localTokenPeriod = row.period,
                    .clock = &clock});
    QWidget* window = showList(app);
    ASSERT_NE(window, nullptr);
    WAIT_UNTIL(app.device().timer().isRunning());
    const QString secret = RunningApp::secret(0);

    struct Moment
    {
        const char* name;
        double offset; // from the rollover
        double codeTime;
        bool barFull;
    };
    // Within the 0.6 s after which a copy closes the drop-down.
    const Moment moments[] = {
        {"the period's last second", -0.3, rollover - 1.0, false},
        {"the countdown's update for the new period", -0.005, rollover, true},
        {"the new period's first second", 0.25, rollover, true},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        clock.advanceTo(rollover + moment.offset);
        ASSERT_TRUE(window->isVisible());
        TokenTile* shown = tile(window);
        CountdownBar* countdown = bar(window);
        ASSERT_TRUE(shown && countdown);
        const QString expected = oathCode(secret, time_t(moment.codeTime), period);
        EXPECT_EQ(shown->codeText().remove(u' '), expected);
        const double full = countdown->width() - CountdownBarRules::minimumWidth;
        if (moment.barFull)
            EXPECT_GT(countdown->barWidth(), 0.95 * full) << "the bar shows a new period";
        else
            EXPECT_LT(countdown->barWidth(), 0.05 * full) << "the bar shows the period's end";

        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(userKeyIn(window, Qt::Key_Return));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), expected) << "Return copies the code on screen";
    }
}

INSTANTIATE_TEST_SUITE_P(Places, CodeAtRollover,
                         ::testing::Values(RolloverRow{"MainWindow30", Place::mainWindow, tokenPeriods::standard},
                                           RolloverRow{"MainWindow60", Place::mainWindow, tokenPeriods::extended},
                                           RolloverRow{"DropDown30", Place::dropDown, tokenPeriods::standard},
                                           RolloverRow{"DropDown60", Place::dropDown, tokenPeriods::extended}),
                         [](const ::testing::TestParamInfo<RolloverRow>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
