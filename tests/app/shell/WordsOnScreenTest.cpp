// Words the running application shows where the user meets them: every line of the Move Tokens help, what cannot
// happen said before the user is asked to confirm it, and why a typed secret cannot be saved.
#include "app/migration/KeychainMigrator.h"
#include "app/navigation/SidebarMenu.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/ClippedTexts.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Move Tokens from the sidebar, and its local keychain's tab clicked.
QWidget* openLocalMoveTab(RunningApp& running)
{
    // The helper returns a pointer, and gtest's ASSERT macros only work in functions returning
    // void, so each step uses EXPECT and lets the caller's ASSERT_NE on the result stop the test.
    // The sidebar must first have settled on the tokens page before the migrator page is opened.
    EXPECT_TRUE(QTest::qWaitFor([&] { return SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens; },
                                waitCeilingMs));
    EXPECT_TRUE(userOpenPage(running, sidebarMenuItems::migrator));
    QTabWidget* tabs = nullptr;
    // The lookup is assigned inside the predicate, so `tabs` keeps the last result. It is non-null
    // exactly when the wait succeeded, and the null check below turns a failed wait into a null
    // return.
    EXPECT_TRUE(QTest::qWaitFor([&] { return (tabs = RunningApp::find<QTabWidget>(QStringLiteral("keychainTabs"))); },
                                waitCeilingMs));
    if (!tabs)
        return nullptr;
    // Index 1 is the second tab. The wait asks for the page to be visible as well as found,
    // because a tab's page can exist while hidden behind the other one.
    EXPECT_TRUE(userPickTab(tabs, 1));
    QWidget* tab = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return (tab = RunningApp::find(QStringLiteral("localKeychainTab"))) && tab->isVisible(); },
        waitCeilingMs));
    return tab;
}

QString alertTitle(const QDialog* alert)
{
    const auto* title = alert->findChild<QLabel*>(QStringLiteral("alertTitle"));
    // An alert without an "alertTitle" label gives an empty string, so the comparison fails with
    // both texts printed instead of dereferencing null.
    return title ? title->text() : QString();
}

TEST(WordsOnScreen, TheMoveHelpShowsEveryLineOfItsTexts)
{
    RunningApp running({.localTokens = 1});
    QWidget* tab = openLocalMoveTab(running);
    ASSERT_NE(tab, nullptr);
    auto* help = tab->findChild<QAbstractButton*>(QStringLiteral("migrationHelp"));
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(userClick(help));
    QWidget* popover = nullptr;
    WAIT_UNTIL((popover = RunningApp::find(QStringLiteral("migrationHelpPopover"))));
    // The popover is only found once it is exposed, so its labels have their shown geometry before
    // clippedTexts measures them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover, waitCeilingMs));

    const QStringList clipped = clippedTexts(popover);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
    QStringList texts;
    for (const QLabel* label : popover->findChildren<QLabel*>())
        texts.append(label->text());
    // The labels are joined with a blank because one sentence may be split across labels; the
    // phrase is then found wherever the split falls.
    EXPECT_TRUE(texts.join(u' ').contains(QStringLiteral("switched off in Orvane's preferences.")));
    for (const QString& text : std::as_const(texts))
        EXPECT_FALSE(text.contains(QStringLiteral("  "))) << text.toStdString();
    popover->close();
}

