// The menu's keys in the program as it is assembled: they work while the Preferences or the About window or the
// drop-down has the keyboard as they do in the main window, even when no main window was built yet, and a locked
// entry stays shut there too. Escape and Ctrl+W close the window they are pressed in, locked or not.
#include "app/shell/DropDownWindow.h"
#include "app/tokens/CountdownBar.h"
#include "app/tokens/DropDownTokenList.h"
#include "core/storage/TokenUIModel.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserDrop.h"
#include "tests/support/UserKeys.h"
#include "tests/support/UserMenu.h"
#include "tests/support/WaitUntil.h"

#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

enum class Effect {
    quits,
    addTokenPage,
    tokenPage,
    faqPage,
    preferencesShown,
    mainProgressToggled,
    toolbarProgressHidden,
    copiesCode,
    closes,
    nothing
};

struct MenuKeyCase
{
    ORVANE_ROW_NAME(MenuKeyCase)
    const char* name;
    const char* window; // where the keyboard is
    QKeyCombination keys;
    Effect effect;
    bool toolbarOnly = false; // launched to the tray: no main window was ever built
    bool locked = false;      // locked while the window is open
};

constexpr auto ctrl = Qt::ControlModifier;
constexpr auto shift = Qt::ShiftModifier;
constexpr auto alt = Qt::AltModifier;

constexpr MenuKeyCase kMenuKeys[] = {
    {"PreferencesQuit", "prefsWindow", ctrl | Qt::Key_Q, Effect::quits},
    {"AboutQuit", "aboutWindow", ctrl | Qt::Key_Q, Effect::quits},
    {"ToolbarOnlyPreferencesQuit", "prefsWindow", ctrl | Qt::Key_Q, Effect::quits, true},
    {"PreferencesNewToken", "prefsWindow", ctrl | Qt::Key_N, Effect::addTokenPage},
    {"ToolbarOnlyPreferencesOpenMainWindow", "prefsWindow", ctrl | Qt::Key_O, Effect::tokenPage, true},
    {"AboutPreferences", "aboutWindow", ctrl | Qt::Key_Comma, Effect::preferencesShown},
    {"AboutFaq", "aboutWindow", ctrl | shift | Qt::Key_H, Effect::faqPage},
    {"PreferencesToggleMainProgress", "prefsWindow", ctrl | shift | Qt::Key_T, Effect::mainProgressToggled},
    {"MainWindowNewToken", "mainWindow", ctrl | Qt::Key_N, Effect::addTokenPage},
    {"LockedPreferencesNewToken", "prefsWindow", ctrl | Qt::Key_N, Effect::nothing, false, true},
    {"LockedPreferencesQuit", "prefsWindow", ctrl | Qt::Key_Q, Effect::quits, false, true},
    {"PreferencesEscape", "prefsWindow", QKeyCombination(Qt::Key_Escape), Effect::closes},
    {"AboutEscape", "aboutWindow", QKeyCombination(Qt::Key_Escape), Effect::closes},
    {"PreferencesCloseWindow", "prefsWindow", ctrl | Qt::Key_W, Effect::closes},
    {"AboutCloseWindow", "aboutWindow", ctrl | Qt::Key_W, Effect::closes},
    {"LockedPreferencesCloseWindow", "prefsWindow", ctrl | Qt::Key_W, Effect::closes, false, true},
    // The drop-down answers the menu's keys as the main window does.
    {"DropDownCopy", "appBarWindow", ctrl | Qt::Key_C, Effect::copiesCode},
    {"DropDownToggleToolbarProgress", "appBarWindow", ctrl | alt | shift | Qt::Key_T, Effect::toolbarProgressHidden},
    {"DropDownFaq", "appBarWindow", ctrl | shift | Qt::Key_H, Effect::faqPage},
    {"DropDownNewToken", "appBarWindow", ctrl | Qt::Key_N, Effect::addTokenPage},
    {"DropDownOpenMainWindow", "appBarWindow", ctrl | Qt::Key_O, Effect::tokenPage},
    {"DropDownPreferences", "appBarWindow", ctrl | Qt::Key_Comma, Effect::preferencesShown},
    {"DropDownQuit", "appBarWindow", ctrl | Qt::Key_Q, Effect::quits},
    {"LockedDropDownQuit", "appBarWindow", ctrl | Qt::Key_Q, Effect::quits, false, true},
    {"LockedDropDownNewToken", "appBarWindow", ctrl | Qt::Key_N, Effect::nothing, false, true},
    {"LockedDropDownCopy", "appBarWindow", ctrl | Qt::Key_C, Effect::nothing, false, true},
};

