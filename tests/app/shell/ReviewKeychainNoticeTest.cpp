// The import review of the running application names the local keychain whenever new tokens would go there, also
// when the user switches keychains while the review is showing.
#include "app/navigation/SidebarMenu.h"
#include "app/shell/AppContext.h"
#include "app/shell/LaunchRequest.h"
#include "app/shell/MainWindow.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/WaitUntil.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(ReviewKeychainNotice, FollowsTheKeychainWhileTheReviewShows)
{
    // The cloud setting is on and a cloud account exists, so the review starts with new tokens
    // headed for the cloud keychain.
    RunningApp running({.defaults = {{QStringLiteral("iCloudEnabled"), true}},
                        .cloudAccount = true,
                        .localTokens = 1}); // the switch then keeps the page
    OrvaneApp& app = running.app();
    WAIT_UNTIL(app.delegate().mainWindow() && app.delegate().mainWindow()->isVisible());
    // Waiting for the welcome page keeps the review from opening over a page that is still
    // changing.
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);

    // The otpauth link is what brings up the import review.
    app.delegate().handleRequest(
        LaunchRequest{false, {QStringLiteral("otpauth://totp/Acme:jo?secret=JBFHX9CSUMMI2IFV")}});
    QWidget* review = nullptr;
    WAIT_UNTIL((review = app.delegate().mainWindow()->findChild<QWidget*>(QStringLiteral("importReview"))) &&
               review->isVisible());
    const auto* notice = review->findChild<QLabel*>(QStringLiteral("localKeychainNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible()) << "new tokens go to the cloud keychain";

    // The keychain is switched through the preferences while the review is still showing.
    app.context().prefs.setICloudEnabled(false);
    // Looks up the review and its label anew on each call, so they are still found if the switch
    // rebuilds the review. It returns null while the label is hidden, which the wait treats as not
    // yet done.
    const auto shownNotice = [&]() -> QLabel* {
        auto* shown = app.delegate().mainWindow()->findChild<QWidget*>(QStringLiteral("importReview"));
        auto* label = shown ? shown->findChild<QLabel*>(QStringLiteral("localKeychainNotice")) : nullptr;
        return label && label->isVisible() ? label : nullptr;
    };
    WAIT_UNTIL(shownNotice());
    EXPECT_EQ(shownNotice()->text(), QStringLiteral("You are adding Tokens to the Local Keychain"));
}

} // namespace
