#pragma once

// Preferences pages opened as a user opens them: the window by its menu command, a page by its button in the window's
// bar. A set-up step that took the page from the model's selection would pass where the bar offers no way there.
#include "app/preferences/PrefsPages.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/shell/RunningApp.h"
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

// Opens Preferences by its command in the main window's menu, unless it is open already, and picks `page` in its bar.
inline ::testing::AssertionResult userOpenPrefsPage(RunningApp& app, prefsSwitcher page)
{
    QWidget* window = RunningApp::find(QStringLiteral("prefsWindow"));
    if (!window || !window->isVisible()) {
        if (auto command = userMenuCommand(app.mainWindow(), QStringLiteral("preferencesAction")); !command)
            return command;
        if (!QTest::qWaitFor(
                [&] {
                    window = RunningApp::find(QStringLiteral("prefsWindow"));
                    return window && window->isVisible() && window->isActiveWindow();
                },
                waitCeilingMs))
            return ::testing::AssertionFailure() << "the Preferences window did not come to the front";
    }
    return userPickPrefsPage(window, app.device().preferences(), page);
}
