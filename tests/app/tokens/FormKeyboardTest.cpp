// The token forms from the keyboard in the program as it is assembled: each opens with the cursor in its first
// field, whether from Ctrl+N or from a tile's menu, and what is typed there is what gets stored. Return and Space
// press the button that shows the focus; the form's own Return saves only from a field, and only what can be saved.
#include "app/navigation/SidebarMenu.h"
#include "app/tokens/AdvancedOptionsView.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/EmptyTokenModel.h"
#include "core/token/TokenModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/UserClick.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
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
    ASSERT_TRUE(userClickAt(menu, menu->actionGeometry(edit).center()));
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

enum class FormEffect { formCleared, tokenAdded, advancedOpened, nothing, formReset, tokenUpdated };

struct FormKeyCase
{
    friend void PrintTo(const FormKeyCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    sidebarMenuItems page;
    const char* issuer; // typed over the form's issuer before the key; empty leaves the form as the page opens it
    const char* focus;  // the control that shows the focus
    Qt::Key key;
    FormEffect effect;
};

constexpr FormKeyCase kFormKeys[] = {
    {"AddClearReturn", sidebarMenuItems::addToken, "Example", "clearButton", Qt::Key_Return, FormEffect::formCleared},
    {"AddClearSpace", sidebarMenuItems::addToken, "Example", "clearButton", Qt::Key_Space, FormEffect::formCleared},
    {"AddClearKeypadEnter", sidebarMenuItems::addToken, "Example", "clearButton", Qt::Key_Enter,
     FormEffect::formCleared},
    {"AddButtonReturn", sidebarMenuItems::addToken, "Example", "addTokenButton", Qt::Key_Return,
     FormEffect::tokenAdded},
    {"AddFieldReturn", sidebarMenuItems::addToken, "Example", "secretField", Qt::Key_Return, FormEffect::tokenAdded},
    {"AddEmptyAdvancedReturn", sidebarMenuItems::addToken, "", "advancedSettingsToggle", Qt::Key_Return,
     FormEffect::advancedOpened},
    {"AddEmptyAdvancedSpace", sidebarMenuItems::addToken, "", "advancedSettingsToggle", Qt::Key_Space,
     FormEffect::advancedOpened},
    // "Add Token" is disabled: Return in a field does nothing, and says nothing.
    {"AddShortIssuerFieldReturn", sidebarMenuItems::addToken, "Ex", "issuerField", Qt::Key_Return, FormEffect::nothing},
    {"AddEmptyFieldReturn", sidebarMenuItems::addToken, "", "issuerField", Qt::Key_Return, FormEffect::nothing},
    {"EditResetReturn", sidebarMenuItems::editToken, "Renamed", "resetButton", Qt::Key_Return, FormEffect::formReset},
    {"EditResetSpace", sidebarMenuItems::editToken, "Renamed", "resetButton", Qt::Key_Space, FormEffect::formReset},
    {"EditUpdateReturn", sidebarMenuItems::editToken, "Renamed", "updateTokenButton", Qt::Key_Return,
     FormEffect::tokenUpdated},
    {"EditFieldReturn", sidebarMenuItems::editToken, "Renamed", "usernameField", Qt::Key_Return,
     FormEffect::tokenUpdated},
};

class FormKeys : public FormKeyboard, public ::testing::WithParamInterface<FormKeyCase>
{
protected:
    // The page open with its issuer as the case types it; on the add page the rest of a valid token goes with it.
    void openForm(const FormKeyCase& row)
    {
        if (row.page == sidebarMenuItems::editToken) {
            tokens.selectToken(tokens.tokenListIds().first());
            SidebarMenu::shared().setCurrentPage(splitpanePages::content);
        }
        SidebarMenu::shared().navigate(row.page);
        ASSERT_NO_FATAL_FAILURE(waitForIssuerFocus(row.page));
        const QString issuer = QString::fromLatin1(row.issuer);
        if (issuer.isEmpty())
            return;
        press(Qt::Key_A, Qt::ControlModifier);
        type(issuer);
        if (row.page == sidebarMenuItems::addToken) {
            press(Qt::Key_Tab);
            type(QStringLiteral("alice"));
            press(Qt::Key_Tab);
            type(QStringLiteral("JBSWY3DPEHPK3PXP"));
        }
    }
};

TEST_P(FormKeys, TheFocusedButtonTakesTheKey)
{
    const FormKeyCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(openForm(row));
    EmptyTokenModel& form = EmptyTokenModel::shared();
    const TokenModelPtr stored = tokens.tokenList().value(tokens.tokenListIds().first());
    auto* advanced = RunningApp::find<AdvancedOptionsView>(QStringLiteral("advancedOptions"));
    ASSERT_NE(advanced, nullptr);
    QWidget* focus = RunningApp::find(QString::fromLatin1(row.focus));
    ASSERT_NE(focus, nullptr) << row.focus;
    ASSERT_TRUE(focus->isEnabled()) << row.focus;
    focus->setFocus(Qt::TabFocusReason);
    WAIT_UNTIL(QApplication::focusWidget() == focus);

    press(row.key);

    const auto onPage = [&] { return SidebarMenu::shared().selectedMenu() == row.page; };
    switch (row.effect) {
    case FormEffect::formCleared:
        WAIT_UNTIL(form.Issuer().isEmpty() && form.Secret().isEmpty());
        EXPECT_TRUE(onPage());
        break;
    case FormEffect::tokenAdded:
        WAIT_UNTIL(tokens.tokenListIds().size() == 2);
        break;
    case FormEffect::advancedOpened:
        WAIT_UNTIL(advanced->isShown());
        break;
    case FormEffect::nothing:
        // The press is handled before the key comes back up.
        QCoreApplication::processEvents();
        EXPECT_FALSE(advanced->isShown());
        EXPECT_EQ(form.Issuer(), QString::fromLatin1(row.issuer));
        break;
    case FormEffect::formReset:
        WAIT_UNTIL(form.Issuer() == stored->Issuer);
        EXPECT_TRUE(onPage());
        break;
    case FormEffect::tokenUpdated:
        WAIT_UNTIL(tokens.tokenList().value(tokens.tokenListIds().first())->Issuer == QStringLiteral("Renamed"));
        break;
    }
    EXPECT_EQ(RunningApp::shownAlert(), nullptr) << "an alert came";
    if (row.effect != FormEffect::tokenAdded) {
        EXPECT_EQ(tokens.tokenListIds().size(), 1) << "a token was added";
    }
    if (row.effect != FormEffect::tokenUpdated) {
        EXPECT_EQ(tokens.tokenList().value(tokens.tokenListIds().first())->Issuer, stored->Issuer)
            << "the stored token changed";
    }
}

INSTANTIATE_TEST_SUITE_P(FormKeyboard, FormKeys, ::testing::ValuesIn(kFormKeys),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
