// Between the main window and the Preferences window, in the program as it is assembled: the cloud-off alert opens
// the Cloud page, and choosing the Cloud keychain there moves only the main window's page.
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(PreferencesRouting, TheCloudOffAlertsOpenPreferencesShowsTheCloudPage)
{
    RunningApp app;
    // The page chosen last in this run would otherwise come back.
    app.delegate().showPreferencesWindow();
    app.device().preferences().setSelectedMenu(prefsSwitcher::energy);
    app.delegate().closeAboutAndPreferencesWindows();

    auto* cloudOff = RunningApp::find<QToolButton>(QStringLiteral("cloudOffSymbol"));
    ASSERT_NE(cloudOff, nullptr) << "the local keychain shows the cloud-off symbol";
    cloudOff->click();
    WAIT_UNTIL(RunningApp::button(QStringLiteral("Open Preferences")) != nullptr);
    RunningApp::button(QStringLiteral("Open Preferences"))->click();

    WAIT_UNTIL(RunningApp::find(QStringLiteral("prefsWindow")) != nullptr);
    EXPECT_EQ(app.device().preferences().selectedMenu(), prefsSwitcher::icloud);
    WAIT_UNTIL(RunningApp::find(QStringLiteral("prefsCloudView")) != nullptr);
}

TEST(PreferencesRouting, ChoosingTheCloudKeychainThereKeepsThePreferencesOpen)
{
    RunningApp app({{}, true});
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    app.delegate().showPreferencesWindow();
    app.device().preferences().setSelectedMenu(prefsSwitcher::icloud);
    auto* cloud = RunningApp::find<QAbstractButton>(QStringLiteral("keychainPicker0"));
    ASSERT_NE(cloud, nullptr);
    ASSERT_EQ(cloud->text().trimmed(), QStringLiteral("Cloud"));
    QSignalSpy pages(&SidebarMenu::shared(), &SidebarMenu::selectedMenuChanged);
    cloud->click();

    EXPECT_TRUE(app.device().preferences().iCloudEnabled());
    ASSERT_GE(pages.count(), 1);
    EXPECT_EQ(pages.first().first().value<sidebarMenuItems>(), sidebarMenuItems::loading)
        << "the main window runs the cloud set-up again";
    QCoreApplication::processEvents();
    EXPECT_NE(RunningApp::find(QStringLiteral("prefsWindow")), nullptr) << "the Preferences window stays open";
    EXPECT_NE(RunningApp::find(QStringLiteral("prefsCloudView")), nullptr);
}

} // namespace
