#pragma once

// Preferences pages opened as a user opens them: the window by its menu command, a page by its button in the window's
// bar; About by its menu command too. A set-up step that took the page from the model's selection would pass where the
// bar offers no way there.
#include "app/preferences/PrefsPages.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserMenu.h"
#include "tests/support/WaitCeiling.h"

#include <QAbstractButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Clicks the button of `page` in the bar of `window`, a Preferences window on screen, and waits for `prefs` to show
// the page.
inline ::testing::AssertionResult userPickPrefsPage(QWidget* window, const PreferencesUIModel& prefs,
                                                    prefsSwitcher page)
{
    if (!window)
        return ::testing::AssertionFailure() << "no Preferences window";
    const QString name = PrefsPages::buttonName(page);
    QAbstractButton* button = nullptr;
    if (!QTest::qWaitFor([&] { return (button = window->findChild<QAbstractButton*>(name)) && button->isVisible(); },
                         waitCeilingMs))
        return ::testing::AssertionFailure() << "the Preferences bar shows no " << name.toStdString();
    if (auto clicked = userClick(button); !clicked)
        return clicked;
    if (!QTest::qWaitFor([&] { return prefs.selectedMenu() == page; }, waitCeilingMs))
        return ::testing::AssertionFailure() << name.toStdString() << " clicked, its page did not open";
    return ::testing::AssertionSuccess();
}

// Gives the command named `actionName` from the main window's menu and waits for the window named `windowName` to come
// to the front.
inline ::testing::AssertionResult userOpenWindowByCommand(RunningApp& app, const QString& actionName,
                                                          const QString& windowName)
{
    if (!QTest::qWaitFor([&] { return app.mainWindow() && app.mainWindow()->isVisible(); }, waitCeilingMs))
        return ::testing::AssertionFailure() << "the main window, whose menu holds the command, is not on screen";
    if (auto command = userMenuCommand(app.mainWindow(), actionName); !command)
        return command;
    if (!QTest::qWaitFor(
            [&] {
                QWidget* window = RunningApp::find(windowName);
                return window && window->isVisible() && window->isActiveWindow();
            },
            waitCeilingMs))
        return ::testing::AssertionFailure() << windowName.toStdString() << " did not come to the front";
    return ::testing::AssertionSuccess();
}

// Opens Preferences, or About, by its command in the main window's menu and waits for it to come to the front.
inline ::testing::AssertionResult userOpenPreferences(RunningApp& app)
{
    return userOpenWindowByCommand(app, QStringLiteral("preferencesAction"), QStringLiteral("prefsWindow"));
}
inline ::testing::AssertionResult userOpenAbout(RunningApp& app)
{
    return userOpenWindowByCommand(app, QStringLiteral("aboutAction"), QStringLiteral("aboutWindow"));
}

// Opens Preferences by its command in the main window's menu, unless it is open already, and picks `page` in its bar.
inline ::testing::AssertionResult userOpenPrefsPage(RunningApp& app, prefsSwitcher page)
{
    QWidget* window = RunningApp::find(QStringLiteral("prefsWindow"));
    if (!window || !window->isVisible()) {
        if (auto opened = userOpenPreferences(app); !opened)
            return opened;
        window = RunningApp::find(QStringLiteral("prefsWindow"));
    }
    return userPickPrefsPage(window, app.device().preferences(), page);
}
