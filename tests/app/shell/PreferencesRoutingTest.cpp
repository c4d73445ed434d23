// Between the main window and the Preferences window, in the program as it is assembled: every way in opens the
// window on its first page, the cloud-off alert opens the Cloud page, and choosing the Cloud keychain there moves
// only the main window's page.
#include "app/shell/DropDownWindow.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/UserMenu.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Presses the keys where the keyboard focus of `window` is, once it has it.
void pressIn(QWidget* window, QKeyCombination keys)
{
    // ASSERT_NE in this void helper only returns from the helper. The test sees the failure
    // through HasFatalFailure once the row's open has run.
    ASSERT_NE(window, nullptr);
    // The window is activated and awaited first, so the keys reach the focus inside this window
    // and not whichever window was active before.
    window->activateWindow();
    WAIT_UNTIL(window->isActiveWindow());
    ASSERT_TRUE(userKeyIn(window, keys.key(), keys.keyboardModifiers()));
}

// Shows the drop-down by the tray icon's route and returns it once it is visible. If it never
// appears, a non-fatal failure is recorded and the pointer is still returned, possibly null, so
// callers must check it.
DropDownWindow* shownDropDown(RunningApp& app)
{
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = app.delegate().dropDownWindow();
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // returning void.
    EXPECT_TRUE(dropDown && QTest::qWaitFor([dropDown] { return dropDown->isVisible(); }, waitCeilingMs));
    return dropDown;
}

struct WayIn
{
    ORVANE_ROW_NAME(WayIn)
    const char* name;
    // Fatal assertions inside these lambdas return only from the lambda, not from the test.
    std::function<void(RunningApp&)> open;
};

// Each row becomes one instantiation of the parameterized test below.
const WayIn kWaysIn[] = {
    {"MenuEntry",
     [](RunningApp& app) { ASSERT_TRUE(userMenuCommand(app.mainWindow(), QStringLiteral("preferencesAction"))); }},
    {"CtrlCommaInTheMainWindow", [](RunningApp& app) { pressIn(app.mainWindow(), Qt::CTRL | Qt::Key_Comma); }},
    {"ToolbarButton",
     [](RunningApp& app) {
         auto* action = app.mainWindow()->findChild<QAction*>(QStringLiteral("toolbarPreferencesAction"));
         ASSERT_NE(action, nullptr);
         // Stays null if no toolbar shows the action. If several do, the last toolbar found wins.
         QWidget* button = nullptr;
         for (QToolBar* bar : app.mainWindow()->findChildren<QToolBar*>())
             if (QWidget* shown = bar->widgetForAction(action))
                 button = shown;
         ASSERT_TRUE(userClick(button));
     }},
    {"DropDownHeaderButton",
     [](RunningApp& app) {
         DropDownWindow* dropDown = shownDropDown(app);
         ASSERT_NE(dropDown, nullptr);
         auto* button = dropDown->findChild<QAbstractButton*>(QStringLiteral("settingsButton"));
         ASSERT_NE(button, nullptr);
         ASSERT_TRUE(userClick(button));
     }},
    {"CtrlCommaInTheDropDown", [](RunningApp& app) { pressIn(shownDropDown(app), Qt::CTRL | Qt::Key_Comma); }},
    {"CtrlCommaInAbout",
     [](RunningApp& app) {
         // About has to be open and active first, so that Ctrl+Comma is pressed inside it.
         ASSERT_TRUE(userOpenAbout(app));
         QWidget* about = nullptr;
         WAIT_UNTIL((about = RunningApp::find(QStringLiteral("aboutWindow"))) != nullptr);
         pressIn(about, Qt::CTRL | Qt::Key_Comma);
     }},
};

class PreferencesWayIn : public ::testing::TestWithParam<WayIn>
{
};

