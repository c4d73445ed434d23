// The start-up page's flow: the list loaded once, the page chosen by the tokens, and a bounded wait for the cloud.
#include "app/navigation/StartupFlow.h"

#include "app/navigation/SidebarMenu.h"
#include "app/navigation/TokenListWatch.h"
#include "tests/app/navigation/FakeNavigationHost.h"
#include "tests/app/navigation/TokenListHarness.h"
#include "tests/support/FakeClock.h"
#include "tests/support/KeychainSetup.h"

#include <gtest/gtest.h>

using P = sidebarMenuItems;

namespace {

class StartupFlowTest : public ::testing::Test, protected TokenListHarness
{
protected:
    FakeClock clock;
    SidebarMenu menu;
    FakeNavigationHost host;
};

struct FinishRow
{
    const char* name;
    ORVANE_ROW_NAME(FinishRow)
    bool loadedBefore; // tokensLoaded is 0 or more when the flow finishes
    int storedBefore;  // tokens in the keychain before any load
    int storedAfter;   // tokens added behind the list's back after that load
    P page;
    qint64 loaded;
};

const FinishRow finishRows[] = {
    {"NeverLoadedEmpty", false, 0, 0, P::welcome, 0},
    {"NeverLoadedWithTokens", false, 2, 0, P::tokens, 2},
    {"LoadedEmptyIsNotReloaded", true, 0, 1, P::welcome, 0},
    {"LoadedWithTokens", true, 1, 0, P::tokens, 1},
};

class FinishInitialisation : public StartupFlowTest, public ::testing::WithParamInterface<FinishRow>
{
};

TEST_P(FinishInitialisation, LoadsOnceAndChoosesThePage)
{
    const FinishRow& row = GetParam();
    const QStringList secrets{QStringLiteral("JBSWY3DPEHPK3PXP"), QStringLiteral("GEZDGNBVGY3TQOJQ")};
    for (int i = 0; i < row.storedBefore; ++i)
        store(QStringLiteral("Issuer %1").arg(i), secrets.at(i), i);
    if (row.loadedBefore)
        list.loadTokens();
    for (int i = 0; i < row.storedAfter; ++i)
        store(QStringLiteral("Late"), QStringLiteral("MFRGGZDFMZTWQ2LK"), 5);

    StartupFlow::finishInitialisation(list, menu);
    EXPECT_EQ(menu.selectedMenu(), row.page);
    EXPECT_EQ(list.tokensLoaded(), row.loaded);
}

INSTANTIATE_TEST_SUITE_P(Loads, FinishInitialisation, ::testing::ValuesIn(finishRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupFlowTest, WithoutTheCloudMovesOnAtOnce)
{
    host.prefs.insert(QStringLiteral("iCloudEnabled"), false);
    StartupFlow flow(list, menu, host, clock, &alert);
    flow.start();
    EXPECT_TRUE(flow.finished());
    EXPECT_EQ(host.setupStarts, 0);
    EXPECT_EQ(menu.selectedMenu(), P::welcome);
}

TEST_F(StartupFlowTest, WaitsForTheCloudSetupThenMovesOn)
{
    store(QStringLiteral("Mail"), QStringLiteral("JBSWY3DPEHPK3PXP"));
    StartupFlow flow(list, menu, host, clock, &alert);
    flow.start();
    EXPECT_EQ(host.setupStarts, 1);
    clock.advance(StartupFlow::setupTimeoutSeconds - 1);
    EXPECT_EQ(menu.selectedMenu(), P::loading);

    host.completeSetup();
    EXPECT_EQ(menu.selectedMenu(), P::tokens);
    // The wait is over: the timeout no longer fires, and nothing is announced.
    menu.navigate(P::about);
    clock.advance(StartupFlow::setupTimeoutSeconds);
    EXPECT_EQ(menu.selectedMenu(), P::about);
    EXPECT_FALSE(alert.isPresented());
}

TEST_F(StartupFlowTest, AnAccountThatNeverAnswersStillLeadsOnAndSaysSo)
{
    StartupFlow flow(list, menu, host, clock, &alert);
    flow.start();
    clock.advance(StartupFlow::setupTimeoutSeconds);
    EXPECT_EQ(menu.selectedMenu(), P::welcome);
    EXPECT_TRUE(alert.isPresented());
    EXPECT_EQ(alert.title, QStringLiteral("Cloud not available"));

    // A late answer does not take the user anywhere.
    menu.navigate(P::faq);
    host.completeSetup();
    EXPECT_EQ(menu.selectedMenu(), P::faq);
}

TEST(StartupSubtitle, NamesTheKeychainBeingLoaded)
{
    EXPECT_EQ(StartupFlow::subtitle(true), QStringLiteral("Loading the  Cloud Keychain"));
    EXPECT_EQ(StartupFlow::subtitle(false), QStringLiteral("Loading the  Local Keychain"));
}

// The sidebar's watch on the token list, over the real list and a fake clock.
class TokenListWatchTest : public StartupFlowTest
{
protected:
    TokenListWatchTest()
    {
        first = store(QStringLiteral("Alpha"), QStringLiteral("JBSWY3DPEHPK3PXP"), 0);
        second = store(QStringLiteral("Beta"), QStringLiteral("GEZDGNBVGY3TQOJQ"), 1);
        list.loadTokens();
        menu.navigate(P::tokens);
        clock.advance(TokenListWatch::guardSeconds);
    }

    TokenModelPtr first;
    TokenModelPtr second;
    TokenListWatch watch{list, menu, [this] { return host.firstRun; }, clock};
};

TEST_F(TokenListWatchTest, ASecondDeleteWithinTheGuardStillOpensTheWelcomePage)
{
    // No window here: the watch reacts to the list itself, as any part of the program selects in it.
    list.setSelectedToken(second->id);
    list.deleteToken(second->id, false, true);
    EXPECT_EQ(list.SelectedToken(), first->id) << "the first change acts at once";

    list.deleteToken(first->id, false, true);
    EXPECT_EQ(menu.selectedMenu(), P::tokens) << "within the guard the change waits";
    clock.advance(TokenListWatch::guardSeconds);
    EXPECT_EQ(menu.selectedMenu(), P::welcome);
}

TEST_F(TokenListWatchTest, AReloadThatKeepsTheCountSelectsTheTokenJustSaved)
{
    // No window here: the watch reacts to the list itself, as any part of the program selects in it.
    list.setSelectedToken(first->id);
    // Beta is replaced by a token with the same secret: the count stays 2.
    const TokenModelPtr replacement = make(QStringLiteral("Beta renamed"), QStringLiteral("GEZDGNBVGY3TQOJQ"), 1);
    list.saveToken(replacement, true, false, true);
    ASSERT_EQ(list.tokensLoaded(), 2);
    EXPECT_EQ(list.SelectedToken(), replacement->id);
}

TEST_F(TokenListWatchTest, ABurstActsAtItsStartAndAgainWhenQuiet)
{
    ASSERT_TRUE(keychainSetup::deleteFromKeychain(list.tokenKeychain(), *first));
    ASSERT_TRUE(keychainSetup::deleteFromKeychain(list.tokenKeychain(), *second));
    list.loadTokens();
    EXPECT_EQ(menu.selectedMenu(), P::welcome);

    menu.navigate(P::tokens);
    for (int i = 0; i < 4; ++i) {
        list.loadTokens();
        clock.advance(0.1);
    }
    EXPECT_EQ(menu.selectedMenu(), P::tokens);
    clock.advance(TokenListWatch::guardSeconds);
    EXPECT_EQ(menu.selectedMenu(), P::welcome);

    // Quiet again: nothing is left to act on.
    menu.navigate(P::tokens);
    clock.advance(TokenListWatch::guardSeconds * 3);
    EXPECT_EQ(menu.selectedMenu(), P::tokens);
}

TEST_F(TokenListWatchTest, NothingHappensDuringTheFirstRun)
{
    host.firstRun = true;
    list.deleteToken(first->id, false, true);
    list.deleteToken(second->id, false, true);
    clock.advance(TokenListWatch::guardSeconds);
    EXPECT_EQ(menu.selectedMenu(), P::tokens);
}

} // namespace
