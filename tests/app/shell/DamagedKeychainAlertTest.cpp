// A keychain that does not open, on a profile without a cloud account: the alert says what to put back and nothing
// of a sync this profile does not have, and it stands over the main window rather than behind it.
#include "app/navigation/SidebarMenu.h"
#include "app/navigation/WelcomePage.h"
#include "app/shell/DropDownWindow.h"
#include "app/tokens/AddTokenView.h"
#include "app/tokens/FormField.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/storage/TokenKeychain.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/TokenModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/KeychainSetup.h"
#include "tests/support/TempDevice.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(DamagedKeychain, TheAlertOfAProfileWithoutACloudAccountLeavesSyncOut)
{
    RunningApp running({.localTokens = 2, .keyLost = true});

    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()));
    EXPECT_EQ(alert->findChild<QLabel*>(u"alertTitle"_s)->text(), u"Keychain cannot be opened"_s);
    QString words;
    for (const QLabel* label : alert->findChildren<QLabel*>())
        words += label->text() + u'\n';
    EXPECT_TRUE(words.contains(u"keychain.key"_s)) << words.toStdString();
    EXPECT_FALSE(words.contains(u"synchronisation"_s)) << words.toStdString();
    alert->reject();
    WAIT_UNTIL(!RunningApp::shownAlert());
}

// The load that finds the damage runs while the main window is still being built and not yet shown.
TEST(DamagedKeychain, TheStartUpAlertStandsOverTheMainWindow)
{
    RunningApp running({.localTokens = 2, .keyLost = true});

    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()));
    ASSERT_TRUE(running.mainWindow());
    EXPECT_TRUE(running.mainWindow()->isVisible());
    EXPECT_EQ(alert->parentWidget(), running.mainWindow());
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    alert->reject();
    WAIT_UNTIL(!RunningApp::shownAlert());
}

// A keychain closed by its files rather than its key: the alert, the page where the list would be and a failed add
// all say which keychain and why, only a database really gone or damaged is met with the advice to give up its key,
// and once the files are back the next look at a window lists the tokens.
struct ClosedCase
{
    const char* name;
    ORVANE_ROW_NAME(ClosedCase)
    void (*close)(const QString& db);
    void (*reopen)(const QString& db);
    const char* cause;
    bool offersRemovingTheKey;
    bool asOrdinaryUser; // file permissions do not hold against root
};

QString saved(const QString& db)
{
    return db + u".saved"_s;
}

void damagePage(const QString& db)
{
    ASSERT_TRUE(QFile::copy(db, saved(db)));
    QFile file(db);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GT(file.size(), 12288 + 512) << "no page to damage";
    file.seek(12288);
    file.write(QByteArray(512, '\x5a'));
}

void restoreCopy(const QString& db)
{
    // A new file, as a restore from a backup makes.
    ASSERT_TRUE(QFile::remove(db));
    ASSERT_TRUE(QFile::copy(saved(db), db));
}

void denyAccess(const QString& db)
{
    ASSERT_TRUE(QFile::setPermissions(db, {}));
}

void allowAccess(const QString& db)
{
    ASSERT_TRUE(QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner));
}

void moveAway(const QString& db)
{
    ASSERT_TRUE(QFile::rename(db, saved(db)));
}

void moveBack(const QString& db)
{
    ASSERT_TRUE(QFile::rename(saved(db), db));
}

QString wordsOf(const QDialog* alert)
{
    QString words;
    for (const QLabel* label : alert->findChildren<QLabel*>())
        words += label->text() + u'\n';
    return words;
}

// The alert on screen, its words checked for the keychain and the cause, then dismissed.
void expectClosedKeychainAlert(const ClosedCase& row)
{
    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()));
    EXPECT_EQ(alert->findChild<QLabel*>(u"alertTitle"_s)->text(), u"Keychain cannot be opened"_s);
    const QString words = wordsOf(alert);
    EXPECT_TRUE(words.contains(u"This computer's keychain"_s)) << words.toStdString();
    EXPECT_TRUE(words.contains(QLatin1String(row.cause))) << words.toStdString();
    EXPECT_EQ(words.contains(u"Orvane starts with an empty keychain"_s), row.offersRemovingTheKey)
        << words.toStdString();
    alert->reject();
    WAIT_UNTIL(!RunningApp::shownAlert());
}

// The alert of a save that found the account's keychain closed, its words checked, then dismissed.
void dismissClosedAccountAlert()
{
    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()));
    EXPECT_TRUE(wordsOf(alert).contains(u"No token can be shown or saved until it opens"_s))
        << wordsOf(alert).toStdString();
    alert->reject();
    WAIT_UNTIL(!RunningApp::shownAlert());
}

