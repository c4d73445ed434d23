// A shortcut is keyboard use: in the program as it is assembled, after a click on a tile, a menu key or the desktop's
// shortcut that moves the keyboard shows the ring where it went, so the next key goes where the user sees it. The
// control the click chose stays unringed by a shortcut that leaves it the keyboard. So is a key the list answers by
// opening an alert: the alert's focused button shows the ring.
#include "app/navigation/SidebarMenu.h"
#include "app/shell/LaunchRequest.h"
#include "tests/app/shell/RingOnScreen.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct ShortcutCase
{
    ORVANE_ROW_NAME(ShortcutCase)
    const char* name;
    // Pressed in the main window; none: the desktop's shortcut, handed over as `orvane --toggle` hands it.
    QKeyCombination keys;
    // The window and the control that have the keyboard afterwards.
    const char* window;
    const char* focus;
};

constexpr auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;

const ShortcutCase kShortcuts[] = {
    {"MoveTokens", ctrlShift | Qt::Key_M, "mainWindow", "keychainTabs"},
    {"ImportTokens", ctrlShift | Qt::Key_I, "mainWindow", "inExportTabs"},
    {"DesktopShortcut", QKeyCombination(Qt::Key_unknown), "appBarWindow", "dropDownTokenList"},
};

// The main window up and a tile in it clicked: the list has the keyboard, and no ring shows.
void clickATile(RunningApp& app, MainWindow*& main, QWidget*& list)
{
    WAIT_UNTIL((main = app.mainWindow()) && main->isVisible());
    main->activateWindow();
    WAIT_UNTIL(main->isActiveWindow());
    QWidget* tile = nullptr;
    WAIT_UNTIL((tile = RunningApp::find(QStringLiteral("tokenTile"))));
    ASSERT_TRUE(userClick(tile));
    list = RunningApp::find(QStringLiteral("tokenList"));
    ASSERT_NE(list, nullptr);
    WAIT_UNTIL(QApplication::focusWidget() == list);
    ASSERT_FALSE(ringAround(list)) << "a click shows no ring";
}

class ShortcutRing : public ::testing::TestWithParam<ShortcutCase>
{
};

TEST_P(ShortcutRing, ShowsWhereAShortcutMovedTheKeyboardAfterAClick)
{
    const ShortcutCase& row = GetParam();
    RunningApp app({.trayAvailable = true, .localTokens = 2});
    MainWindow* main = nullptr;
    QWidget* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(clickATile(app, main, list));
    // Copying keeps the keyboard where the click put it, and no ring comes with it.
    ASSERT_TRUE(userKeyIn(main, Qt::Key_C, Qt::ControlModifier));
    EXPECT_FALSE(ringAround(list)) << "Ctrl+C rang the clicked list";

    if (row.keys.key() == Qt::Key_unknown)
        app.delegate().handleRequest(LaunchRequest{true, {}});
    else
        ASSERT_TRUE(userKeyIn(main, row.keys.key(), row.keys.keyboardModifiers()));
    const QString window = QString::fromLatin1(row.window);
    const QString wanted = QString::fromLatin1(row.focus);
    QWidget* focus = nullptr;
    WAIT_UNTIL((focus = QApplication::focusWidget()) && focus->window()->objectName() == window &&
               focus->window()->isActiveWindow() &&
               (focus->objectName() == wanted || focus->parentWidget()->objectName() == wanted));
    EXPECT_TRUE(ringAround(focus)) << focus->metaObject()->className() << " " << focus->objectName().toStdString();
}

// Delete on the clicked tile: the list answers it before its press arrives, and the confirmation it opens blocks the
// press. The keyboard is on the confirmation's Delete button, and the ring says so.
TEST(KeyRing, ShowsOnTheAlertAKeyOpenedAfterAClick)
{
    RunningApp app({.trayAvailable = true, .localTokens = 2});
    MainWindow* main = nullptr;
    QWidget* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(clickATile(app, main, list));
    ASSERT_TRUE(userKeyIn(main, Qt::Key_Delete));
    QWidget* focus = nullptr;
    WAIT_UNTIL((focus = QApplication::focusWidget()) &&
               focus->window()->objectName() == QStringLiteral("alertDialog") && focus->window()->isActiveWindow());
    ASSERT_EQ(focus->objectName(), QStringLiteral("alertButton0")) << "the keyboard is not on Delete";
    EXPECT_TRUE(ringAround(focus)) << "the confirmation's Delete button has the keyboard without a ring";
    ASSERT_TRUE(userKeyIn(focus->window(), Qt::Key_Escape));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("alertDialog")) == nullptr);
}

INSTANTIATE_TEST_SUITE_P(Shortcuts, ShortcutRing, ::testing::ValuesIn(kShortcuts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
