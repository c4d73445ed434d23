// The main window's content driven offscreen: first start, sidebar rows, the start-up wait, the banner and the
// sheets.
#include "app/navigation/CloudSignInSheet.h"
#include "app/navigation/FirstRunSheet.h"
#include "app/navigation/RouterHandlers.h"
#include "app/navigation/StartupFlow.h"
#include "app/navigation/TokenPage.h"
#include "core/cloud/NetworkMonitor.h"
#include "platform/dispatch/Clock.h"
#include "platform/events/NotificationNames.h"
#include "tests/app/navigation/NavigationFixture.h"
#include "tests/support/UserClick.h"
#include "tests/support/WaitUntil.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using P = sidebarMenuItems;

namespace {

// Flow tests share NavigationFixture; the parameterised suites below derive from this class.
class NavigationFlow : public NavigationFixture
{
};

TEST_F(NavigationFlow, FirstStartChoosesTheKeychainThenWelcomes)
{
    host.firstRun = true;
    host.prefs.insert(QStringLiteral("iCloudEnabled"), false);
    ContentView& content = makeView();
    content.show();

    WAIT_UNTIL(qobject_cast<FirstRunSheet*>(content.sidebar().presentedSheet()));
    auto* sheet = content.sidebar().presentedSheet();
    WAIT_UNTIL(sheet->isVisible());
    // The only host event so far is applying the stored keychain choice, and it reads 0 because
    // the test turned iCloud off.
    EXPECT_EQ(host.events, QStringList{QStringLiteral("setICloudEnabled:0")}) << "appearing applies the keychain";
    EXPECT_TRUE(sheet->findChild<QRadioButton*>(QStringLiteral("chooseLocal"))->isChecked());

    ASSERT_TRUE(userClick(sheet->findChild<QPushButton*>(QStringLiteral("getStarted"))));
    // Get Started records the first run both in the stored defaults and through the host.
    EXPECT_EQ(defaults.integer(QStringLiteral("isFirstRun")), 1);
    EXPECT_FALSE(host.firstRun);
    // The sheet selector clears at once, while the dialog itself closes later and is waited for.
    EXPECT_FALSE(sheets.activeSheet().has_value());
    WAIT_UNTIL(!content.sidebar().presentedSheet());

    WAIT_UNTIL(content.router().shownPage() == P::welcome);
    EXPECT_EQ(content.router().currentPageWidget()->objectName(), QStringLiteral("welcomePage"));
}

TEST_F(NavigationFlow, NavigationAskedWhileTheStartupPageIsBuiltIsShownNextTurn)
{
    host.prefs.insert(QStringLiteral("iCloudEnabled"), false);
    ContentView& content = makeView();
    // The selection has already moved to welcome when construction returns, even though the router
    // shows it only after queued events run.
    EXPECT_EQ(menu.selectedMenu(), P::welcome) << "the start-up page moved on while it was being built";
    WAIT_UNTIL(content.router().shownPage() == P::welcome);
}

TEST_F(NavigationFlow, AnAccountThatNeverAnswersReachesTheWelcomePageWithinTheTimeout)
{
    // iCloudEnabled is left at its default of true, so start-up waits on the cloud set-up, which
    // this test never completes.
    ContentView& content = makeView();
    content.show();
    EXPECT_EQ(content.router().shownPage(), P::loading);
    EXPECT_EQ(host.setupStarts, 1);
    EXPECT_EQ(content.subtitle(), QStringLiteral("Loading the  Cloud Keychain"));

    // Half a second before the timeout the loading page is still up; the next half second reaches
    // the timeout exactly.
    clock.advance(StartupFlow::setupTimeoutSeconds - 0.5);
    EXPECT_EQ(content.router().shownPage(), P::loading);
    clock.advance(0.5);
    WAIT_UNTIL(content.router().shownPage() == P::welcome);
    ASSERT_EQ(alertPresenter->pendingCount(), 1) << "the sidebar shows the notice on its window";
    EXPECT_EQ(alertPresenter->front().content.title, QStringLiteral("Cloud not available"));
    // Answering the queued notice with its first button leaves no alert presented.
    alertPresenter->answer(0);
    EXPECT_FALSE(alerts.isPresented());
}

struct RowCase
{
    const char* name;
    ORVANE_ROW_NAME(RowCase)
    P page;
};

// Eight sidebar destinations, each checked by the same click test.
const RowCase rowCases[] = {
    {"Tokens", P::tokens}, {"ImportExport", P::inExport}, {"MoveTokens", P::migrator},   {"About", P::about},
    {"Faq", P::faq},       {"Changelog", P::changelog},   {"Feedback", P::sendFeedback}, {"Legal", P::legal},
};

class SidebarRows : public NavigationFlow, public ::testing::WithParamInterface<RowCase>
{
};

TEST_P(SidebarRows, ClickShowsAFreshPageAndDropsTheOldOne)
{
    host.prefs.insert(QStringLiteral("iCloudEnabled"), false);
    ContentView& content = makeView();
    content.show();
    WAIT_UNTIL(content.router().shownPage() == P::welcome);
    QPointer<QWidget> before = content.router().currentPageWidget();
    // The test starts from the content pane so it can see the click switch back to navigation.
    menu.setCurrentPage(splitpanePages::content);

    // Each sidebar row is found by "sidebar." followed by its page's raw number.
    auto* row = content.sidebar().findChild<QWidget*>(QStringLiteral("sidebar.") +
                                                      QString::number(SidebarMenuItems::rawValue(GetParam().page)));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->accessibleName().isEmpty());
    ASSERT_TRUE(userClick(row));

