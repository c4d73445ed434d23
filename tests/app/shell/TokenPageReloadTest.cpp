// The token page of the running application through reloads (each save, each cloud poll): the tiles stay and are
// updated where they are, with the selection, the page and the list the user works in.
#include "app/navigation/SidebarMenu.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/DropDownWindow.h"
#include "app/shell/MainWindow.h"
#include "app/tokens/EditTokenView.h"
#include "app/tokens/FormField.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/cloud/CKMessage.h"
#include "core/cloud/iCloudNotifications.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/EmptyTokenModel.h"
#include "core/token/TokenModel.h"
#include "platform/cloud/CKContainer.h"
#include "tests/app/shell/OtherDevice.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/UserClick.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(TokenPageReload, KeepsTheTilesAndUpdatesThemInPlace)
{
    RunningApp running({.localTokens = 3});
    OrvaneApp& app = running.app();
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    TokenListView* view = nullptr;
    WAIT_UNTIL((view = app.delegate().mainWindow()->findChild<TokenListView*>(QStringLiteral("tokenList"))) &&
               view->isVisible() && view->tiles().size() == 3);
    const QPointer<TokenListView> list(view);
    TokenUIModel& tokens = running.device().tokens();
    const QUuid second = tokens.tokenListIds().at(1);
    tokens.selectToken(second);
    QList<QPointer<TokenTile>> tiles;
    for (TokenTile* tile : view->tiles())
        tiles.append(tile);

    int emptied = 0;
    QObject::connect(&tokens, &TokenUIModel::tokenListIdsChanged, view, [&] {
        if (tokens.tokenListIds().isEmpty())
            ++emptied;
    });

    tokens.loadTokens(); // as a cloud poll does
    const TokenModelPtr renamed = tokens.tokenList().value(second);
    renamed->Issuer = QStringLiteral("Renamed");
    tokens.saveToken(renamed, true); // an edit: stored, then the list is read again
    tokens.saveToken(TokenModel::make(QStringLiteral("new"), QStringLiteral("New"), tokenPeriods::standard,
                                      tokenDigits::standard, tokenAlgorithms::standard, 0, RunningApp::secret(50), 0));
    QCoreApplication::processEvents();

    EXPECT_EQ(emptied, 0) << "a reload published an empty list";
    ASSERT_TRUE(list) << "the list was rebuilt";
    ASSERT_EQ(list->tiles().size(), 4);
    for (int i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(list->tiles().at(i), tiles.at(i).data()) << "tile " << i << " was rebuilt";
    EXPECT_EQ(tokens.SelectedToken(), second);
    EXPECT_EQ(list->tile(second)->findChild<QLabel*>(QStringLiteral("tokenIssuer"))->text(), QStringLiteral("Renamed"));
}

// The laptop of the same account deletes the token this device is editing. Whether the sync's reload comes first or
// the update does, and also when it was the last token, the page stays with what was typed and says why it can no
// longer be saved, where the user looks rather than in a passing banner; "Back to Tokens" leaves it.
struct DeletedWhileEditing
{
    friend void PrintTo(const DeletedWhileEditing& c, std::ostream* os) { *os << c.name; }
    const char* name;
    bool syncedFirst;
    bool lastToken;
};

class EditOvertaken : public ::testing::TestWithParam<DeletedWhileEditing>
{
};

TEST_P(EditOvertaken, TheEditPageOfATokenDeletedElsewhereKeepsWhatWasTyped)
{
    const DeletedWhileEditing row = GetParam();
    RunningApp running({.defaults = {{QStringLiteral("iCloudEnabled"), true}}, .cloudAccount = true});
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    OtherDevice laptop(running.profile());
    laptop.addToken(QStringLiteral("Slack"), QStringLiteral("alice"), RunningApp::secret(7));
    if (!row.lastToken)
        laptop.addToken(QStringLiteral("Zoom"), QStringLiteral("bob"), RunningApp::secret(8));
    TokenUIModel& tokens = running.device().tokens();
    tokens.loadTokens(); // as the sync does once the laptop's message merged
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens &&
               tokens.tokenListIds().size() == (row.lastToken ? 1 : 2));
    QUuid slack;
    for (const TokenModelPtr& token : tokens.tokenList())
        if (token->Issuer == QStringLiteral("Slack"))
            slack = token->id;
    tokens.selectToken(slack);
    SidebarMenu::shared().setCurrentPage(splitpanePages::content);
    SidebarMenu::shared().navigate(sidebarMenuItems::editToken);
    running.mainWindow()->activateWindow();
    QLineEdit* issuer = nullptr;
    WAIT_UNTIL((issuer = RunningApp::find<QLineEdit>(QStringLiteral("issuerField"))) &&
               QApplication::focusWidget() == issuer);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Slack Work"));

    laptop.list().deleteToken(slack); // the same token on both devices
    if (row.syncedFirst) {
        tokens.loadTokens();
    } else {
        ASSERT_TRUE(userClick(RunningApp::find(QStringLiteral("updateTokenButton"))));
        QDialog* alert = nullptr;
        WAIT_UNTIL((alert = RunningApp::shownAlert()));
        EXPECT_EQ(alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text(), QStringLiteral("Token not updated"));
        alert->reject();
        WAIT_UNTIL(!RunningApp::shownAlert());
    }
    QLabel* gone = nullptr;
    WAIT_UNTIL((gone = RunningApp::find<QLabel>(QStringLiteral("editTokenGoneText"))));
    EXPECT_EQ(gone->text(),
              QStringLiteral("Slack (alice) was deleted on another device, so this edit can no longer be saved."));
    EXPECT_EQ(SidebarMenu::shared().selectedMenu(), sidebarMenuItems::editToken);
    ASSERT_EQ(RunningApp::find<QLineEdit>(QStringLiteral("issuerField")), issuer) << "the form was rebuilt";
    EXPECT_EQ(issuer->text(), QStringLiteral("Slack Work"));
    EXPECT_FALSE(RunningApp::find(QStringLiteral("updateTokenButton"))->isEnabled()) << "nothing left to update";
    EXPECT_FALSE(RunningApp::find(QStringLiteral("resetButton"))->isEnabled()) << "nothing left to load again";
    EXPECT_EQ(RunningApp::shownAlert(), nullptr);

    ASSERT_TRUE(userClick(RunningApp::find(QStringLiteral("backToTokensButton"))));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    EXPECT_TRUE(EmptyTokenModel::shared().Issuer().isEmpty()) << "the form is left behind";
    EXPECT_EQ(tokens.tokenListIds().size(), row.lastToken ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(TokenPageReload, EditOvertaken,
                         ::testing::Values(DeletedWhileEditing{"AfterTheSync", true, false},
                                           DeletedWhileEditing{"BeforeTheSync", false, false},
                                           DeletedWhileEditing{"LastTokenAfterTheSync", true, true},
                                           DeletedWhileEditing{"LastTokenBeforeTheSync", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The list was empty, so the welcome page showed in the main window and in the drop-down. The user types a token into
// the add form while the laptop adds one: the list's arrival moves on from the welcome page only, not from the form.
TEST(TokenPageReload, ATokenAddedElsewhereLeavesTheAddFormAlone)
{
    RunningApp running(
        {.defaults = {{QStringLiteral("iCloudEnabled"), true}}, .cloudAccount = true, .trayAvailable = true});
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    running.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = nullptr;
    WAIT_UNTIL((dropDown = running.delegate().dropDownWindow()) && dropDown->isVisible());
    running.delegate().closePopupWindow();
    running.delegate().showMainWindow();
    WAIT_UNTIL(running.mainWindow()->isActiveWindow());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    QLineEdit* issuer = nullptr;
    WAIT_UNTIL((issuer = RunningApp::find<QLineEdit>(QStringLiteral("issuerField"))) &&
               QApplication::focusWidget() == issuer);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Slack"));

    OtherDevice laptop(running.profile());
    laptop.addToken(QStringLiteral("Zoom"), QStringLiteral("bob"), RunningApp::secret(8));
    TokenUIModel& tokens = running.device().tokens();
    tokens.loadTokens(); // as the sync does once the laptop's message merged
    WAIT_UNTIL(tokens.tokenListIds().size() == 1);
    QCoreApplication::processEvents();

    EXPECT_EQ(SidebarMenu::shared().selectedMenu(), sidebarMenuItems::addToken);
    EXPECT_EQ(RunningApp::find<QLineEdit>(QStringLiteral("issuerField")), issuer) << "the form was taken away";
    EXPECT_EQ(issuer->text(), QStringLiteral("Slack"));
}

// This device asks whether to delete Zoom; meanwhile the laptop of the same account renames or deletes it, and the
// 15 s sync has not read the list again. A delete that finds nothing to delete is announced to no device; the
// user hears of a token changed elsewhere and sees it as it is now, while a token gone everywhere goes quietly.
struct DeleteCase
{
    friend void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    void (*elsewhere)(TokenUIModel& laptop, const QUuid& zoom);
    bool stays;       // the token is listed afterwards
    bool toldChanged; // "Token not deleted", naming the token then and now
    int deleteMessages;
};

void leaveAlone(TokenUIModel&, const QUuid&) {}

void rename(TokenUIModel& laptop, const QUuid& zoom)
{
    const TokenModelPtr listed = laptop.tokenList().value(zoom);
    const TokenModelPtr renamed =
        TokenModel::make(listed->Username, QStringLiteral("Zoom X"), tokenPeriods::standard, tokenDigits::standard,
                         tokenAlgorithms::standard, listed->RowIndex, listed->Secret, 1);
    renamed->id = listed->id;
    laptop.saveToken(renamed, true); // as the laptop's edit form saves it
}

void remove(TokenUIModel& laptop, const QUuid& zoom)
{
    laptop.deleteToken(zoom);
}

class DeleteOvertaken : public ::testing::TestWithParam<DeleteCase>
{
};

// The delete messages this device sent to the account.
int deletesSentBy(const RunningApp& running)
{
    iCloudNotifications::shared().waitUntilAllOperationsAreFinished();
    CKContainer account(*running.profile().cloudAccount(), Clock::system());
    int deletes = 0;
    for (const CKRecord& record :
         account.privateCloudDatabase()
             .perform(CKQuery{messageRecordType, CKPredicate::truePredicate(), {}}, messageZoneID, 0)
             .records) {
        const std::optional<CKMessage> message = CKMessage::fromRecord(record, Clock::system());
        if (message && message->type == messageTypes::delete_ && message->deviceName() != QStringLiteral("Laptop"))
            ++deletes;
    }
    return deletes;
}

TEST_P(DeleteOvertaken, IsAnnouncedOnlyWhenItDeleted)
{
    const DeleteCase row = GetParam();
    RunningApp running({.defaults = {{QStringLiteral("iCloudEnabled"), true}}, .cloudAccount = true});
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    OtherDevice laptop(running.profile());
    laptop.addToken(QStringLiteral("Zoom"), QStringLiteral("dave@example.com"), RunningApp::secret(3));
    TokenUIModel& tokens = running.device().tokens();
    tokens.loadTokens(); // as the sync does once the laptop's message merged
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens && tokens.tokenListIds().size() == 1);
    const QUuid zoom = tokens.tokenListIds().first();
    MainWindow* main = running.mainWindow();
    main->activateWindow();
    WAIT_UNTIL(main->isActiveWindow());

    QTest::keyClick(main->focusWidget() ? main->focusWidget() : main, Qt::Key_Delete, Qt::ControlModifier);
    QAbstractButton* confirm = nullptr;
    WAIT_UNTIL((confirm = RunningApp::button(QStringLiteral("Delete 'Zoom'"))));
    row.elsewhere(laptop.list(), laptop.list().tokenListIds().first());
    ASSERT_TRUE(userClick(confirm));

    if (row.toldChanged) {
        QDialog* alert = nullptr;
        WAIT_UNTIL((alert = RunningApp::shownAlert()) &&
                   alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text() ==
                       QStringLiteral("Token not deleted"));
        QString words;
        for (const QLabel* label : alert->findChildren<QLabel*>())
            words += label->text() + u'\n';
        EXPECT_TRUE(words.contains(QStringLiteral("Zoom (dave@example.com) was changed or removed on another device")))
            << words.toStdString();
        EXPECT_TRUE(words.contains(QStringLiteral("now shows it as Zoom X (dave@example.com)"))) << words.toStdString();
        alert->reject();
    }
    WAIT_UNTIL(!RunningApp::shownAlert());
    EXPECT_EQ(tokens.tokenList().contains(zoom), row.stays);
    if (row.stays) {
        EXPECT_EQ(tokens.tokenList().value(zoom)->Issuer, QStringLiteral("Zoom X")) << "the list shows what is stored";
        EXPECT_EQ(tokens.SelectedToken(), zoom);
    }
    EXPECT_EQ(deletesSentBy(running), row.deleteMessages);
}

INSTANTIATE_TEST_SUITE_P(TokenPageReload, DeleteOvertaken,
                         ::testing::Values(DeleteCase{"NothingElsewhere", leaveAlone, false, false, 1},
                                           DeleteCase{"RenamedElsewhere", rename, true, true, 0},
                                           DeleteCase{"DeletedElsewhere", remove, false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
