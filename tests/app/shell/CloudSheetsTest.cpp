// The start-up sheets of the assembled program around the cloud account: which keychain the first run offers, a
// sign-in sheet that goes only through its own actions, and a cloud save on a profile without an account.
#include "app/tokens/AddTokenView.h"
#include "core/storage/TokenUIModel.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "platform/events/NotificationCenter.h"
#include "platform/events/NotificationNames.h"
#include "tests/app/shell/MenuBarAction.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/UserMenu.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <optional>

namespace {

enum class Account { none, usable, unusable };

RunningApp::Options withAccount(Account account, QJsonObject defaults)
{
    RunningApp::Options options{std::move(defaults)};
    options.cloudAccount = account == Account::usable;
    options.unusableCloudAccount = account == Account::unusable;
    return options;
}

// Past its first run on the cloud keychain, without a cloud account: the sign-in sheet comes up.
RunningApp::Options cloudWithoutAccount()
{
    return withAccount(Account::none, {{QStringLiteral("iCloudEnabled"), true}});
}

QStringList labels(const QWidget* window)
{
    QStringList texts;
    for (const QLabel* label : window->findChildren<QLabel*>())
        texts.append(label->text());
    return texts;
}

void waitForSignInSheet(QWidget*& sheet)
{
    WAIT_UNTIL((sheet = RunningApp::find(QStringLiteral("cloudSignInSheet"))) != nullptr);
}

struct FirstRunCase
{
    ORVANE_ROW_NAME(FirstRunCase)
    const char* name;
    Account account;
    bool offersCloud;
};

// Where no cloud account can be used, offering the Cloud Keychain would lead straight from "Get Started" to the
// sign-in sheet.
constexpr FirstRunCase kFirstRuns[] = {
    {"NoAccount", Account::none, false},
    {"UsableAccount", Account::usable, true},
    {"UnusableAccountFolder", Account::unusable, false},
};

class FirstRunOffer : public ::testing::TestWithParam<FirstRunCase>
{
};

TEST_P(FirstRunOffer, GetStartedOnTheOfferedKeychainAsksForNothingMore)
{
    RunningApp app{withAccount(GetParam().account, {{QStringLiteral("isFirstRun"), QJsonValue::Null},
                                                    {QStringLiteral("iCloudEnabled"), QJsonValue::Null}})};
    WAIT_UNTIL(RunningApp::find(QStringLiteral("firstRunSheet")) != nullptr);
    auto* cloud = RunningApp::find<QAbstractButton>(QStringLiteral("chooseCloud"));
    auto* local = RunningApp::find<QAbstractButton>(QStringLiteral("chooseLocal"));
    ASSERT_TRUE(cloud && local);
    EXPECT_EQ(cloud->isChecked(), GetParam().offersCloud);
    EXPECT_EQ(local->isChecked(), !GetParam().offersCloud);
    EXPECT_EQ(app.device().preferences().iCloudEnabled(), GetParam().offersCloud) << "the offer applies at once";

    ASSERT_TRUE(userClick(RunningApp::find<QAbstractButton>(QStringLiteral("getStarted"))));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("firstRunSheet")) == nullptr);
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    WAIT_UNTIL(app.device().accountAnswered());
    QCoreApplication::processEvents();
    EXPECT_EQ(RunningApp::find(QStringLiteral("cloudSignInSheet")), nullptr);
    // An unusable folder is reported when the first load meets it; that alert is not this test's business.
    if (QDialog* alert = RunningApp::shownAlert())
        alert->accept();
}

