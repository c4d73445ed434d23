// What the keyboard reaches in the program as it is assembled, in the order a reader meets it: every segment of a
// picker can be chosen by keys, a group of radio buttons is one stop whose arrows choose, the first-run sheet's
// shortcuts work inside it, Tab walks the Move Tokens page and the password prompt as they read, and every stop
// that only scrolls shows the ring when Tab reaches it.
#include "app/preferences/PrefsPages.h"
#include "app/shell/DropDownWindow.h"
#include "app/shell/LaunchRequest.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/FocusRing.h"
#include "tests/app/shell/RingOnScreen.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString focusName()
{
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("nothing");
}

// A key as the user presses it: to the window that has the keyboard.
void press(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    EXPECT_TRUE(userKeyIn(window, Qt::Key(key), modifiers));
}

// Tab pressed in `window` until `control` has the keyboard, round the whole chain at most.
::testing::AssertionResult tabTo(QWidget* window, QWidget* control)
{
    for (int presses = 0; presses < 60 && !hasKeyboard(control); ++presses)
        if (auto pressed = userKeyIn(window, Qt::Key_Tab); !pressed)
            return pressed;
    return hasKeyboard(control);
}

// The names of the controls Tab stops at from the focus on, `count` of them, with whether each shows the ring.
QStringList tabWalk(QWidget* window, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        press(window, Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        names.append(focus ? focus->objectName() + (FocusRing::shows(focus) ? QString() : QStringLiteral(" (no ring)"))
                           : QStringLiteral("nothing"));
    }
    return names;
}

TEST(KeyboardReach, EverySegmentOfThePickerIsChosenByKeys)
{
    RunningApp app;
    ASSERT_TRUE(userOpenPreferences(app));
    PreferencesUIModel& prefs = app.device().preferences();
    QWidget* window = nullptr;
    WAIT_UNTIL((window = RunningApp::find(QStringLiteral("prefsWindow"))));
    window->activateWindow();
    WAIT_UNTIL(window->isActiveWindow());
    ASSERT_TRUE(userClick(RunningApp::find(PrefsPages::buttonName(prefsSwitcher::token))));
    QAbstractButton* first = nullptr;
    WAIT_UNTIL((first = RunningApp::find<QAbstractButton>(QStringLiteral("digitGrouping0"))));
    const int grouped = prefs.tokenDisplayColumns();
    ASSERT_TRUE(tabTo(window, first));
    WAIT_UNTIL(first->hasFocus());

    press(window, Qt::Key_Right);
    EXPECT_EQ(focusName(), QStringLiteral("digitGrouping1"));
    EXPECT_NE(prefs.tokenDisplayColumns(), grouped) << "Right chose the next grouping";
    press(window, Qt::Key_Right);
    EXPECT_EQ(focusName(), QStringLiteral("digitGrouping1")) << "the last segment keeps the keyboard";
    press(window, Qt::Key_Left);
    EXPECT_EQ(focusName(), QStringLiteral("digitGrouping0"));
    EXPECT_EQ(prefs.tokenDisplayColumns(), grouped) << "Left chose the first again";

    // Tab stops at the segment that is off too, and Space chooses it there.
    press(window, Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("digitGrouping1"));
    EXPECT_TRUE(FocusRing::shows(QApplication::focusWidget()));
    press(window, Qt::Key_Space);
    EXPECT_NE(prefs.tokenDisplayColumns(), grouped) << "Space chose the focused grouping";
    app.delegate().closeAboutAndPreferencesWindows();
}

struct ScrollingStop
{
    const char* name;
    // Brings the stop's window up with the keyboard and returns it.
    QWidget* (*open)(RunningApp& app);
    // What a user clicks in it, after which the stop keeps the keyboard but shows no ring; none where a click acts.
    const char* clicked = nullptr;
};

const ScrollingStop kScrollingStops[] = {
    {"tokenList", [](RunningApp& app) -> QWidget* { return app.mainWindow(); }, "tokenTile"},
    {"dropDownTokenList",
     [](RunningApp& app) -> QWidget* {
         app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
         return app.delegate().dropDownWindow();
     }},
    {"importReviewScroll",
     [](RunningApp& app) -> QWidget* {
         QStringList links;
         for (int i = 0; i < 2; ++i)
             links << QStringLiteral("otpauth://totp/Site%1:user?secret=%2").arg(i).arg(RunningApp::secret(i));
         app.delegate().handleRequest(LaunchRequest{false, links});
         return app.mainWindow();
     }},
};

TEST(KeyboardReach, ScrollingStopsShowTheRingWhenTabReachesThem)
{
    for (const ScrollingStop& stop : kScrollingStops) {
        SCOPED_TRACE(stop.name);
        RunningApp app({.localTokens = 2});
        WAIT_UNTIL(RunningApp::find(QStringLiteral("tokenList")));
        QWidget* window = stop.open(app);
        ASSERT_NE(window, nullptr);
        WAIT_UNTIL(window->isVisible() && RunningApp::find(QString::fromLatin1(stop.name)));
        window->activateWindow();
        WAIT_UNTIL(window->isActiveWindow());
        // Round the whole chain once: the stop comes up wherever it sits in it, also where it had the keyboard.
        int presses = 0;
        do
            press(window, Qt::Key_Tab);
        while (++presses < 40 && focusName() != QString::fromLatin1(stop.name));
        ASSERT_EQ(focusName(), QString::fromLatin1(stop.name));
        QWidget* focus = QApplication::focusWidget();
        WAIT_UNTIL(ringAround(focus));
        if (!stop.clicked)
            continue;
        QWidget* inside = focus->findChild<QWidget*>(QString::fromLatin1(stop.clicked));
        ASSERT_NE(inside, nullptr);
        ASSERT_TRUE(userClick(inside));
        EXPECT_EQ(focusName(), QString::fromLatin1(stop.name));
        WAIT_UNTIL(!ringAround(focus));
    }
}

