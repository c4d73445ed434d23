// The token page of the running application through reloads (each save, each cloud poll): the tiles stay and are
// updated where they are, with the selection, the page and the list the user works in.
#include "app/navigation/SidebarMenu.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/DropDownWindow.h"
#include "app/shell/LaunchRequest.h"
#include "app/shell/MainWindow.h"
#include "app/tokens/DragMoveRule.h"
#include "app/tokens/EditTokenView.h"
#include "app/tokens/FormField.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/cloud/CKMessage.h"
#include "core/cloud/iCloudMessageQueue.h"
#include "core/cloud/iCloudNotifications.h"
#include "core/common/NativeAlert.h"
#include "core/storage/TokenKeychain.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/EmptyTokenModel.h"
#include "core/token/TokenModel.h"
#include "framework/ui/ElidedLabel.h"
#include "platform/cloud/CKContainer.h"
#include "tests/app/shell/OtherDevice.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/platform/keychain/KeychainQueries.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserDrop.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Selects the token as a user does: its tile in the main window's list clicked.
void clickTile(RunningApp& running, const QUuid& id)
{
    ASSERT_TRUE(userSelectToken(running, id));
}

// The edit form of `id`, opened from the main window as a user does; `issuer` is its first field, once it has the keys.
void openEditForm(RunningApp& running, const QUuid& id, QLineEdit*& issuer)
{
    running.mainWindow()->activateWindow();
    WAIT_UNTIL(running.mainWindow()->isActiveWindow());
    ASSERT_NO_FATAL_FAILURE(clickTile(running, id));
    ASSERT_TRUE(userOpenPage(running, sidebarMenuItems::editToken));
    WAIT_UNTIL((issuer = RunningApp::find<QLineEdit>(QStringLiteral("issuerField"))) &&
               QApplication::focusWidget() == issuer);
}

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
    ASSERT_NO_FATAL_FAILURE(clickTile(running, second));
    QList<QPointer<TokenTile>> tiles;
    for (TokenTile* tile : view->tiles())
        tiles.append(tile);

    int emptied = 0;
    QObject::connect(&tokens, &TokenUIModel::tokenListIdsChanged, view, [&] {
        if (tokens.tokenListIds().isEmpty())
            ++emptied;
    });

    tokens.loadTokens(); // as a cloud poll does
    const TokenModelPtr listed = tokens.tokenList().value(second);
    const TokenModelPtr renamed =
        TokenModel::make(listed->Username, QStringLiteral("Renamed"), tokenPeriods::standard, tokenDigits::standard,
                         tokenAlgorithms::standard, listed->RowIndex, listed->Secret, listed->Synchronizable);
    renamed->id = listed->id;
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
    ORVANE_ROW_NAME(DeletedWhileEditing)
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
    QLineEdit* issuer = nullptr;
    ASSERT_NO_FATAL_FAILURE(openEditForm(running, slack, issuer));
    ASSERT_TRUE(userKey(issuer, Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(userType(issuer, QStringLiteral("Slack Work")));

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
    EXPECT_EQ(gone->text(), QStringLiteral("Slack (alice) is no longer in the Cloud Keychain: another device deleted "
                                           "it or moved it to its own Local Keychain, so this edit can no longer be "
                                           "saved."));
    EXPECT_EQ(SidebarMenu::shared().selectedMenu(), sidebarMenuItems::editToken);
    ASSERT_EQ(RunningApp::find<QLineEdit>(QStringLiteral("issuerField")), issuer) << "the form was rebuilt";
    EXPECT_EQ(issuer->text(), QStringLiteral("Slack Work"));
    EXPECT_FALSE(RunningApp::find(QStringLiteral("updateTokenButton"))->isEnabled()) << "nothing left to update";
    EXPECT_FALSE(RunningApp::find(QStringLiteral("resetButton"))->isEnabled()) << "nothing left to load again";
    EXPECT_EQ(RunningApp::shownAlert(), nullptr);

    ASSERT_TRUE(userClick(RunningApp::find(QStringLiteral("backToTokensButton"))));
    // An emptied list moves on to the welcome page at its next change, which the laptop's delete brings once the 15 s
    // sync reads it; on a slow run that comes before this wait looks.
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens ||
               (row.lastToken && SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome));
    EXPECT_TRUE(EmptyTokenModel::shared().Issuer().isEmpty()) << "the form is left behind";
    EXPECT_EQ(tokens.tokenListIds().size(), row.lastToken ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(TokenPageReload, EditOvertaken,
                         ::testing::Values(DeletedWhileEditing{"AfterTheSync", true, false},
                                           DeletedWhileEditing{"BeforeTheSync", false, false},
                                           DeletedWhileEditing{"LastTokenAfterTheSync", true, true},
                                           DeletedWhileEditing{"LastTokenBeforeTheSync", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The user deletes, with the Delete key in the tray's drop-down, the token the main window is editing: the page keeps
// what was typed and says the token was deleted, not that another device took it.
TEST(TokenPageReload, TheEditPageOfATokenDeletedInTheDropDownSaysItWasDeleted)
{
    RunningApp running({.trayAvailable = true, .localTokens = 2});
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    TokenUIModel& tokens = running.device().tokens();
    const QUuid first = tokens.tokenListIds().at(0);
    QLineEdit* issuer = nullptr;
    ASSERT_NO_FATAL_FAILURE(openEditForm(running, first, issuer));
    ASSERT_TRUE(userType(issuer, QStringLiteral(" Work")));

    running.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = nullptr;
    WAIT_UNTIL((dropDown = running.delegate().dropDownWindow()) && dropDown->isVisible());
    TokenListView* list = nullptr;
    WAIT_UNTIL((list = dropDown->findChild<TokenListView*>()) && list->tile(first) && list->tile(first)->isVisible() &&
               dropDown->isActiveWindow());
    ASSERT_EQ(tokens.SelectedToken(), first);
    ASSERT_TRUE(userKeyIn(dropDown, Qt::Key_Delete));
    QAbstractButton* confirm = nullptr;
    WAIT_UNTIL((confirm = RunningApp::button(QStringLiteral("Delete 'Issuer 0'"))));
    ASSERT_TRUE(userClick(confirm));
    WAIT_UNTIL(!tokens.tokenList().contains(first));
    // The drop-down stands in for the main window while it shows; its "Open Window" brings the form back.
    auto* open = dropDown->findChild<QAbstractButton*>(QStringLiteral("openWindowButton"));
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(userClick(open));
    WAIT_UNTIL(running.mainWindow()->isActiveWindow());

    QLabel* gone = nullptr;
    WAIT_UNTIL((gone = RunningApp::find<QLabel>(QStringLiteral("editTokenGoneText"))));
    EXPECT_EQ(gone->text(), QStringLiteral("Issuer 0 (user0) was deleted, so this edit can no longer be saved."));
    EXPECT_EQ(SidebarMenu::shared().selectedMenu(), sidebarMenuItems::editToken);
    EXPECT_EQ(issuer->text(), QStringLiteral("Issuer 0 Work"));
    EXPECT_FALSE(RunningApp::find(QStringLiteral("updateTokenButton"))->isEnabled());
}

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
    ASSERT_TRUE(userKeyIn(running.mainWindow(), Qt::Key_N, Qt::ControlModifier));
    QLineEdit* issuer = nullptr;
    WAIT_UNTIL((issuer = RunningApp::find<QLineEdit>(QStringLiteral("issuerField"))) &&
               QApplication::focusWidget() == issuer);
    ASSERT_TRUE(userType(issuer, QStringLiteral("Slack")));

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
    ORVANE_ROW_NAME(DeleteCase)
    const char* name;
    void (*elsewhere)(TokenUIModel& laptop, const QUuid& zoom);
    bool reloadFirst; // the sync reads the list again between the question and the click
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

// The laptop adds Zoom again with the secret the site issued anew and confirms "Replace Token?".
void replaceSecret(TokenUIModel& laptop, const QUuid& zoom)
{
    const TokenModelPtr listed = laptop.tokenList().value(zoom);
    laptop.saveToken(TokenModel::make(listed->Username, listed->Issuer, tokenPeriods::standard, tokenDigits::standard,
                                      tokenAlgorithms::standard, 0, RunningApp::secret(30), 1),
                     true);
}

class DeleteOvertaken : public ::testing::TestWithParam<DeleteCase>
{
};

// The messages of `type` this device sent to the account.
int sentBy(const RunningApp& running, messageTypes type)
{
    iCloudNotifications::shared().waitUntilAllOperationsAreFinished();
    CKContainer account(*running.profile().cloudAccount(), Clock::system());
    int sent = 0;
    for (const CKRecord& record :
         account.privateCloudDatabase()
             .perform(CKQuery{messageRecordType, CKPredicate::truePredicate(), {}}, messageZoneID, 0)
             .records) {
        const std::optional<CKMessage> message = CKMessage::fromRecord(record, Clock::system());
        if (message && message->type == type && message->deviceName() != QStringLiteral("Laptop"))
            ++sent;
    }
    return sent;
}

int deletesSentBy(const RunningApp& running)
{
    return sentBy(running, messageTypes::delete_);
}

// Every word of the alert on screen.
QString alertWords(const QDialog* alert)
{
    QString words;
    for (const QLabel* label : alert->findChildren<QLabel*>())
        words += label->text() + u'\n';
    return words;
}

// A token the laptop stored, listed here once the sync merged its message; its id in `id`.
void listFromLaptop(RunningApp& running, OtherDevice& laptop, const QString& issuer, const QString& username,
                    const QString& secret, QUuid& id)
{
    laptop.addToken(issuer, username, secret);
    TokenUIModel& tokens = running.device().tokens();
    tokens.loadTokens(); // as the sync does once the laptop's message merged
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens && tokens.tokenListIds().size() == 1);
    id = tokens.tokenListIds().first();
    // In front, with the keyboard, where the user goes on.
    running.mainWindow()->activateWindow();
    WAIT_UNTIL(running.mainWindow()->isActiveWindow());
}

// The token as the account folder's keychain holds it now, read afresh.
TokenModelPtr storedNow(OtherDevice& laptop, const QUuid& id)
{
    laptop.list().loadTokens();
    return laptop.list().tokenList().value(id);
}

TEST_P(DeleteOvertaken, IsAnnouncedOnlyWhenItDeleted)
{
    const DeleteCase row = GetParam();
    RunningApp running({.defaults = {{QStringLiteral("iCloudEnabled"), true}}, .cloudAccount = true});
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    OtherDevice laptop(running.profile());
    QUuid zoom;
    ASSERT_NO_FATAL_FAILURE(listFromLaptop(running, laptop, QStringLiteral("Zoom"), QStringLiteral("dave@example.com"),
                                           RunningApp::secret(3), zoom));
    TokenUIModel& tokens = running.device().tokens();
    MainWindow* main = running.mainWindow();

    ASSERT_TRUE(userKeyIn(main, Qt::Key_Delete, Qt::ControlModifier));
    QAbstractButton* confirm = nullptr;
    WAIT_UNTIL((confirm = RunningApp::button(QStringLiteral("Delete 'Zoom'"))));
    row.elsewhere(laptop.list(), laptop.list().tokenListIds().first());
    if (row.reloadFirst)
        tokens.loadTokens();
    ASSERT_TRUE(userClick(confirm));

    if (row.toldChanged) {
        QDialog* alert = nullptr;
        WAIT_UNTIL((alert = RunningApp::shownAlert()) &&
                   alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text() ==
                       QStringLiteral("Token not deleted"));
        const QString words = alertWords(alert);
        EXPECT_TRUE(words.contains(QStringLiteral("Zoom (dave@example.com) was changed or removed on another device")))
            << words.toStdString();
        const TokenModelPtr stored = laptop.list().tokenList().value(laptop.list().tokenListIds().first());
        EXPECT_TRUE(words.contains(QStringLiteral("now shows it as %1 (dave@example.com)").arg(stored->Issuer)))
            << words.toStdString();
        alert->reject();
    }
    WAIT_UNTIL(!RunningApp::shownAlert());
    EXPECT_EQ(tokens.tokenList().contains(zoom), row.stays);
    if (row.stays) {
        laptop.list().loadTokens();
        const TokenModelPtr stored = laptop.list().tokenList().value(zoom);
        ASSERT_TRUE(stored) << "the token another device changed is kept";
        EXPECT_EQ(tokens.tokenList().value(zoom)->Issuer, stored->Issuer) << "the list shows what is stored";
        EXPECT_EQ(tokens.tokenList().value(zoom)->Secret, stored->Secret) << "the list shows what is stored";
        EXPECT_EQ(tokens.SelectedToken(), zoom);
    }
    EXPECT_EQ(deletesSentBy(running), row.deleteMessages);
}

INSTANTIATE_TEST_SUITE_P(TokenPageReload, DeleteOvertaken,
                         ::testing::Values(DeleteCase{"NothingElsewhere", leaveAlone, false, false, false, 1},
                                           DeleteCase{"RenamedElsewhere", rename, false, true, true, 0},
                                           DeleteCase{"RenamedElsewhereAndSynced", rename, true, true, true, 0},
                                           DeleteCase{"SecretReplacedElsewhere", replaceSecret, false, true, true, 0},
                                           DeleteCase{"SecretReplacedElsewhereAndSynced", replaceSecret, true, true,
                                                      true, 0},
                                           DeleteCase{"DeletedElsewhere", remove, false, false, false, 0},
                                           DeleteCase{"DeletedElsewhereAndSynced", remove, true, false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tile dragged onto another in the main window's list, while the laptop of the same account may have deleted the
// tokens it moves and the 15 s sync has not read the list again. Only an order the keychain took is announced: a drop
// that wrote no row would have the other devices tell their users of a reordering nobody made.
struct DropCase
{
    ORVANE_ROW_NAME(DropCase)
    const char* name;
    QString dragged; // the issuer of the tile dragged
    QString onto;    // and of the tile it is dropped on
    QStringList deletedOnLaptop;
    QStringList listedAfter;
    int dropMessages;
};

const DropCase kDropCases[] = {
    {"MovedDown",
     QStringLiteral("Alpha"),
     QStringLiteral("Bravo"),
     {},
     {QStringLiteral("Bravo"), QStringLiteral("Alpha"), QStringLiteral("Charlie")},
     1},
    {"DroppedWhereItWas",
     QStringLiteral("Alpha"),
     QStringLiteral("Alpha"),
     {},
     {QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")},
     0},
    {"MovedTokensDeletedElsewhere",
     QStringLiteral("Alpha"),
     QStringLiteral("Bravo"),
     {QStringLiteral("Alpha"), QStringLiteral("Bravo")},
     {QStringLiteral("Charlie")},
     0},
};

class DropOvertaken : public ::testing::TestWithParam<DropCase>
{
protected:
    static QUuid listedId(const TokenUIModel& tokens, const QString& issuer)
    {
        for (const TokenModelPtr& token : tokens.tokenList())
            if (token->Issuer == issuer)
                return token->id;
        return {};
    }

    static QStringList listedIssuers(const TokenUIModel& tokens)
    {
        QStringList issuers;
        for (const QUuid& id : tokens.tokenListIds())
            issuers.append(tokens.tokenList().value(id)->Issuer);
        return issuers;
    }
};

TEST_P(DropOvertaken, IsAnnouncedOnlyWhenARowWasWritten)
{
    const DropCase& row = GetParam();
    RunningApp running({.defaults = {{QStringLiteral("iCloudEnabled"), true}}, .cloudAccount = true});
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    OtherDevice laptop(running.profile());
    int secret = 40;
    for (const QString& issuer : {QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")})
        laptop.addToken(issuer, QStringLiteral("al@x.com"), RunningApp::secret(secret++));
    TokenUIModel& tokens = running.device().tokens();
    tokens.loadTokens(); // as the sync does once the laptop's messages merged
    TokenListView* view = nullptr;
    WAIT_UNTIL((view = RunningApp::find<TokenListView>(QStringLiteral("tokenList"))) && view->tiles().size() == 3);
    ASSERT_EQ(listedIssuers(tokens),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")}));
    for (const QString& issuer : row.deletedOnLaptop)
        laptop.list().deleteToken(laptop.idOf(issuer));

    QMimeData dragged;
    dragged.setData(DragMoveRule::mimeType, listedId(tokens, row.dragged).toByteArray(QUuid::WithoutBraces));
    ASSERT_TRUE(userDrop(view->tile(listedId(tokens, row.onto)), dragged));
    WAIT_UNTIL(listedIssuers(tokens) == row.listedAfter);
    EXPECT_EQ(sentBy(running, messageTypes::drop), row.dropMessages);
}

INSTANTIATE_TEST_SUITE_P(TokenPageReload, DropOvertaken, ::testing::ValuesIn(kDropCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The add form opened by Ctrl+N, and a new token typed into it field by field.
void typeNewToken(MainWindow* main, const QString& issuer, const QString& username, const QString& secret)
{
    ASSERT_TRUE(userKeyIn(main, Qt::Key_N, Qt::ControlModifier));
    QLineEdit* first = nullptr;
    WAIT_UNTIL((first = RunningApp::find<QLineEdit>(QStringLiteral("issuerField"))) && hasKeyboard(first));
    ASSERT_TRUE(userType(first, issuer));
    for (const auto& [field, text] : {std::pair{"usernameField", username}, std::pair{"secretField", secret}}) {
        ASSERT_TRUE(userKeyIn(main, Qt::Key_Tab));
        ASSERT_TRUE(userType(RunningApp::find<QLineEdit>(QString::fromLatin1(field)), text));
    }
}

// How the laptop changes India while a form here is open on it, and whether the sync reads the list again before the
// click.
struct ChangedElsewhere
{
    ORVANE_ROW_NAME(ChangedElsewhere)
    const char* name;
    void (*elsewhere)(TokenUIModel& laptop, const QUuid& india);
    bool reloadFirst;
};

void setEightDigits(TokenUIModel& laptop, const QUuid& india)
{
    OtherDevice::saveWithDigits(laptop, india, tokenDigits::large);
}

const auto kChangedElsewhereCases = ::testing::Values(ChangedElsewhere{"SecretReplaced", replaceSecret, false},
                                                      ChangedElsewhere{"SecretReplacedAndSynced", replaceSecret, true},
                                                      ChangedElsewhere{"DigitsChanged", setEightDigits, false},
                                                      ChangedElsewhere{"DigitsChangedAndSynced", setEightDigits, true});

// The laptop changes India while this device's edit form is open on it: its secret issued anew (after "Replace
// Token?"), or its digits. Update writes nothing, announces nothing and says why; what was typed stays, over the
// token as stored now, and the next Update applies it to that token without bringing back what the laptop replaced.
class StaleEdit : public ::testing::TestWithParam<ChangedElsewhere>
{
};

TEST_P(StaleEdit, WritesNothingAndKeepsWhatWasTyped)
{
    const ChangedElsewhere row = GetParam();
    RunningApp running({.defaults = {{QStringLiteral("iCloudEnabled"), true}}, .cloudAccount = true});
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    OtherDevice laptop(running.profile());
    QUuid india;
    ASSERT_NO_FATAL_FAILURE(listFromLaptop(running, laptop, QStringLiteral("India"), QStringLiteral("in@x.com"),
                                           RunningApp::secret(9), india));
    TokenUIModel& tokens = running.device().tokens();
    MainWindow* main = running.mainWindow();
    ASSERT_NO_FATAL_FAILURE(clickTile(running, india));
    ASSERT_TRUE(userOpenPage(running, sidebarMenuItems::editToken));
    EditTokenView* page = nullptr;
    WAIT_UNTIL((page = running.mainWindow()->findChild<EditTokenView*>()) && page->isVisible());
    const QPointer<EditTokenView> livePage(page);
    QLineEdit* issuer = page->issuerField()->edit();
    WAIT_UNTIL(main->isActiveWindow() && main->focusWidget() == issuer);
    ASSERT_TRUE(userKey(issuer, Qt::Key_End));
    ASSERT_TRUE(userType(issuer, QStringLiteral("R")));

    row.elsewhere(laptop.list(), laptop.list().tokenListIds().first());
    const TokenModelPtr theirs = laptop.list().tokenList().value(india);
    ASSERT_TRUE(theirs);
    if (row.reloadFirst)
        tokens.loadTokens();
    auto* update = page->findChild<QPushButton*>(QStringLiteral("updateTokenButton"));
    ASSERT_TRUE(userClick(update));
    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()));
    EXPECT_EQ(alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text(), QStringLiteral("Token not updated"));
    const QString told = alertWords(alert);
    EXPECT_TRUE(told.contains(
        QStringLiteral("India (in@x.com) was changed or removed on another device, so this edit was not saved.")))
        << told.toStdString();
    alert->reject();
    WAIT_UNTIL(!RunningApp::shownAlert());
    ASSERT_TRUE(livePage) << "the form was closed, page " << int(SidebarMenu::shared().selectedMenu()) << " listed "
                          << tokens.tokenList().contains(india) << " " << tokens.tokenListIds().size()
                          << told.toStdString();

    TokenModelPtr stored = storedNow(laptop, india);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Issuer, QStringLiteral("India")) << "nothing was written";
    EXPECT_EQ(stored->Secret, theirs->Secret);
    EXPECT_EQ(stored->Digits, theirs->Digits);
    EXPECT_EQ(tokens.tokenList().value(india)->Secret, theirs->Secret) << "the list shows the token as stored";
    EXPECT_EQ(tokens.tokenList().value(india)->Digits, theirs->Digits) << "the list shows the token as stored";
    EXPECT_EQ(issuer->text(), QStringLiteral("IndiaR")) << "what was typed stays to apply again";
    EXPECT_EQ(sentBy(running, messageTypes::edit), 0) << "an edit that did not happen was announced";

    ASSERT_TRUE(userClick(update));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() != sidebarMenuItems::editToken);
    EXPECT_EQ(RunningApp::shownAlert(), nullptr);
    stored = storedNow(laptop, india);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Issuer, QStringLiteral("IndiaR"));
    EXPECT_EQ(stored->Secret, theirs->Secret) << "the edit brought back a secret the laptop replaced";
    EXPECT_EQ(stored->Digits, theirs->Digits) << "the edit undid the laptop's digits";
    EXPECT_EQ(sentBy(running, messageTypes::edit), 1);
}

INSTANTIATE_TEST_SUITE_P(TokenPageReload, StaleEdit, kChangedElsewhereCases,
                         [](const auto& info) { return std::string(info.param.name); });

// The laptop changes India while a question about replacing it is open here: "Replace Token?" on the add form, or the
// import review with India's new secret ticked. The confirming click writes and announces nothing and says so; asked
// again, the user replaces India as it is stored now.
class StaleReplace : public ::testing::TestWithParam<ChangedElsewhere>
{
protected:
    // India, stored by the laptop and listed here.
    static void listIndia(RunningApp& running, OtherDevice& laptop, QUuid& india)
    {
        listFromLaptop(running, laptop, QStringLiteral("India"), QStringLiteral("in@x.com"), RunningApp::secret(9),
                       india);
    }

    // The laptop's change, made while the question is open; what it stored.
    TokenModelPtr changeElsewhere(RunningApp& running, OtherDevice& laptop, const QUuid& india)
    {
        GetParam().elsewhere(laptop.list(), india);
        const TokenModelPtr theirs = laptop.list().tokenList().value(india);
        EXPECT_TRUE(theirs);
        if (GetParam().reloadFirst)
            running.device().tokens().loadTokens();
        return theirs;
    }

    // Nothing of this device's was stored or announced, and the list shows the laptop's India.
    static void expectTheirs(RunningApp& running, OtherDevice& laptop, const QUuid& india, const TokenModel& theirs)
    {
        const TokenModelPtr stored = storedNow(laptop, india);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->Secret, theirs.Secret) << "the laptop's change was overwritten";
        EXPECT_EQ(stored->Digits, theirs.Digits) << "the laptop's change was overwritten";
        const TokenModelPtr listed = running.device().tokens().tokenList().value(india);
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->Secret, theirs.Secret) << "the list shows the token as stored";
        EXPECT_EQ(listed->Digits, theirs.Digits) << "the list shows the token as stored";
        EXPECT_EQ(sentBy(running, messageTypes::edit) + sentBy(running, messageTypes::new_), 0)
            << "a replacement that did not happen was announced";
    }
};

TEST_P(StaleReplace, TheAddFormsQuestionReplacesOnlyTheTokenItNamed)
{
    RunningApp running({.defaults = {{QStringLiteral("iCloudEnabled"), true}}, .cloudAccount = true});
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    OtherDevice laptop(running.profile());
    QUuid india;
    ASSERT_NO_FATAL_FAILURE(listIndia(running, laptop, india));
    MainWindow* main = running.mainWindow();
    ASSERT_NO_FATAL_FAILURE(
        typeNewToken(main, QStringLiteral("India"), QStringLiteral("in@x.com"), RunningApp::secret(40)));
    ASSERT_TRUE(userClick(RunningApp::find<QPushButton>(QStringLiteral("addTokenButton"))));
    QAbstractButton* replace = nullptr;
    WAIT_UNTIL((replace = RunningApp::button(QStringLiteral("Replace"))));

    const TokenModelPtr theirs = changeElsewhere(running, laptop, india);
    ASSERT_TRUE(theirs);
    ASSERT_TRUE(userClick(replace));
    // The question again, saying why; or, the fault, the form gone after a save.
    QDialog* alert = nullptr;
    WAIT_UNTIL(((alert = RunningApp::shownAlert()) && alertWords(alert).contains(QStringLiteral("another device"))) ||
               SidebarMenu::shared().selectedMenu() != sidebarMenuItems::addToken);
    ASSERT_EQ(SidebarMenu::shared().selectedMenu(), sidebarMenuItems::addToken)
        << "the add form was saved over the laptop's change";
    const QString told = alertWords(alert);
    EXPECT_TRUE(
        told.contains(QStringLiteral("India (in@x.com) was changed on another device, so it was not replaced.")))
        << told.toStdString();
    expectTheirs(running, laptop, india, *theirs);
    EXPECT_EQ(RunningApp::find<QLineEdit>(QStringLiteral("secretField"))->text(), RunningApp::secret(40))
        << "what was typed stays";

    ASSERT_TRUE((replace = RunningApp::button(QStringLiteral("Replace"))));
    ASSERT_TRUE(userClick(replace));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() != sidebarMenuItems::addToken);
    EXPECT_EQ(RunningApp::shownAlert(), nullptr);
    const TokenModelPtr stored = storedNow(laptop, india);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Secret, RunningApp::secret(40)) << "asked again, the user replaces India as stored now";
    EXPECT_EQ(sentBy(running, messageTypes::edit), 1);
}

TEST_P(StaleReplace, TheImportReplacesOnlyTheTokenItsReviewShowed)
{
    RunningApp running({.defaults = {{QStringLiteral("iCloudEnabled"), true}}, .cloudAccount = true});
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    OtherDevice laptop(running.profile());
    QUuid india;
    ASSERT_NO_FATAL_FAILURE(listIndia(running, laptop, india));
    running.delegate().handleRequest(LaunchRequest{
        false, {QStringLiteral("otpauth://totp/India:in@x.com?secret=%1&issuer=India").arg(RunningApp::secret(40))}});
    QCheckBox* tick = nullptr;
    WAIT_UNTIL((tick = RunningApp::find<QCheckBox>(QStringLiteral("importCheck_0"))) && tick->isVisible());
    ASSERT_EQ(tick->text(), QStringLiteral("India (in@x.com)"));
    ASSERT_TRUE(userClick(tick));
    WAIT_UNTIL(tick->isChecked());

    const TokenModelPtr theirs = changeElsewhere(running, laptop, india);
    ASSERT_TRUE(theirs);
    ASSERT_TRUE(userClick(RunningApp::find<QPushButton>(QStringLiteral("importTokensButton"))));
    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()) || !RunningApp::find(QStringLiteral("importReview")));
    ASSERT_TRUE(alert) << "the import replaced the laptop's change";
    EXPECT_EQ(alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text(), QStringLiteral("Token not replaced"));
    const QString told = alertWords(alert);
    EXPECT_TRUE(
        told.contains(QStringLiteral("India (in@x.com) was changed on another device, so it was not replaced.")))
        << told.toStdString();
    expectTheirs(running, laptop, india, *theirs);
    alert->reject();
    WAIT_UNTIL(!RunningApp::shownAlert());

    // The review stays with the row still ticked; importing again replaces India as stored now.
    QPushButton* import = nullptr;
    WAIT_UNTIL((import = RunningApp::find<QPushButton>(QStringLiteral("importTokensButton"))) && import->isVisible());
    ASSERT_TRUE(userClick(import));
    WAIT_UNTIL(!RunningApp::find(QStringLiteral("importReview")));
    EXPECT_EQ(RunningApp::shownAlert(), nullptr);
    const TokenModelPtr stored = storedNow(laptop, india);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Secret, RunningApp::secret(40));
}

INSTANTIATE_TEST_SUITE_P(TokenPageReload, StaleReplace, kChangedElsewhereCases,
                         [](const auto& info) { return std::string(info.param.name); });

// Lets another device write the moment a click of the user next begins a write to one keychain file (opened while the
// watch lives): after whatever the click's own code read, before what it writes. Any other write, of another
// connection, file, thread or moment, passes unseen.
class KeychainWriteWatch
{
public:
    KeychainWriteWatch() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watch)); }
    ~KeychainWriteWatch()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&watch));
        s_clicking = false;
        s_beforeNextWrite = nullptr;
    }
    KeychainWriteWatch(const KeychainWriteWatch&) = delete;
    KeychainWriteWatch& operator=(const KeychainWriteWatch&) = delete;

    void beforeNextWrite(const QString& keychainFile, std::function<void()> write)
    {
        s_file = QFileInfo(keychainFile).canonicalFilePath();
        EXPECT_FALSE(s_file.isEmpty()) << "no keychain file " << keychainFile.toStdString();
        s_beforeNextWrite = std::move(write);
    }
    [[nodiscard]] bool pending() const { return bool(s_beforeNextWrite); }

    // The user's click on `button`, during which the watched write is due.
    bool click(QAbstractButton* button)
    {
        s_clicking = true;
        const bool clicked = userClick(button);
        s_clicking = false;
        return clicked;
    }

