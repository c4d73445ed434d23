// The windows offscreen: text fields keep their editing keys, dialogs and menus their own keys, the drop-down opens
// and closes through one path, the lock follows the login, opened URLs reach the import page, and the main window's
// frame is kept as plain bytes.
#include "ShellFixture.h"
#include "app/info/AboutWindow.h"
#include "app/shell/DropDownWindow.h"
#include "app/shell/MainWindow.h"
#include "framework/preferences/PasswordDialog.h"
#include "framework/ui/AlertDialog.h"
#include "framework/ui/DialogAlertPresenter.h"
#include "tests/app/shell/MenuBarAction.h"
#include "tests/support/ClippedTexts.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/UserMenu.h"
#include "tests/support/WaitUntil.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Stands for the token list: a scrolling block, small at least, whose ideal height the test sets.
class ListBlock : public QWidget
{
public:
    using QWidget::QWidget;
    // The layout asks for the height the test sets, 200 until changed.
    [[nodiscard]] QSize sizeHint() const override { return {100, m_height}; }
    // Lets the window shrink the block to 100 by 50 when room runs short.
    [[nodiscard]] QSize minimumSizeHint() const override { return {100, 50}; }
    void setIdealHeight(int height)
    {
        m_height = height;
        // Tells the layout the hint changed; without it, an open drop-down would never resize and
        // the growing-list test would wait in vain.
        updateGeometry();
    }

private:
    int m_height = 200;
};

// Set by the view factories each time the delegate builds a page, so they point at the newest
// field and list once SetUp has finished.
QLineEdit* g_field = nullptr;
ListBlock* g_list = nullptr;

// Replaces the main page with a page holding one line edit and the drop-down list with a
// ListBlock, recording both in the globals above.
AppDelegate::Views viewsWithAField()
{
    AppDelegate::Views views;
    views.mainContent = [](AppContext&, QWidget* parent) -> QWidget* {
        auto* page = new QWidget(parent);
        auto* layout = new QVBoxLayout(page);
        g_field = new QLineEdit(page);
        g_field->setObjectName(QStringLiteral("field"));
        layout->addWidget(g_field);
        return page;
    };
    views.dropDownList = [](AppContext&, QWidget* parent) -> QWidget* {
        g_list = new ListBlock(parent);
        return g_list;
    };
    return views;
}

class ShellWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The import callback collects every batch of URLs and reports success, so tests read
        // imports from imported.
        delegate = std::make_unique<AppDelegate>(*fixture.context, viewsWithAField(), [this](const QStringList& urls) {
            imported << urls;
            return true;
        });
        fixture.monitorKeys(*delegate);
        delegate->applicationDidFinishLaunching(true);
        window = delegate->mainWindow();
        ASSERT_NE(window, nullptr);
        // The main window must exist and be exposed before it is activated and clicked.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, waitCeilingMs));
        window->activateWindow();
        // Clicking the field gives it focus, so each test starts while a text field is being
        // edited.
        ASSERT_TRUE(userClick(g_field));
    }
    // Destroys the delegate before the fixture, whose context it was built on.
    void TearDown() override { delegate.reset(); }

    ShellFixture fixture;
    std::unique_ptr<AppDelegate> delegate;
    MainWindow* window = nullptr;
    QStringList imported;
};

TEST_F(ShellWindows, TextFieldsKeepTheirEditingKeysAndReturnIsAnnouncedOnce)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted text"));
    // Ctrl+V sent to the field must paste the system clipboard into it.
    ASSERT_TRUE(userKey(g_field, Qt::Key_V, Qt::ControlModifier));
    EXPECT_EQ(g_field->text(), QStringLiteral("pasted text"));

    // Ctrl+C copies the field's selection, not a token code.
    g_field->setText(QStringLiteral("field text"));
    g_field->selectAll();
    ASSERT_TRUE(userKey(g_field, Qt::Key_C, Qt::ControlModifier));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("field text"));
    // The shell's memory pasteboard stays empty, so no token code was copied.
    EXPECT_TRUE(fixture.pasteboard.text.isEmpty());

    // Return while editing is the form's: announced once, for the form page to act on.
    QSignalSpy presses(&fixture.keyCache, &KeyCache::keyPressed);
    ASSERT_TRUE(userKey(g_field, Qt::Key_Return));
    // Exactly one keyPressed, and it carries returnKey.
    ASSERT_EQ(presses.count(), 1);
    EXPECT_EQ(presses.at(0).at(0).value<Keycode>(), Keycode::returnKey);
    // While a field is edited, Escape and Return are the blocked keys, in that order.
    EXPECT_EQ(fixture.keyboard.blockedKeys(), QList<Keycode>({Keycode::escape, Keycode::returnKey}));
}