TEST(KeyboardReach, TheFirstRunSheetsChoicesAreOneStopWhoseArrowsAndShortcutsChoose)
{
    RunningApp app({.defaults = {{QStringLiteral("isFirstRun"), QJsonValue::Null}}, .cloudAccount = true});
    QWidget* sheet = nullptr;
    WAIT_UNTIL((sheet = RunningApp::find(QStringLiteral("firstRunSheet"))) && sheet->isActiveWindow());
    PreferencesUIModel& prefs = app.device().preferences();
    const bool cloudFirst = prefs.iCloudEnabled();
    const QString chosen = cloudFirst ? QStringLiteral("chooseCloud") : QStringLiteral("chooseLocal");
    WAIT_UNTIL(focusName() == chosen);

    // Down from the cloud row, or Up from the local one, chooses the other; further on the keyboard stays put.
    const int toOther = cloudFirst ? Qt::Key_Down : Qt::Key_Up;
    const QString other = cloudFirst ? QStringLiteral("chooseLocal") : QStringLiteral("chooseCloud");
    press(sheet, toOther);
    EXPECT_EQ(focusName(), other);
    WAIT_UNTIL(prefs.iCloudEnabled() != cloudFirst);
    press(sheet, toOther);
    EXPECT_EQ(focusName(), other) << "the arrows stay in the group";
    EXPECT_EQ(tabWalk(sheet, 1), QStringList{QStringLiteral("getStarted")}) << "the group is one stop";
    EXPECT_EQ(tabWalk(sheet, 1), QStringList{other}) << "Tab comes back to the chosen one";

    // The shortcuts the rows show.
    press(sheet, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    WAIT_UNTIL(!prefs.iCloudEnabled());
    EXPECT_EQ(focusName(), QStringLiteral("chooseLocal"));
    press(sheet, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    WAIT_UNTIL(prefs.iCloudEnabled());
    EXPECT_EQ(focusName(), QStringLiteral("chooseCloud"));
}

TEST(KeyboardReach, TabWalksTheMoveTokensPageAsItReads)
{
    RunningApp app({.cloudAccount = true, .localTokens = 2});
    WAIT_UNTIL(RunningApp::find(QStringLiteral("tokenList")));
    MainWindow* main = app.mainWindow();
    main->activateWindow();
    WAIT_UNTIL(main->isActiveWindow());
    ASSERT_TRUE(userOpenPage(app, sidebarMenuItems::migrator));
    QWidget* tabs = nullptr;
    WAIT_UNTIL((tabs = RunningApp::find(QStringLiteral("keychainTabs"))));
    QWidget* bar = tabs->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(tabTo(main, bar));
    WAIT_UNTIL(bar->hasFocus());
    // The Local tab holds the two tokens.
    press(main, Qt::Key_Right);
    QWidget* local = nullptr;
    WAIT_UNTIL((local = RunningApp::find(QStringLiteral("localKeychainTab"))));

    const QStringList expected{QStringLiteral("selectNone"), QStringLiteral("selectAll"),
                               QStringLiteral("migrationHelp"), QStringLiteral("tokenToggle"),
                               QStringLiteral("tokenToggle")};
    EXPECT_EQ(tabWalk(main, 5), expected);
    // The Move button is off until a token is ticked; ticked, it is the last stop.
    press(main, Qt::Key_Space);
    EXPECT_EQ(tabWalk(main, 1), QStringList{QStringLiteral("moveButton")});
}

TEST(KeyboardReach, ThePasswordPromptIsWalkedLeftToRight)
{
    RunningApp app({.defaults = {{QStringLiteral("protectApp"), true}}});
    QAbstractButton* authenticate = nullptr;
    WAIT_UNTIL((authenticate = RunningApp::find<QAbstractButton>(QStringLiteral("authenticateButton"))));
    authenticate->window()->activateWindow();
    WAIT_UNTIL(authenticate->isActiveWindow());
    ASSERT_TRUE(tabTo(authenticate->window(), authenticate));
    press(authenticate->window(), Qt::Key_Space);
    QDialog* prompt = nullptr;
    WAIT_UNTIL((prompt = RunningApp::find<QDialog>(QStringLiteral("passwordDialog"))) && prompt->isActiveWindow());
    WAIT_UNTIL(focusName() == QStringLiteral("passwordField"));
    press(prompt, Qt::Key_X);
    EXPECT_EQ(tabWalk(prompt, 3), (QStringList{QStringLiteral("cancelButton"), QStringLiteral("okButton"),
                                               QStringLiteral("passwordField")}));
    prompt->reject();
}

} // namespace