private:
    static int watch(sqlite3* db, const char**, const sqlite3_api_routines*)
    {
        return sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &traced, nullptr);
    }
    static int traced(unsigned, void*, void* statement, void* sql)
    {
        // The click runs on the GUI thread: only there are the watch's members read, and the write is the click's.
        if (QThread::currentThread() != QCoreApplication::instance()->thread() || !s_clicking || !s_beforeNextWrite ||
            std::strncmp(static_cast<const char*>(sql), "BEGIN IMMEDIATE", 15) != 0)
            return 0;
        const char* file = sqlite3_db_filename(sqlite3_db_handle(static_cast<sqlite3_stmt*>(statement)), "main");
        if (!file || QFileInfo(QString::fromUtf8(file)).canonicalFilePath() != s_file)
            return 0;
        std::exchange(s_beforeNextWrite, nullptr)();
        return 0;
    }

    static inline bool s_clicking = false;
    static inline QString s_file;
    static inline std::function<void()> s_beforeNextWrite;
};

// This device, the cloud on and its list empty, and the laptop of the same account.
class WithLaptop : public ::testing::Test
{
protected:
    KeychainWriteWatch keychainWrites;
    RunningApp running{{.defaults = {{QStringLiteral("iCloudEnabled"), true}}, .cloudAccount = true}};
    bool welcomed = QTest::qWaitFor([] { return SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome; },
                                    waitCeilingMs);
    OtherDevice laptop{running.profile()};
};

