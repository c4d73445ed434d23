// The offer to move tokens left in the other keychain, in the program as it is assembled: every way out but
// "Open Migrator" leaves the user where they were, and its question wraps at the alert's width.
#include "core/storage/TokenUIModel.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/app/shell/UserTabTo.h"
#include "tests/support/ClippedTexts.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/UserMenu.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

enum class WayOut { cancel, escape, close };

struct WayOutCase
{
    ORVANE_ROW_NAME(WayOutCase)
    const char* name;
    WayOut way;
};

constexpr WayOutCase kWaysOut[] = {{"Cancel", WayOut::cancel}, {"Escape", WayOut::escape}, {"Close", WayOut::close}};

// The alert that offers the move, whichever presenter shows it.
QWidget* prompt()
{
    QAbstractButton* open = RunningApp::button(QStringLiteral("Open Migrator"));
    return open ? open->window() : nullptr;
}

class MigrationPrompt : public ::testing::TestWithParam<WayOutCase>
{
protected:
    // On the cloud keychain with one token, then switched to the local one, which leaves that token behind. The
    // local keychain holds a token too, so the switch itself does not send the user to the welcome page.
    void switchAwayFromATokenInTheCloud()
    {
        WAIT_UNTIL(SidebarMenu::shared().selectedMenu() != sidebarMenuItems::loading);
        app.device().tokens().saveToken(TokenModel::make(
            QStringLiteral("dave"), QStringLiteral("Mail"), tokenPeriods::standard, tokenDigits::standard,
            tokenAlgorithms::standard, 0, QStringLiteral("MFRGGZDFMZTWQ2LK"), 0));
        app.device().tokens().saveToken(TokenModel::make(
            QStringLiteral("carol"), QStringLiteral("Bank"), tokenPeriods::standard, tokenDigits::standard,
            tokenAlgorithms::standard, 0, QStringLiteral("JBSWY3DPEHPK3PXQ"), 1));
        WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
        ASSERT_TRUE(userOpenPage(app, sidebarMenuItems::about));
        app.device().preferences().setICloudEnabled(false);
        WAIT_UNTIL(prompt() != nullptr);
        ASSERT_EQ(app.device().tokens().tokenListIds().size(), 1);
        page = SidebarMenu::shared().selectedMenu();
    }

    RunningApp app{{{{QStringLiteral("iCloudEnabled"), true}}, true}};
    sidebarMenuItems page = sidebarMenuItems::none;
};