// With the token page's keys installed, an alert, the password prompt, a file dialog and an open menu still get
// Return and Escape, and no view hears of them.
TEST_F(ShellWindows, DialogsAndMenusAnswerTheirOwnKeys)
{
    // The token page's five keys; blocking them must not take Return or Escape from dialogs or
    // menus.
    const QList<Keycode> tokenPage{Keycode::returnKey, Keycode::escape, Keycode::upArrow, Keycode::downArrow,
                                   Keycode::search};
    fixture.keyboard.setBlockedKeys(tokenPage);
    QSignalSpy announced(&fixture.keyCache, &KeyCache::keyPressed);

    struct AlertCase
    {
        Qt::Key key;
        int button;
    };
    // Return must choose the first button, Delete, and Escape the second, Cancel.
    for (const AlertCase& row : {AlertCase{Qt::Key_Return, 0}, AlertCase{Qt::Key_Escape, 1}}) {
        std::optional<AlertAnswer> answer;
        AlertContent content;
        content.title = QStringLiteral("Delete Token?");
        content.buttons = {{QStringLiteral("Delete"), AlertContent::Role::destructive},
                           {QStringLiteral("Cancel"), AlertContent::Role::cancel}};
        // The presenter parents the dialog to window, which is how findChild locates it.
        DialogAlertPresenter().present(content, window, [&answer](AlertAnswer given) { answer = given; });
        auto* alert = window->findChild<AlertDialog*>();
        ASSERT_NE(alert, nullptr);
        // Keys are sent only once the alert is the active window.
        WAIT_UNTIL(alert->isActiveWindow());
        ASSERT_TRUE(userKeyIn(alert, row.key));
        WAIT_UNTIL(answer.has_value());
        EXPECT_EQ(answer->button, row.button) << "key " << row.key;
        // Waits until the dialog is gone, so the next row's findChild cannot return the old one.
        WAIT_UNTIL(window->findChild<AlertDialog*>() == nullptr);
    }

    PasswordDialog prompt(QStringLiteral("owner"), window);
    // Window-modal, so it blocks input to the main window only.
    prompt.setWindowModality(Qt::WindowModal);
    QSignalSpy submitted(&prompt, &PasswordDialog::submitted);
    prompt.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prompt, waitCeilingMs));
    auto* password = prompt.findChild<QLineEdit*>();
    ASSERT_NE(password, nullptr);
    ASSERT_TRUE(userType(password, QStringLiteral("secret")));
    // Return submits once; the Escape that follows still cancels, so submitting left the dialog
    // open.
    ASSERT_TRUE(userKey(password, Qt::Key_Return));
    EXPECT_EQ(submitted.count(), 1) << "Return submits the password";
    ASSERT_TRUE(userKeyIn(&prompt, Qt::Key_Escape));
    WAIT_UNTIL(!prompt.isVisible());
    EXPECT_EQ(prompt.result(), QDialog::Rejected) << "Escape cancels the prompt";

    QFileDialog files(window, QStringLiteral("Save QR Code"));
    // Qt's own dialog, since a native one is not a widget the test can send keys to.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setWindowModality(Qt::WindowModal);
    files.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&files, waitCeilingMs));
    ASSERT_TRUE(userKeyIn(&files, Qt::Key_Escape));
    WAIT_UNTIL(!files.isVisible());
    EXPECT_EQ(files.result(), QDialog::Rejected) << "Escape cancels the file dialog";

    QMenu menu(window);
    QAction* first = menu.addAction(QStringLiteral("First"));
    QAction* second = menu.addAction(QStringLiteral("Second"));
    QSignalSpy chosen(second, &QAction::triggered);
    menu.popup(window->geometry().center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu, waitCeilingMs));
    // Starting on First, Down moves to Second, so Return must trigger Second exactly once.
    menu.setActiveAction(first);
    ASSERT_TRUE(userKeyIn(&menu, Qt::Key_Down));
    ASSERT_TRUE(userKeyIn(&menu, Qt::Key_Return));
    EXPECT_EQ(chosen.count(), 1) << "Down and Return choose in an open menu";

    // No keyPressed at all across the alerts, the prompt, the file dialog and the menu.
    EXPECT_EQ(announced.count(), 0) << "the views heard none of these keys";
    EXPECT_EQ(fixture.keyboard.blockedKeys(), tokenPage) << "the page's keys wait for the page";
}

