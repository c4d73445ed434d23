// A login check that cannot run, in the program as it is assembled: "Authenticate" on the lock screen and "Authorize
// Export" on the locked export each say why, in PAM's words, instead of doing nothing visible.
#include "app/navigation/SidebarMenu.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/PamWords.h"
#include "tests/support/TestPam.h"
#include "tests/support/UserClick.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <security/pam_appl.h>

namespace {

// Where the user asks to log in: the lock screen's "Authenticate" button, or the locked export's
// "Authorize Export" button.
enum class Place { lockScreen, exportGate };

struct LoginRow
{
    const char* name;
    ORVANE_ROW_NAME(LoginRow)
    Place place;
    QByteArray stack; // the "orvane" service file; null: the folder has none
    int pamStatus;    // PAM's words for it end the message; 0: `answer` does
    const char* answer;
};

// Each test gets its own empty temporary folder, which the app is pointed at as its PAM
// configuration folder.
class LoginUnavailable : public ::testing::TestWithParam<LoginRow>
{
protected:
    QTemporaryDir pamDir;
};

TEST_P(LoginUnavailable, SaysWhyWhereTheUserAskedToLogIn)
{
    const LoginRow& row = GetParam();
    // Only rows with a stack get a service file, so the rows without one leave the folder empty
    // and the login check has no "orvane" service to load.
    if (!row.stack.isNull()) {
        QFile service(pamDir.filePath(QStringLiteral("orvane")));
        ASSERT_TRUE(service.open(QIODevice::WriteOnly));
        service.write(row.stack);
    }
    const bool lockScreen = row.place == Place::lockScreen;
    // The lock-screen rows lock the whole app with protectApp; the export rows lock only the
    // export with protectExport.
    RunningApp app({.defaults = {{lockScreen ? QStringLiteral("protectApp") : QStringLiteral("protectExport"), true}},
                    .localTokens = 1,
                    .pamConfigDir = pamDir.path()});

    QString buttonName = QStringLiteral("authenticateButton");
    if (lockScreen) {
        ASSERT_TRUE(app.mainWindow()->lockScreenShown());
    } else {
        // The export gate is reached only after the tokens page has come up: tab 1, then the
        // in-export page, whose locked form offers its own button.
        auto& menu = SidebarMenu::shared();
        WAIT_UNTIL(menu.selectedMenu() == sidebarMenuItems::tokens);
        menu.setTabSelect(1);
        menu.navigate(sidebarMenuItems::inExport);
        buttonName = QStringLiteral("authorizeExportButton");
    }
    QAbstractButton* button = nullptr;
    WAIT_UNTIL((button = RunningApp::find<QAbstractButton>(buttonName)));
    ASSERT_TRUE(userClick(button));

    // A stack that loads asks for the password first and answers only then.
    if (!row.stack.isNull()) {
        QDialog* prompt = nullptr;
        WAIT_UNTIL((prompt = RunningApp::find<QDialog>(QStringLiteral("passwordDialog"))));
        // The text is set straight into the field, since an empty field leaves OK disabled; the
        // row's stack answers the same way whatever the password.
        prompt->findChild<QLineEdit*>(QStringLiteral("passwordField"))->setText(QStringLiteral("secret"));
        ASSERT_TRUE(userClick(prompt->findChild<QAbstractButton*>(QStringLiteral("okButton"))));
    }
    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()));
    EXPECT_EQ(alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text(),
              QStringLiteral("Login Check Not Available"));
    const QString message = alert->findChild<QLabel*>(QStringLiteral("alertMessage"))->text().simplified();
    // The expected end of the message, e.g. a no-service row expects `PAM service "orvane" in
    // <folder>: no such service file`.
    const QString answer = row.pamStatus ? pamWords(row.pamStatus) : QString::fromLatin1(row.answer);
    EXPECT_TRUE(message.contains(QStringLiteral("PAM service \"orvane\" in %1: %2").arg(pamDir.path(), answer)))
        << message.toStdString();
    // The alert takes the password prompt's place, so no prompt is left waiting.
    EXPECT_EQ(RunningApp::find<QDialog>(QStringLiteral("passwordDialog")), nullptr);

    ASSERT_TRUE(userClick(alert->findChild<QAbstractButton*>(QStringLiteral("alertButton0"))));
    WAIT_UNTIL(RunningApp::shownAlert() == nullptr);
    // Dismissing the alert must not unlock anything: the same button is still offered.
    EXPECT_NE(RunningApp::find<QAbstractButton>(buttonName), nullptr) << "still locked, the way in still offered";
}

// Only the auth step fails, with PAM_SYSTEM_ERR; the account step passes, so the error reported
// comes from auth.
const QByteArray errorAnswer = pamAuthAnswering(PAM_SYSTEM_ERR) + "account required pam_permit.so\n";

// Both places crossed with both failures; each row's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(
    Places, LoginUnavailable,
    ::testing::Values(LoginRow{"LockScreenErrorAnswer", Place::lockScreen, errorAnswer, PAM_SYSTEM_ERR, ""},
                      LoginRow{"LockScreenNoService", Place::lockScreen, QByteArray(), 0, "no such service file"},
                      LoginRow{"ExportGateErrorAnswer", Place::exportGate, errorAnswer, PAM_SYSTEM_ERR, ""},
                      LoginRow{"ExportGateNoService", Place::exportGate, QByteArray(), 0, "no such service file"}),
    [](const ::testing::TestParamInfo<LoginRow>& info) { return std::string(info.param.name); });

} // namespace
