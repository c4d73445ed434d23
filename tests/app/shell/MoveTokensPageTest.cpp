// The Move Tokens page of the running application shows what the keychains hold now: tokens added before it opens
// and while it is open are listed, and "all" then Move takes them along; once the user has set the ticks, a token new
// to a list comes unticked. Its buttons answer Return and Space.
#include "app/migration/KeychainMigrator.h"
#include "app/navigation/SidebarMenu.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchRequest.h"
#include "app/shell/MainWindow.h"
#include "core/common/Corekin.h"
#include "core/storage/TokenKeychain.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/TokenModel.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/shell/OtherDevice.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/app/shell/UserTabTo.h"
#include "tests/support/KeychainSetup.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The check boxes of the Cloud tab by their labels.
QHash<QString, QCheckBox*> cloudBoxes()
{
    QHash<QString, QCheckBox*> boxes;
    if (QWidget* tab = RunningApp::find(QStringLiteral("cloudKeychainTab")))
        for (QCheckBox* box : tab->findChildren<QCheckBox*>(QStringLiteral("tokenToggle")))
            if (box->isVisible())
                boxes.insert(box->text(), box);
    return boxes;
}

// The labels of the ticked ones, sorted, comma-separated.
std::string cloudTicked()
{
    QStringList names;
    const QHash<QString, QCheckBox*> boxes = cloudBoxes();
    for (auto it = boxes.cbegin(); it != boxes.cend(); ++it)
        if (it.value()->isChecked())
            names.append(it.key());
    names.sort();
    return names.join(u", ").toStdString();
}

TEST(MoveTokensPage, ListsWhatTheKeychainsHoldNowAndMovesItAll)
{
    RunningApp running({.cloudAccount = true, .localTokens = 2});
    OrvaneApp& app = running.app();
    auto& menu = SidebarMenu::shared();
    WAIT_UNTIL(menu.selectedMenu() == sidebarMenuItems::tokens);
    TokenUIModel& tokens = running.device().tokens();
    const auto add = [&](int i) {
        tokens.saveToken(TokenModel::make(QStringLiteral("later%1").arg(i), QStringLiteral("Later %1").arg(i),
                                          tokenPeriods::standard, tokenDigits::standard, tokenAlgorithms::standard, 0,
                                          RunningApp::secret(100 + i), 0));
    };
    add(1); // before the page opens

    menu.setTabSelect(0);
    menu.navigate(sidebarMenuItems::migrator);
    QTabWidget* tabs = nullptr;
    WAIT_UNTIL((tabs = app.delegate().mainWindow()->findChild<QTabWidget*>(QStringLiteral("keychainTabs"))));
    WAIT_UNTIL(tabs->isVisible());
    auto* localTab = tabs->findChild<QWidget*>(QStringLiteral("localKeychainTab"));
    ASSERT_TRUE(localTab);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Local Keychain (3)"));

    // A token the user unticked stays unticked when the lists are read again.
    QCheckBox* first = nullptr;
    for (QCheckBox* box : localTab->findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("Issuer 0 (user0)"))
            first = box;
    ASSERT_TRUE(first);
    ASSERT_TRUE(userClick(first));
    ASSERT_FALSE(first->isChecked());

    add(2); // while it is open: after the user's own tick, it comes unticked
    WAIT_UNTIL(tabs->tabText(1) == QStringLiteral("Local Keychain (4)"));
    EXPECT_EQ(localTab->findChild<QAbstractButton*>(QStringLiteral("moveButton"))->text(),
              QStringLiteral("Move 2 Tokens to the Cloud Keychain"));

    ASSERT_TRUE(userClick(localTab->findChild<QAbstractButton*>(QStringLiteral("selectAll"))));
    auto* move = localTab->findChild<QAbstractButton*>(QStringLiteral("moveButton"));
    EXPECT_EQ(move->text(), QStringLiteral("Move 4 Tokens to the Cloud Keychain"));
    ASSERT_TRUE(userClick(move));
    QDialog* confirm = nullptr;
    WAIT_UNTIL((confirm = RunningApp::shownAlert()));
    ASSERT_TRUE(userClick(confirm->findChild<QAbstractButton*>(QStringLiteral("alertButton0"))));

    // The keychain this window shows is empty now: the welcome page takes the page's place, inside the click or when
    // the list watch's quiet second after the add ends, so nothing of the page read above may be touched again.
    tabs = nullptr;
    localTab = nullptr;
    WAIT_UNTIL(menu.selectedMenu() == sidebarMenuItems::welcome && RunningApp::find(QStringLiteral("welcomePage")) &&
               !RunningApp::find(QStringLiteral("keychainTabs")));
    KeychainMigrator& migrator = running.device().migrator();
    EXPECT_EQ(migrator.localTokenCount(), 0) << "a token was left behind";

    // Opened again, the page counts every token in the Cloud Keychain.
    ASSERT_TRUE(userOpenPage(running, sidebarMenuItems::migrator));
    const auto tabText = [](int index) {
        auto* shown = RunningApp::find<QTabWidget>(QStringLiteral("keychainTabs"));
        return shown ? shown->tabText(index) : QString();
    };
    WAIT_UNTIL(tabText(0) == QStringLiteral("Cloud Keychain (4)"));
    EXPECT_EQ(tabText(1), QStringLiteral("Local Keychain (0)"));
}