TEST_F(ShellWindows, TheDropDownOpensAndClosesThroughOnePath)
{
    // Each visibility change emits once, so opening and closing give a count of two.
    QSignalSpy shown(delegate.get(), &AppDelegate::dropDownShownChanged);
    // Opened from inside the program, so the main window stays open and keeps its keys.
    delegate->togglePopupWindow(DropDownController::Sender::application);
    auto* dropDown = delegate->dropDownWindow();
    ASSERT_NE(dropDown, nullptr);
    EXPECT_TRUE(dropDown->isVisible());
    EXPECT_TRUE(window->isVisible()) << "a request from inside leaves the main window open";
    // The countdown timer runs while the drop-down is shown and must stop when it closes.
    EXPECT_TRUE(fixture.timer.isRunning());
    EXPECT_TRUE(fixture.keyboard.blockedKeys().isEmpty()) << "the main window left open keeps its own keys";

    ASSERT_TRUE(QTest::qWaitForWindowActive(dropDown, waitCeilingMs));
    // Escape must close it with the same effects as the toggle: timer stopped, keys unchanged,
    // second signal emitted.
    ASSERT_TRUE(userKeyIn(dropDown, Qt::Key_Escape));
    EXPECT_FALSE(dropDown->isVisible());
    EXPECT_FALSE(fixture.timer.isRunning());
    EXPECT_TRUE(fixture.keyboard.blockedKeys().isEmpty());
    EXPECT_EQ(shown.count(), 2);

    // The tray icon and the shortcut also close the other windows.
    delegate->togglePopupWindow(DropDownController::Sender::trayIcon);
    // The tray request hid the main window.
    EXPECT_FALSE(window->isVisible());
    // The content built for this opening, not the one it replaced.
    QWidget* open = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Keeps the last visible match and skips hidden ones.
            for (QWidget* button : dropDown->findChildren<QWidget*>(QStringLiteral("openWindowButton")))
                if (button->isVisible())
                    open = button;
            return open != nullptr;
        },
        waitCeilingMs));
    // Clicking it shows the main window again, hides the drop-down and leaves the timer stopped.
    ASSERT_TRUE(userClick(open));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(dropDown->isVisible());
    EXPECT_FALSE(fixture.timer.isRunning());
}

TEST_F(ShellWindows, TheDropDownTakesItsContentsHeightUpToTheScreen)
{
    delegate->togglePopupWindow(DropDownController::Sender::application);
    auto* dropDown = delegate->dropDownWindow();
    ASSERT_NE(dropDown, nullptr);
    ASSERT_NE(g_list, nullptr);
    // around is the window's height outside the list, measured at the default ideal height of 200;
    // for example, a window of 260 gives around 60, so a list of 320 needs a window of 380.
    const int around = dropDown->height() - g_list->height();
    EXPECT_EQ(g_list->height(), 200);

    // A list that grows while the window is open (a token added, the countdown bar shown) is not cut off.
    g_list->setIdealHeight(320);
    WAIT_UNTIL(dropDown->height() == 320 + around);

    const int screenHeight = dropDown->screen()->availableGeometry().height();
    // Twice the screen height exceeds any room, so the window stops at the available height less
    // 42 instead of following the list.
    g_list->setIdealHeight(screenHeight * 2);
    WAIT_UNTIL(dropDown->height() == screenHeight - 42);
}