// Presses the keys where the keyboard focus is, as the window system delivers them.
void press(QWidget* window, QKeyCombination keys)
{
    EXPECT_TRUE(userKeyIn(window, keys.key(), keys.keyboardModifiers()));
}

// Runs the event loop as main() does and presses the keys in it; true when the application left it by quitting.
bool quitsOnPress(QWidget* window, QKeyCombination keys)
{
    QTimer::singleShot(0, window, [window, keys] { press(window, keys); });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    giveUp.start(waitCeilingMs);
    return QCoreApplication::exec() == 0;
}

class MenuKeys : public ::testing::TestWithParam<MenuKeyCase>
{
};

TEST_P(MenuKeys, WorkInEveryWindowThatHasTheKeyboard)
{
    const MenuKeyCase& row = GetParam();
    const QString name = QString::fromLatin1(row.window);
    const bool dropDown = name == u"appBarWindow";
    RunningApp::Options options;
    options.localTokens = 1;
    options.trayAvailable = row.toolbarOnly || dropDown;
    if (row.toolbarOnly)
        options.defaults.insert(QStringLiteral("launchAsToolbar"), true);
    // A copy in a code's last seconds would be refused.
    options.defaults.insert(QStringLiteral("enableCopyProtection"), false);
    RunningApp app(options);
    ASSERT_EQ(app.mainWindow() != nullptr, !row.toolbarOnly);
    if (!row.toolbarOnly) {
        WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    }

    if (name == u"prefsWindow" && row.toolbarOnly) {
        // No main window and so no menu bar: the drop-down's own button, the drop-down opened from the tray.
        app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
        QWidget* settings = nullptr;
        WAIT_UNTIL((settings = RunningApp::find(QStringLiteral("settingsButton"))) && settings->isVisible());
        ASSERT_TRUE(userClick(settings));
    } else if (name == u"prefsWindow")
        ASSERT_TRUE(userMenuCommand(app.mainWindow(), QStringLiteral("preferencesAction")));
    else if (name == u"aboutWindow")
        ASSERT_TRUE(userMenuCommand(app.mainWindow(), QStringLiteral("aboutAction")));
    else if (dropDown)
        app.delegate().togglePopupWindow(DropDownController::Sender::shortcut);
    QWidget* window = nullptr;
    WAIT_UNTIL((window = RunningApp::find(name)) != nullptr);
    window->activateWindow();
    WAIT_UNTIL(window->isActiveWindow());
    PreferencesUIModel& prefs = app.device().preferences();
    if (row.locked) {
        prefs.setProtectApp(true);
        ASSERT_TRUE(app.delegate().isLocked());
    }
    const bool progress = prefs.enableProgressbar();
    const sidebarMenuItems page = SidebarMenu::shared().selectedMenu();
    TokenUIModel& tokens = app.device().tokens();
    tokens.setCopiedTokenIssuer(QString());

    auto mainWindowOn = [&](sidebarMenuItems wanted) {
        return app.mainWindow() && app.mainWindow()->isVisible() && SidebarMenu::shared().selectedMenu() == wanted;
    };
    switch (row.effect) {
    case Effect::quits:
        EXPECT_TRUE(quitsOnPress(window, row.keys));
        return;
    case Effect::addTokenPage:
        press(window, row.keys);
        WAIT_UNTIL(mainWindowOn(sidebarMenuItems::addToken));
        break;
    case Effect::tokenPage:
        press(window, row.keys);
        WAIT_UNTIL(mainWindowOn(sidebarMenuItems::tokens));
        break;
    case Effect::faqPage:
        press(window, row.keys);
        WAIT_UNTIL(mainWindowOn(sidebarMenuItems::faq));
        break;
    case Effect::preferencesShown:
        press(window, row.keys);
        WAIT_UNTIL(RunningApp::find(QStringLiteral("prefsWindow")) != nullptr);
        break;
    case Effect::mainProgressToggled:
        press(window, row.keys);
        WAIT_UNTIL(prefs.enableProgressbar() != progress);
        break;
    case Effect::toolbarProgressHidden: {
        auto* list = window->findChild<DropDownTokenList*>();
        ASSERT_TRUE(list && list->bar()->isVisible());
        press(window, row.keys);
        WAIT_UNTIL(!list->bar()->isVisible());
        EXPECT_FALSE(prefs.enableToolProgressbar());
        break;
    }
    case Effect::copiesCode:
        press(window, row.keys);
        WAIT_UNTIL(tokens.copiedTokenIssuer() == QStringLiteral("Issuer 0"));
        break;
    case Effect::closes:
        press(window, row.keys);
        WAIT_UNTIL(!window->isVisible());
        break;
    case Effect::nothing:
        press(window, row.keys);
        QCoreApplication::processEvents();
        EXPECT_EQ(SidebarMenu::shared().selectedMenu(), page);
        EXPECT_TRUE(app.mainWindow()->lockScreenShown());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(tokens.copiedTokenIssuer().isEmpty());
        break;
    }
    // What brings up another window of ours takes the drop-down's place.
    if (dropDown && row.effect != Effect::nothing && row.effect != Effect::toolbarProgressHidden &&
        row.effect != Effect::copiesCode) {
        WAIT_UNTIL(!app.delegate().menuBarItemShown());
    }
}