TEST_P(MigrationPrompt, LeavesTheUserWhereTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(switchAwayFromATokenInTheCloud());
    QWidget* box = prompt();
    QStringList texts;
    for (QLabel* label : box->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("Migrate Cloud Tokens?"))) << texts.join(u'|').toStdString();
    QAbstractButton* cancel = RunningApp::button(QStringLiteral("Cancel"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->window(), box);

    switch (GetParam().way) {
    case WayOut::cancel:
        ASSERT_TRUE(userClick(cancel));
        break;
    case WayOut::escape:
        WAIT_UNTIL(box->isActiveWindow());
        ASSERT_TRUE(userKeyIn(box, Qt::Key_Escape));
        break;
    case WayOut::close:
        box->close();
        break;
    }
    WAIT_UNTIL(prompt() == nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(SidebarMenu::shared().selectedMenu(), page);
    EXPECT_TRUE(app.device().preferences().showTokenMigrator()) << "only the box asks not to be asked again";
}

// The dialog wraps the question at its own width, as whole words, with no line broken early.
TEST_F(MigrationPrompt, WrapsItsTextAtTheAlertsWidth)
{
    ASSERT_NO_FATAL_FAILURE(switchAwayFromATokenInTheCloud());
    QWidget* box = prompt();
    auto* message = box->findChild<QLabel*>(QStringLiteral("alertMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("You have disabled the Cloud Keychain, but we have found Cloud Tokens in "
                                              "your account. Do you want to Migrate these tokens?"));
    EXPECT_TRUE(message->wordWrap());
    const QStringList clipped = clippedTexts(box);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
    ASSERT_TRUE(userClick(RunningApp::button(QStringLiteral("Cancel"))));
    WAIT_UNTIL(prompt() == nullptr);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, MigrationPrompt, ::testing::ValuesIn(kWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MigrationPrompt, OpenMigratorOpensTheMovePageOnTheCloudTab)
{
    ASSERT_NO_FATAL_FAILURE(switchAwayFromATokenInTheCloud());
    std::optional<int> tab;
    QObject context;
    QObject::connect(&SidebarMenu::shared(), &SidebarMenu::tabSelectChanged, &context, [&tab] {
        if (!tab)
            tab = SidebarMenu::shared().tabSelect();
    });
    ASSERT_TRUE(userClick(RunningApp::button(QStringLiteral("Open Migrator"))));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::migrator);
    EXPECT_EQ(tab, 1) << "the move page opens on the tab of the keychain left behind";
}

// The offer to move local tokens follows a switch to the cloud; undone, by whichever way, the offer goes with it
// and nothing of it is left on screen or acted on.
enum class Undo { signInSheetReturn, preferencesLocal, menuCommand };

struct UndoCase
{
    ORVANE_ROW_NAME(UndoCase)
    const char* name;
    Undo undo;
};

constexpr UndoCase kUndos[] = {{"ReturnOnTheSignInSheet", Undo::signInSheetReturn},
                               {"PreferencesLocal", Undo::preferencesLocal},
                               {"UseLocalKeychainCommand", Undo::menuCommand}};

class MigrationOfferUndone : public ::testing::TestWithParam<UndoCase>
{
};

TEST_P(MigrationOfferUndone, GoesWithItsSwitch)
{
    RunningAppOptions options;
    options.localTokens = 1;
    RunningApp app{options};
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    ASSERT_TRUE(userOpenPrefsPage(app, prefsSwitcher::icloud));
    WAIT_UNTIL(RunningApp::find<QAbstractButton>(QStringLiteral("keychainPicker0")) != nullptr);
    ASSERT_TRUE(userClick(RunningApp::find<QAbstractButton>(QStringLiteral("keychainPicker0"))));
    // Without an account the offer waits for the sign-in sheet's answer.
    QWidget* sheet = nullptr;
    WAIT_UNTIL((sheet = RunningApp::find(QStringLiteral("cloudSignInSheet"))) != nullptr);
    WAIT_UNTIL(app.device().accountAnswered());

    switch (GetParam().undo) {
    case Undo::signInSheetReturn: {
        auto* local = RunningApp::find<QAbstractButton>(QStringLiteral("useLocalKeychain"));
        ASSERT_NE(local, nullptr);
        sheet->activateWindow();
        ASSERT_TRUE(userTabTo(local));
        ASSERT_TRUE(userKey(local, Qt::Key_Return));
        break;
    }
    case Undo::preferencesLocal:
        app.device().preferences().setICloudEnabled(false);
        break;
    case Undo::menuCommand: {
        // The sheet holds the main window and its menus; the Preferences window, still open, takes the command's
        // keys once the user brings it forward.
        QWidget* prefs = RunningApp::find(QStringLiteral("prefsWindow"));
        ASSERT_NE(prefs, nullptr);
        prefs->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(prefs, waitCeilingMs));
        ASSERT_TRUE(userKeyIn(prefs, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier));
    } break;
    }
    WAIT_UNTIL(!app.device().preferences().iCloudEnabled());
    WAIT_UNTIL(prompt() == nullptr);
    WAIT_UNTIL(RunningApp::find(QStringLiteral("cloudSignInSheet")) == nullptr);
    QCoreApplication::processEvents();
    EXPECT_NE(SidebarMenu::shared().selectedMenu(), sidebarMenuItems::migrator);
    EXPECT_TRUE(app.device().preferences().showTokenMigrator());
    app.delegate().closeAboutAndPreferencesWindows();
}

INSTANTIATE_TEST_SUITE_P(Ways, MigrationOfferUndone, ::testing::ValuesIn(kUndos),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