// The laptop of the same account adds tokens while this device's page is open, after the user set the ticks: through
// the account they arrive listed but unticked, as does a token the user imports; the user's ticks stay as set.
TEST(MoveTokensPage, OnceTheUserSetTheTicksATokenNewToTheListComesUnticked)
{
    RunningApp running({.defaults = {{QStringLiteral("iCloudEnabled"), true}}, .cloudAccount = true});
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    OtherDevice laptop(running.profile());
    laptop.addToken(QStringLiteral("Alpha"), QStringLiteral("a@x.com"), RunningApp::secret(1));
    laptop.addToken(QStringLiteral("Bravo"), QStringLiteral("b@x.com"), RunningApp::secret(2));
    laptop.addToken(QStringLiteral("Charlie"), QStringLiteral("c@x.com"), RunningApp::secret(3));
    TokenUIModel& tokens = running.device().tokens();
    tokens.loadTokens(); // as the sync does once the laptop's messages merged
    WAIT_UNTIL(tokens.tokenListIds().size() == 3);

    ASSERT_TRUE(userOpenPage(running, sidebarMenuItems::migrator));
    QWidget* cloudTab = nullptr;
    WAIT_UNTIL((cloudTab = RunningApp::find(QStringLiteral("cloudKeychainTab"))) && cloudTab->isVisible());
    auto* move = cloudTab->findChild<QAbstractButton*>(QStringLiteral("moveButton"));
    ASSERT_EQ(cloudBoxes().size(), 3);
    EXPECT_EQ(cloudTicked(), "Alpha (a@x.com), Bravo (b@x.com), Charlie (c@x.com)")
        << "the first load ticks every token";

    ASSERT_TRUE(userClick(cloudTab->findChild<QAbstractButton*>(QStringLiteral("selectNone"))));
    ASSERT_TRUE(userClick(cloudBoxes().value(QStringLiteral("Alpha (a@x.com)"))));
    ASSERT_EQ(move->text(), QStringLiteral("Move 1 Token to the Local Keychain"));

    laptop.addToken(QStringLiteral("Zulu"), QStringLiteral("z@x.com"), RunningApp::secret(26));
    // Pushed, merged for a quiet spell, then read by this device's list.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return cloudBoxes().contains(QStringLiteral("Zulu (z@x.com)")); }, 15000 + waitCeilingMs))
        << "the laptop's Zulu never arrived";
    EXPECT_EQ(cloudTicked(), "Alpha (a@x.com)");
    EXPECT_EQ(move->text(), QStringLiteral("Move 1 Token to the Local Keychain"));

    running.delegate().handleRequest(LaunchRequest{
        false, {QStringLiteral("otpauth://totp/Yankee:y@x.com?secret=%1&issuer=Yankee").arg(RunningApp::secret(25))}});
    QPushButton* import = nullptr;
    WAIT_UNTIL((import = RunningApp::find<QPushButton>(QStringLiteral("importTokensButton"))) && import->isVisible());
    ASSERT_TRUE(userClick(import));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    ASSERT_TRUE(userOpenPage(running, sidebarMenuItems::migrator));
    WAIT_UNTIL((cloudTab = RunningApp::find(QStringLiteral("cloudKeychainTab"))) && cloudTab->isVisible() &&
               cloudBoxes().size() == 5);
    EXPECT_EQ(cloudTicked(), "Alpha (a@x.com)") << "the import ticked tokens the user did not choose";
    move = cloudTab->findChild<QAbstractButton*>(QStringLiteral("moveButton"));
    EXPECT_EQ(move->text(), QStringLiteral("Move 1 Token to the Local Keychain"));
}