// The compact drop-down is 280 wide: its keychain line still shows whole, and its header names the keychain.
TEST_F(ShellWindows, TheCompactDropDownShowsTheKeychainWhole)
{
    // Small icons, small tokens and the keychain text together give the compact layout, expected
    // at 280 wide.
    fixture.prefs.setToolbarSmallIcons(true);
    fixture.prefs.setToolbarSmallTokens(true);
    fixture.prefs.setToolbarShowKeychainTxt(true);
    fixture.tokens.saveToken(TokenModel::make(QStringLiteral("alice"), QStringLiteral("Alpha"), tokenPeriods::standard,
                                              tokenDigits::standard, tokenAlgorithms::standard, 0,
                                              QStringLiteral("GEZDGNBV"), 1),
                             false, true);
    // Saved, then reloaded, so the drop-down has a token to list.
    fixture.tokens.loadTokens();
    ASSERT_FALSE(fixture.tokens.tokenListIds().isEmpty());
    delegate->togglePopupWindow(DropDownController::Sender::application);
    auto* dropDown = delegate->dropDownWindow();
    ASSERT_NE(dropDown, nullptr);
    EXPECT_EQ(dropDown->width(), 280);
    auto* line = dropDown->findChild<QLabel*>(QStringLiteral("keychainLine"));
    ASSERT_NE(line, nullptr);
    WAIT_UNTIL(line->isVisible());
    // The line names the Cloud keychain because iCloud is on in the fixture's preferences until
    // the test turns it off below.
    EXPECT_EQ(line->text(), u"You are currently working in the Cloud Keychain.");
    // clippedTexts lists the texts that are cut off in the window; on failure the join prints them
    // one per line.
    const QStringList clipped = clippedTexts(dropDown);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
    auto* badge = dropDown->findChild<QWidget*>(QStringLiteral("keychainBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->toolTip(), u"You are working in the Cloud keychain");
    fixture.prefs.setICloudEnabled(false);
    // The tooltip follows the preference at once, without reopening the drop-down.
    EXPECT_EQ(badge->toolTip(), u"You are working in the Local keychain");
}

TEST_F(ShellWindows, TheLockFollowsTheLoginInWindowsAndMenus)
{
    auto* newToken = menuBarAction(window, QStringLiteral("newTokenAction"));
    auto* about = menuBarAction(window, QStringLiteral("aboutAction"));
    ASSERT_TRUE(newToken && about);
    // Turning protection on locks the window at once: New Token is disabled while About stays
    // usable.
    fixture.prefs.setProtectApp(true);
    EXPECT_TRUE(window->lockScreenShown());
    EXPECT_FALSE(newToken->isEnabled());
    EXPECT_TRUE(about->isEnabled());
    EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("lockScreen")), nullptr);

    // Return reaches the check although the key filter keeps it from the lock screen's button.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, waitCeilingMs));
    ASSERT_TRUE(userKeyIn(window, Qt::Key_Return));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->lockScreenShown(); }, waitCeilingMs));
    // The owner answers at once, so a single request is enough to lift the lock.
    EXPECT_EQ(fixture.owner.requests, 1);
    EXPECT_TRUE(newToken->isEnabled());
    EXPECT_TRUE(window->isVisible()) << "logging in never closes the main window";
}

