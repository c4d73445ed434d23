// Return on the import review that a link brings to the running program presses the review's default button, as in
// an alert, from where the keyboard is when the review comes: "Import tokens" imports, "No new Tokens" closes it. A
// sidebar row the user clicked before does not keep the keyboard from the review that comes.
#include "app/navigation/SidebarMenu.h"
#include "app/shell/LaunchRequest.h"
#include "core/storage/TokenUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

struct ReviewCase
{
    const char* name;
    ORVANE_ROW_NAME(ReviewCase)
    const char* link;
    const char* defaultButton;
    int tokensAfter;
    // The sidebar row clicked before the link comes; none leaves the keyboard in the token list.
    sidebarMenuItems clickedRow = sidebarMenuItems::none;
};

const ReviewCase kCases[] = {
    {"NewToken", "otpauth://totp/Acme:jo?secret=JBSWY3DPEHPK3PXP&issuer=Acme", "importTokensButton", 2},
    // The token stored as the program starts: nothing new, so the review only closes.
    {"OnlyAStoredToken", "otpauth://totp/Issuer%200:user0?secret=JBSWY3DPEHPK3PAA&issuer=Issuer%200",
     "noNewTokensButton", 1},
    {"AfterAClickOnTokens", "otpauth://totp/Acme:jo?secret=JBSWY3DPEHPK3PXP&issuer=Acme", "importTokensButton", 2,
     sidebarMenuItems::tokens},
    {"AfterAClickOnImportAndExport", "otpauth://totp/Acme:jo?secret=JBSWY3DPEHPK3PXP&issuer=Acme", "importTokensButton",
     2, sidebarMenuItems::inExport},
};

class ReviewReturn : public ::testing::TestWithParam<ReviewCase>
{
};

TEST_P(ReviewReturn, PressesTheDefaultButton)
{
    RunningApp app({.localTokens = 1});
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    MainWindow* main = app.mainWindow();
    main->activateWindow();
    WAIT_UNTIL(main->isActiveWindow());
    if (GetParam().clickedRow != sidebarMenuItems::none) {
        ASSERT_TRUE(userOpenPage(app, GetParam().clickedRow));
    }

    app.delegate().handleRequest(LaunchRequest{false, {QString::fromLatin1(GetParam().link)}});
    QPushButton* button = nullptr;
    WAIT_UNTIL((button = RunningApp::find<QPushButton>(QString::fromLatin1(GetParam().defaultButton))));
    WAIT_UNTIL(main->isActiveWindow());
    EXPECT_TRUE(button->isDefault());
    // The review takes the keyboard once it is on screen, a turn after it comes.
    WAIT_UNTIL(QApplication::focusWidget() && !qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(focus->window(), main);
    ASSERT_EQ(qobject_cast<QAbstractButton*>(focus), nullptr)
        << "the key is the page's, not a focused button's: " << focus->objectName().toStdString();

    ASSERT_TRUE(userKey(focus, Qt::Key_Return));
    WAIT_UNTIL(!RunningApp::find(QStringLiteral("importReview")));
    EXPECT_EQ(app.device().tokens().tokenListIds().size(), GetParam().tokensAfter);
}

INSTANTIATE_TEST_SUITE_P(Links, ReviewReturn, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