// A move cut short leaves one token in both keychains with a secret each. The user hears of it at start, without
// opening Move Tokens; while the application is locked, only once it opens.
TEST(MoveTokensPage, AMoveCutShortIsReportedAtStartOnceUnlocked)
{
    RunningApp running({.defaults = {{QStringLiteral("protectApp"), true}}, .cloudAccount = true});
    ASSERT_TRUE(running.delegate().isLocked());
    // Written before the event loop first runs, where the keychains are read.
    const TokenKeychain& store = running.device().tokens().tokenKeychain();
    const auto token = [](int secret, qint64 cloud) {
        return TokenModel::make(QStringLiteral("carol"), QStringLiteral("Split"), tokenPeriods::standard,
                                tokenDigits::standard, tokenAlgorithms::standard, 0, RunningApp::secret(secret), cloud);
    };
    const TokenModelPtr local = token(1, 0);
    const TokenModelPtr cloud = token(2, 1);
    cloud->id = local->id;
    ASSERT_TRUE(keychainSetup::addToKeychain(store, *local, 0));
    ASSERT_TRUE(keychainSetup::addToKeychain(store, *cloud, 0));

    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(RunningApp::shownAlert(), nullptr) << "a token named on the lock screen";

    running.device().preferences().setProtectApp(false);
    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()));
    EXPECT_EQ(alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text(),
              QStringLiteral("Token in Both Keychains"));
}

// The cloud setting is this computer's; the account's other devices may show the cloud keychain and must hear of a
// move at once, not at their next start.
TEST(MoveTokensPage, AMoveWithTheCloudOffReachesTheAccountsOtherDevices)
{
    RunningApp running({.cloudAccount = true, .localTokens = 1});
    auto& menu = SidebarMenu::shared();
    WAIT_UNTIL(menu.selectedMenu() == sidebarMenuItems::tokens);
    ASSERT_FALSE(running.device().preferences().iCloudEnabled());
    OtherDevice laptop(running.profile());
    WAIT_UNTIL(running.device().isAccountUsable());

    menu.setTabSelect(0); // the local keychain's
    menu.navigate(sidebarMenuItems::migrator);
    QWidget* localTab = nullptr;
    WAIT_UNTIL((localTab = RunningApp::find(QStringLiteral("localKeychainTab"))));
    auto* move = localTab->findChild<QAbstractButton*>(QStringLiteral("moveButton"));
    ASSERT_TRUE(move);
    ASSERT_TRUE(userClick(move));
    QDialog* confirm = nullptr;
    WAIT_UNTIL((confirm = RunningApp::shownAlert()));
    ASSERT_TRUE(userClick(confirm->findChild<QAbstractButton*>(QStringLiteral("alertButton0"))));

    ASSERT_TRUE(QTest::qWaitFor([&] { return laptop.queue().message().has_value(); }, waitCeilingMs))
        << "nothing announced";
    const CKMessage message = *laptop.queue().message();
    EXPECT_EQ(message.type, messageTypes::drop);
    EXPECT_EQ(message.senderID(), Corekin::shared().appUUID);
    EXPECT_EQ(message.count, 1);
    // What the laptop's list waits for is what it shows once the keychain has the token.
    laptop.list().loadTokens();
    EXPECT_EQ(laptop.list().tokenListIds().size(), 1);
    EXPECT_EQ(message.hashCheck, laptop.list().listHash());
}

// The laptop of the same account changes tokens of a batch while this device's question "Move … to Local?" is open,
// and a token of the batch may have a namesake in the Local Keychain. One alert names every token left where it was
// with its reason, in words that agree with their number, and the ticks stay exactly as the user left them on the
// tokens still listed: the refused ones ticked for the retry the alert suggests, the ones never chosen not, nor one
// the laptop added meanwhile.
struct RefusedMove
{
    ORVANE_ROW_NAME(RefusedMove)
    const char* name;
    QStringList changedOnLaptop; // issuers of ticked tokens the laptop edits
    bool clash;                  // the Local Keychain holds a Tango of the same account
    QString title;
    QString text;
    QString explanation;
    QStringList tickedAfter;
    QString buttonAfter;
};

const QString kChangedAdviceOne =
    QStringLiteral("The lists now show the token as it is stored; move it again if you still want it moved.");
const QString kChangedAdviceMany =
    QStringLiteral("The lists now show the tokens as they are stored; move them again if you still want them moved.");