// When the laptop's token of the name lands: before this device's list is read again, before the click on a list
// that does not show it yet, or between the click's own look at the keychain and its write.
enum class AddedWhen { listSynced, listStale, betweenReadAndWrite };
ORVANE_ENUM_NAMES(AddedWhen, listSynced, listStale, betweenReadAndWrite)

// The laptop adds Tango a few seconds before this device, whose list does not show it yet, adds Tango with another
// secret through the add form. The click replaces nothing unasked and is no "Duplicate Token" (that is for the same
// secret): it asks about Tango as stored now, saying the laptop just added it, and only "Replace" stores the new one.
class AddedElsewhere : public WithLaptop, public ::testing::WithParamInterface<AddedWhen>
{
protected:
    // The laptop's token, added now or when the click begins its own write to the Cloud Keychain.
    void laptopAdds(const QString& issuer, const QString& user, const QString& secret)
    {
        if (GetParam() != AddedWhen::betweenReadAndWrite) {
            laptop.addToken(issuer, user, secret);
            return;
        }
        keychainWrites.beforeNextWrite(
            *laptop.keychain().folder(true) + u"/keychain.db"_s, [this, issuer, user, secret] {
                EXPECT_EQ(TokenKeychain(KeychainWrapper(laptop.keychain()))
                              .add(*TokenModel::make(user, issuer, tokenPeriods::standard, tokenDigits::standard,
                                                     tokenAlgorithms::standard, 0, secret, 1)),
                          TokenKeychain::Write::written);
            });
    }

