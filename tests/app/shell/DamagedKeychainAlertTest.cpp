// A keychain that does not open, on a profile without a cloud account: the alert says what to put back and nothing
// of a sync this profile does not have, and it stands over the main window rather than behind it.
#include "tests/app/shell/RunningApp.h"
#include "tests/support/WaitUntil.h"

#include <QDialog>
#include <QLabel>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(DamagedKeychain, TheAlertOfAProfileWithoutACloudAccountLeavesSyncOut)
{
    RunningApp running({.localTokens = 2, .keyLost = true});

    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()));
    EXPECT_EQ(alert->findChild<QLabel*>(u"alertTitle"_s)->text(), u"Keychain cannot be opened"_s);
    QString words;
    for (const QLabel* label : alert->findChildren<QLabel*>())
        words += label->text() + u'\n';
    EXPECT_TRUE(words.contains(u"keychain.key"_s)) << words.toStdString();
    EXPECT_FALSE(words.contains(u"synchronisation"_s)) << words.toStdString();
    alert->reject();
    WAIT_UNTIL(!RunningApp::shownAlert());
}

// The load that finds the damage runs while the main window is still being built and not yet shown.
TEST(DamagedKeychain, TheStartUpAlertStandsOverTheMainWindow)
{
    RunningApp running({.localTokens = 2, .keyLost = true});

    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()));
    ASSERT_TRUE(running.mainWindow());
    EXPECT_TRUE(running.mainWindow()->isVisible());
    EXPECT_EQ(alert->parentWidget(), running.mainWindow());
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    alert->reject();
    WAIT_UNTIL(!RunningApp::shownAlert());
}

} // namespace
