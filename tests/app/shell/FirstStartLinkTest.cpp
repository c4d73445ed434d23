// A link opened at the very first start, on a profile without a cloud account where the user picks the Cloud Keychain
// anyway: the user gets started, leaves the sign-in sheet for the local keychain, and the link's review still leads
// somewhere.
#include "app/navigation/TokenListWatch.h"
#include "app/shell/MainWindow.h"
#include "core/storage/TokenUIModel.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/UserClick.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString link = QStringLiteral("otpauth://totp/Smoke:alice?secret=JBSWY3DPEHPK3PXP&issuer=Smoke");

enum class WayOut { button, returnKey };

struct WayOutCase
{
    ORVANE_ROW_NAME(WayOutCase)
    const char* name;
    WayOut way;
};

constexpr WayOutCase kWaysOut[] = {{"Button", WayOut::button}, {"Return", WayOut::returnKey}};

QStringList labels(const QWidget* window)
{
    QStringList texts;
    for (const QLabel* label : window->findChildren<QLabel*>())
        texts.append(label->text());
    return texts;
}

// A profile without a cloud account at its very first start.
RunningApp::Options firstStart()
{
    return {{{QStringLiteral("isFirstRun"), QJsonValue::Null}, {QStringLiteral("iCloudEnabled"), QJsonValue::Null}}};
}

// The link opened at the first start, and "Get Started" on the Cloud Keychain: the sign-in sheet is up.
void openTheLinkAndGetStarted(RunningApp& app)
{
    WAIT_UNTIL(RunningApp::find(QStringLiteral("firstRunSheet")) != nullptr);
    app.delegate().handleOpenURL(link);
    WAIT_UNTIL(RunningApp::button(QStringLiteral("Smoke (alice)")) != nullptr);
    ASSERT_TRUE(userClick(RunningApp::find<QAbstractButton>(QStringLiteral("chooseCloud"))));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::inExport);
    QAbstractButton* getStarted = RunningApp::button(QStringLiteral("Get Started"));
    ASSERT_NE(getStarted, nullptr);
    ASSERT_TRUE(userClick(getStarted));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("cloudSignInSheet")) != nullptr);
}

class FirstStartLink : public ::testing::TestWithParam<WayOutCase>
{
protected:
    // Started with the link, got started on the Cloud Keychain, and the sign-in sheet left for the local one.
    void getStartedAndPutTheSheetAway()
    {
        ASSERT_NO_FATAL_FAILURE(openTheLinkAndGetStarted(app));
        QWidget* sheet = RunningApp::find(QStringLiteral("cloudSignInSheet"));
        if (GetParam().way == WayOut::button) {
            ASSERT_TRUE(userClick(RunningApp::find<QAbstractButton>(QStringLiteral("useLocalKeychain"))));
        } else {
            WAIT_UNTIL(sheet->focusWidget() != nullptr);
            QTest::keyClick(sheet->focusWidget(), Qt::Key_Return);
        }
        WAIT_UNTIL(RunningApp::find(QStringLiteral("cloudSignInSheet")) == nullptr);
    }

    RunningApp app{firstStart()};
};

TEST_P(FirstStartLink, PuttingTheSignInSheetAwayLeavesAWindowToWorkIn)
{
    ASSERT_NO_FATAL_FAILURE(getStartedAndPutTheSheetAway());
    const QWidget* modal = QApplication::activeModalWidget();
    EXPECT_EQ(modal, nullptr) << "left blocking the window: " << (modal ? modal->metaObject()->className() : "") << " "
                              << (modal ? modal->windowTitle().toStdString() : std::string())
                              << (modal && modal->isVisible() ? " (shown)" : " (hidden)");
    EXPECT_TRUE(app.mainWindow()->isEnabled());
    EXPECT_EQ(SidebarMenu::shared().selectedMenu(), sidebarMenuItems::inExport) << "the review stays";
}