TEST_F(ShellWindows, TheAboutCommandKeepsOneWindowThatEscapeCloses)
{
    auto* about = menuBarAction(window, QStringLiteral("aboutAction"));
    ASSERT_NE(about, nullptr);
    // Run twice, with the main window reactivated between, so a second window would appear if the
    // command built one each time.
    ASSERT_TRUE(userMenuCommand(window, QStringLiteral("aboutAction")));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, waitCeilingMs));
    ASSERT_TRUE(userMenuCommand(window, QStringLiteral("aboutAction")));
    QWidget* shown = delegate->aboutWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    int windows = 0;
    // Counts top-level widgets by object name; a rebuilt copy would make the count two.
    for (QWidget* widget : QApplication::topLevelWidgets())
        windows += widget->objectName() == u"aboutWindow";
    EXPECT_EQ(windows, 1);

    // The key filter keeps Escape from the window; it still closes it and gives the page its keys back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown, waitCeilingMs));
    ASSERT_TRUE(userKeyIn(shown, Qt::Key_Escape));
    EXPECT_FALSE(shown->isVisible());
    // Closing hands back the selected page's keys, the navigator's single Up arrow.
    EXPECT_EQ(fixture.keyboard.blockedKeys(), QList<Keycode>{Keycode::upArrow});
    ASSERT_TRUE(userMenuCommand(window, QStringLiteral("aboutAction")));
    // The same pointer after reopening, so the window was hidden, not deleted.
    EXPECT_EQ(delegate->aboutWindow(), shown) << "reopened, not rebuilt";
}

TEST_F(ShellWindows, OpenedUrlsReachTheImportPageAndTheViewerOnlyShowsTheWindow)
{
    // Closed first, so the viewer link has to show it again; it imports nothing.
    window->close();
    delegate->handleRequest(LaunchRequest{false, {QStringLiteral("orvane://viewer")}});
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(imported.isEmpty());

    const QString url = QStringLiteral("otpauth://totp/ACME:jo?secret=JBFHX9CSUMMI2IFV");
    delegate->handleRequest(LaunchRequest{false, {url}});
    // The token link is imported on a later turn, hence the wait; the navigator then ends on the
    // import page, tab 0, as a redirect.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !imported.isEmpty(); }, waitCeilingMs));
    EXPECT_EQ(imported, QStringList{url});
    ASSERT_FALSE(fixture.navigator.pages.isEmpty());
    EXPECT_EQ(fixture.navigator.pages.last(), ShellPage::inExport);
    EXPECT_EQ(fixture.navigator.lastTab, 0);
    EXPECT_TRUE(fixture.navigator.lastRedirect);
}

TEST_F(ShellWindows, ALinkOpenedWhileLockedIsImportedAfterTheLogin)
{
    fixture.prefs.setProtectApp(true);
    ASSERT_TRUE(window->lockScreenShown());
    const QString url = QStringLiteral("otpauth://totp/ACME:jo?secret=JBFHX9CSUMMI2IFV");
    delegate->handleRequest(LaunchRequest{false, {url}});
    // The import would run on the next turns; nothing may happen behind the lock screen.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    // Three turns of the event loop without an import show that the lock holds the link back.
    EXPECT_TRUE(imported.isEmpty());
    EXPECT_TRUE(window->lockScreenShown());

    // Logging in releases the held link, which is imported once and opens the import page.
    fixture.login.authenticate(QStringLiteral("test"));
    WAIT_UNTIL(!imported.isEmpty());
    EXPECT_EQ(imported, QStringList{url}) << "once, after the login";
    ASSERT_FALSE(fixture.navigator.pages.isEmpty());
    EXPECT_EQ(fixture.navigator.pages.last(), ShellPage::inExport);
}

TEST_F(ShellWindows, TheFrameIsKeptAsGeometryBytesAndJunkIsIgnored)
{
    window->resize(700, 640);
    window->close();
    const QVariant stored = fixture.defaults.object(MainWindow::geometryKey);
    // Closing stores the frame under geometryKey as a byte array.
    ASSERT_EQ(stored.typeId(), QMetaType::QByteArray);

    MainWindow restored(*fixture.context);
    // A new window reads the stored bytes and takes back the 700 by 640 size.
    restored.restoreFrame();
    EXPECT_EQ(restored.size(), QSize(700, 640));

    // Overwrites the stored frame with nine bytes that are not a saved geometry.
    fixture.defaults.set(MainWindow::geometryKey, QByteArray("\x00\x01garbage", 9));
    MainWindow junk(*fixture.context);
    junk.restoreFrame(); // must not crash or apply anything odd
    EXPECT_GE(junk.width(), junk.minimumWidth());
}

} // namespace
