// A launch to the tray alone: the cloud comes up and alerts reach the user without the main window ever showing.
#include "app/shell/AppContext.h"
#include "app/shell/MainWindow.h"
#include "app/shell/iCloudConnector.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/WaitUntil.h"

#include <QDialog>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

RunningApp::Options toolbarProfile(bool cloud)
{
    return {.defaults = {{QStringLiteral("launchAsToolbar"), true}, {QStringLiteral("iCloudEnabled"), cloud}},
            .cloudAccount = cloud,
            .trayAvailable = true};
}

bool mainWindowShown(OrvaneApp& app)
{
    return app.delegate().mainWindow() && app.delegate().mainWindow()->isVisible();
}

TEST(ToolbarLaunch, BringsTheCloudUpWithoutTheMainWindow)
{
    RunningApp running(toolbarProfile(true));
    OrvaneApp& app = running.app();
    iCloudConnector& connector = app.context().connector;
    // Account, version entry, zone and subscription, companion check: the chain ran to its end.
    WAIT_UNTIL(connector.versionChecked());
    EXPECT_TRUE(connector.setupCloudAccount());
    EXPECT_TRUE(connector.KVStoreSet()) << "the version entry was not published";
    EXPECT_TRUE(connector.setupNotifications()) << "no message zone or subscription";
    EXPECT_FALSE(mainWindowShown(app));
}

TEST(ToolbarLaunch, ShowsAKeychainAlertOnItsOwn)
{
    RunningApp::Options profile = toolbarProfile(false);
    profile.localTokens = 2;
    profile.keyLost = true;
    RunningApp running(profile);
    OrvaneApp& app = running.app();

    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()));
    EXPECT_EQ(alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text(),
              QStringLiteral("Keychain cannot be opened"));
    EXPECT_EQ(alert->parentWidget(), nullptr) << "no window to stand on: the alert stands alone";
    EXPECT_FALSE(mainWindowShown(app));
    alert->reject();
    WAIT_UNTIL(!RunningApp::shownAlert());
}

} // namespace