TEST_P(FirstStartLink, ImportTokensImportsIntoTheKeychainPicked)
{
    ASSERT_NO_FATAL_FAILURE(getStartedAndPutTheSheetAway());
    QAbstractButton* import = RunningApp::button(QStringLiteral("Import tokens"));
    ASSERT_NE(import, nullptr);
    ASSERT_TRUE(userClick(import));

    WAIT_UNTIL(app.device().tokens().tokenListIds().size() == 1);
    EXPECT_EQ(RunningApp::shownAlert(), nullptr) << labels(RunningApp::shownAlert()).join(u'|').toStdString();
    EXPECT_FALSE(app.device().preferences().iCloudEnabled());
    EXPECT_EQ(SidebarMenu::shared().selectedMenu(), sidebarMenuItems::tokens);
}

// Choosing the Cloud Keychain shows the start-up page again; when it is done the link's review is back, not buried.
TEST(FirstStartLinkReview, ComesBackAfterTheStartUpPageOfAKeychainChoice)
{
    RunningApp app{firstStart()};
    WAIT_UNTIL(RunningApp::find(QStringLiteral("firstRunSheet")) != nullptr);
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() != sidebarMenuItems::loading);
    app.delegate().handleOpenURL(link);
    WAIT_UNTIL(RunningApp::button(QStringLiteral("Smoke (alice)")) != nullptr);

    ASSERT_TRUE(userClick(RunningApp::find<QAbstractButton>(QStringLiteral("chooseLocal"))));
    ASSERT_TRUE(userClick(RunningApp::find<QAbstractButton>(QStringLiteral("chooseCloud"))));
    EXPECT_EQ(SidebarMenu::shared().selectedMenu(), sidebarMenuItems::loading);
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() != sidebarMenuItems::loading);
    EXPECT_EQ(SidebarMenu::shared().selectedMenu(), sidebarMenuItems::inExport);
    EXPECT_NE(RunningApp::button(QStringLiteral("Smoke (alice)")), nullptr);
}

// The sign-in sheet's own way to the local keychain empties the token list; the review stays and imports there.
TEST(FirstStartLinkReview, StaysWhenTheSignInSheetSwitchesToTheLocalKeychain)
{
    RunningApp app{firstStart()};
    ASSERT_NO_FATAL_FAILURE(openTheLinkAndGetStarted(app));

    ASSERT_TRUE(userClick(RunningApp::find<QAbstractButton>(QStringLiteral("useLocalKeychain"))));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("cloudSignInSheet")) == nullptr);
    // The emptied list is acted on at once or, after a recent load, when the list's guard time is over.
    const int guardMs = int(2000 * TokenListWatch::guardSeconds);
    EXPECT_FALSE(
        QTest::qWaitFor([] { return SidebarMenu::shared().selectedMenu() != sidebarMenuItems::inExport; }, guardMs));
    QAbstractButton* import = RunningApp::button(QStringLiteral("Import tokens"));
    ASSERT_NE(import, nullptr);
    ASSERT_TRUE(userClick(import));
    WAIT_UNTIL(app.device().tokens().tokenListIds().size() == 1);
    EXPECT_EQ(SidebarMenu::shared().selectedMenu(), sidebarMenuItems::tokens);
}

// Return on the sign-in sheet takes its default, the local keychain; it never quits the program with the link's
// token still waiting in the review.
TEST(FirstStartLinkReview, ReturnOnTheSignInSheetTakesTheLocalKeychain)
{
    RunningApp app{firstStart()};
    ASSERT_NO_FATAL_FAILURE(openTheLinkAndGetStarted(app));

    auto* sheet = RunningApp::find<QWidget>(QStringLiteral("cloudSignInSheet"));
    WAIT_UNTIL(sheet->focusWidget() != nullptr);
    QTest::keyClick(sheet->focusWidget(), Qt::Key_Return);
    WAIT_UNTIL(RunningApp::find(QStringLiteral("cloudSignInSheet")) == nullptr);
    EXPECT_FALSE(app.device().preferences().iCloudEnabled());
    EXPECT_NE(RunningApp::button(QStringLiteral("Smoke (alice)")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, FirstStartLink, ::testing::ValuesIn(kWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