    // The laptop's token, once the click is answered.
    QUuid laptopToken()
    {
        EXPECT_FALSE(keychainWrites.pending()) << "the click began no write to the Cloud Keychain";
        laptop.list().loadTokens();
        return laptop.list().tokenListIds().value(0);
    }
};

TEST_P(AddedElsewhere, AnAddOverTheNameAsksToReplaceTheTokenStoredNow)
{
    const bool reloadFirst = GetParam() == AddedWhen::listSynced;
    ASSERT_TRUE(welcomed);
    ASSERT_NO_FATAL_FAILURE(
        typeNewToken(running.mainWindow(), QStringLiteral("Tango"), QStringLiteral("t@x.com"), RunningApp::secret(41)));

    laptopAdds(QStringLiteral("Tango"), QStringLiteral("t@x.com"), RunningApp::secret(5));
    laptop.list().loadTokens();
    TokenUIModel& tokens = running.device().tokens();
    if (reloadFirst) {
        tokens.loadTokens(); // the sync read the list again: the form's own question
    } else if (!laptop.list().tokenListIds().isEmpty()) {
        ASSERT_FALSE(tokens.tokenList().contains(laptop.list().tokenListIds().first())) << "the list here is not stale";
    }
    ASSERT_TRUE(keychainWrites.click(RunningApp::find<QPushButton>(QStringLiteral("addTokenButton"))));
    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()) ||
               SidebarMenu::shared().selectedMenu() != sidebarMenuItems::addToken);
    const QUuid tango = laptopToken();
    ASSERT_TRUE(alert) << "the add went through over the laptop's Tango";
    const QString title = alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text();
    const QString told = alertWords(alert);
    ASSERT_EQ(title, QStringLiteral("Replace Token?")) << told.toStdString();
    EXPECT_TRUE(told.contains(reloadFirst ? QStringLiteral("A token for Tango (t@x.com) is already stored.")
                                          : QStringLiteral("Another device just added a token for Tango (t@x.com), so "
                                                           "this one was not added.")))
        << told.toStdString();
    TokenModelPtr stored = storedNow(laptop, tango);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Secret, RunningApp::secret(5)) << "the laptop's Tango was overwritten unasked";
    EXPECT_EQ(tokens.tokenList().value(tango) ? tokens.tokenList().value(tango)->Secret : QString(),
              RunningApp::secret(5))
        << "the list shows Tango as stored";
    EXPECT_EQ(sentBy(running, messageTypes::new_) + sentBy(running, messageTypes::edit), 0)
        << "an add that did not happen was announced";
    EXPECT_EQ(RunningApp::find<QLineEdit>(QStringLiteral("secretField"))->text(), RunningApp::secret(41))
        << "what was typed stays";

    QAbstractButton* replace = RunningApp::button(QStringLiteral("Replace"));
    ASSERT_TRUE(replace);
    ASSERT_TRUE(userClick(replace));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() != sidebarMenuItems::addToken);
    EXPECT_EQ(RunningApp::shownAlert(), nullptr);
    stored = storedNow(laptop, tango);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Secret, RunningApp::secret(41)) << "asked, the user replaces Tango as stored now";
    EXPECT_EQ(laptop.list().tokenListIds().size(), 1);
    EXPECT_EQ(sentBy(running, messageTypes::edit), 1);
    EXPECT_EQ(sentBy(running, messageTypes::new_), 0);
}

