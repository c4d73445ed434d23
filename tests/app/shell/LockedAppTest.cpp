// While the application is locked, in the program as it is assembled: the tray still brings up the main window, on
// its lock screen, the drop-down shows its lock with the logo, Preferences locked while open show their lock screen
// whole, the Help menu opens no page behind it, and the password prompt spends no attempt on an empty field and goes
// with the window it was opened over.
#include "app/shell/DropDownWindow.h"
#include "app/shell/MainWindow.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/shell/MenuBarAction.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/TestPam.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/UserMenu.h"
#include "tests/support/WaitUntil.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A login that refuses every password, through the real PAM library, and counts the checks it was asked for.
class RefusingLogin
{
public:
    RefusingLogin()
    {
        write(m_dir.filePath(QStringLiteral("orvane")),
              pamAuthCounting(m_dir.filePath(QStringLiteral("checks"))) +
                  "auth required pam_deny.so\naccount required pam_permit.so\n");
    }

    [[nodiscard]] QString configDir() const { return m_dir.path(); }
    [[nodiscard]] int checks() const
    {
        QFile file(m_dir.filePath(QStringLiteral("checks")));
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }

private:
    static void write(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
    }

    QTemporaryDir m_dir;
};

QDialog* shownPrompt()
{
    return RunningApp::find<QDialog>(QStringLiteral("passwordDialog"));
}

QJsonObject locked(QJsonObject more = {})
{
    more.insert(QStringLiteral("protectApp"), true);
    return more;
}

TEST(LockedApp, TheTraysOpenMainWindowBringsTheWindowOnItsLockScreen)
{
    RunningApp app({locked({{QStringLiteral("launchAsToolbar"), true}}), false, true});
    ASSERT_FALSE(app.mainWindow() && app.mainWindow()->isVisible()) << "a toolbar-only start shows no window";
    // The tray icon comes at the first turn of the event loop, as nothing else is on screen.
    WAIT_UNTIL(app.delegate().tray() != nullptr);
    QMenu* menu = app.delegate().tray()->contextMenu();
    ASSERT_NE(menu, nullptr);
    auto* open = menu->findChild<QAction*>(QStringLiteral("trayOpenMainWindowAction"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), QStringLiteral("Open Main Window"));
    // The menu a right click on the tray icon opens, where the tray host puts it.
    menu->popup(QPoint(100, 100));
    ASSERT_TRUE(userMenuEntry(menu, QStringLiteral("trayOpenMainWindowAction")));

    WAIT_UNTIL(app.mainWindow() && app.mainWindow()->isVisible());
    EXPECT_TRUE(app.mainWindow()->lockScreenShown());
    EXPECT_EQ(RunningApp::find(QStringLiteral("contentView")), nullptr) << "no page shows through the lock";
}

// main() gives the program its logo; any picture stands in for it here, large enough to be drawn smaller everywhere.
struct StandInLogo
{
    StandInLogo()
    {
        QPixmap logo(512, 512);
        logo.fill(Qt::darkCyan);
        QApplication::setWindowIcon(QIcon(logo));
    }
    ~StandInLogo() { QApplication::setWindowIcon(saved); }
    StandInLogo(const StandInLogo&) = delete;
    StandInLogo& operator=(const StandInLogo&) = delete;
    QIcon saved = QApplication::windowIcon();
};

TEST(LockedApp, TheDropDownShowsTheLogoBesideItsMessage)
{
    const StandInLogo standIn;
    RunningApp app({locked({{QStringLiteral("launchAsToolbar"), true}}), false, true});
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = app.delegate().dropDownWindow();
    ASSERT_NE(dropDown, nullptr);
    WAIT_UNTIL(dropDown->isVisible() && dropDown->findChild<QLabel*>(QStringLiteral("dropDownLockText")));
    auto* image = dropDown->findChild<QLabel*>(QStringLiteral("dropDownLockLogo"));
    auto* text = dropDown->findChild<QLabel*>(QStringLiteral("dropDownLockText"));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(image->size(), QSize(60, 60));
    EXPECT_FALSE(image->pixmap().isNull());
    const QRect logoBox(image->mapTo(dropDown, QPoint()), image->size());
    const QRect textBox(text->mapTo(dropDown, QPoint()), text->size());
    EXPECT_LE(logoBox.right() + 16, textBox.left() + 1) << "the text stands to the right of the logo";
    EXPECT_TRUE(logoBox.top() <= textBox.center().y() && textBox.center().y() <= logoBox.bottom())
        << "logo and text share a row";
    EXPECT_TRUE(dropDown->rect().contains(textBox)) << "the message shows whole";
}

// How wide the lock screen in `window` draws the logo. The logo shrinks to the room it is given, so one drawn as wide
// as the main window draws it is whole.
int lockLogoWidth(QWidget* window)
{
    auto* image = window->findChild<QWidget*>(QStringLiteral("lockImage"));
    if (!image || !image->isVisible())
        return 0;
    const QImage shot = image->grab().toImage();
    const QColor backdrop = shot.pixelColor(0, 0);
    int left = shot.width();
    int right = -1;
    for (int y = 0; y < std::min(150, shot.height()); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) != backdrop) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right - left + 1;
}

