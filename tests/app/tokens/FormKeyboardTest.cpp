// The token forms from the keyboard in the program as it is assembled: each opens with the cursor in its first
// field, whether from Ctrl+N or from a tile's menu, and what is typed there is what gets stored.
#include "app/navigation/SidebarMenu.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/TokenModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/WaitUntil.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Keys go where the keyboard focus is, as the window system delivers them.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

void type(const QString& text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

class FormKeyboard : public ::testing::Test
{
protected:
    // The main window with the keyboard, on the token page.
    void SetUp() override
    {
        ASSERT_NE(app.mainWindow(), nullptr);
        WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
        app.mainWindow()->activateWindow();
        WAIT_UNTIL(app.mainWindow()->isActiveWindow());
    }

    // The form's first field has the keyboard.
    void waitForIssuerFocus(sidebarMenuItems page)
    {
        WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == page);
        QLineEdit* issuer = nullptr;
        WAIT_UNTIL((issuer = RunningApp::find<QLineEdit>(QStringLiteral("issuerField"))) != nullptr);
        WAIT_UNTIL(QApplication::focusWidget() == issuer);
    }

    RunningApp app{{.localTokens = 1}};
    TokenUIModel& tokens = app.device().tokens();
};

TEST_F(FormKeyboard, CtrlNOpensTheAddFormReadyForTyping)
{
    press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(waitForIssuerFocus(sidebarMenuItems::addToken));
    type(QStringLiteral("Example"));
    press(Qt::Key_Tab);
    type(QStringLiteral("alice"));
    press(Qt::Key_Tab);
    // The second half first, then the first half typed in front of it: blanks dropped while the cursor stays put.
    type(QStringLiteral("ehpk 3pxp"));
    press(Qt::Key_Home);
    type(QStringLiteral("jbsw y3dp "));
    press(Qt::Key_Return);

    WAIT_UNTIL(tokens.tokenListIds().size() == 2);
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    const TokenModelPtr added = tokens.tokenList().value(tokens.tokenListIds().last());
    EXPECT_EQ(added->Issuer, QStringLiteral("Example"));
    EXPECT_EQ(added->Username, QStringLiteral("alice"));
    EXPECT_EQ(added->Secret, QStringLiteral("JBSWY3DPEHPK3PXP"));
    EXPECT_EQ(tokens.SelectedToken(), added->id);
}

TEST_F(FormKeyboard, TheTilesMenuOpensTheEditFormReadyForTyping)
{
    const TokenModelPtr token = tokens.tokenList().value(tokens.tokenListIds().first());
    TokenListView* list = nullptr;
    WAIT_UNTIL((list = RunningApp::find<TokenListView>(QStringLiteral("tokenList"))) && list->tile(token->id));
    TokenTile* tile = list->tile(token->id);
    QContextMenuEvent menuPress(QContextMenuEvent::Mouse, QPoint(8, 8), tile->mapToGlobal(QPoint(8, 8)));
    QApplication::sendEvent(tile, &menuPress);
    QMenu* menu = nullptr;
    WAIT_UNTIL((menu = RunningApp::find<QMenu>(QStringLiteral("tokenActionsMenu"))) != nullptr);
    QAction* edit = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Edit Token"))
            edit = action;
    ASSERT_NE(edit, nullptr);
    const QPointer<QMenu> shown(menu);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(edit).center());
    WAIT_UNTIL(!shown || !shown->isVisible());
    // A window manager gives the keyboard back to the window under a closed menu; the offscreen platform does not.
    app.mainWindow()->activateWindow();

    ASSERT_NO_FATAL_FAILURE(waitForIssuerFocus(sidebarMenuItems::editToken));
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("Renamed"));
    press(Qt::Key_Return);

    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    ASSERT_EQ(tokens.tokenListIds().size(), 1);
    const TokenModelPtr stored = tokens.tokenList().value(tokens.tokenListIds().first());
    EXPECT_EQ(stored->Issuer, QStringLiteral("Renamed"));
    EXPECT_EQ(stored->Username, token->Username);
    EXPECT_EQ(stored->Secret, token->Secret);
}

} // namespace