INSTANTIATE_TEST_SUITE_P(TokenPageReload, AddedElsewhere,
                         ::testing::Values(AddedWhen::listSynced, AddedWhen::listStale, AddedWhen::betweenReadAndWrite),
                         [](const auto& info) { return enumName::of(info.param); });

// The review's row of that label, when shown.
QCheckBox* reviewRow(const QString& label)
{
    QWidget* review = RunningApp::find(QStringLiteral("importReview"));
    if (!review)
        return nullptr;
    for (QCheckBox* check : review->findChildren<QCheckBox*>())
        if (check->text() == label && check->isVisible())
            return check;
    return nullptr;
}

// The review lists Victor, opened by a link, under "New Tokens to Import"; before "Import tokens" the laptop adds
// Victor with another secret. The click overwrites nothing and says why; the row turns into a choice to replace the
// laptop's Victor, which only the user's tick makes.
TEST_P(AddedElsewhere, AnImportRowForTheNameBecomesAChoiceToReplace)
{
    const bool reloadFirst = GetParam() == AddedWhen::listSynced;
    ASSERT_TRUE(welcomed);
    running.delegate().handleRequest(LaunchRequest{
        false, {QStringLiteral("otpauth://totp/Victor:v@x.com?secret=%1&issuer=Victor").arg(RunningApp::secret(40))}});
    QCheckBox* tick = nullptr;
    WAIT_UNTIL((tick = reviewRow(QStringLiteral("Victor (v@x.com)"))));
    ASSERT_TRUE(tick->isChecked());

    laptopAdds(QStringLiteral("Victor"), QStringLiteral("v@x.com"), RunningApp::secret(12));
    if (reloadFirst)
        running.device().tokens().loadTokens();
    ASSERT_TRUE(keychainWrites.click(RunningApp::find<QPushButton>(QStringLiteral("importTokensButton"))));
    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()) || !RunningApp::find(QStringLiteral("importReview")));
    const QUuid victor = laptopToken();
    ASSERT_TRUE(alert) << "the import went through over the laptop's Victor";
    const QString told = alertWords(alert);
    EXPECT_EQ(alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text(), QStringLiteral("Token not imported"))
        << told.toStdString();
    EXPECT_TRUE(told.contains(
        QStringLiteral("Victor (v@x.com) was added on another device meanwhile, so it was not imported.")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("tick it and import again"))) << told.toStdString();
    alert->reject();
    WAIT_UNTIL(!RunningApp::shownAlert());
    TokenModelPtr stored = storedNow(laptop, victor);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Secret, RunningApp::secret(12)) << "the laptop's Victor was overwritten unasked";
    EXPECT_EQ(sentBy(running, messageTypes::new_) + sentBy(running, messageTypes::edit), 0)
        << "an import that did not happen was announced";

    // Now a choice to replace, waiting for the tick; ticked, the import replaces Victor as stored now.
    QPushButton* import = nullptr;
    WAIT_UNTIL((tick = reviewRow(QStringLiteral("Victor (v@x.com)"))) &&
               (import = RunningApp::find<QPushButton>(QStringLiteral("importTokensButton"))));
    bool underReplace = false;
    for (const QLabel* label : RunningApp::find(QStringLiteral("importReview"))->findChildren<QLabel*>())
        underReplace = underReplace || (label->text() == QStringLiteral("Replace Tokens?") && label->isVisible());
    EXPECT_TRUE(underReplace) << "the row is no choice to replace";
    ASSERT_FALSE(tick->isChecked()) << "the laptop's Victor would be replaced unasked";
    EXPECT_FALSE(import->isEnabled());
    ASSERT_TRUE(userClick(tick));
    WAIT_UNTIL(tick->isChecked() && import->isEnabled());
    ASSERT_TRUE(userClick(import));
    WAIT_UNTIL(!RunningApp::find(QStringLiteral("importReview")) || RunningApp::shownAlert());
    EXPECT_EQ(RunningApp::shownAlert(), nullptr);
    stored = storedNow(laptop, victor);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Secret, RunningApp::secret(40));
    EXPECT_EQ(laptop.list().tokenListIds().size(), 1);
}

