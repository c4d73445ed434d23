// Where the Preferences and About windows open in the program as it is assembled: in the middle of the screen, and
// the second time where the user left them.
#include "tests/app/shell/RunningApp.h"
#include "tests/support/WaitUntil.h"

#include <QAction>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, PreferencesAndAboutOpenCentredThenWhereTheUserLeftThem)
{
    RunningApp app;
    const struct
    {
        const char* command;
        const char* window;
    } cases[] = {{"preferencesAction", "prefsWindow"}, {"aboutAction", "aboutWindow"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        auto* command = app.mainWindow()->findChild<QAction*>(QString::fromLatin1(c.command));
        ASSERT_NE(command, nullptr);
        command->trigger();
        QWidget* window = nullptr;
        WAIT_UNTIL((window = RunningApp::find(QString::fromLatin1(c.window))) != nullptr);
        const QRect screen = window->screen()->availableGeometry();
        EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 8)
            << "at its shown size, give or take the frame";
        EXPECT_TRUE(screen.contains(window->geometry()));

        const QPoint moved = screen.topLeft() + QPoint(12, 8);
        window->move(moved);
        window->close();
        command->trigger();
        WAIT_UNTIL(window->isVisible());
        EXPECT_EQ(window->pos(), moved);
    }
}

} // namespace
