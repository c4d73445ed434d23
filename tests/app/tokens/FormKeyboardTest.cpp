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
#include "tests/app/shell/UserPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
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

    // The token the edit form works on, selected as a user does: its tile clicked.
    void clickFirstTile() { ASSERT_TRUE(userSelectToken(app, tokens.tokenListIds().first())); }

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
    ASSERT_TRUE(userClick(tile, Qt::RightButton));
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
    ORVANE_ROW_NAME(FormKeyCase)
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
            ASSERT_NO_FATAL_FAILURE(clickFirstTile());
        }
        ASSERT_TRUE(userOpenPage(app, row.page));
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
    // Tabbed to, as a keyboard user reaches it.
    for (int tabs = 0; tabs < 60 && !hasKeyboard(focus); ++tabs)
        ASSERT_TRUE(userKeyIn(app.mainWindow(), Qt::Key_Tab));
    ASSERT_TRUE(hasKeyboard(focus));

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

// A name too short to be saved greys the form's button, and the note under that very field says why, in both forms;
// real issuers such as "HP" meet it. One more character and the note goes and the button can be pressed.
struct ShortNameCase
{
    ORVANE_ROW_NAME(ShortNameCase)
    const char* name;
    sidebarMenuItems page;
    const char* issuer;
    const char* username;
    const char* field; // the field with the short name
    const char* note;  // its note, the only one shown
    const char* submit;
    const char* words;
};

constexpr ShortNameCase kShortNames[] = {
    {"AddIssuer", sidebarMenuItems::addToken, "HP", "alice", "issuerField", "issuerNote", "addTokenButton",
     "The issuer needs at least 3 characters."},
    {"AddUsername", sidebarMenuItems::addToken, "Example", "al", "usernameField", "usernameNote", "addTokenButton",
     "The username needs at least 3 characters."},
    {"EditIssuer", sidebarMenuItems::editToken, "EA", "alice", "issuerField", "issuerNote", "updateTokenButton",
     "The issuer needs at least 3 characters."},
    {"EditUsername", sidebarMenuItems::editToken, "Example", "bo", "usernameField", "usernameNote", "updateTokenButton",
     "The username needs at least 3 characters."},
};

class ShortNames : public FormKeyboard, public ::testing::WithParamInterface<ShortNameCase>
{
};

TEST_P(ShortNames, AreToldUnderTheirField)
{
    const ShortNameCase& row = GetParam();
    if (row.page == sidebarMenuItems::addToken) {
        press(Qt::Key_N, Qt::ControlModifier);
    } else {
        ASSERT_NO_FATAL_FAILURE(clickFirstTile());
        ASSERT_TRUE(userOpenPage(app, row.page));
    }
    ASSERT_NO_FATAL_FAILURE(waitForIssuerFocus(row.page));
    press(Qt::Key_A, Qt::ControlModifier);
    type(QString::fromLatin1(row.issuer));
    press(Qt::Key_Tab);
    press(Qt::Key_A, Qt::ControlModifier);
    type(QString::fromLatin1(row.username));
    if (row.page == sidebarMenuItems::addToken) {
        press(Qt::Key_Tab);
        type(QStringLiteral("JBSWY3DPEHPK3PXP"));
    }

    auto* field = RunningApp::find<QLineEdit>(QString::fromLatin1(row.field));
    auto* submit = RunningApp::find<QAbstractButton>(QString::fromLatin1(row.submit));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(submit, nullptr);
    auto* note = RunningApp::find<QLabel>(QString::fromLatin1(row.note));
    ASSERT_NE(note, nullptr) << "no note under " << row.field;
    EXPECT_EQ(note->text(), QString::fromLatin1(row.words));
    for (const char* other : {"issuerNote", "usernameNote", "secretNote"}) {
        if (qstrcmp(other, row.note) != 0) {
            EXPECT_EQ(RunningApp::find<QLabel>(QString::fromLatin1(other)), nullptr) << other << " shows too";
        }
    }
    // Under its own field, once the page has made room for it: below the box, within its width, above the next field.
    const auto place = [](const QWidget* widget) {
        return QRect(widget->mapTo(widget->window(), QPoint()), widget->size());
    };
    QWidget* next = field->nextInFocusChain(); // the next Tab stop
    while (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible())
        next = next->nextInFocusChain();
    WAIT_UNTIL(place(note).bottom() < place(next).top());
    EXPECT_GE(place(note).top(), place(field).bottom());
    EXPECT_TRUE(place(field).left() <= place(note).center().x() && place(note).center().x() <= place(field).right());
    EXPECT_FALSE(submit->isEnabled());

    press(Qt::Key_Return); // from the field the note is under, once the focus is back there
    QCoreApplication::processEvents();
    EXPECT_EQ(SidebarMenu::shared().selectedMenu(), row.page);
    EXPECT_EQ(RunningApp::shownAlert(), nullptr);

    ASSERT_TRUE(userClick(field));
    WAIT_UNTIL(QApplication::focusWidget() == field);
    press(Qt::Key_End);
    type(QStringLiteral("x"));
    EXPECT_EQ(RunningApp::find<QLabel>(QString::fromLatin1(row.note)), nullptr) << "the note stays";
    EXPECT_TRUE(submit->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(FormKeyboard, ShortNames, ::testing::ValuesIn(kShortNames),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