TEST(LockedApp, PreferencesLockedWhileOpenShowTheWholeLogo)
{
    const StandInLogo standIn;
    RunningApp app;
    ASSERT_TRUE(userOpenPrefsPage(app, prefsSwitcher::security));
    QWidget* prefs = nullptr;
    WAIT_UNTIL((prefs = RunningApp::find(QStringLiteral("prefsWindow"))) &&
               RunningApp::find(QStringLiteral("prefsSecurityView")));

    app.device().preferences().setProtectApp(true);
    int inMainWindow = 0;
    WAIT_UNTIL((inMainWindow = lockLogoWidth(app.mainWindow())) > 100);
    // The window takes the lock screen's height after the switch.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lockLogoWidth(prefs) == inMainWindow; }, waitCeilingMs))
        << "the logo drawn " << lockLogoWidth(prefs) << " wide, in the main window " << inMainWindow;
    auto* button = prefs->findChild<QWidget*>(QStringLiteral("authenticateButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(prefs->rect().contains(QRect(button->mapTo(prefs, QPoint(0, 0)), button->size())));
}

TEST(LockedApp, HelpsFaqWaitsForTheLoginAboutDoesNot)
{
    RunningApp app({locked()});
    ASSERT_TRUE(app.mainWindow()->lockScreenShown());
    auto* faq = menuBarAction(app.mainWindow(), QStringLiteral("faqAction"));
    auto* about = menuBarAction(app.mainWindow(), QStringLiteral("aboutAction"));
    ASSERT_NE(faq, nullptr);
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(faq->isEnabled());
    EXPECT_TRUE(about->isEnabled());
    app.delegate().run(CommandTable::Command::faq);
    QCoreApplication::processEvents();
    EXPECT_NE(SidebarMenu::shared().selectedMenu(), sidebarMenuItems::faq) << "nothing opens behind the lock";

    app.device().preferences().setProtectApp(false);
    EXPECT_TRUE(faq->isEnabled());
    ASSERT_TRUE(userMenuCommand(app.mainWindow(), QStringLiteral("faqAction")));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::faq);
}

TEST(LockedApp, ReturnInAnEmptyPasswordFieldSpendsNoAttempt)
{
    RefusingLogin login;
    RunningApp app({.defaults = locked(), .pamConfigDir = login.configDir()});
    WAIT_UNTIL(app.mainWindow()->isVisible());
    ASSERT_TRUE(userClick(RunningApp::find<QAbstractButton>(QStringLiteral("authenticateButton"))));
    QPointer<QDialog> prompt;
    WAIT_UNTIL((prompt = shownPrompt()));
    QPointer<QLineEdit> field = prompt->findChild<QLineEdit*>(QStringLiteral("passwordField"));
    auto* ok = prompt->findChild<QAbstractButton*>(QStringLiteral("okButton"));
    auto* problem = prompt->findChild<QLabel*>(QStringLiteral("problemLabel"));
    EXPECT_FALSE(ok->isEnabled());

    // A held key: as many presses as attempts are allowed.
    for (int press = 0; press < 3; ++press) {
        ASSERT_TRUE(userKey(field, Qt::Key_Return));
        WAIT_UNTIL(!field || !prompt->isVisible() || field->isEnabled());
    }
    ASSERT_TRUE(field && prompt->isVisible()) << "the prompt is still up, every attempt left";
    EXPECT_FALSE(problem->isVisible());
    EXPECT_EQ(login.checks(), 0);

    ASSERT_TRUE(userType(field, QStringLiteral("wrong")));
    EXPECT_TRUE(ok->isEnabled());
    ASSERT_TRUE(userKey(field, Qt::Key_Return));
    WAIT_UNTIL(problem->isVisible() && field->isEnabled());
    EXPECT_EQ(problem->text(), QStringLiteral("The password is not correct. Try again."));
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(ok->isEnabled()) << "the refused password is gone; nothing is left to send";
    ASSERT_TRUE(userKey(field, Qt::Key_Return));
    EXPECT_TRUE(field->isEnabled());
    EXPECT_EQ(login.checks(), 1);

    ASSERT_TRUE(userClick(prompt->findChild<QAbstractButton*>(QStringLiteral("cancelButton"))));
    WAIT_UNTIL(shownPrompt() == nullptr);
    EXPECT_TRUE(app.mainWindow()->lockScreenShown());
}

TEST(LockedApp, ThePromptGoesWithTheWindowTheShortcutClosesAndTheDropDownTakesTheKeys)
{
    RefusingLogin login;
    RunningApp app({.defaults = locked(), .trayAvailable = true, .pamConfigDir = login.configDir()});
    MainWindow* main = app.mainWindow();
    main->activateWindow();
    WAIT_UNTIL(main->isActiveWindow() && main->lockScreenShown());
    ASSERT_TRUE(userKeyIn(main, Qt::Key_Return));
    QDialog* prompt = nullptr;
    WAIT_UNTIL((prompt = shownPrompt()));

    app.delegate().togglePopupWindow(DropDownController::Sender::shortcut);
    DropDownWindow* dropDown = nullptr;
    WAIT_UNTIL((dropDown = app.delegate().dropDownWindow()) && dropDown->isVisible());
    EXPECT_FALSE(main->isVisible());
    WAIT_UNTIL(shownPrompt() == nullptr);
    WAIT_UNTIL(dropDown->isActiveWindow());

    // Return now asks again, over the drop-down.
    ASSERT_TRUE(userKeyIn(dropDown, Qt::Key_Return));
    WAIT_UNTIL((prompt = shownPrompt()));
    EXPECT_EQ(prompt->parentWidget() ? prompt->parentWidget()->window() : nullptr, dropDown);
    ASSERT_TRUE(userClick(prompt->findChild<QAbstractButton*>(QStringLiteral("cancelButton"))));
    WAIT_UNTIL(shownPrompt() == nullptr);
    EXPECT_EQ(login.checks(), 0);
}

} // namespace
