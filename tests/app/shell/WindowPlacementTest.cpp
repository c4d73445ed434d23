// How the Preferences and About windows open in the program as it is assembled: in the middle of the screen, the
// second time where the user left them, and with no zoom button (nor, for About, a minimise button) in the title bar.
#include "tests/app/shell/MenuBarAction.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserMenu.h"
#include "tests/support/WaitUntil.h"

#include <QAction>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, PreferencesAndAboutOpenCentredWithTheirButtonsThenWhereTheUserLeftThem)
{
    RunningApp app;
    const struct
    {
        const char* command;
        const char* window;
        bool minimise;
    } cases[] = {{"preferencesAction", "prefsWindow", true}, {"aboutAction", "aboutWindow", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        auto* command = menuBarAction(app.mainWindow(), QString::fromLatin1(c.command));
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(userMenuCommand(app.mainWindow(), QString::fromLatin1(c.command)));
        QWidget* window = nullptr;
        WAIT_UNTIL((window = RunningApp::find(QString::fromLatin1(c.window))) != nullptr);
        const QRect screen = window->screen()->availableGeometry();
        EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 8)
            << "at its shown size, give or take the frame";
        EXPECT_TRUE(screen.contains(window->geometry()));
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << "else every button shows";
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimise);
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));

        const QPoint moved = screen.topLeft() + QPoint(12, 8);
        window->move(moved);
        window->close();
        ASSERT_TRUE(userMenuCommand(app.mainWindow(), QString::fromLatin1(c.command)));
        WAIT_UNTIL(window->isVisible());
        EXPECT_EQ(window->pos(), moved);
        // Out of the way of the menu bar, for the next command.
        window->close();
        WAIT_UNTIL(!window->isVisible());
    }
}

TEST(WindowPlacement, TheAboutPagesButtonOpensTheAboutWindowCentredToo)
{
    RunningApp app;
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    ASSERT_TRUE(userOpenPage(app, sidebarMenuItems::about));
    WAIT_UNTIL(RunningApp::button(QStringLiteral("Open the About Window")) != nullptr);
    ASSERT_TRUE(userClick(RunningApp::button(QStringLiteral("Open the About Window"))));
    QWidget* window = nullptr;
    WAIT_UNTIL((window = RunningApp::find(QStringLiteral("aboutWindow"))) != nullptr);
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 8);
}

} // namespace
