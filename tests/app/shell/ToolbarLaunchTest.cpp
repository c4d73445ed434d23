// A launch to the tray alone: the cloud comes up and alerts reach the user without the main window ever showing.
#include "app/shell/AppContext.h"
#include "app/shell/MainWindow.h"
#include "app/shell/iCloudConnector.h"
#include "tests/app/shell/AppHarness.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

AppHarness::Profile toolbarProfile(bool cloud)
{
    AppHarness::Profile profile;
    profile.cloudAccount = cloud;
    profile.defaults.insert(QStringLiteral("launchAsToolbar"), true);
    profile.defaults.insert(QStringLiteral("iCloudEnabled"), cloud);
    return profile;
}

bool mainWindowShown(OrvaneApp& app)
{
    return app.delegate().mainWindow() && app.delegate().mainWindow()->isVisible();
}

QDialog* shownAlert()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("alertDialog") && window->isVisible())
            return qobject_cast<QDialog*>(window);
    return nullptr;
}

TEST(ToolbarLaunch, BringsTheCloudUpWithoutTheMainWindow)
{
    AppHarness harness(toolbarProfile(true));
    OrvaneApp& app = harness.start(true);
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
    AppHarness::Profile profile = toolbarProfile(false);
    profile.localTokens = 2;
    profile.keyLost = true;
    AppHarness harness(profile);
    OrvaneApp& app = harness.start(true);

    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = shownAlert()));
    EXPECT_EQ(alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text(),
              QStringLiteral("Keychain cannot be opened"));
    EXPECT_EQ(alert->parentWidget(), nullptr) << "no window to stand on: the alert stands alone";
    EXPECT_FALSE(mainWindowShown(app));
    alert->reject();
    WAIT_UNTIL(!shownAlert());
}

} // namespace
