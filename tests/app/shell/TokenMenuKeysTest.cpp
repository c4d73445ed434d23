// The Menu key and Shift+F10 open the selected token's menu, in the main window and in the drop-down, and its entries
// are then chosen by keys. X11 sends the Menu key as a request for the focused widget's context menu ahead of the key
// itself: the token's menu opens once, and nothing else does.
#include "app/navigation/SidebarMenu.h"
#include "app/shell/DropDownWindow.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/storage/TokenUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The focus widget of `window`, where the window system sends its keys.
QWidget* keyboardOf(QWidget* window)
{
    return window->focusWidget() ? window->focusWidget() : window;
}

// What X11 delivers for the Menu key: the focused widget is asked for its context menu, then the key follows, to the
// menu that has the keyboard by then.
void pressMenuKeyAsX11Does(QWidget* window)
{
    QWidget* focus = keyboardOf(window);
    const QPoint centre = focus->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, centre, focus->mapToGlobal(centre));
    QApplication::sendEvent(focus, &request);
    QWidget* popup = QApplication::activePopupWidget();
    EXPECT_TRUE(userKeyIn(popup ? popup : window, Qt::Key_Menu));
}

QList<QMenu*> shownMenus()
{
    QList<QMenu*> menus;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(window); menu && menu->isVisible())
            menus.append(menu);
    return menus;
}

QStringList entries(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->text().trimmed());
    return texts;
}

void choose(QMenu* menu, int downs)
{
    for (int i = 0; i < downs; ++i)
        ASSERT_TRUE(userKeyIn(menu, Qt::Key_Down));
    ASSERT_TRUE(userKeyIn(menu, Qt::Key_Return));
}

// Waits for the main window's tokens page and gives the window the keyboard.
void giveTheTokensPageTheKeyboard(RunningApp& app)
{
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens &&
               RunningApp::find(QStringLiteral("tokenList")) != nullptr);
    app.mainWindow()->activateWindow();
    WAIT_UNTIL(app.mainWindow()->isActiveWindow());
}

TEST(TokenMenuKeys, TheMenuKeyOpensTheSelectedTokensMenuOnceAndEditTokenIsAFewKeysAway)
{
    RunningApp app({.localTokens = 2});
    ASSERT_NO_FATAL_FAILURE(giveTheTokensPageTheKeyboard(app));
    MainWindow* main = app.mainWindow();
    TokenUIModel& tokens = app.device().tokens();
    const QList<QUuid> ids = tokens.tokenListIds();
    ASSERT_EQ(ids.size(), 2);
    QTest::keyClick(keyboardOf(main), Qt::Key_Home);
    QTest::keyClick(keyboardOf(main), Qt::Key_Down);
    ASSERT_EQ(tokens.SelectedToken(), ids.at(1));

    pressMenuKeyAsX11Does(main);
    const QList<QMenu*> menus = shownMenus();
    ASSERT_EQ(menus.size(), 1) << "only the token's menu";
    QMenu* menu = menus.first();
    EXPECT_EQ(menu->objectName(), QStringLiteral("tokenActionsMenu"));
    EXPECT_EQ(entries(*menu), (QStringList{QStringLiteral("Issuer 1"),
                                           {},
                                           QStringLiteral("Copy Token"),
                                           {},
                                           QStringLiteral("Edit Token"),
                                           {},
                                           QStringLiteral("Save as QRCode Image"),
                                           {},
                                           QStringLiteral("Delete Token")}));
    EXPECT_EQ(QApplication::activePopupWidget(), menu) << "the menu has the keyboard";

    choose(menu, 2);
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::editToken);
    EXPECT_EQ(tokens.SelectedToken(), ids.at(1));
}

TEST(TokenMenuKeys, ShiftF10OpensTheDropDownsShortMenuWhoseLastEntryLeadsToTheMainWindow)
{
    RunningApp app({.defaults = {{QStringLiteral("launchAsToolbar"), true}}, .trayAvailable = true, .localTokens = 2});
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = app.delegate().dropDownWindow();
    ASSERT_NE(dropDown, nullptr);
    dropDown->activateWindow();
    WAIT_UNTIL(dropDown->isActiveWindow());
    QTest::keyClick(keyboardOf(dropDown), Qt::Key_End);
    ASSERT_EQ(app.device().tokens().SelectedToken(), app.device().tokens().tokenListIds().last());

    QTest::keyClick(keyboardOf(dropDown), Qt::Key_F10, Qt::ShiftModifier);
    const QList<QMenu*> menus = shownMenus();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(entries(*menus.first()), (QStringList{QStringLiteral("Issuer 1"),
                                                    {},
                                                    QStringLiteral("Copy Token"),
                                                    {},
                                                    QStringLiteral("Open Main window for more options")}));

    choose(menus.first(), 2);
    WAIT_UNTIL(app.mainWindow() && app.mainWindow()->isVisible());
    EXPECT_FALSE(app.delegate().menuBarItemShown());
}

// Delete alone is how a Linux user removes what is selected: it asks as Ctrl+Delete does. Backspace alone edits the
// type-to-select search and never asks.
struct DeleteKeyRow
{
    const char* name;
    ORVANE_ROW_NAME(DeleteKeyRow)
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool asks;
};

class DeleteKeys : public ::testing::TestWithParam<DeleteKeyRow>
{
};

TEST_P(DeleteKeys, OnAClickedTileAskAsTheMenuDoes)
{
    const DeleteKeyRow row = GetParam();
    RunningApp app({.localTokens = 2});
    ASSERT_NO_FATAL_FAILURE(giveTheTokensPageTheKeyboard(app));
    MainWindow* main = app.mainWindow();
    TokenUIModel& tokens = app.device().tokens();
    const QUuid second = tokens.tokenListIds().at(1);
    auto* list = RunningApp::find<TokenListView>(QStringLiteral("tokenList"));
    ASSERT_TRUE(userClick(list->tile(second)));
    WAIT_UNTIL(tokens.SelectedToken() == second);
    const QString confirm = QStringLiteral("Delete '%1'").arg(tokens.tokenList().value(second)->Issuer);

    QTest::keyClick(keyboardOf(main), row.key, row.modifiers);
    if (row.asks) {
        WAIT_UNTIL(RunningApp::button(confirm) != nullptr);
        ASSERT_TRUE(userClick(RunningApp::button(QStringLiteral("Cancel"))));
        WAIT_UNTIL(RunningApp::button(confirm) == nullptr);
    } else {
        QCoreApplication::processEvents();
        EXPECT_EQ(RunningApp::button(confirm), nullptr) << "Backspace asked to delete";
    }
    EXPECT_EQ(tokens.tokenListIds().size(), 2) << "a key alone never deletes";
}

INSTANTIATE_TEST_SUITE_P(TokenMenuKeys, DeleteKeys,
                         ::testing::Values(DeleteKeyRow{"Delete", Qt::Key_Delete, {}, true},
                                           DeleteKeyRow{"CtrlDelete", Qt::Key_Delete, Qt::ControlModifier, true},
                                           DeleteKeyRow{"Backspace", Qt::Key_Backspace, {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