const RefusedMove kRefusedMoves[] = {
    {"OneChanged",
     {QStringLiteral("Romeo")},
     false,
     QStringLiteral("Token not moved"),
     QStringLiteral("Romeo (r@x.com) was changed or removed on another device, so it was not moved."),
     kChangedAdviceOne,
     {QStringLiteral("Romeo (r@x.com)")},
     QStringLiteral("Move 1 Token to the Local Keychain")},
    {"TwoChanged",
     {QStringLiteral("Romeo"), QStringLiteral("Sierra")},
     false,
     QStringLiteral("Tokens not moved"),
     QStringLiteral("Romeo (r@x.com), Sierra (s@x.com) were changed or removed on another device, so they were not "
                    "moved."),
     kChangedAdviceMany,
     {QStringLiteral("Romeo (r@x.com)"), QStringLiteral("Sierra (s@x.com)")},
     QStringLiteral("Move 2 Tokens to the Local Keychain")},
    {"ChangedAndNameTaken",
     {QStringLiteral("Romeo")},
     true,
     QStringLiteral("Tokens not moved"),
     QStringLiteral("Romeo (r@x.com) was changed or removed on another device, so it was not moved.\n\nThe keychain "
                    "kept Tango (t@x.com) where it was."),
     kChangedAdviceOne + QStringLiteral(" The other keychain may already hold a token with the same account. Rename "
                                        "or delete one of them, then move again."),
     {QStringLiteral("Romeo (r@x.com)"), QStringLiteral("Tango (t@x.com)")},
     QStringLiteral("Move 2 Tokens to the Local Keychain")},
};

class RefusedMoves : public ::testing::TestWithParam<RefusedMove>
{
};

TEST_P(RefusedMoves, OneAlertNamesEveryRefusalAndTheUsersTicksStay)
{
    const RefusedMove& row = GetParam();
    RunningApp running({.cloudAccount = true,
                        .localTokens = row.clash ? 1 : 0,
                        .localNames = {{QStringLiteral("Tango"), QStringLiteral("t@x.com")}}});
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() != sidebarMenuItems::loading);
    OtherDevice laptop(running.profile());
    const QStringList issuers{QStringLiteral("Romeo"),   QStringLiteral("Sierra"), QStringLiteral("Tango"),
                              QStringLiteral("Uniform"), QStringLiteral("Victor"), QStringLiteral("Whiskey"),
                              QStringLiteral("Xray")};
    for (int i = 0; i < issuers.size(); ++i)
        laptop.addToken(issuers.at(i), issuers.at(i).left(1).toLower() + QStringLiteral("@x.com"),
                        RunningApp::secret(20 + i));

    ASSERT_TRUE(userOpenPage(running, sidebarMenuItems::migrator));
    QWidget* cloudTab = nullptr;
    WAIT_UNTIL((cloudTab = RunningApp::find(QStringLiteral("cloudKeychainTab"))) && cloudBoxes().size() == 7);
    ASSERT_TRUE(userClick(cloudTab->findChild<QAbstractButton*>(QStringLiteral("selectNone"))));
    for (const QString& name :
         {QStringLiteral("Romeo (r@x.com)"), QStringLiteral("Sierra (s@x.com)"), QStringLiteral("Tango (t@x.com)")})
        ASSERT_TRUE(userClick(cloudBoxes().value(name)));
    auto* move = cloudTab->findChild<QAbstractButton*>(QStringLiteral("moveButton"));
    ASSERT_EQ(move->text(), QStringLiteral("Move 3 Tokens to the Local Keychain"));
    ASSERT_TRUE(userClick(move));
    QDialog* confirm = nullptr;
    WAIT_UNTIL((confirm = RunningApp::shownAlert()));

    for (const QString& issuer : row.changedOnLaptop)
        ASSERT_NO_FATAL_FAILURE(laptop.setDigits(laptop.idOf(issuer), tokenDigits::large));
    // And a token the user never saw arrives: listed after the batch, it is no one's choice to move.
    laptop.addToken(QStringLiteral("Zulu"), QStringLiteral("z@x.com"), RunningApp::secret(40));
    ASSERT_TRUE(userClick(confirm->findChild<QAbstractButton*>(QStringLiteral("alertButton0"))));

    const auto titleOf = [](const QDialog* alert) {
        return alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text();
    };
    QDialog* told = nullptr;
    WAIT_UNTIL((told = RunningApp::shownAlert()) && titleOf(told) != QStringLiteral("Move 3 Tokens to Local?"));
    EXPECT_EQ(titleOf(told).toStdString(), row.title.toStdString());
    // The advice follows the reasons in the alert's message.
    EXPECT_EQ(told->findChild<QLabel*>(QStringLiteral("alertMessage"))->text().toStdString(),
              QString(row.text + QStringLiteral("\n\n") + row.explanation).toStdString());
    ASSERT_TRUE(userClick(told->findChild<QAbstractButton*>(QStringLiteral("alertButton0"))));
    WAIT_UNTIL(!RunningApp::shownAlert());

    const qsizetype left = 7 - 3 + row.tickedAfter.size() + 1;
    WAIT_UNTIL(cloudBoxes().size() == left);
    ASSERT_TRUE(cloudBoxes().contains(QStringLiteral("Zulu (z@x.com)")));
    EXPECT_EQ(cloudTicked(), row.tickedAfter.join(u", ").toStdString());
    EXPECT_EQ(move->text().toStdString(), row.buttonAfter.toStdString());
}

