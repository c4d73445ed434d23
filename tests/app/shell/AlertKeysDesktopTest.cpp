// Alerts in the real program under a window manager take the keyboard and keep it while they are up: the user's next
// key answers them. An alert that follows a confirmation comes up while the window manager gives the keyboard back to
// the drop-down below the closed confirmation, the case that left the keys with a window the alert blocks.
#include "core/storage/KeychainWrapper.h"
#include "core/storage/TokenKeychain.h"
#include "core/token/TokenModel.h"
#include "platform/keychain/Keychain.h"
#include "tests/app/shell/RunningOrvane.h"

namespace {

struct AlertKeyRow
{
    const char* name;
    ORVANE_ROW_NAME(AlertKeyRow)
    bool deleteFails; // the keychain is gone before the delete is confirmed: the failure's alert follows
    const char* key;
    bool deleted; // the answer taken: the token is gone from the keychain
};

class AlertKeysOnTheDesktop : public RunningOrvane, public ::testing::WithParamInterface<AlertKeyRow>
{
protected:
    void SetUp() override
    {
        RunningOrvane::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(storeTokens({{"Alpha", "JBSWY3DPEHPK3PXP"}, {"Bravo", "JBSWY3DPEHPK3PXP"}}, &tokens));
        startOrvane();
        ASSERT_TRUE(waitFor([this] { return mainWindowShown() && windowManagerActive(QStringLiteral("^Orvane - ")); }))
            << appLog().toStdString();
        ASSERT_TRUE(waitFor([this] { return trayIcon().has_value(); })) << "the tray icon did not dock";
    }

    bool stored(const TokenModel& token)
    {
        Keychain keychain(profile.filePath(QStringLiteral("device")), std::nullopt, KeychainKey::Policy::fileOnly);
        return TokenKeychain{KeychainWrapper(keychain)}.holdsItemOf(token);
    }

    QList<TokenModelPtr> tokens;
};

TEST_P(AlertKeysOnTheDesktop, TheNextKeyAnswersTheAlert)
{
    const AlertKeyRow row = GetParam();
    // The drop-down, its first token chosen; the main window is out of the way.
    ASSERT_TRUE(key(QStringLiteral("alt+F4")));
    ASSERT_TRUE(waitFor([this] { return !mainWindowShown(); }));
    ASSERT_TRUE(key(QStringLiteral("shift+alt+ctrl+o")));
    ASSERT_TRUE(waitFor([this] { return dropDownShown() && hasKeyboard(QStringLiteral("^Orvane tokens$")); }))
        << appLog().toStdString();

    ASSERT_TRUE(key(QStringLiteral("Delete")));
    ASSERT_TRUE(waitFor([this] { return hasKeyboard(QStringLiteral("^Delete Token\\?$")); })) << appLog().toStdString();
    const QString db = profile.filePath(QStringLiteral("device/keychain.db"));
    if (row.deleteFails) {
        ASSERT_TRUE(QFile::rename(db, db + QStringLiteral(".away")));
        ASSERT_TRUE(key(QStringLiteral("Return")));
        ASSERT_TRUE(waitFor([this] { return windowShown(QStringLiteral("^Keychain cannot be opened$")); }));
        // The window manager gave the keyboard back to the drop-down about a second after the alert came up; once
        // that has passed, the alert has it again.
        QDeadlineTimer settled(2000);
        waitFor([&] { return settled.hasExpired(); });
        ASSERT_TRUE(waitFor([this] { return hasKeyboard(QStringLiteral("^Keychain cannot be opened$")); }))
            << "the alert lost the keyboard";
    }
    const QString alert =
        row.deleteFails ? QStringLiteral("^Keychain cannot be opened$") : QStringLiteral("^Delete Token\\?$");
    ASSERT_TRUE(key(QString::fromLatin1(row.key)));
    EXPECT_TRUE(waitFor([&] { return !windowShown(alert); })) << "the key did not answer the alert";
    EXPECT_TRUE(waitFor([this] { return hasKeyboard(QStringLiteral("^Orvane tokens$")); }))
        << "the keyboard did not come back to the drop-down";
    if (row.deleteFails) {
        ASSERT_TRUE(QFile::rename(db + QStringLiteral(".away"), db));
    }
    EXPECT_EQ(stored(*tokens.first()), !row.deleted);
    EXPECT_TRUE(stored(*tokens.last()));
}

INSTANTIATE_TEST_SUITE_P(Alerts, AlertKeysOnTheDesktop,
                         ::testing::Values(AlertKeyRow{"ConfirmationReturnDeletes", false, "Return", true},
                                           AlertKeyRow{"ConfirmationEscapeKeeps", false, "Escape", false},
                                           AlertKeyRow{"FailedDeleteAlertReturn", true, "Return", false},
                                           AlertKeyRow{"FailedDeleteAlertEscape", true, "Escape", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