INSTANTIATE_TEST_SUITE_P(MenuShortcuts, MenuKeys, ::testing::ValuesIn(kMenuKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// A token file dropped from another program opens the review; the drag source keeps the keyboard unless the review
// takes it, and the menu's keys must work on the review as on any page.
struct DropCase
{
    ORVANE_ROW_NAME(DropCase)
    const char* name;
    bool onDropDown; // the drop-down's welcome page, the list being empty; else the Import tab's drop area
};

constexpr DropCase kDrops[] = {{"ImportTab", false}, {"DropDownWelcome", true}};

class MenuKeysAfterADrop : public ::testing::TestWithParam<DropCase>
{
};

TEST_P(MenuKeysAfterADrop, WorkOnTheReview)
{
    RunningApp::Options options;
    options.localTokens = GetParam().onDropDown ? 0 : 1;
    options.trayAvailable = GetParam().onDropDown;
    RunningApp app(options);
    QWidget* target = nullptr;
    if (GetParam().onDropDown) {
        app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
        WAIT_UNTIL(app.delegate().dropDownWindow() && app.delegate().dropDownWindow()->isVisible() &&
                   (target = RunningApp::find(QStringLiteral("welcomePage"))) != nullptr);
    } else {
        WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
        ASSERT_TRUE(userOpenPage(app, sidebarMenuItems::inExport));
        WAIT_UNTIL((target = RunningApp::find(QStringLiteral("importDropArea"))) != nullptr);
    }
    // The program the file is dragged from has the keyboard.
    QWidget source;
    source.setObjectName(QStringLiteral("dragSource"));
    source.show();
    source.activateWindow();
    WAIT_UNTIL(source.isActiveWindow());

    QFile file(app.profile().home() + QStringLiteral("/tokens.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"Issuer":"Delta","Username":"d","Secret":"ONSWG4TFORRXI2LN"}])");
    file.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file.fileName())});
    ASSERT_TRUE(userDrop(target, data));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("importReview")) != nullptr);
    WAIT_UNTIL(app.mainWindow()->isActiveWindow());

    press(app.mainWindow(), Qt::CTRL | Qt::Key_Comma);
    WAIT_UNTIL(RunningApp::find(QStringLiteral("prefsWindow")) != nullptr);
}

INSTANTIATE_TEST_SUITE_P(MenuShortcuts, MenuKeysAfterADrop, ::testing::ValuesIn(kDrops),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