INSTANTIATE_TEST_SUITE_P(MoveTokensPage, RefusedMoves, ::testing::ValuesIn(kRefusedMoves),
                         [](const auto& info) { return std::string(info.param.name); });

enum class MoveEffect { moveConfirmationAsked, allTicked, noneTicked };

struct MoveKeyCase
{
    ORVANE_ROW_NAME(MoveKeyCase)
    const char* name;
    const char* focus; // the button that shows the focus
    Qt::Key key;
    MoveEffect effect;
};

constexpr MoveKeyCase kMoveKeys[] = {
    {"MoveReturn", "moveButton", Qt::Key_Return, MoveEffect::moveConfirmationAsked},
    {"MoveKeypadEnter", "moveButton", Qt::Key_Enter, MoveEffect::moveConfirmationAsked},
    {"MoveSpace", "moveButton", Qt::Key_Space, MoveEffect::moveConfirmationAsked},
    {"AllReturn", "selectAll", Qt::Key_Return, MoveEffect::allTicked},
    {"AllSpace", "selectAll", Qt::Key_Space, MoveEffect::allTicked},
    {"NoneReturn", "selectNone", Qt::Key_Return, MoveEffect::noneTicked},
    {"NoneSpace", "selectNone", Qt::Key_Space, MoveEffect::noneTicked},
};

class MoveTokensKeys : public ::testing::TestWithParam<MoveKeyCase>
{
};

TEST_P(MoveTokensKeys, TheFocusedButtonTakesTheKey)
{
    const MoveKeyCase& row = GetParam();
    RunningApp running({.cloudAccount = true, .localTokens = 2});
    auto& menu = SidebarMenu::shared();
    WAIT_UNTIL(menu.selectedMenu() == sidebarMenuItems::tokens);
    MainWindow* window = running.mainWindow();
    window->activateWindow();
    WAIT_UNTIL(window->isActiveWindow());
    menu.setTabSelect(0);
    menu.navigate(sidebarMenuItems::migrator);
    QWidget* localTab = nullptr;
    WAIT_UNTIL((localTab = RunningApp::find(QStringLiteral("localKeychainTab"))));
    const QList<QCheckBox*> boxes = localTab->findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 2);
    ASSERT_TRUE(userClick(boxes.first())); // one unticked, so that both "all" and "none" change something
    auto* move = localTab->findChild<QAbstractButton*>(QStringLiteral("moveButton"));
    ASSERT_EQ(move->text(), QStringLiteral("Move 1 Token to the Cloud Keychain"));

    auto* focus = localTab->findChild<QAbstractButton*>(QString::fromLatin1(row.focus));
    ASSERT_NE(focus, nullptr);
    ASSERT_TRUE(userTabTo(focus));
    ASSERT_TRUE(userKey(focus, row.key));

    const auto ticked = [&] {
        return std::count_if(boxes.begin(), boxes.end(), [](const QCheckBox* box) { return box->isChecked(); });
    };
    switch (row.effect) {
    case MoveEffect::moveConfirmationAsked: {
        QDialog* confirm = nullptr;
        WAIT_UNTIL((confirm = RunningApp::shownAlert()));
        QAbstractButton* cancel = RunningApp::button(QStringLiteral("Cancel"));
        ASSERT_NE(cancel, nullptr);
        ASSERT_TRUE(userClick(cancel));
        WAIT_UNTIL(!RunningApp::shownAlert());
        EXPECT_EQ(running.device().migrator().localTokenCount(), 2) << "moved without the answer";
        break;
    }
    case MoveEffect::allTicked:
        WAIT_UNTIL(ticked() == 2);
        EXPECT_EQ(move->text(), QStringLiteral("Move 2 Tokens to the Cloud Keychain"));
        break;
    case MoveEffect::noneTicked:
        WAIT_UNTIL(ticked() == 0);
        EXPECT_FALSE(move->isEnabled());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(MoveTokensPage, MoveTokensKeys, ::testing::ValuesIn(kMoveKeys),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