// The review lists Victor under "New Tokens to Import"; before "Import tokens" the laptop stores Victor's secret as
// Zulu, and this device's list shows it. The click stores the secret no second time and says why: Victor is a
// duplicate now, listed under "Duplicate Tokens" above "No new Tokens".
TEST_F(WithLaptop, AnImportRowWhoseSecretWasStoredUnderAnotherNameIsADuplicateNow)
{
    ASSERT_TRUE(welcomed);
    running.delegate().handleRequest(LaunchRequest{
        false, {QStringLiteral("otpauth://totp/Victor:v@x.com?secret=%1&issuer=Victor").arg(RunningApp::secret(40))}});
    WAIT_UNTIL(reviewRow(QStringLiteral("Victor (v@x.com)")));

    laptop.addToken(QStringLiteral("Zulu"), QStringLiteral("z@x.com"), RunningApp::secret(40));
    running.device().tokens().loadTokens(); // as the sync does once the laptop's message merged
    ASSERT_TRUE(userClick(RunningApp::find<QPushButton>(QStringLiteral("importTokensButton"))));
    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()) || !RunningApp::find(QStringLiteral("importReview")));
    ASSERT_TRUE(alert) << "the secret was imported a second time";
    const QString told = alertWords(alert);
    EXPECT_EQ(alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text(), QStringLiteral("Token not imported"))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Victor (v@x.com) was added on another device meanwhile as Zulu "
                                             "(z@x.com), with the same secret, so it was not imported.")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("listed under \"Duplicate Tokens\" now"))) << told.toStdString();
    alert->reject();
    WAIT_UNTIL(!RunningApp::shownAlert());
    laptop.list().loadTokens();
    EXPECT_EQ(laptop.list().tokenListIds().size(), 1) << "the secret is stored twice";
    EXPECT_EQ(sentBy(running, messageTypes::new_), 0) << "an import that did not happen was announced";

    QAbstractButton* none = nullptr;
    WAIT_UNTIL((none = RunningApp::button(QStringLiteral("No new Tokens"))) && none->isVisible());
    auto* duplicate = RunningApp::find<ElidedLabel>(QStringLiteral("importDuplicate_0"));
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(duplicate->fullText(), QStringLiteral("Victor (v@x.com)"));
    EXPECT_EQ(reviewRow(QStringLiteral("Victor (v@x.com)")), nullptr) << "still offered to import";
    ASSERT_TRUE(userClick(none));
    WAIT_UNTIL(!RunningApp::find(QStringLiteral("importReview")));
}

