// "Sleep when loses focus" in the program as it is assembled: behind another program the codes fade and the countdown
// stops, whichever of Orvane's windows had the focus; back in front they show the code of the moment at full
// strength. Another of Orvane's own windows in front is no reason to sleep.
#include "app/tokens/TokenTile.h"
#include "core/storage/TokenTimer.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/OathCode.h"
#include "tests/support/StoppedClock.h"
#include "tests/support/WaitUntil.h"

#include <QGuiApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

enum class InFront { mainWindow, preferences };

struct SleepRow
{
    const char* name;
    ORVANE_ROW_NAME(SleepRow)
    InFront inFront;
};

class SleepInBackground : public ::testing::TestWithParam<SleepRow>
{
protected:
    // The window system's word that another program took the focus, or that one of ours has it again.
    static void applicationBecomes(Qt::ApplicationState state) { Q_EMIT qApp->applicationStateChanged(state); }

    static QList<double> codeOpacities(QWidget* window)
    {
        QList<double> opacities;
        for (auto* code : window->findChildren<QLabel*>(QStringLiteral("tokenCode")))
            opacities.append(code->palette().color(QPalette::WindowText).alphaF());
        return opacities;
    }
};

TEST_P(SleepInBackground, CodesFadeAndStopBehindAnotherProgramAndComeBackCurrent)
{
    StoppedClock clock(1'700'000'012.0);
    RunningApp app({.defaults = {{QStringLiteral("appToBackgroundSleep"), true}}, .localTokens = 2, .clock = &clock});
    MainWindow* main = app.mainWindow();
    main->activateWindow();
    WAIT_UNTIL(main->isActiveWindow() && main->findChildren<TokenTile*>().size() == 2);
    TokenTimer& countdown = app.device().timer();
    WAIT_UNTIL(countdown.isRunning());

    if (GetParam().inFront == InFront::preferences) {
        ASSERT_TRUE(userOpenPreferences(app));
        QWidget* prefs = nullptr;
        WAIT_UNTIL((prefs = RunningApp::find(QStringLiteral("prefsWindow"))));
        prefs->activateWindow();
        WAIT_UNTIL(prefs->isActiveWindow());
        QCoreApplication::processEvents();
        EXPECT_TRUE(countdown.isRunning()) << "the main window's codes keep counting behind our own Preferences";
        EXPECT_EQ(codeOpacities(main), QList<double>({1.0, 1.0}));
    }

    applicationBecomes(Qt::ApplicationInactive);
    EXPECT_FALSE(countdown.isRunning());
    const QList<double> opacities = codeOpacities(main);
    ASSERT_EQ(opacities.size(), 2);
    for (double opacity : opacities)
        EXPECT_NEAR(opacity, 0.1, 0.01) << "a code that stopped changing must not read as current";

    // A new period begins while Orvane sleeps.
    clock.moveTo(clock.now() + 30.0);
    applicationBecomes(Qt::ApplicationActive);
    EXPECT_EQ(codeOpacities(main), QList<double>({1.0, 1.0}));
    const QList<TokenTile*> tiles = main->findChildren<TokenTile*>();
    QStringList shown;
    for (TokenTile* tile : tiles)
        shown.append(tile->codeText().remove(u' '));
    shown.sort();
    QStringList current{oathCode(RunningApp::secret(0), time_t(clock.now())),
                        oathCode(RunningApp::secret(1), time_t(clock.now()))};
    current.sort();
    EXPECT_EQ(shown, current) << "back in front, the codes of the moment at once";
    WAIT_UNTIL(countdown.isRunning());
}

INSTANTIATE_TEST_SUITE_P(Focus, SleepInBackground,
                         ::testing::Values(SleepRow{"InTheMainWindow", InFront::mainWindow},
                                           SleepRow{"InThePreferencesWindow", InFront::preferences}),
                         [](const ::testing::TestParamInfo<SleepRow>& info) { return std::string(info.param.name); });

} // namespace