// Without a cloud account there is no Cloud Keychain to move into: the user hears that instead of a question whose
// "yes" would end in it.
TEST(WordsOnScreen, WithoutACloudAccountTheMoveSaysSoBeforeAskingForConfirmation)
{
    RunningApp running({.localTokens = 1});
    QWidget* tab = openLocalMoveTab(running);
    ASSERT_NE(tab, nullptr);
    auto* move = tab->findChild<QAbstractButton*>(QStringLiteral("moveButton"));
    ASSERT_NE(move, nullptr);
    // The move button may start disabled; clicking before it is enabled would not start the move.
    WAIT_UNTIL(move->isEnabled());
    ASSERT_TRUE(userClick(move));

    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()));
    EXPECT_EQ(alertTitle(alert), QStringLiteral("No Cloud Account"));
    auto* ok = alert->findChild<QAbstractButton*>(QStringLiteral("alertButton0"));
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(userClick(ok));
    WAIT_UNTIL(!RunningApp::shownAlert());
    // The count is still 1 after OK, which shows the alert ended the move without taking the token
    // out of the local keychain.
    EXPECT_EQ(running.device().migrator().localTokenCount(), 1);
}

struct SecretCase
{
    ORVANE_ROW_NAME(SecretCase)
    const char* name;
    const char* typed;
    const char* note; // empty: none shows
};

// "Sound" is typed in lower case with blanks and expects no note, so the form must accept both.
constexpr SecretCase kSecrets[] = {
    {"Padded", "JBSWY3DPEHPK3PXP====",
     "Leave out the \"=\" at the end: the secret may hold only the letters A to Z and the digits 2 to 7."},
    {"OtherSign", "JBSWY3DP!HPK3PXP", "The secret may hold only the letters A to Z and the digits 2 to 7."},
    {"Short", "JBSWY3DPE", "The secret is not valid Base32: its length does not fit a whole number of bytes."},
    {"Sound", "jbsw y3dp ehpk 3pxp", ""},
};

class AddFormSecret : public ::testing::TestWithParam<SecretCase>
{
};

// "Add Token" greys for a secret it cannot save, and the line under the secret says why.
TEST_P(AddFormSecret, SaysUnderTheFieldWhyItCannotBeSaved)
{
    const SecretCase& row = GetParam();
    RunningApp running;
    // Opening a page while the sidebar still shows loading could be overtaken by the startup
    // selection.
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() != sidebarMenuItems::loading);
    ASSERT_TRUE(userOpenPage(running, sidebarMenuItems::addToken));
    QLineEdit* issuer = nullptr;
    WAIT_UNTIL((issuer = RunningApp::find<QLineEdit>(QStringLiteral("issuerField"))));
    auto* note = RunningApp::find<QLabel>(QStringLiteral("secretNote"));
    // Before anything is typed, the label must not exist at all; an empty label would also fail
    // here.
    EXPECT_EQ(note, nullptr) << "a note before anything was typed";
    ASSERT_TRUE(userTypeInField(issuer, QStringLiteral("Example")));
    ASSERT_TRUE(userTypeInField(RunningApp::find<QLineEdit>(QStringLiteral("usernameField")), QStringLiteral("alice")));
    auto* secret = RunningApp::find<QLineEdit>(QStringLiteral("secretField"));
    ASSERT_NE(secret, nullptr);
    ASSERT_TRUE(userTypeInField(secret, QString::fromUtf8(row.typed)));

    auto* add = RunningApp::find<QAbstractButton>(QStringLiteral("addTokenButton"));
    ASSERT_NE(add, nullptr);
    const QString expected = QString::fromUtf8(row.note);
    // The wait is on the button's state, which is enabled exactly when no note is expected.
    // "Short" waits for a greyed button and "Sound" for an enabled one.
    WAIT_UNTIL(add->isEnabled() == expected.isEmpty());
    note = RunningApp::find<QLabel>(QStringLiteral("secretNote"));
    // A missing label counts as empty text, so "Sound" passes only when no note shows.
    EXPECT_EQ(note ? note->text() : QString(), expected);
    if (note) {
        // The whole window is checked because a note in the layout can squeeze other labels as
        // well as itself.
        const QStringList clipped = clippedTexts(note->window());
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
    }
}

// The row's name becomes the test's name, for example WordsOnScreen/AddFormSecret.Padded.
INSTANTIATE_TEST_SUITE_P(WordsOnScreen, AddFormSecret, ::testing::ValuesIn(kSecrets),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