// A partial import: Juliet is added, India (ticked to replace) was changed on the laptop meanwhile, and Kilo's
// replacement was left unticked. The alert names India alone and speaks of no other failed choice.
TEST_F(WithLaptop, APartialImportCountsOnlyTheChosenRowsThatFailed)
{
    ASSERT_TRUE(welcomed);
    QUuid india;
    ASSERT_NO_FATAL_FAILURE(listFromLaptop(running, laptop, QStringLiteral("India"), QStringLiteral("in@x.com"),
                                           RunningApp::secret(9), india));
    laptop.addToken(QStringLiteral("Kilo"), QStringLiteral("k@x.com"), RunningApp::secret(2));
    running.device().tokens().loadTokens();
    WAIT_UNTIL(running.device().tokens().tokenListIds().size() == 2);
    const auto link = [](const char* issuer, const char* user, int secret) {
        return QStringLiteral("otpauth://totp/%1:%2?secret=%3&issuer=%1")
            .arg(QLatin1String(issuer), QLatin1String(user), RunningApp::secret(secret));
    };
    running.delegate().handleRequest(LaunchRequest{
        false, {link("India", "in@x.com", 40), link("Kilo", "k@x.com", 41), link("Juliet", "j@x.com", 42)}});
    QCheckBox* indiaRow = nullptr;
    QCheckBox* kiloRow = nullptr;
    WAIT_UNTIL((indiaRow = reviewRow(QStringLiteral("India (in@x.com)"))) &&
               (kiloRow = reviewRow(QStringLiteral("Kilo (k@x.com)"))) &&
               reviewRow(QStringLiteral("Juliet (j@x.com)")));
    ASSERT_TRUE(userClick(indiaRow));
    WAIT_UNTIL(indiaRow->isChecked());
    ASSERT_FALSE(kiloRow->isChecked());

    replaceSecret(laptop.list(), india);
    ASSERT_TRUE(userClick(RunningApp::find<QPushButton>(QStringLiteral("importTokensButton"))));
    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()));
    const QString told = alertWords(alert);
    EXPECT_TRUE(
        told.contains(QStringLiteral("India (in@x.com) was changed on another device, so it was not replaced.")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("Other chosen tokens failed to import too.")))
        << "Kilo, left unticked, was counted as a failed choice: " << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("Kilo"))) << told.toStdString();
    alert->reject();
    WAIT_UNTIL(!RunningApp::shownAlert());
    laptop.list().loadTokens();
    EXPECT_EQ(laptop.list().tokenListIds().size(), 3) << "Juliet was imported";
}

// The issuers in the order a list shows them: this device's, and the laptop's read afresh.
std::string issuersOf(const TokenUIModel& tokens)
{
    QStringList issuers;
    for (const QUuid& id : tokens.tokenListIds())
        issuers.append(tokens.tokenList().value(id)->Issuer);
    return issuers.join(u", ").toStdString();
}

std::string issuersHere(RunningApp& running)
{
    return issuersOf(running.device().tokens());
}

std::string issuersOnLaptop(OtherDevice& laptop)
{
    laptop.list().loadTokens();
    return issuersOf(laptop.list());
}

// Alpha, Bravo, Charlie and Tango, stored by the laptop in that order and listed here.
void listFourFromLaptop(RunningApp& running, OtherDevice& laptop)
{
    for (const char* issuer : {"Alpha", "Bravo", "Charlie", "Tango"})
        laptop.addToken(QString::fromLatin1(issuer), QString::fromLatin1(issuer).left(1).toLower() + u"@x.com"_s,
                        RunningApp::secret(int(laptop.list().tokenListIds().size()) + 1));
    TokenUIModel& tokens = running.device().tokens();
    tokens.loadTokens(); // as the sync does once the laptop's messages merged
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens && tokens.tokenListIds().size() == 4);
    running.mainWindow()->activateWindow();
    WAIT_UNTIL(running.mainWindow()->isActiveWindow());
}

// A token listed 2nd or last replaced with another secret: by a link whose review row is ticked under "Replace
// Tokens?", or by the add form's "Replace Token?". The new token takes the old one's place on both devices.
struct PlaceCase
{
    ORVANE_ROW_NAME(PlaceCase)
    const char* name;
    const char* issuer;
    bool byImport;
};

class ReplacementPlace : public WithLaptop, public ::testing::WithParamInterface<PlaceCase>
{
};

TEST_P(ReplacementPlace, StaysWhereTheReplacedTokenWasOnEveryDevice)
{
    const PlaceCase row = GetParam();
    ASSERT_TRUE(welcomed);
    ASSERT_NO_FATAL_FAILURE(listFourFromLaptop(running, laptop));
    const std::string order = "Alpha, Bravo, Charlie, Tango";
    ASSERT_EQ(issuersHere(running), order);
    const QString issuer = QLatin1String(row.issuer);
    const QString user = issuer.left(1).toLower() + u"@x.com"_s;

    if (row.byImport) {
        running.delegate().handleRequest(LaunchRequest{
            false, {u"otpauth://totp/%1:%2?secret=%3&issuer=%1"_s.arg(issuer, user, RunningApp::secret(40))}});
        QCheckBox* tick = nullptr;
        WAIT_UNTIL((tick = reviewRow(u"%1 (%2)"_s.arg(issuer, user))));
        ASSERT_TRUE(userClick(tick));
        WAIT_UNTIL(tick->isChecked());
        ASSERT_TRUE(userClick(RunningApp::find<QPushButton>(QStringLiteral("importTokensButton"))));
        WAIT_UNTIL(!RunningApp::find(QStringLiteral("importReview")) || RunningApp::shownAlert());
    } else {
        ASSERT_NO_FATAL_FAILURE(typeNewToken(running.mainWindow(), issuer, user, RunningApp::secret(40)));
        ASSERT_TRUE(userClick(RunningApp::find<QPushButton>(QStringLiteral("addTokenButton"))));
        QAbstractButton* replace = nullptr;
        WAIT_UNTIL((replace = RunningApp::button(QStringLiteral("Replace"))));
        ASSERT_TRUE(userClick(replace));
        WAIT_UNTIL(SidebarMenu::shared().selectedMenu() != sidebarMenuItems::addToken || RunningApp::shownAlert());
    }
    ASSERT_EQ(RunningApp::shownAlert(), nullptr);
    EXPECT_EQ(issuersHere(running), order) << "here";
    EXPECT_EQ(issuersOnLaptop(laptop), order) << "on the laptop";
    const QUuid replaced = laptop.idOf(issuer);
    ASSERT_FALSE(replaced.isNull());
    EXPECT_EQ(laptop.list().tokenList().value(replaced)->Secret, RunningApp::secret(40));
}