    EXPECT_EQ(menu.selectedMenu(), GetParam().page);
    EXPECT_EQ(menu.currentPage(), splitpanePages::navigation);
    EXPECT_EQ(content.router().shownPage(), GetParam().page);
    ASSERT_TRUE(content.router().currentPageWidget());
    EXPECT_TRUE(content.router().currentPageWidget()->isVisible());
    // The old page may be deleted after the click returns, so the guarded pointer is polled until
    // it turns null.
    WAIT_UNTIL(before.isNull());
}

INSTANTIATE_TEST_SUITE_P(Rows, SidebarRows, ::testing::ValuesIn(rowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationFlow, RegisteredFactoriesBuildTheirPageAndOthersShowTheirTitle)
{
    int built = 0;
    // This factory is registered before the view is built, so the view uses it for the About page.
    registry.add(P::about, [&built](const PageContext& pageContext, QWidget* parent) -> QWidget* {
        // The context a factory receives carries the registry too, which the fixture never set
        // itself.
        EXPECT_TRUE(pageContext.registry && pageContext.menu && pageContext.host);
        ++built;
        auto* page = new QLabel(QStringLiteral("About page"), parent);
        page->setObjectName(QStringLiteral("customAbout"));
        return page;
    });
    host.prefs.insert(QStringLiteral("iCloudEnabled"), false);
    ContentView& content = makeView();
    WAIT_UNTIL(content.router().shownPage() == P::welcome);

    menu.navigate(P::about);
    EXPECT_EQ(content.router().currentPageWidget()->objectName(), QStringLiteral("customAbout"));
    menu.navigate(P::migrator);
    auto* title = content.router().currentPageWidget()->findChild<QLabel*>(QStringLiteral("pageTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("Move Tokens"));
    menu.navigate(P::about);
    // Leaving and returning to About calls the factory again instead of reusing the first page.
    EXPECT_EQ(built, 2) << "each visit builds the page afresh";
}

TEST_F(NavigationFlow, ClicksInThePageGiveItAttentionAndStillReachTheButtons)
{
    host.prefs.insert(QStringLiteral("iCloudEnabled"), false);
    ContentView& content = makeView();
    content.show();
    WAIT_UNTIL(content.router().shownPage() == P::welcome);
    ASSERT_EQ(menu.currentPage(), splitpanePages::navigation);

    // A click on the page's background moves attention to the content pane.
    ASSERT_TRUE(userClick(content.router().currentPageWidget()));
    EXPECT_EQ(menu.currentPage(), splitpanePages::content);

    menu.setCurrentPage(splitpanePages::navigation);
    ASSERT_TRUE(userClick(
        content.router().currentPageWidget()->findChild<QAbstractButton*>(QStringLiteral("welcomeAddToken"))));
    EXPECT_EQ(menu.currentPage(), splitpanePages::content);
    EXPECT_EQ(menu.selectedMenu(), P::addToken);
    EXPECT_TRUE(host.events.filter(QStringLiteral("showMainWindow")).isEmpty()) << "inside the main window only";
}

TEST_F(NavigationFlow, ChangeMessagesFromAnotherDeviceShowABannerUnlessHidden)
{
    // The view is never shown; building it is enough for it to hear posted notifications.
    ContentView& content = makeView();
    (void)content;
    const CKMessage message(QStringLiteral("peer"), QStringLiteral("Laptop"), messageTypes::new_,
                            QStringLiteral("Mail (ann)"), 1, std::nullopt, Clock::system());
    NotificationCenter::instance().post(Notification::tokenMessage, QVariant::fromValue(message));
    ASSERT_EQ(host.banners.size(), 1u);
    EXPECT_EQ(host.banners.front().first.text, QStringLiteral("Mail (ann)"));
    // The banner is shown for 6 seconds.
    EXPECT_EQ(host.banners.front().second, 6.0);

    host.prefs.insert(QStringLiteral("hideNotifications"), true);
    NotificationCenter::instance().post(Notification::tokenMessage, QVariant::fromValue(message));
    // With hideNotifications set, the second post adds no banner.
    EXPECT_EQ(host.banners.size(), 1u);
}

TEST_F(NavigationFlow, AnUnusableAccountBringsTheSignInSheetUntilTheLocalKeychainIsChosen)
{
    ContentView& content = makeView();
    content.show();
    // The account fails only after the view is up, and the change notification is what reports it.
    host.accountUsable = false;
    NotificationCenter::instance().post(Notification::CloudAccountChanged);

    CloudSignInSheet* sheet = nullptr;
    WAIT_UNTIL((sheet = content.window()->findChild<CloudSignInSheet*>()) && sheet->isVisible());
    EXPECT_NE(menu.selectedMenu(), P::faq) << "no account from the start is no lost account";
    EXPECT_TRUE(sheet->findChild<QLabel*>(QStringLiteral("setupInstructions"))->text().contains(host.accountFolder));

    ASSERT_TRUE(userClick(sheet->findChild<QPushButton*>(QStringLiteral("useLocalKeychain"))));
    EXPECT_TRUE(host.events.contains(QStringLiteral("setICloudEnabled:0")));
    // After the local choice the router no longer treats the missing account as an alert case.
    EXPECT_FALSE(content.router().handlers().alertNoCloudAccount());
    WAIT_UNTIL(!content.window()->findChild<CloudSignInSheet*>());
}

struct FirstStartRow
{
    const char* name;
    ORVANE_ROW_NAME(FirstStartRow)
    const char* choice; // the radio button clicked before "Get Started"; null keeps the offer
    bool signInSheet;
};

const FirstStartRow firstStartRows[] = {
    {"KeepingTheOfferNeverAsks", nullptr, false},
    {"ChoosingTheCloudAsksForTheAccountAfterwards", "chooseCloud", true},
    {"ChoosingLocalNeverAsks", "chooseLocal", false},
};

class FirstStartWithoutAccount : public NavigationFlow, public ::testing::WithParamInterface<FirstStartRow>
{
};

TEST_P(FirstStartWithoutAccount, TheFirstRunSheetComesBeforeTheAccountCheck)
{
    host.firstRun = true;
    host.accountUsable = false;
    ContentView& content = makeView();
    content.show();
    WAIT_UNTIL(qobject_cast<FirstRunSheet*>(content.sidebar().presentedSheet()));
    QDialog* sheet = content.sidebar().presentedSheet();
    WAIT_UNTIL(sheet->isVisible());

    NotificationCenter::instance().post(Notification::CloudAccountChanged);
    QCoreApplication::processEvents();
    // While the first-run sheet is open, an account change must not stack the sign-in sheet above
    // it.
    EXPECT_EQ(content.window()->findChild<CloudSignInSheet*>(), nullptr) << "the sign-in sheet buried the first run";
    EXPECT_NE(menu.selectedMenu(), P::faq);

    if (GetParam().choice) {
        ASSERT_TRUE(userClick(sheet->findChild<QRadioButton*>(QString::fromLatin1(GetParam().choice))));
    }
    // The account watcher answers the start-up a cloud choice begins.
    NotificationCenter::instance().post(Notification::CloudAccountChanged);
    ASSERT_TRUE(userClick(sheet->findChild<QPushButton*>(QStringLiteral("getStarted"))));
    WAIT_UNTIL(!content.sidebar().presentedSheet());
    // Only a cloud choice leads on to the sign-in sheet once the first-run sheet closes.
    if (GetParam().signInSheet) {
        WAIT_UNTIL(content.window()->findChild<CloudSignInSheet*>());
        EXPECT_NE(menu.selectedMenu(), P::faq);
    } else {
        // Queued events run first, so a late sign-in sheet would be caught.
        QCoreApplication::processEvents();
        EXPECT_EQ(content.window()->findChild<CloudSignInSheet*>(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Choices, FirstStartWithoutAccount, ::testing::ValuesIn(firstStartRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationFlow, TheFirstTokenAddedOnTheTokensPageBringsTheListAndItsBar)
{
    host.prefs.insert(QStringLiteral("iCloudEnabled"), false);
    ContentView& content = makeView();
    content.show();
    menu.navigate(P::tokens);
    auto* page = qobject_cast<TokenPage*>(content.router().currentPageWidget());
    ASSERT_TRUE(page);
    // With no tokens the page shows its welcome view, and the progress bar has not been turned on.
    EXPECT_TRUE(page->showsWelcome());
    EXPECT_FALSE(host.mainWindowShowProgress.value_or(false));

    store(QStringLiteral("Mail"), QStringLiteral("JBSWY3DPEHPK3PXP"));
    // Reloading after storing one token switches the page to the list, turns on the progress bar
    // and starts the countdown.
    list.loadTokens();
    EXPECT_FALSE(page->showsWelcome());
    EXPECT_EQ(host.mainWindowShowProgress, true);
    EXPECT_TRUE(timer.isRunning());

    menu.navigate(P::about);
    // Leaving the tokens page turns both off again.
    EXPECT_EQ(host.mainWindowShowProgress, false);
    EXPECT_FALSE(timer.isRunning());
}

TEST_F(NavigationFlow, HeaderSymbolsFollowTheCloudAndTheNetworkAndExplainThemselves)
{
    NetworkMonitor network(nullptr);
    // The monitor is placed in the context before makeView, so the view watches it.
    context.network = &network;
    host.prefs.insert(QStringLiteral("iCloudEnabled"), false);
    ContentView& content = makeView();
    content.show();
    auto* cloudOff = content.sidebar().findChild<QToolButton*>(QStringLiteral("cloudOffSymbol"));
    auto* noNetwork = content.sidebar().findChild<QToolButton*>(QStringLiteral("noNetworkSymbol"));
    WAIT_UNTIL(cloudOff->isVisible());
    // Until the monitor reports a path, the offline symbol stays hidden.
    EXPECT_FALSE(noNetwork->isVisible()) << "no alarm before the system has said anything";

    network.pathUpdate(false);
    WAIT_UNTIL(noNetwork->isVisible());
    network.pathUpdate(true);
    WAIT_UNTIL(!noNetwork->isVisible());
    EXPECT_TRUE(cloudOff->isVisible());

    ASSERT_TRUE(userClick(cloudOff));
    ASSERT_EQ(host.alerts.size(), 1u);
    const ModalAlertRequest& alert = host.alerts.front();
    ASSERT_EQ(alert.buttons.size(), 3);
    EXPECT_EQ(alert.buttons.at(0).label, QStringLiteral("Open Preferences"));
    // The fake host only records the alert, so the test runs the first two buttons' actions
    // itself.
    alert.buttons.at(0).action();
    EXPECT_TRUE(host.events.contains(QStringLiteral("openCloudPreferences")));
    alert.buttons.at(1).action();
    EXPECT_EQ(menu.selectedMenu(), P::enableiCloud);
}

} // namespace
