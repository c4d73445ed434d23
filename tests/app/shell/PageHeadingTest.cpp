// The heading of the page on show beside the main window's title, in the program as it is assembled.
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/WaitUntil.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

struct HeadingCase
{
    sidebarMenuItems page;
    const char* heading;
};

constexpr HeadingCase kHeadings[] = {
    {sidebarMenuItems::welcome, "Welcome to Orvane"},      {sidebarMenuItems::addToken, "Add a new Token"},
    {sidebarMenuItems::inExport, "Import and Export"},     {sidebarMenuItems::migrator, "Move Tokens to a Keychain"},
    {sidebarMenuItems::legal, "Privacy policy and more"},  {sidebarMenuItems::faq, "Frequently Asked Questions"},
    {sidebarMenuItems::glossary, "Terms used in the app"},
};

QString shownHeading()
{
    auto* label = RunningApp::find<QLabel>(QStringLiteral("pageSubtitle"));
    return label ? label->text() : QString();
}

TEST(PageHeading, FollowsEveryPageOnShow)
{
    RunningApp app;
    // An empty local keychain: the start-up page hands over to the welcome page.
    WAIT_UNTIL(shownHeading() == QStringLiteral("Welcome to Orvane"));
    for (const HeadingCase& c : kHeadings) {
        if (c.page == sidebarMenuItems::welcome)
            SidebarMenu::shared().navigate(c.page); // no row or command opens it: the program lands on it
        else
            ASSERT_TRUE(userOpenPage(app, c.page));
        WAIT_UNTIL(shownHeading() == QString::fromUtf8(c.heading));
    }
    ASSERT_TRUE(userOpenPage(app, sidebarMenuItems::tokens));
    WAIT_UNTIL(shownHeading() == QStringLiteral("Manage your Tokens"));
}

TEST(PageHeading, TheLockScreenShowsNoneAndTheHeadingReturnsWithThePage)
{
    RunningApp app;
    WAIT_UNTIL(shownHeading() == QStringLiteral("Welcome to Orvane"));
    ASSERT_TRUE(userOpenPage(app, sidebarMenuItems::legal));
    WAIT_UNTIL(shownHeading() == QStringLiteral("Privacy policy and more"));

    app.device().preferences().setProtectApp(true);
    ASSERT_TRUE(app.mainWindow()->lockScreenShown());
    EXPECT_EQ(app.mainWindow()->subtitle(), QString());
    WAIT_UNTIL(RunningApp::find<QLabel>(QStringLiteral("pageSubtitle")) == nullptr);

    app.device().preferences().setProtectApp(false);
    WAIT_UNTIL(shownHeading() == QStringLiteral("Privacy policy and more"));
}

} // namespace