// The add page, opened and filled in with a token as a user types it.
void typeIntoAddPage(RunningApp& running, AddTokenView*& add)
{
    ASSERT_TRUE(userOpenPage(running, sidebarMenuItems::addToken));
    WAIT_UNTIL((add = running.mainWindow()->findChild<AddTokenView*>()) && add->isVisible());
    ASSERT_TRUE(userTypeInField(add->issuerField()->edit(), u"Slack"_s));
    ASSERT_TRUE(userTypeInField(add->usernameField()->edit(), u"alice"_s));
    ASSERT_TRUE(userTypeInField(add->secretField()->edit(), RunningApp::secret(9)));
}

// Three tokens in the cloud keychain, stored by another profile of the account and listed on the tokens page; the
// sync that would list them is not these tests' business.
void listThreeCloudTokens(RunningApp& running)
{
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    {
        TempDevice laptop(running.profile(), 0);
        const TokenKeychain laptopKeychain{KeychainWrapper(laptop.keychain())};
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(keychainSetup::addToKeychain(
                laptopKeychain,
                *TokenModel::make(u"dave"_s, u"Issuer %1"_s.arg(i), tokenPeriods::standard, tokenDigits::standard,
                                  tokenAlgorithms::standard, i, RunningApp::secret(i), 1),
                0));
    }
    TokenUIModel& tokens = running.device().tokens();
    tokens.loadTokens(); // as the sync does
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens && tokens.tokenListIds().size() == 3);
}