INSTANTIATE_TEST_SUITE_P(TokenPageReload, ReplacementPlace,
                         ::testing::Values(PlaceCase{"SecondByImport", "Bravo", true},
                                           PlaceCase{"LastByImport", "Tango", true},
                                           PlaceCase{"SecondByAddForm", "Bravo", false},
                                           PlaceCase{"LastByAddForm", "Tango", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bravo, stored by the laptop, made unreadable here: its sealed value changed outside the keychain.
void breakBravo(RunningApp& running, OtherDevice& laptop)
{
    laptop.addToken(u"Bravo"_s, u"b@x.com"_s, RunningApp::secret(2));
    const QUuid bravo = laptop.idOf(u"Bravo"_s);
    ASSERT_FALSE(bravo.isNull());
    kq::flipByte(running.profile().cloud() + u"/keychain.db"_s, "value", 21,
                 laptop.list().tokenList().value(bravo)->TokenID.toUtf8().constData());
}

// The alert shown once one titled `title` is; the others before it are dismissed. None when the add form left.
QDialog* alertTitled(const QString& title)
{
    QDialog* alert = nullptr;
    const auto titled = [&] {
        alert = RunningApp::shownAlert();
        if (alert && alert->findChild<QLabel*>(u"alertTitle"_s)->text() != title) {
            alert->reject();
            alert = nullptr;
        }
        return alert || SidebarMenu::shared().selectedMenu() != sidebarMenuItems::addToken;
    };
    EXPECT_TRUE(QTest::qWaitFor(titled, waitCeilingMs)) << "no alert and the add form stayed";
    return alert;
}

// The last load reported Bravo unreadable: adding Bravo again with its secret is its repair, asked nothing.
TEST_F(WithLaptop, AddingATokenTheLoadReportedUnreadableRepairsIt)
{
    ASSERT_TRUE(welcomed);
    QUuid alpha;
    ASSERT_NO_FATAL_FAILURE(listFromLaptop(running, laptop, u"Alpha"_s, u"a@x.com"_s, RunningApp::secret(1), alpha));
    ASSERT_NO_FATAL_FAILURE(breakBravo(running, laptop));
    // The sync's own load once the laptop's pushed message about Bravo arrived, its quiet spell cut short. A catch-up
    // (its check comes every few minutes) may have fetched the message and loaded before the push came: each load
    // reports Bravo, and each report is dismissed. Once the push was handled the sync holds the message with its
    // checks stopped, so no later load of the sync reports Bravo again over the form.
    iCloudMessageQueue& sync = iCloudMessageQueue::shared();
    bool pushed = false;
    int reports = 0;
    const bool settled = QTest::qWaitFor(
        [&] {
            if (QDialog* reported = RunningApp::shownAlert()) {
                EXPECT_EQ(reported->findChild<QLabel*>(u"alertTitle"_s)->text(), u"Unreadable token"_s);
                reported->reject();
                ++reports;
                return false;
            }
            if (sync.isMerging() && sync.message() && sync.message()->text.startsWith(u"Bravo"_s)) {
                pushed = true;
                sync.processMessage();
                return false;
            }
            return pushed && reports > 0 && !sync.isPolling() && !NativeAlert::shared().isPresented();
        },
        waitCeilingMs);
    ASSERT_TRUE(settled) << "pushed " << pushed << ", reports " << reports;
    running.mainWindow()->activateWindow();
    WAIT_UNTIL(running.mainWindow()->isActiveWindow());

    ASSERT_NO_FATAL_FAILURE(typeNewToken(running.mainWindow(), u"Bravo"_s, u"b@x.com"_s, RunningApp::secret(2)));
    ASSERT_TRUE(userClick(RunningApp::find<QPushButton>(QStringLiteral("addTokenButton"))));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() != sidebarMenuItems::addToken || RunningApp::shownAlert());
    EXPECT_EQ(RunningApp::shownAlert(), nullptr) << alertWords(RunningApp::shownAlert()).toStdString();
    EXPECT_EQ(issuersOnLaptop(laptop), "Alpha, Bravo");
    EXPECT_EQ(sentBy(running, messageTypes::new_), 1);
}

// After the last load the laptop stored Bravo, which this device cannot read. Adding Bravo here overwrites nothing
// and is announced to no device: the user is asked, as for any token another device just added, and only "Replace"
// stores this one.
TEST_F(WithLaptop, AnUnreadableItemWrittenSinceTheLoadIsNotRepairedUnasked)
{
    ASSERT_TRUE(welcomed);
    QUuid alpha;
    ASSERT_NO_FATAL_FAILURE(listFromLaptop(running, laptop, u"Alpha"_s, u"a@x.com"_s, RunningApp::secret(1), alpha));
    ASSERT_NO_FATAL_FAILURE(typeNewToken(running.mainWindow(), u"Bravo"_s, u"b@x.com"_s, RunningApp::secret(40)));
    ASSERT_NO_FATAL_FAILURE(breakBravo(running, laptop));

    ASSERT_TRUE(userClick(RunningApp::find<QPushButton>(QStringLiteral("addTokenButton"))));
    QDialog* asked = alertTitled(u"Replace Token?"_s);
    ASSERT_TRUE(asked) << "the add went through over the laptop's Bravo";
    const QString told = alertWords(asked);
    EXPECT_TRUE(told.contains(u"Another device just added a token for Bravo (b@x.com), so this one was not added."_s))
        << told.toStdString();
    EXPECT_EQ(issuersOnLaptop(laptop), "Alpha") << "the laptop's Bravo was overwritten";
    EXPECT_EQ(sentBy(running, messageTypes::new_), 0) << "an add that did not happen was announced";

    QAbstractButton* replace = RunningApp::button(QStringLiteral("Replace"));
    ASSERT_TRUE(replace);
    ASSERT_TRUE(userClick(replace));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() != sidebarMenuItems::addToken);
    EXPECT_EQ(RunningApp::shownAlert(), nullptr);
    EXPECT_EQ(issuersOnLaptop(laptop), "Alpha, Bravo");
    EXPECT_EQ(laptop.list().tokenList().value(laptop.idOf(u"Bravo"_s))->Secret, RunningApp::secret(40));
}

} // namespace
