// Return on a token form saves it and leads back to the token list with the keyboard on the list, the saved token
// selected, so the next Return copies its code. The form used to hand the keyboard along the window's chain, into the
// sidebar, where Return presses a button instead.
#include "app/navigation/SidebarMenu.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/storage/TokenUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct FormCase
{
    const char* name;
    ORVANE_ROW_NAME(FormCase)
    sidebarMenuItems form;
    // The token selected before the form opens, which the edit form works on.
    int selected;
};

class FormFocus : public ::testing::TestWithParam<FormCase>
{
};

TEST_P(FormFocus, ReturnSavesAndLeavesTheKeyboardOnTheListWithTheTokenSelected)
{
    RunningApp app({.localTokens = 2});
    WAIT_UNTIL(RunningApp::find(QStringLiteral("tokenList")));
    MainWindow* main = app.mainWindow();
    main->activateWindow();
    WAIT_UNTIL(main->isActiveWindow());
    TokenUIModel& tokens = app.device().tokens();
    const QList<QUuid> before = tokens.tokenListIds();
    ASSERT_EQ(before.size(), 2);
    ASSERT_TRUE(userSelectToken(app, before.at(GetParam().selected)));

    ASSERT_TRUE(userOpenPage(app, GetParam().form));
    QWidget* issuer = nullptr;
    WAIT_UNTIL((issuer = RunningApp::find(QStringLiteral("issuerField"))));
    ASSERT_TRUE(userClick(issuer));
    WAIT_UNTIL(issuer->hasFocus());
    ASSERT_TRUE(userType(issuer, QStringLiteral("Saved")));
    QWidget* last = RunningApp::find(QStringLiteral("usernameField"));
    ASSERT_TRUE(userTypeInField(last, QStringLiteral("user")));
    if (QWidget* secret = RunningApp::find(QStringLiteral("secretField"))) {
        ASSERT_TRUE(userTypeInField(secret, QStringLiteral("JBSWY3DPEHPK3PXP")));
        last = secret;
    }
    ASSERT_TRUE(userKey(last, Qt::Key_Return));
    ASSERT_EQ(RunningApp::shownAlert(), nullptr);

    QWidget* list = nullptr;
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens &&
               (list = RunningApp::find(QStringLiteral("tokenList"))));
    QUuid saved = before.at(GetParam().selected);
    if (GetParam().form == sidebarMenuItems::addToken) {
        const QList<QUuid> after = tokens.tokenListIds();
        ASSERT_EQ(after.size(), 3) << "the add was saved";
        for (const QUuid& id : after)
            if (!before.contains(id))
                saved = id;
    }
    const bool listHasKeyboard = QTest::qWaitFor([list] { return list->hasFocus(); }, waitCeilingMs);
    const QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(listHasKeyboard) << "the keyboard is with " << (focus ? focus->objectName().toStdString() : "nothing");
    EXPECT_EQ(tokens.SelectedToken(), saved);
}

INSTANTIATE_TEST_SUITE_P(Forms, FormFocus,
                         ::testing::Values(FormCase{"Add", sidebarMenuItems::addToken, 0},
                                           FormCase{"Edit", sidebarMenuItems::editToken, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