// Effective ids only, so that the case can become root again to clean up.
class OrdinaryUser
{
public:
    explicit OrdinaryUser(bool wanted) : m_switched(wanted && ::geteuid() == 0)
    {
        if (m_switched && (::setegid(65534) != 0 || ::seteuid(65534) != 0))
            ADD_FAILURE() << "cannot run as an ordinary user";
    }
    ~OrdinaryUser()
    {
        if (m_switched && (::seteuid(0) != 0 || ::setegid(0) != 0))
            ADD_FAILURE() << "cannot become root again";
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

private:
    bool m_switched;
};

class UnopenedKeychain : public ::testing::TestWithParam<ClosedCase>
{
};

TEST_P(UnopenedKeychain, SaysWhichAndWhyUntilTheNextLookAfterItOpens)
{
    const ClosedCase row = GetParam();
    const OrdinaryUser user(row.asOrdinaryUser);
    RunningApp running({.trayAvailable = true, .localTokens = 2, .damage = [close = row.close](const QString& home) {
                            close(home + u"/keychain.db"_s);
                        }});
    const QString db = running.profile().home() + u"/keychain.db"_s;
    expectClosedKeychainAlert(row);

    // Where the list would be, in the main window and in the drop-down.
    const auto saysClosed = [&](const WelcomePage* page) {
        const auto* notice = page ? page->findChild<QLabel*>(u"welcomeNotice"_s) : nullptr;
        return notice && notice->text().startsWith(u"The Local Keychain cannot be opened: "_s) &&
               notice->text().contains(QLatin1String(row.cause));
    };
    WelcomePage* page = nullptr;
    WAIT_UNTIL((page = running.mainWindow()->findChild<WelcomePage*>()) && page->isVisible() && saysClosed(page));
    EXPECT_EQ(RunningApp::find(u"welcomeAddToken"_s), nullptr) << "no way to add into a keychain that is closed";
    EXPECT_EQ(RunningApp::find(u"welcomeImportTokens"_s), nullptr);

    AddTokenView* add = nullptr;
    ASSERT_NO_FATAL_FAILURE(typeIntoAddPage(running, add));
    add->addToken();
    expectClosedKeychainAlert(row);

    running.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = running.delegate().dropDownWindow();
    ASSERT_NE(dropDown, nullptr);
    WAIT_UNTIL(dropDown->isVisible() && saysClosed(dropDown->findChild<WelcomePage*>()));
    dropDown->activateWindow();
    WAIT_UNTIL(dropDown->isActiveWindow());
    EXPECT_EQ(RunningApp::shownAlert(), nullptr) << "a look while nothing changed does not alert again";

    row.reopen(db);
    running.delegate().closePopupWindow();
    running.delegate().showMainWindow(); // the drop-down took the main window's place
    WAIT_UNTIL(running.device().tokens().tokenListIds().size() == 2);
    EXPECT_FALSE(running.device().tokens().closedKeychain().has_value());
    EXPECT_EQ(RunningApp::shownAlert(), nullptr);
}

// Another user's doing takes the account folder's access away while the program runs with three tokens listed. The
// add that finds the keychain closed keeps the form with what was typed, and from then on no window lists the
// tokens the keychain can no longer give, until the next look after access is back.
TEST(DamagedKeychain, FoundClosedWhileRunningListsNothingStaleAndKeepsTheAddForm)
{
    const OrdinaryUser user(true);
    RunningApp running({.defaults = {{u"iCloudEnabled"_s, true}}, .cloudAccount = true, .trayAvailable = true});
    TokenUIModel& tokens = running.device().tokens();
    ASSERT_NO_FATAL_FAILURE(listThreeCloudTokens(running));

    const QString account = *running.profile().cloudAccount();
    ASSERT_TRUE(QFile::setPermissions(account, {}));
    const auto giveBack =
        qScopeGuard([&] { QFile::setPermissions(account, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });

    AddTokenView* add = nullptr;
    ASSERT_NO_FATAL_FAILURE(typeIntoAddPage(running, add));
    add->addToken(); // as the case above adds
    ASSERT_NO_FATAL_FAILURE(dismissClosedAccountAlert());

    EXPECT_EQ(SidebarMenu::shared().selectedMenu(), sidebarMenuItems::addToken);
    EXPECT_TRUE(add->isVisible()) << "the form stays";
    EXPECT_EQ(add->issuerField()->edit()->text(), u"Slack"_s);
    EXPECT_EQ(add->secretField()->edit()->text(), RunningApp::secret(9));
    EXPECT_TRUE(tokens.tokenListIds().isEmpty()) << "no token the keychain cannot give";

    const auto saysUnavailable = [](const QWidget* window) {
        const WelcomePage* page = window ? window->findChild<WelcomePage*>() : nullptr;
        const QLabel* title = page ? page->findChild<QLabel*>(u"welcomeTitle"_s) : nullptr;
        return page && page->isVisible() && title->text() == u"Keychain\nunavailable"_s &&
               !window->findChild<TokenListView*>(u"tokenList"_s);
    };
    running.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    WAIT_UNTIL(saysUnavailable(running.delegate().dropDownWindow()));
    running.delegate().closePopupWindow();
    running.delegate().showMainWindow();
    // The Tokens row clicked: the tokens page greets with the welcome page while the list is empty, and the list
    // watch's quiet second may already hand the window to the welcome page itself. On a busy machine that second ends
    // inside the click, whose event processing also runs the look the window's activation brings.
    QWidget* tokensRow = nullptr;
    WAIT_UNTIL(
        (tokensRow = RunningApp::find(u"sidebar.%1"_s.arg(SidebarMenuItems::rawValue(sidebarMenuItems::tokens)))));
    ASSERT_TRUE(userClick(tokensRow));
    WAIT_UNTIL(saysUnavailable(running.mainWindow()));
    EXPECT_EQ(RunningApp::shownAlert(), nullptr) << "a look while nothing changed does not alert again";

    ASSERT_TRUE(QFile::setPermissions(account, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    running.delegate().togglePopupWindow(DropDownController::Sender::trayIcon); // the next look
    WAIT_UNTIL(tokens.tokenListIds().size() == 3);
    EXPECT_FALSE(tokens.closedKeychain().has_value());
    running.delegate().closePopupWindow();
}

// The same closed keychain met by the add or the edit form's save, after the drop-down was opened and closed once:
// the drop-down follows the list too, and it must not take away the form in the main window either. Once access is
// back, the same click saves what was typed.
struct FailedSaveCase
{
    const char* name;
    ORVANE_ROW_NAME(FailedSaveCase)
    sidebarMenuItems page;
    const char* submit; // the form's save button
};

class FailedSave : public ::testing::TestWithParam<FailedSaveCase>
{
};

// Keys go where the keyboard focus is, as the window system delivers them.
void type(const QString& text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// The tile's menu, as a right click opens it, and its entry clicked.
void pickFromTileMenu(TokenTile* tile, const QString& entry)
{
    ASSERT_TRUE(userClick(tile, Qt::RightButton));
    QMenu* menu = nullptr;
    WAIT_UNTIL((menu = RunningApp::find<QMenu>(u"tokenActionsMenu"_s)));
    QAction* picked = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == entry)
            picked = action;
    ASSERT_NE(picked, nullptr);
    const QPointer<QMenu> shown(menu);
    ASSERT_TRUE(userClickAt(menu, menu->actionGeometry(picked).center()));
    WAIT_UNTIL(!shown || !shown->isVisible());
}

TEST_P(FailedSave, KeepsTheFormInEveryWindowBuilt)
{
    const FailedSaveCase row = GetParam();
    const OrdinaryUser user(true);
    RunningApp running({.defaults = {{u"iCloudEnabled"_s, true}}, .cloudAccount = true, .trayAvailable = true});
    TokenUIModel& tokens = running.device().tokens();
    ASSERT_NO_FATAL_FAILURE(listThreeCloudTokens(running));
    running.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = nullptr;
    WAIT_UNTIL((dropDown = running.delegate().dropDownWindow()) && dropDown->isVisible());
    running.delegate().closePopupWindow();
    WAIT_UNTIL(!dropDown->isVisible());
    running.delegate().showMainWindow();
    MainWindow* main = running.mainWindow();
    WAIT_UNTIL(main->isActiveWindow());

    if (row.page == sidebarMenuItems::addToken) {
        press(Qt::Key_N, Qt::ControlModifier);
    } else {
        TokenListView* list = nullptr;
        WAIT_UNTIL((list = RunningApp::find<TokenListView>(u"tokenList"_s)) && list->tiles().size() == 3);
        ASSERT_NO_FATAL_FAILURE(pickFromTileMenu(list->tiles().at(1), u"Edit Token"_s));
        main->activateWindow(); // a window manager gives the keyboard back to the window under a closed menu
    }
    QLineEdit* issuer = nullptr;
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == row.page &&
               (issuer = RunningApp::find<QLineEdit>(u"issuerField"_s)) && QApplication::focusWidget() == issuer);
    press(Qt::Key_A, Qt::ControlModifier);
    type(u"Slack"_s);
    press(Qt::Key_Tab);
    press(Qt::Key_A, Qt::ControlModifier);
    type(u"alice"_s);
    if (row.page == sidebarMenuItems::addToken) {
        press(Qt::Key_Tab);
        type(RunningApp::secret(9));
    }

    const QString account = *running.profile().cloudAccount();
    ASSERT_TRUE(QFile::setPermissions(account, {}));
    const auto giveBack =
        qScopeGuard([&] { QFile::setPermissions(account, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    const QPointer<QWidget> builtBefore = dropDown->findChild<QWidget*>(u"dropDownContent"_s);
    ASSERT_TRUE(builtBefore);
    QPushButton* submit = RunningApp::find<QPushButton>(QLatin1String(row.submit));
    ASSERT_NE(submit, nullptr);
    ASSERT_TRUE(userClick(submit));
    ASSERT_NO_FATAL_FAILURE(dismissClosedAccountAlert());
    // The drop-down has followed the emptied list once it has built its content again.
    WAIT_UNTIL(!builtBefore);

    EXPECT_EQ(SidebarMenu::shared().selectedMenu(), row.page);
    ASSERT_EQ(RunningApp::find<QLineEdit>(u"issuerField"_s), issuer) << "the form stays";
    EXPECT_EQ(issuer->text(), u"Slack"_s);
    EXPECT_EQ(RunningApp::find<QLineEdit>(u"usernameField"_s)->text(), u"alice"_s);
    if (row.page == sidebarMenuItems::addToken) {
        EXPECT_EQ(RunningApp::find<QLineEdit>(u"secretField"_s)->text(), RunningApp::secret(9));
    }

    ASSERT_TRUE(QFile::setPermissions(account, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(userClick(submit));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    const TokenModelPtr saved = tokens.SelectedToken() ? tokens.tokenList().value(*tokens.SelectedToken()) : nullptr;
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Issuer, u"Slack"_s);
    EXPECT_EQ(saved->Username, u"alice"_s);
    EXPECT_EQ(tokens.tokenListIds().size(), row.page == sidebarMenuItems::addToken ? 4 : 3);
}

INSTANTIATE_TEST_SUITE_P(DamagedKeychain, FailedSave,
                         ::testing::Values(FailedSaveCase{"Add", sidebarMenuItems::addToken, "addTokenButton"},
                                           FailedSaveCase{"Edit", sidebarMenuItems::editToken, "updateTokenButton"}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(DamagedKeychain, UnopenedKeychain,
                         ::testing::Values(ClosedCase{"Damaged", damagePage, restoreCopy, "is damaged", true, false},
                                           ClosedCase{"PermissionDenied", denyAccess, allowAccess, "permission denied",
                                                      false, true},
                                           ClosedCase{"Missing", moveAway, moveBack, "missing or empty", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