INSTANTIATE_TEST_SUITE_P(Accounts, FirstRunOffer, ::testing::ValuesIn(kFirstRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// Every way onto the Cloud Keychain without an account ends at the sign-in sheet, not only the very first start.
enum class Way { firstRunSheet, setter, preferencesPage, menuCommand, conversionPicker };

struct CloudChoiceCase
{
    ORVANE_ROW_NAME(CloudChoiceCase)
    const char* name;
    // The profile's defaults before the start; absent keys are left out.
    std::optional<bool> iCloudEnabled;
    bool firstRunDone;
    Way way;
};

// A first run ended before "Get Started" has already stored the local keychain it offered.
constexpr CloudChoiceCase kCloudChoices[] = {
    {"FirstStart", std::nullopt, false, Way::firstRunSheet},
    {"FirstStartAfterOneCutShort", false, false, Way::firstRunSheet},
    {"SwitchedOnPastTheFirstRun", false, true, Way::setter},
    {"PreferencesCloudPage", false, true, Way::preferencesPage},
    {"UseCloudKeychainCommand", false, true, Way::menuCommand},
    {"ConversionSheetPicker", false, true, Way::conversionPicker},
};

class CloudChoiceWithoutAccount : public ::testing::TestWithParam<CloudChoiceCase>
{
};

TEST_P(CloudChoiceWithoutAccount, BringsTheSignInSheet)
{
    const CloudChoiceCase& c = GetParam();
    // The account's answer at the start has been heard, as it has long before a user switches.
    int announcements = 0;
    QObject context;
    NotificationCenter::instance().observe(Notification::CloudAccountChanged, &context,
                                           [&announcements](const QVariant&) { ++announcements; });
    RunningApp::Options options = withAccount(
        Account::none,
        {{QStringLiteral("isFirstRun"), c.firstRunDone ? QJsonValue(1) : QJsonValue::Null},
         {QStringLiteral("iCloudEnabled"), c.iCloudEnabled ? QJsonValue(*c.iCloudEnabled) : QJsonValue::Null}});
    options.legacyTokens = c.way == Way::conversionPicker ? 1 : 0;
    RunningApp app{options};
    WAIT_UNTIL(announcements > 0);
    QCoreApplication::processEvents();
    switch (c.way) {
    case Way::firstRunSheet:
        WAIT_UNTIL(RunningApp::find(QStringLiteral("firstRunSheet")) != nullptr);
        ASSERT_TRUE(userClick(RunningApp::find<QAbstractButton>(QStringLiteral("chooseCloud"))));
        ASSERT_TRUE(userClick(RunningApp::find<QAbstractButton>(QStringLiteral("getStarted"))));
        break;
    case Way::setter:
        app.device().preferences().setICloudEnabled(true);
        break;
    case Way::preferencesPage:
        ASSERT_TRUE(userOpenPrefsPage(app, prefsSwitcher::icloud));
        WAIT_UNTIL(RunningApp::find<QAbstractButton>(QStringLiteral("keychainPicker0")) != nullptr);
        ASSERT_TRUE(userClick(RunningApp::find<QAbstractButton>(QStringLiteral("keychainPicker0"))));
        break;
    case Way::menuCommand:
        WAIT_UNTIL(menuBarAction(app.mainWindow(), QStringLiteral("useCloudKeychainAction")) != nullptr);
        ASSERT_TRUE(userMenuCommand(app.mainWindow(), QStringLiteral("useCloudKeychainAction")));
        break;
    case Way::conversionPicker:
        WAIT_UNTIL(RunningApp::find(QStringLiteral("migrateTokensSheet")) != nullptr);
        ASSERT_TRUE(userClick(RunningApp::find<QAbstractButton>(QStringLiteral("chooseCloud"))));
        break;
    }

    QWidget* sheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(waitForSignInSheet(sheet));
    EXPECT_TRUE(app.device().preferences().iCloudEnabled());
    ASSERT_TRUE(userClick(RunningApp::find<QAbstractButton>(QStringLiteral("useLocalKeychain"))));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("cloudSignInSheet")) == nullptr);
    // The picker the switch came from shows the keychain in force again, not the switch that was undone.
    for (const QString& local : {QStringLiteral("chooseLocal"), QStringLiteral("keychainPicker1")}) {
        if (auto* picker = RunningApp::find<QAbstractButton>(local)) {
            EXPECT_TRUE(picker->isChecked()) << local.toStdString();
        }
    }
    if (auto* cancel = RunningApp::find<QAbstractButton>(QStringLiteral("cancelMigration"))) {
        ASSERT_TRUE(userClick(cancel));
    }
    app.delegate().closeAboutAndPreferencesWindows();
}

