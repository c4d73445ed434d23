// While the application is locked, in the program as it is assembled: the tray still brings up the main window, on
// its lock screen, the drop-down shows its lock with the logo, and the Help menu opens no page behind it.
#include "app/shell/DropDownWindow.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/shell/MenuBarAction.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/WaitUntil.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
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

TEST(LockedApp, TheDropDownShowsTheLogoBesideItsMessage)
{
    // main() gives the program its logo; any picture stands in for it here.
    struct StandInLogo
    {
        StandInLogo()
        {
            QPixmap logo(64, 64);
            logo.fill(Qt::darkCyan);
            QApplication::setWindowIcon(QIcon(logo));
        }
        ~StandInLogo() { QApplication::setWindowIcon(saved); }
        QIcon saved = QApplication::windowIcon();
    } standIn;
    RunningApp app({locked({{QStringLiteral("launchAsToolbar"), true}}), false, true});
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = app.delegate().dropDownWindow();
    ASSERT_NE(dropDown, nullptr);
    WAIT_UNTIL(dropDown->isVisible() && dropDown->findChild<QLabel*>(QStringLiteral("dropDownLockText")));
    auto* image = dropDown->findChild<QLabel*>(QStringLiteral("dropDownLockLogo"));
    auto* text = dropDown->findChild<QLabel*>(QStringLiteral("dropDownLockText"));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(image->size(), QSize(60, 60));
    EXPECT_FALSE(image->pixmap().isNull());
    const QRect logoBox(image->mapTo(dropDown, QPoint()), image->size());
    const QRect textBox(text->mapTo(dropDown, QPoint()), text->size());
    EXPECT_LE(logoBox.right() + 16, textBox.left() + 1) << "the text stands to the right of the logo";
    EXPECT_TRUE(logoBox.top() <= textBox.center().y() && textBox.center().y() <= logoBox.bottom())
        << "logo and text share a row";
    EXPECT_TRUE(dropDown->rect().contains(textBox)) << "the message shows whole";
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
