// The Preferences bar shows one chosen page: its focus ring is where the keyboard focus is, and stays on a button
// only while the keyboard put it there. A click or a reopening moves it to the chosen page's button.
#include "app/preferences/PrefsMenuButton.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/WaitUntil.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The bar's buttons that show a focus ring.
QStringList ringed(QWidget* window)
{
    QStringList names;
    for (const PrefsMenuButton* button : window->findChildren<PrefsMenuButton*>())
        if (button->hasFocus())
            names.append(button->objectName());
    return names;
}

PrefsMenuButton* button(QWidget* window, const char* name)
{
    return window->findChild<PrefsMenuButton*>(QString::fromLatin1(name));
}

TEST(PreferencesBar, OnlyTheChosenPagesButtonLooksChosen)
{
    RunningApp app;
    app.delegate().showPreferencesWindow();
    QWidget* window = nullptr;
    WAIT_UNTIL((window = RunningApp::find(QStringLiteral("prefsWindow"))) != nullptr);
    window->activateWindow();
    WAIT_UNTIL(window->isActiveWindow());
    const QStringList general{QStringLiteral("prefsButtonGeneral")};
    EXPECT_EQ(ringed(window), general);

    QTest::mouseClick(button(window, "prefsButtonSecurity"), Qt::LeftButton);
    WAIT_UNTIL(app.device().preferences().selectedMenu() == prefsSwitcher::security);
    EXPECT_EQ(ringed(window), QStringList{QStringLiteral("prefsButtonSecurity")}) << "the click moved the choice";

    // Tab walks the bar: the ring goes where the keyboard goes, and Space chooses there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(ringed(window), QStringList{QStringLiteral("prefsButtonEnergy")});
    EXPECT_EQ(app.device().preferences().selectedMenu(), prefsSwitcher::security);
    QTest::mouseClick(button(window, "prefsButtonToken"), Qt::LeftButton);
    WAIT_UNTIL(app.device().preferences().selectedMenu() == prefsSwitcher::token);
    EXPECT_EQ(ringed(window), QStringList{QStringLiteral("prefsButtonToken")}) << "not left on the one tabbed to";

    window->close();
    app.delegate().showPreferencesWindow();
    WAIT_UNTIL(window->isActiveWindow());
    EXPECT_EQ(ringed(window), general);
}

} // namespace