INSTANTIATE_TEST_SUITE_P(Paths, CloudChoiceWithoutAccount, ::testing::ValuesIn(kCloudChoices),
                         [](const auto& info) { return std::string(info.param.name); });

// A switch to the cloud from the conversion sheet that the sign-in sheet undid: the sheet's picker shows the Local
// Keychain in force, Cloud can be chosen again, and the tokens go where the sheet says.
TEST(ConversionSheet, ShowsAndFillsTheKeychainInForceAfterAnUndoneSwitch)
{
    int announcements = 0;
    QObject context;
    NotificationCenter::instance().observe(Notification::CloudAccountChanged, &context,
                                           [&announcements](const QVariant&) { ++announcements; });
    RunningApp::Options options =
        withAccount(Account::none, {{QStringLiteral("isFirstRun"), 1}, {QStringLiteral("iCloudEnabled"), false}});
    options.legacyTokens = 1;
    RunningApp app{options};
    WAIT_UNTIL(announcements > 0);
    WAIT_UNTIL(RunningApp::find(QStringLiteral("migrateTokensSheet")) != nullptr);
    auto* cloud = RunningApp::find<QAbstractButton>(QStringLiteral("chooseCloud"));
    auto* local = RunningApp::find<QAbstractButton>(QStringLiteral("chooseLocal"));
    ASSERT_TRUE(cloud && local);

    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(userClick(cloud)) << "round " << round;
        QWidget* sheet = nullptr;
        ASSERT_NO_FATAL_FAILURE(waitForSignInSheet(sheet)) << "round " << round;
        ASSERT_TRUE(userClick(RunningApp::find<QAbstractButton>(QStringLiteral("useLocalKeychain"))));
        WAIT_UNTIL(RunningApp::find(QStringLiteral("cloudSignInSheet")) == nullptr);
        EXPECT_FALSE(app.device().preferences().iCloudEnabled());
        EXPECT_TRUE(local->isChecked()) << "round " << round;
        EXPECT_FALSE(cloud->isChecked()) << "round " << round;
    }

    ASSERT_TRUE(userClick(RunningApp::find<QAbstractButton>(QStringLiteral("convertTokens"))));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("migrateTokensSheet")) == nullptr);
    TokenUIModel& tokens = app.device().tokens();
    WAIT_UNTIL(tokens.tokenListIds().size() == 1);
    EXPECT_EQ(tokens.tokenList().value(tokens.tokenListIds().first())->Synchronizable, 0) << "into the Local Keychain";
}

// Escape is no way out of the sign-in sheet: put away, it left the Cloud Keychain on with no account behind it.
TEST(CloudSignInSheet, StaysUntilOneOfItsActionsIsChosen)
{
    RunningApp app{cloudWithoutAccount()};
    QWidget* sheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(waitForSignInSheet(sheet));

    ASSERT_TRUE(userKeyIn(sheet, Qt::Key_Escape));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->isVisible()) << "Escape put the sheet away";
    EXPECT_TRUE(app.device().preferences().iCloudEnabled());

    ASSERT_TRUE(userClick(RunningApp::find<QAbstractButton>(QStringLiteral("useLocalKeychain"))));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("cloudSignInSheet")) == nullptr);
    EXPECT_FALSE(app.device().preferences().iCloudEnabled());
}

// The keyboard presses the button that shows the focus: Return on the quit button must not switch the keychain
// behind the user's back, and the default, the Local Keychain, takes Return only while it has the focus itself.
struct SheetKeyCase
{
    ORVANE_ROW_NAME(SheetKeyCase)
    const char* name;
    bool tabToQuit;
    Qt::Key key;
    bool cloudAfter;
};

constexpr SheetKeyCase kSheetKeys[] = {
    {"ReturnOnTheQuitButton", true, Qt::Key_Return, true},
    {"EnterOnTheQuitButton", true, Qt::Key_Enter, true},
    {"SpaceOnTheQuitButton", true, Qt::Key_Space, true},
    {"ReturnWhereTheSheetStarts", false, Qt::Key_Return, false},
};

