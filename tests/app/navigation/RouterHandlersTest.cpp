// What the page router does with change messages, account changes and keychain switches.
#include "app/navigation/RouterHandlers.h"

#include "app/navigation/SidebarMenu.h"
#include "platform/dispatch/Clock.h"
#include "tests/app/navigation/FakeNavigationHost.h"

#include <gtest/gtest.h>

namespace {

class RouterHandlersTest : public ::testing::Test
{
protected:
    // A startup-type message whose device name is the one given, wrapped in a QVariant the way a
    // message payload reaches the router.
    static QVariant messageFrom(const QString& device)
    {
        CKMessage message(QStringLiteral("peer"), device, messageTypes::startup, QStringLiteral("hello"), 0,
                          std::nullopt, Clock::system());
        return QVariant::fromValue(message);
    }

    FakeNavigationHost host;
    SidebarMenu menu;
    RouterHandlers handlers{menu, host};
};

// The cloud and hidden-notifications preferences, whether the payload is a real message, and
// whether a banner is expected.
struct BannerRow
{
    const char* name;
    ORVANE_ROW_NAME(BannerRow)
    bool cloud;
    bool hidden;
    bool isMessage;
    bool shown;
};

// A banner only with the cloud on, notifications not hidden and a real message; a plain string
// payload gives none.
const BannerRow bannerRows[] = {
    {"ShownForSixSeconds", true, false, true, true},
    {"NotWhenNotificationsHidden", true, true, true, false},
    {"NotWithTheCloudOff", false, false, true, false},
    {"NotForAnotherObject", true, false, false, false},
};

class Banner : public RouterHandlersTest, public ::testing::WithParamInterface<BannerRow>
{
};

TEST_P(Banner, FollowsThePreferences)
{
    host.prefs.insert(QStringLiteral("iCloudEnabled"), GetParam().cloud);
    host.prefs.insert(QStringLiteral("hideNotifications"), GetParam().hidden);
    handlers.showCloudMessage(GetParam().isMessage ? messageFrom(QStringLiteral("Desk"))
                                                   : QVariant(QStringLiteral("x")));
    // ASSERT so front() is never read on an empty list.
    ASSERT_EQ(host.banners.size(), GetParam().shown ? 1u : 0u);
    if (GetParam().shown) {
        EXPECT_EQ(host.banners.front().first.deviceName(), QStringLiteral("Desk"));
        EXPECT_EQ(host.banners.front().second, 6.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, Banner, ::testing::ValuesIn(bannerRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Only a usable account becoming unusable moves to faq; a start with no account just raises the
// alert.
TEST_F(RouterHandlersTest, FaqOpensOnlyWhenAnAccountInUseBecomesUnusable)
{
    // A start without an account keeps its landing page; the sheet says how to set one up.
    menu.navigate(sidebarMenuItems::welcome);
    host.accountUsable = false;
    handlers.checkCloudAccount();
    EXPECT_TRUE(handlers.alertNoCloudAccount());
    EXPECT_EQ(menu.selectedMenu(), sidebarMenuItems::welcome);

    host.accountUsable = true;
    handlers.checkCloudAccount();
    EXPECT_FALSE(handlers.alertNoCloudAccount());
    EXPECT_EQ(menu.selectedMenu(), sidebarMenuItems::welcome);

    host.accountUsable = false;
    handlers.checkCloudAccount();
    EXPECT_TRUE(handlers.alertNoCloudAccount());
    EXPECT_EQ(menu.selectedMenu(), sidebarMenuItems::faq);

    // The user starts a form behind the sheet; a repeated announcement must not take it away.
    menu.navigate(sidebarMenuItems::addToken);
    // A repeated unusable report keeps the alert but leaves the page, since the account was
    // already unusable.
    handlers.checkCloudAccount();
    EXPECT_TRUE(handlers.alertNoCloudAccount());
    EXPECT_EQ(menu.selectedMenu(), sidebarMenuItems::addToken);
}

// During the first run the check is held and raises nothing; startSheetsClosed runs it.
TEST_F(RouterHandlersTest, DuringTheFirstRunTheAccountCheckWaitsForTheStartSheets)
{
    host.firstRun = true;
    host.accountUsable = false;
    handlers.checkCloudAccount();
    EXPECT_FALSE(handlers.alertNoCloudAccount());
    EXPECT_EQ(menu.selectedMenu(), sidebarMenuItems::loading);

    host.firstRun = false;
    menu.navigate(sidebarMenuItems::welcome);
    handlers.startSheetsClosed();
    EXPECT_TRUE(handlers.alertNoCloudAccount());
    EXPECT_EQ(menu.selectedMenu(), sidebarMenuItems::welcome) << "no account yet is not a lost account";

    // Only a held check runs again.
    host.accountUsable = true;
    // No check is held any more, so this call changes nothing and the alert stays raised.
    handlers.startSheetsClosed();
    EXPECT_TRUE(handlers.alertNoCloudAccount());
}

// With iCloudEnabled false the account check raises nothing and leaves the page on loading.
TEST_F(RouterHandlersTest, AccountChangesAreIgnoredWithTheCloudOff)
{
    host.prefs.insert(QStringLiteral("iCloudEnabled"), false);
    host.accountUsable = false;
    handlers.checkCloudAccount();
    EXPECT_FALSE(handlers.alertNoCloudAccount());
    EXPECT_EQ(menu.selectedMenu(), sidebarMenuItems::loading);
}

TEST_F(RouterHandlersTest, MigrationPromptNamesTheKeychainLeftBehind)
{
    // Empty arguments are the two button actions; only the words are checked here.
    const ModalAlertRequest toCloud = RouterHandlers::migrationPrompt(true, {}, {});
    EXPECT_EQ(toCloud.title, QStringLiteral("Migrate Local Tokens?"));
    EXPECT_EQ(toCloud.message, QStringLiteral("You have enabled the Cloud Keychain, but we have found Local Tokens in "
                                              "your account. Do you want to Migrate these tokens?"));
    const ModalAlertRequest toLocal = RouterHandlers::migrationPrompt(false, {}, {});
    EXPECT_EQ(toLocal.title, QStringLiteral("Migrate Cloud Tokens?"));
    EXPECT_TRUE(toLocal.message.startsWith(QStringLiteral("You have disabled the Cloud Keychain")));
    ASSERT_EQ(toLocal.buttons.size(), 2);
    EXPECT_EQ(toLocal.buttons.front().label, QStringLiteral("Open Migrator"));
    EXPECT_EQ(toLocal.buttons.back().label, QStringLiteral("Cancel"));
    // Cancel carries no action, so choosing it only closes the alert.
    EXPECT_FALSE(toLocal.buttons.back().action) << "Cancel only closes the alert";
    EXPECT_EQ(toLocal.suppressionLabel, QStringLiteral("don't ask again"));
}

// Direction of the switch, whether "don't ask again" is ticked, and whether Open Migrator is
// chosen.
struct PromptRow
{
    const char* name;
    ORVANE_ROW_NAME(PromptRow)
    bool toCloud;
    bool suppress;
    bool open;
};

const PromptRow promptRows[] = {
    {"OpenToCloud", true, false, true},
    {"OpenToLocalAndSuppress", false, true, true},
    {"CancelAndSuppress", true, true, false},
};

class MigrationPrompt : public RouterHandlersTest, public ::testing::WithParamInterface<PromptRow>
{
};

TEST_P(MigrationPrompt, RunsTheChosenActions)
{
    // The direction arrives as a bool QVariant; true means moving to the cloud.
    handlers.promptMigration(QVariant(GetParam().toCloud));
    ASSERT_EQ(host.alerts.size(), 1u);
    const ModalAlertRequest& alert = host.alerts.front();
    // The presenter runs the suppression first, then the chosen button.
    if (GetParam().suppress)
        alert.suppressionAction();
    if (GetParam().open)
        alert.buttons.front().action();

    // The preference reads true unless the suppression action ran.
    EXPECT_EQ(host.boolPreference(QStringLiteral("showTokenMigrator")), !GetParam().suppress);
    EXPECT_EQ(menu.selectedMenu(), GetParam().open ? sidebarMenuItems::migrator : sidebarMenuItems::loading);
    // Opening selects tab 0 for a move to the cloud and 1 for a move to local.
    EXPECT_EQ(menu.tabSelect(), GetParam().open ? std::optional<int>(GetParam().toCloud ? 0 : 1) : std::nullopt);
    EXPECT_EQ(host.events.contains(QStringLiteral("closeAboutAndPreferences")), GetParam().open);
}

INSTANTIATE_TEST_SUITE_P(Choices, MigrationPrompt, ::testing::ValuesIn(promptRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a usable account the offer to move tokens to the cloud would stand beside the sign-in sheet: it waits for
// the account's answer and then for the sheet's.
struct HeldOfferRow
{
    const char* name;
    ORVANE_ROW_NAME(HeldOfferRow)
    bool switchUndone;
    bool offered;
};

const HeldOfferRow heldOfferRows[] = {
    {"ShownOnceTheAccountIsUsable", false, true},
    {"WithdrawnWhenTheSheetUndoesTheSwitch", true, false},
};

class HeldOffer : public RouterHandlersTest, public ::testing::WithParamInterface<HeldOfferRow>
{
};

// The offer is held twice: until the account answers, then while the sign-in sheet stands.
TEST_P(HeldOffer, WaitsForTheSignInSheet)
{
    host.prefs.insert(QStringLiteral("iCloudEnabled"), true);
    host.accountUsable = false;
    handlers.promptMigration(QVariant(true));
    EXPECT_TRUE(host.alerts.empty()) << "shown before the account answered";
    handlers.checkCloudAccount();
    ASSERT_TRUE(handlers.alertNoCloudAccount());
    EXPECT_TRUE(host.alerts.empty()) << "shown beside the sign-in sheet";

    if (GetParam().switchUndone) {
        // The keychain is switched back before the sheet is dismissed, so the held offer is
        // dropped.
        handlers.keychainChosen(false);
        handlers.setAlertNoCloudAccount(false);
    } else {
        // A usable account clears the alert and releases the held offer.
        host.accountUsable = true;
        handlers.checkCloudAccount();
    }
    EXPECT_FALSE(handlers.alertNoCloudAccount());
    EXPECT_EQ(host.alerts.size(), GetParam().offered ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Answers, HeldOffer, ::testing::ValuesIn(heldOfferRows),
                         [](const auto& info) { return std::string(info.param.name); });

// No alert for an empty payload, for a string "true" (only a bool counts), or with
// showTokenMigrator false.
TEST_F(RouterHandlersTest, NoPromptWhenSuppressedOrWithoutADirection)
{
    handlers.promptMigration(QVariant());
    handlers.promptMigration(QVariant(QStringLiteral("true")));
    host.prefs.insert(QStringLiteral("showTokenMigrator"), false);
    handlers.promptMigration(QVariant(true));
    EXPECT_TRUE(host.alerts.empty());
}

} // namespace
