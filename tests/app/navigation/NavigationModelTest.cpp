// The page table, the row groups and what a page change, going to the background and coming back do.
#include "app/navigation/SidebarMenu.h"
#include "core/storage/TokenTimer.h"
#include "framework/ui/Symbols.h"
#include "tests/support/FakeClock.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using P = sidebarMenuItems;

namespace {

// One row per page: the test's name, the enum value, its raw integer, and the title, icon and
// heading SidebarMenuItems must return for it; an empty string means the page has none.
struct PageRow
{
    // Becomes the gtest parameter name through the lambda at the instantiation, so each name must
    // be unique and made only of letters, digits and underscores.
    const char* name;
    ORVANE_ROW_NAME(PageRow)
    P page;
    // The raw values skip 11 and 15, so the table order and the raw order agree while two numbers
    // map to no page.
    int raw;
    const char* title;
    const char* icon;
    const char* heading;
};

// The page table; on-screen words follow this system's (Cloud), with the misspelt headings written correctly.
const PageRow pageRows[] = {
    {"none", P::none, 0, "", "", ""},
    {"loading", P::loading, 1, "", "", "Initializing Orvane"},
    {"tokens", P::tokens, 2, "Tokens", "timer", "Manage your Tokens"},
    {"addToken", P::addToken, 3, "Add Token", "plus", "Add a new Token"},
    {"editToken", P::editToken, 4, "Edit Token", "pencil", "Edit your Token"},
    {"inExport", P::inExport, 5, "Import & Export", "arrow.left.and.right", "Import and Export"},
    {"welcome", P::welcome, 6, "Welcome", "hands.clap", "Welcome to Orvane"},
    {"migrator", P::migrator, 7, "Move Tokens", "arrow.2.squarepath", "Move Tokens to a Keychain"},
    {"about", P::about, 8, "About", "sidebar.left", "About Orvane"},
    {"sendFeedback", P::sendFeedback, 9, "Send Feedback", "envelope", "Drop us a Line"},
    {"changelog", P::changelog, 10, "Changelog", "info.circle", "What's new in this version"},
    {"legal", P::legal, 12, "Legal", "bookmark", "Privacy policy and more"},
    {"privacypolicy", P::privacypolicy, 13, "Privacy Policy", "", "Privacy Policy"},
    {"termsofuse", P::termsofuse, 14, "Terms of Use", "", "Terms of Use"},
    {"faq", P::faq, 16, "FAQ", "person.fill.questionmark", "Frequently Asked Questions"},
    {"glossary", P::glossary, 17, "Glossary", "books.vertical", "Terms used in the app"},
    {"whatisOrvane", P::whatisOrvane, 18, "What is Orvane", "questionmark.circle", "What is Orvane exactly?"},
    {"secretStored", P::secretStored, 19, "Secret Store", "externaldrive", "Where are the Secrets Stored?"},
    {"howtoBackup", P::howtoBackup, 20, "How to backup", "clock.arrow.circlepath", "How to safely backup my tokens"},
    {"faqConfigiCloud", P::faqConfigiCloud, 21, "Cloud Configuration", "gearshape", "Cloud device configuration"},
    {"whatis2FA", P::whatis2FA, 22, "What is 2FA", "checkmark.shield", "What is Two-factor Authentication?"},
    {"bestPractice", P::bestPractice, 23, "Best Practices", "checkmark.circle", "How to safely use Orvane"},
    {"isKeychainSafe", P::isKeychainSafe, 24, "Keychain", "lock.icloud", "Is the Keychain safe to use?"},
    {"appFamily", P::appFamily, 25, "App Family", "lock.rectangle.stack", "The Orvane Application Family"},
    {"enableiCloud", P::enableiCloud, 26, "(re-) enabling Cloud", "icloud.slash", "(re-) Enabling Cloud"},
    {"faqTheKeychains", P::faqTheKeychains, 27, "Info on Keychains", "key", "The effect on your tokens"},
    {"test", P::test, 28, "Test", "app", "Testing happens here"},
};

// An empty fixture: gtest runs RowMatches once for each entry of pageRows.
class PageTable : public ::testing::TestWithParam<PageRow>
{
};

// Checks the raw mapping both ways plus all three strings, so a renumbered page or an edited word
// fails only that page's row.
TEST_P(PageTable, RowMatches)
{
    const PageRow& row = GetParam();
    // fromRawValue returns an optional (see has_value below), so the comparison with row.page also
    // fails when it returns no value.
    EXPECT_EQ(SidebarMenuItems::rawValue(row.page), row.raw);
    EXPECT_EQ(SidebarMenuItems::fromRawValue(row.raw), row.page);
    EXPECT_EQ(SidebarMenuItems::title(row.page), QString::fromUtf8(row.title));
    EXPECT_EQ(SidebarMenuItems::icon(row.page), QString::fromUtf8(row.icon));
    EXPECT_EQ(SidebarMenuItems::heading(row.page), QString::fromUtf8(row.heading));
}

// Uses each row's name as the test's suffix, e.g. Pages/PageTable.RowMatches/tokens.
INSTANTIATE_TEST_SUITE_P(Pages, PageTable, ::testing::ValuesIn(pageRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Ties allCases to the table: same length and same order, so a page added to the enum but not to
// pageRows fails here.
TEST(PageTableShape, ListsEveryPageInRawOrderAndNothingForGaps)
{
    const QList<P>& all = SidebarMenuItems::allCases();
    // ASSERT rather than EXPECT, so the loop below never reads past the shorter of the two lists.
    ASSERT_EQ(all.size(), qsizetype(std::size(pageRows)));
    for (qsizetype i = 0; i < all.size(); ++i)
        EXPECT_EQ(all.at(i), pageRows[i].page) << i;
    // -1 and 29 lie just outside 0..28, 11 and 15 are the holes inside it, and 255 is far outside.
    for (int raw : {-1, 11, 15, 29, 255})
        EXPECT_FALSE(SidebarMenuItems::fromRawValue(raw).has_value()) << raw;
}

// Pages with an empty icon (none, loading, privacypolicy, termsofuse) are skipped; every other
// icon name must be one Symbols knows.
TEST(PageTableShape, EverySymbolIsDrawable)
{
    for (P page : SidebarMenuItems::allCases()) {
        const QString icon = SidebarMenuItems::icon(page);
        if (!icon.isEmpty()) {
            EXPECT_TRUE(Symbols::has(icon)) << icon.toStdString();
        }
    }
}

// Only four pages block keys: tokens the full navigation set, the two token forms one shared
// four-key set, and import/export return and enter.
TEST(PageKeys, TokensFormsAndImportSwallowTheirKeysOthersNone)
{
    using K = PageKey;
    EXPECT_EQ(SidebarMenuItems::keys(P::tokens),
              (PageKeys{K::returnKey, K::escape, K::upArrow, K::downArrow, K::leftArrow, K::rightArrow, K::search,
                        K::end, K::home, K::pageUp, K::pageDown}));
    const PageKeys form{K::returnKey, K::escape, K::downArrow, K::upArrow};
    EXPECT_EQ(SidebarMenuItems::keys(P::addToken), form);
    EXPECT_EQ(SidebarMenuItems::keys(P::editToken), form);
    EXPECT_EQ(SidebarMenuItems::keys(P::inExport), (PageKeys{K::returnKey, K::enter}));
    // Walks allCases rather than a fixed list, so any page added later must block no keys unless
    // this test is changed.
    for (P page : SidebarMenuItems::allCases()) {
        if (page != P::tokens && page != P::addToken && page != P::editToken && page != P::inExport) {
            EXPECT_TRUE(SidebarMenuItems::keys(page).isEmpty()) << SidebarMenuItems::rawValue(page);
        }
    }
}

// After navigating to selected, whether the sidebar entry for row reports itself lit.
struct GroupRow
{
    const char* name;
    ORVANE_ROW_NAME(GroupRow)
    P selected;
    P row;
    bool lit;
};

// A row is lit for more than its own page and in both directions within a group (tokens on
// addToken, addToken on tokens), but never across groups (about stays dark on legal, faq on app
// family).
const GroupRow groupRows[] = {
    {"TokensRowOnAddToken", P::addToken, P::tokens, true},
    {"TokensRowOnEditToken", P::editToken, P::tokens, true},
    {"AddTokenRowOnTokens", P::tokens, P::addToken, true},
    {"AboutRowOnLegal", P::legal, P::about, false},
    {"LegalRowOnTermsOfUse", P::termsofuse, P::legal, true},
    {"GlossaryRowOnFaq", P::faq, P::glossary, true},
    {"FaqRowOnCloudConfiguration", P::faqConfigiCloud, P::faq, true},
    {"FaqRowOnAppFamily", P::appFamily, P::faq, false},
    {"AboutRowOnAbout", P::about, P::about, true},
    {"LegalRowOnFaq", P::faq, P::legal, false},
    {"TokensRowOnWelcome", P::welcome, P::tokens, false},
};

class RowGroups : public ::testing::TestWithParam<GroupRow>
{
};

// A fresh menu starts on loading, so the single navigate alone decides the result.
TEST_P(RowGroups, RowIsLitByItsGroup)
{
    SidebarMenu menu;
    menu.navigate(GetParam().selected);
    EXPECT_EQ(menu.isActive(GetParam().row), GetParam().lit);
}

INSTANTIATE_TEST_SUITE_P(Groups, RowGroups, ::testing::ValuesIn(groupRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A model over the real countdown, recording the keys it installs and queuing its next-turn work by hand.
class NavigateFixture : public ::testing::Test
{
protected:
    // Routes every hook the model calls into fixture state; nextTurn only queues the work, so a
    // test can check the state both before and after the deferred step.
    NavigateFixture()
    {
        SidebarMenu::Effects effects;
        effects.installBlockedKeys = [this](const PageKeys& keys) { installed.push_back(keys); };
        // Drives a real TokenTimer on a fake clock, so isRunning shows exactly what the model
        // asked for.
        effects.runCountdown = [this](bool run) { run ? timer.start() : timer.stop(); };
        // Read at each background call, so a test can flip sleepInBackground between calls.
        effects.backgroundSleep = [this] { return sleepInBackground; };
        effects.showMainWindowProgress = [this] { ++progressShown; };
        effects.nextTurn = [this](std::function<void()> work) { queued.push_back(std::move(work)); };
        menu.setEffects(std::move(effects));
    }

    // Runs the deferred work once, in the order it was queued.
    void runQueued()
    {
        // The queue is moved out and cleared first, so work queued while running lands in a fresh
        // queue for the next runQueued instead of growing the vector being walked.
        auto work = std::move(queued);
        queued.clear();
        for (auto& w : work)
            w();
    }

    // Declared before timer, which is built from it; members are constructed in declaration order.
    FakeClock clock;
    TokenTimer timer{clock};
    SidebarMenu menu;
    std::vector<PageKeys> installed;
    std::vector<std::function<void()>> queued;
    bool sleepInBackground = false;
    int progressShown = 0;
};

// Initial state: loading selected, sidebar pane attended, no remembered pane, no tab and no
// redirect.
TEST_F(NavigateFixture, StartsOnTheStartupPageWithTheSidebarAttended)
{
    EXPECT_EQ(menu.selectedMenu(), P::loading);
    EXPECT_EQ(menu.currentPage(), splitpanePages::navigation);
    EXPECT_EQ(menu.lastActivePage(), splitpanePages::none);
    EXPECT_FALSE(menu.tabSelect().has_value());
    EXPECT_FALSE(menu.redirect());
}

// addToken stops the countdown even though its row group keeps tokens lit; returning to tokens
// starts it again.
TEST_F(NavigateFixture, TokensPageRunsTheCountdownAndEveryOtherPageStopsIt)
{
    menu.navigate(P::tokens);
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(installed.back(), SidebarMenuItems::keys(P::tokens));

    menu.navigate(P::addToken);
    EXPECT_FALSE(timer.isRunning());
    EXPECT_TRUE(menu.isActive(P::tokens));
    EXPECT_EQ(installed.back(), SidebarMenuItems::keys(P::addToken));

    menu.navigate(P::about);
    EXPECT_TRUE(installed.back().isEmpty());

    menu.navigate(P::tokens);
    EXPECT_TRUE(timer.isRunning());
}

// Navigating twice to the same page emits selectedMenuChanged once, yet the keys are installed
// both times.
TEST_F(NavigateFixture, RepeatingAPageRepeatsItsEffectsButAnnouncesNoChange)
{
    QSignalSpy changes(&menu, &SidebarMenu::selectedMenuChanged);
    menu.navigate(P::inExport);
    menu.navigate(P::inExport);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(installed.size(), 2u);

    // A countdown stopped behind the model's back is started again by selecting tokens again.
    menu.navigate(P::tokens);
    // Stopped outside the model; the repeated navigate must still call runCountdown(true).
    timer.stop();
    menu.navigate(P::tokens);
    EXPECT_TRUE(timer.isRunning());
}

// The second background call must not overwrite the remembered pane with none; becoming active
// restores content and clears the memory.
TEST_F(NavigateFixture, TwoBackgroundCallsStillRestoreThePaneTheUserHad)
{
    menu.setCurrentPage(splitpanePages::content);
    menu.appDidEnterBackground(); // the main window resigns
    menu.appDidEnterBackground(); // then the application goes to the background
    EXPECT_EQ(menu.currentPage(), splitpanePages::none);
    EXPECT_EQ(menu.lastActivePage(), splitpanePages::content);

    menu.appDidBecomeActive();
    EXPECT_EQ(menu.currentPage(), splitpanePages::content);
    EXPECT_EQ(menu.lastActivePage(), splitpanePages::none);
}

// Going to the background keeps the countdown running unless backgroundSleep returns true.
TEST_F(NavigateFixture, BackgroundStopsTheCountdownOnlyWhenAskedToSleep)
{
    menu.navigate(P::tokens);
    menu.appDidEnterBackground();
    EXPECT_TRUE(timer.isRunning());

    // Becoming active in between, so the second background call starts from a restored pane.
    menu.appDidBecomeActive();
    sleepInBackground = true;
    menu.appDidEnterBackground();
    EXPECT_FALSE(timer.isRunning());
}

// The pane comes back at once, but keys, countdown and progress wait for nextTurn; after it the
// countdown runs even on addToken.
TEST_F(NavigateFixture, BecomingActiveReinstallsKeysAndRunsTheCountdownOnTheNextTurn)
{
    menu.navigate(P::addToken);
    menu.setCurrentPage(splitpanePages::navigation);
    // Cleared so only keys installed by the deferred work are counted.
    installed.clear();

    menu.appDidBecomeActive();
    EXPECT_EQ(menu.currentPage(), splitpanePages::navigation);
    EXPECT_TRUE(installed.empty());
    EXPECT_FALSE(timer.isRunning());

    runQueued();
    ASSERT_EQ(installed.size(), 1u);
    EXPECT_EQ(installed.back(), SidebarMenuItems::keys(P::addToken));
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(progressShown, 1);
}

// navigation is the starting pane, so only the switch to content is announced (1); tabs go none to
// 1 and 1 to none, the repeated 1 is silent (2).
TEST_F(NavigateFixture, PaneAndTabChangesAreAnnouncedOnlyWhenReal)
{
    QSignalSpy panes(&menu, &SidebarMenu::currentPageChanged);
    QSignalSpy tabs(&menu, &SidebarMenu::tabSelectChanged);
    menu.setCurrentPage(splitpanePages::navigation);
    menu.setCurrentPage(splitpanePages::content);
    menu.setTabSelect(1);
    menu.setTabSelect(1);
    menu.setTabSelect(std::nullopt);
    EXPECT_EQ(panes.count(), 1);
    EXPECT_EQ(tabs.count(), 2);
}

} // namespace
