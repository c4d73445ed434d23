// While the application is locked, in the program as it is assembled: the tray still brings up the main window, on
// its lock screen, and the Help menu opens no page behind it.
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/shell/MenuBarAction.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/WaitUntil.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace {

QJsonObject locked(QJsonObject more = {})
{
    more.insert(QStringLiteral("protectApp"), true);
    return more;
}

TEST(LockedApp, TheTraysOpenMainWindowBringsTheWindowOnItsLockScreen)
{
    RunningApp app({locked({{QStringLiteral("launchAsToolbar"), true}}), false, true});
    ASSERT_FALSE(app.mainWindow() && app.mainWindow()->isVisible()) << "a toolbar-only start shows no window";
    ASSERT_NE(app.delegate().tray(), nullptr);
    QMenu* menu = app.delegate().tray()->contextMenu();
    ASSERT_NE(menu, nullptr);
    auto* open = menu->findChild<QAction*>(QStringLiteral("trayOpenMainWindowAction"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), QStringLiteral("Open Main Window"));
    open->trigger();

    WAIT_UNTIL(app.mainWindow() && app.mainWindow()->isVisible());
    EXPECT_TRUE(app.mainWindow()->lockScreenShown());
    EXPECT_EQ(RunningApp::find(QStringLiteral("contentView")), nullptr) << "no page shows through the lock";
}

TEST(LockedApp, HelpsFaqWaitsForTheLoginAboutDoesNot)
{
    RunningApp app({locked()});
    ASSERT_TRUE(app.mainWindow()->lockScreenShown());
    auto* faq = menuBarAction(app.mainWindow(), QStringLiteral("faqAction"));
    auto* about = menuBarAction(app.mainWindow(), QStringLiteral("aboutAction"));
    ASSERT_NE(faq, nullptr);
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(faq->isEnabled());
    EXPECT_TRUE(about->isEnabled());
    app.delegate().run(CommandTable::Command::faq);
    QCoreApplication::processEvents();
    EXPECT_NE(SidebarMenu::shared().selectedMenu(), sidebarMenuItems::faq) << "nothing opens behind the lock";

    app.device().preferences().setProtectApp(false);
    EXPECT_TRUE(faq->isEnabled());
    faq->trigger();
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::faq);
}

} // namespace
