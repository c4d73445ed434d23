// One rule for the main window and the drop-down, in the program as it is assembled: a symbol does the same in both,
// a sheet or an alert never stays on screen without its window, and until the first run's keychain is chosen the tray
// and the shortcut lead back to that choice rather than to a drop-down that names a keychain nobody chose.
#include "app/preferences/PrefsPages.h"
#include "app/preferences/SegmentedPicker.h"
#include "app/shell/DropDownWindow.h"
#include "app/shell/MainWindow.h"
#include "core/common/AppErrors.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Sheets and alerts on screen whose window is not.
QStringList strandedDialogs()
{
    QStringList stranded;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const auto* dialog = qobject_cast<QDialog*>(top);
        if (!dialog || !dialog->isVisible())
            continue;
        const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        if (!owner || !owner->isVisible())
            stranded << dialog->objectName();
    }
    return stranded;
}

enum class Question { firstRunKeychain, cloudOffAlert, cloudAccountSheet };

struct QuestionCase
{
    ORVANE_ROW_NAME(QuestionCase)
    const char* name;
    Question question;
    DropDownController::Sender sender;
    const char* dialog; // its object name
};

constexpr QuestionCase kQuestions[] = {
    {"FirstRunSheetShortcut", Question::firstRunKeychain, DropDownController::Sender::shortcut, "firstRunSheet"},
    {"FirstRunSheetTray", Question::firstRunKeychain, DropDownController::Sender::trayIcon, "firstRunSheet"},
    {"CloudOffAlertShortcut", Question::cloudOffAlert, DropDownController::Sender::shortcut, "alertDialog"},
    {"CloudAccountSheetShortcut", Question::cloudAccountSheet, DropDownController::Sender::shortcut,
     "cloudSignInSheet"},
    {"CloudAccountSheetTray", Question::cloudAccountSheet, DropDownController::Sender::trayIcon, "cloudSignInSheet"},
};

class WaitingQuestion : public ::testing::TestWithParam<QuestionCase>
{
};

// The tray and the shortcut bring the window with the question forward, and the question with it, instead of taking
// the window away for the drop-down.
TEST_P(WaitingQuestion, KeepsItsWindowWhenTheTrayOrTheShortcutIsUsed)
{
    const QuestionCase& row = GetParam();
    // The tray's click and the shortcut come as their requests.
    RunningApp::Options options;
    if (row.question == Question::firstRunKeychain)
        options.defaults.insert(QStringLiteral("isFirstRun"), QJsonValue());
    RunningApp app(options);
    MainWindow* main = app.mainWindow();
    ASSERT_NE(main, nullptr);
    // The user has the Preferences open too. The first run's sheet holds the main window and its menu from the start,
    // so no user route opens them there; the program opens them beside it, a second window the question must beat.
    if (row.question == Question::firstRunKeychain)
        app.delegate().showPreferencesWindow();
    else
        ASSERT_TRUE(userOpenPreferences(app));
    QWidget* prefs = nullptr;
    WAIT_UNTIL((prefs = RunningApp::find(QStringLiteral("prefsWindow"))) != nullptr);
    if (row.question == Question::cloudAccountSheet) {
        // Preferences › Cloud, then "Cloud" without an account: the main window asks for one.
        prefs->activateWindow();
        WAIT_UNTIL(prefs->isActiveWindow());
        ASSERT_TRUE(userClick(RunningApp::find(PrefsPages::buttonName(prefsSwitcher::icloud))));
        SegmentedPicker* picker = nullptr;
        WAIT_UNTIL((picker = RunningApp::find<SegmentedPicker>(QStringLiteral("keychainPicker"))) &&
                   picker->isVisible());
        ASSERT_TRUE(userClick(picker->segment(0)));
    }
    if (row.question == Question::cloudOffAlert) {
        // The click that shows the alert gives the main window the keyboard first.
        main->activateWindow();
        WAIT_UNTIL(main->isActiveWindow());
        QWidget* symbol = nullptr;
        WAIT_UNTIL((symbol = RunningApp::find(QStringLiteral("cloudOffSymbol"))) != nullptr);
        ASSERT_TRUE(userClick(symbol));
    }
    QWidget* dialog = nullptr;
    WAIT_UNTIL((dialog = RunningApp::find(QString::fromLatin1(row.dialog))) != nullptr);
    ASSERT_EQ(dialog->parentWidget(), main);

    app.delegate().togglePopupWindow(row.sender);
    QCoreApplication::processEvents();
    EXPECT_FALSE(app.delegate().menuBarItemShown()) << "the drop-down came up over a question";
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(prefs->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(strandedDialogs(), QStringList());
    // The keyboard goes with the question: the window behind it takes no keys while it waits.
    WAIT_UNTIL(QApplication::activeWindow() == dialog);
}

INSTANTIATE_TEST_SUITE_P(Questions, WaitingQuestion, ::testing::ValuesIn(kQuestions),
                         [](const auto& info) { return std::string(info.param.name); });

struct SymbolCase
{
    ORVANE_ROW_NAME(SymbolCase)
    const char* name;
    bool inDropDown;
    const char* symbol; // its object name
};

constexpr SymbolCase kCloudOffSymbols[] = {
    {"Sidebar", false, "cloudOffSymbol"},
    {"DropDown", true, "keychainBadge"},
};

class CloudOffSymbol : public ::testing::TestWithParam<SymbolCase>
{
};

// The crossed-out cloud tells why the Cloud Keychain is off wherever it shows, and its FAQ entry opens in the main
// window.
TEST_P(CloudOffSymbol, OpensTheCloudSyncDisabledAlert)
{
    RunningApp app(
        {.defaults = {{QStringLiteral("toolbarSmallIcons"), true}}, .trayAvailable = true, .localTokens = 1});
    if (GetParam().inDropDown)
        app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    QWidget* symbol = nullptr;
    WAIT_UNTIL((symbol = RunningApp::find(QString::fromLatin1(GetParam().symbol))) != nullptr);
    ASSERT_TRUE(userClick(symbol));
    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()) != nullptr);
    const auto* title = alert->findChild<QLabel*>(QStringLiteral("alertTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), errorDescription(AppErrors::iCloudDisabled).value_or(QString()));

    QAbstractButton* faq = RunningApp::button(QStringLiteral("Show FAQ"));
    ASSERT_NE(faq, nullptr);
    ASSERT_TRUE(userClick(faq));
    WAIT_UNTIL(app.mainWindow() && app.mainWindow()->isVisible() &&
               SidebarMenu::shared().selectedMenu() == sidebarMenuItems::enableiCloud);
    EXPECT_FALSE(app.delegate().menuBarItemShown());
}

INSTANTIATE_TEST_SUITE_P(Places, CloudOffSymbol, ::testing::ValuesIn(kCloudOffSymbols),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