class CloudSignInSheetKeys : public ::testing::TestWithParam<SheetKeyCase>
{
};

TEST_P(CloudSignInSheetKeys, PressTheFocusedButton)
{
    const SheetKeyCase& c = GetParam();
    RunningApp app{cloudWithoutAccount()};
    QWidget* sheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(waitForSignInSheet(sheet));
    auto* quit = RunningApp::find<QAbstractButton>(QStringLiteral("quitToSetUp"));
    auto* local = RunningApp::find<QAbstractButton>(QStringLiteral("useLocalKeychain"));
    ASSERT_TRUE(quit && local);
    sheet->activateWindow();
    WAIT_UNTIL(local->hasFocus());
    if (c.tabToQuit) {
        ASSERT_TRUE(userKey(local, Qt::Key_Tab));
    }

    ASSERT_TRUE(userKey(c.tabToQuit ? quit : local, c.key));
    // Either button ends the sheet (the quit one by ending the program, which a test process does not).
    WAIT_UNTIL(RunningApp::find(QStringLiteral("cloudSignInSheet")) == nullptr);
    EXPECT_EQ(app.device().preferences().iCloudEnabled(), c.cloudAfter);
}

INSTANTIATE_TEST_SUITE_P(Keys, CloudSignInSheetKeys, ::testing::ValuesIn(kSheetKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// However wide the sheet lays the instructions out, "--profile" stays one word.
TEST(CloudSignInSheet, KeepsTheProfileOptionOnOneLine)
{
    RunningApp app{cloudWithoutAccount()};
    QWidget* sheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(waitForSignInSheet(sheet));
    auto* instructions = RunningApp::find<QLabel>(QStringLiteral("setupInstructions"));
    ASSERT_NE(instructions, nullptr);
    ASSERT_TRUE(instructions->text().contains(QStringLiteral("profile")));

    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WordWrap);
    for (int width = 120; width <= instructions->contentsRect().width(); ++width) {
        QTextLayout layout(instructions->text(), instructions->font());
        layout.setTextOption(wrapping);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            const QString text = instructions->text().mid(line.textStart(), line.textLength()).trimmed();
            ASSERT_FALSE(text.endsWith(QStringLiteral("--"))) << "broken after the dashes at " << width << " px";
        }
        layout.endLayout();
    }
}

// A token meant for the Cloud Keychain on a profile without an account: the alert names the missing account.
TEST(CloudSave, WithoutAnAccountSaysSo)
{
    RunningApp app{cloudWithoutAccount()};
    QWidget* sheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(waitForSignInSheet(sheet));
    // The sign-in sheet holds the window and its menus, so no user route opens the page while it is up.
    SidebarMenu::shared().navigate(sidebarMenuItems::addToken);
    WAIT_UNTIL(RunningApp::find(QStringLiteral("addTokenPage")) != nullptr);
    // Typed into the fields directly: the sign-in sheet blocks the window (see below).
    QTest::keyClicks(RunningApp::find<QLineEdit>(QStringLiteral("issuerField")), QStringLiteral("Example"));
    QTest::keyClicks(RunningApp::find<QLineEdit>(QStringLiteral("usernameField")), QStringLiteral("alice"));
    QTest::keyClicks(RunningApp::find<QLineEdit>(QStringLiteral("secretField")), QStringLiteral("JBSWY3DPEHPK3PXP"));
    // The required sign-in sheet blocks the window, so no click reaches the form while it is up; a user meets this
    // save when the account goes away under an open form. The form's own add stands in for that press.
    auto* add = RunningApp::find<AddTokenView>(QStringLiteral("addTokenPage"));
    ASSERT_NE(add, nullptr);
    add->addToken();

    WAIT_UNTIL(RunningApp::shownAlert() != nullptr);
    const QStringList texts = labels(RunningApp::shownAlert());
    EXPECT_TRUE(texts.contains(QStringLiteral("Not Logged In"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(app.device().tokens().tokenListIds().isEmpty());
}

} // namespace
