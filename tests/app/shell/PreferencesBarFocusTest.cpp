// The Preferences bar shows one chosen page: the keyboard focus sits on the chosen page's button unless the keyboard
// put it elsewhere, and a focus ring shows only where the keyboard put it. A click, or a window the pointer opened,
// shows none until a key moves the focus.
#include "app/navigation/SidebarMenu.h"
#include "app/navigation/SidebarMenuItems.h"
#include "app/preferences/PrefsMenuButton.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/shell/RingOnScreen.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// The bar's buttons that have the keyboard focus.
QStringList focused(QWidget* window)
{
    QStringList names;
    for (const PrefsMenuButton* button : window->findChildren<PrefsMenuButton*>())
        if (button->hasFocus())
            names.append(button->objectName());
    return names;
}

// The rings on screen in `window`.
int rings(QWidget* window)
{
    int count = 0;
    for (QWidget* ring : window->findChildren<QWidget*>(QStringLiteral("focusRing")))
        count += ring->isVisible() ? 1 : 0;
    return count;
}

PrefsMenuButton* button(QWidget* window, const char* name)
{
    return window->findChild<PrefsMenuButton*>(QString::fromLatin1(name));
}

void clickToolbar(MainWindow* window, const char* action)
{
    auto* toolbar = window->findChild<QToolBar*>();
    auto* act = window->findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_TRUE(toolbar && act) << action;
    QWidget* target = toolbar->widgetForAction(act);
    ASSERT_NE(target, nullptr) << action;
    ASSERT_TRUE(userClick(target));
}

TEST(PreferencesBar, OnlyTheChosenPagesButtonLooksChosen)
{
    RunningApp app;
    WAIT_UNTIL(app.mainWindow() && app.mainWindow()->isActiveWindow());
    clickToolbar(app.mainWindow(), "toolbarPreferencesAction");
    QWidget* window = nullptr;
    WAIT_UNTIL((window = RunningApp::find(QStringLiteral("prefsWindow"))) != nullptr);
    window->activateWindow();
    WAIT_UNTIL(window->isActiveWindow());
    const QStringList general{QStringLiteral("prefsButtonGeneral")};
    EXPECT_EQ(focused(window), general);
    EXPECT_EQ(rings(window), 0) << "a window the pointer opened shows no focus ring";

    ASSERT_TRUE(userClick(button(window, "prefsButtonSecurity")));
    WAIT_UNTIL(app.device().preferences().selectedMenu() == prefsSwitcher::security);
    EXPECT_EQ(focused(window), QStringList{QStringLiteral("prefsButtonSecurity")}) << "the click moved the choice";
    EXPECT_EQ(rings(window), 0) << "nor does a click";

    // Tab walks the bar: the ring goes where the keyboard goes, and Space chooses there.
    ASSERT_TRUE(userKey(button(window, "prefsButtonSecurity"), Qt::Key_Tab));
    EXPECT_EQ(focused(window), QStringList{QStringLiteral("prefsButtonEnergy")});
    WAIT_UNTIL(ringAround(button(window, "prefsButtonEnergy")));
    EXPECT_EQ(rings(window), 1);
    EXPECT_EQ(app.device().preferences().selectedMenu(), prefsSwitcher::security);
    ASSERT_TRUE(userClick(button(window, "prefsButtonToken")));
    WAIT_UNTIL(app.device().preferences().selectedMenu() == prefsSwitcher::token);
    EXPECT_EQ(focused(window), QStringList{QStringLiteral("prefsButtonToken")}) << "not left on the one tabbed to";
    WAIT_UNTIL(rings(window) == 0);

    window->close();
    ASSERT_TRUE(userOpenPreferences(app));
    WAIT_UNTIL(window->isActiveWindow());
    EXPECT_EQ(focused(window), general);
    ASSERT_TRUE(userKey(button(window, "prefsButtonGeneral"), Qt::Key_Tab));
    ASSERT_TRUE(userKeyIn(window, Qt::Key_Backtab));
    WAIT_UNTIL(ringAround(button(window, "prefsButtonGeneral")));
    window->close();
}

// A control the pointer gave the focus shows no ring; the keyboard coming back to it shows one.
TEST(KeyboardFocusRing, AClickShowsNoneAndTheKeyboardShowsIt)
{
    RunningApp app({.localTokens = 1});
    MainWindow* main = app.mainWindow();
    WAIT_UNTIL(main && main->isActiveWindow() && SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    const auto row = [](sidebarMenuItems page) {
        return RunningApp::find(QStringLiteral("sidebar.") + QString::number(SidebarMenuItems::rawValue(page)));
    };
    for (sidebarMenuItems page : {sidebarMenuItems::about, sidebarMenuItems::inExport, sidebarMenuItems::tokens}) {
        QWidget* control = row(page);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(userClick(control));
        WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == page);
        EXPECT_EQ(rings(main), 0) << control->objectName().toStdString();
        // The page shown may take the focus; given back by the program (from the inside on purpose), it still shows
        // none.
        control->setFocus(Qt::OtherFocusReason);
        WAIT_UNTIL(control->hasFocus());
        EXPECT_EQ(rings(main), 0) << control->objectName().toStdString();

        ASSERT_TRUE(userKey(control, Qt::Key_Tab));
        WAIT_UNTIL(!control->hasFocus());
        ASSERT_TRUE(userKeyIn(main, Qt::Key_Backtab));
        WAIT_UNTIL(control->hasFocus());
        WAIT_UNTIL(ringAround(control));
        EXPECT_EQ(rings(main), 1) << control->objectName().toStdString();
    }
}

} // namespace