// Energy is chosen and the window closed first. Reopening on General then shows that the last
// choice is not restored.
TEST_P(PreferencesWayIn, OpensOnTheFirstPageWhicheverWasChosenLast)
{
    RunningApp app({.trayAvailable = true, .localTokens = 1});
    // With one local token the sidebar settles on the tokens page. Waiting for that keeps a late
    // page change out of the test.
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    ASSERT_TRUE(userOpenPreferences(app));
    QWidget* window = nullptr;
    WAIT_UNTIL((window = RunningApp::find(QStringLiteral("prefsWindow"))) != nullptr);
    auto* energy = RunningApp::find<QAbstractButton>(QStringLiteral("prefsButtonEnergy"));
    ASSERT_NE(energy, nullptr);
    ASSERT_TRUE(userClick(energy));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("prefsEnergyView")) != nullptr);
    // The same widget is waited on below, so closing must leave it alive to be shown again.
    window->close();

    GetParam().open(app);
    // Stops here if the row's open hit a fatal assertion, which ended only its lambda.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    WAIT_UNTIL(window->isVisible());
    EXPECT_EQ(app.device().preferences().selectedMenu(), prefsSwitcher::general);
    WAIT_UNTIL(RunningApp::find(QStringLiteral("prefsGeneralView")) != nullptr);
    // The Energy page's view must no longer be found at all.
    EXPECT_EQ(RunningApp::find(QStringLiteral("prefsEnergyView")), nullptr);
}

// The name lambda gives each row its own test name, for example
// EveryWay/PreferencesWayIn.OpensOnTheFirstPageWhicheverWasChosenLast/MenuEntry.
INSTANTIATE_TEST_SUITE_P(EveryWay, PreferencesWayIn, ::testing::ValuesIn(kWaysIn),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreferencesRouting, TheCloudOffAlertsOpenPreferencesShowsTheCloudPage)
{
    RunningApp app;
    // The page chosen last in this run would otherwise come back.
    ASSERT_TRUE(userOpenPrefsPage(app, prefsSwitcher::energy));
    // Both windows are closed, so the alert's route has to open Preferences anew.
    app.delegate().closeAboutAndPreferencesWindows();

    auto* cloudOff = RunningApp::find<QToolButton>(QStringLiteral("cloudOffSymbol"));
    ASSERT_NE(cloudOff, nullptr) << "the local keychain shows the cloud-off symbol";
    ASSERT_TRUE(userClick(cloudOff));
    // The alert appears only after the click is handled, so its button is waited for before it is
    // clicked.
    WAIT_UNTIL(RunningApp::button(QStringLiteral("Open Preferences")) != nullptr);
    ASSERT_TRUE(userClick(RunningApp::button(QStringLiteral("Open Preferences"))));

    WAIT_UNTIL(RunningApp::find(QStringLiteral("prefsWindow")) != nullptr);
    // The Cloud page, even though Energy was the page chosen last.
    EXPECT_EQ(app.device().preferences().selectedMenu(), prefsSwitcher::icloud);
    WAIT_UNTIL(RunningApp::find(QStringLiteral("prefsCloudView")) != nullptr);
}

TEST(PreferencesRouting, ChoosingTheCloudKeychainThereKeepsThePreferencesOpen)
{
    RunningApp app({{}, true});
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    ASSERT_TRUE(userOpenPrefsPage(app, prefsSwitcher::icloud));
    auto* cloud = RunningApp::find<QAbstractButton>(QStringLiteral("keychainPicker0"));
    ASSERT_NE(cloud, nullptr);
    // Segment 0 must be the Cloud choice, or the click would test the other keychain.
    ASSERT_EQ(cloud->text().trimmed(), QStringLiteral("Cloud"));
    // The spy is attached before the click, so sidebar changes made while the click is handled are
    // recorded.
    QSignalSpy pages(&SidebarMenu::shared(), &SidebarMenu::selectedMenuChanged);
    ASSERT_TRUE(userClick(cloud));

    // Checked without waiting, so the setting must already have changed by the time the click
    // returns.
    EXPECT_TRUE(app.device().preferences().iCloudEnabled());
    ASSERT_GE(pages.count(), 1);
    EXPECT_EQ(pages.first().first().value<sidebarMenuItems>(), sidebarMenuItems::loading)
        << "the main window runs the cloud set-up again";
    // Runs pending events, such as a posted close, before checking that the window still exists.
    QCoreApplication::processEvents();
    EXPECT_NE(RunningApp::find(QStringLiteral("prefsWindow")), nullptr) << "the Preferences window stays open";
    EXPECT_NE(RunningApp::find(QStringLiteral("prefsCloudView")), nullptr);
}

} // namespace
