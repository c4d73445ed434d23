/*
 * Tests LockScreen, the window that gates the app behind a BiometricLogin, through its
 * authenticate button, keyboard handling, size and rendering. The key rows check the static
 * LockScreen::startsCheck rule and also send a real key to the button. They use a RecordingPrompt
 * that notes reasons but never answers, so a started check stays open. The fixture wires the real
 * DialogPasswordPrompt, so tests type into its dialog by object name and follow it until it
 * closes. The theme test renders light and dark palettes, checks that no text is clipped and the
 * button fits, and saves PNG files.
 */
#include "framework/preferences/LockScreen.h"

#include "framework/preferences/BiometricLogin.h"
#include "framework/preferences/DialogPasswordPrompt.h"
#include "framework/preferences/PasswordDialog.h"
#include "framework/ui/Palette.h"
#include "platform/auth/Authenticator.h"
#include "platform/events/NotificationCenter.h"
#include "tests/support/ClippedTexts.h"
#include "tests/support/FakeAuthenticator.h"
#include "tests/support/FakeClock.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitCeiling.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RecordingPrompt final : public PasswordPrompt
{
public:
    QStringList reasons;
    // Drops the answer callback, so a started check never completes and each started check adds
    // exactly one reason.
    void ask(const QString& reason, const QString&, Answer) override { reasons << reason; }
    void close() override {}
};

struct KeyRow
{
    const char* name;
    ORVANE_ROW_NAME(KeyRow)
    Qt::Key key;
    // Whether the screen's own key rule takes it; Space is the focused button's.
    bool screenStarts;
    // Whether the key, delivered to the focused button, must end up asking for the password.
    bool starts;
};

class LockScreenKeys : public ::testing::TestWithParam<KeyRow>
{
};

// The user's key goes to Authenticate, the screen's one stop: Return and Enter start the check wherever they land on
// the screen, Space presses the button; nothing else asks for the password.
TEST_P(LockScreenKeys, ReturnEnterAndSpaceStartTheCheck)
{
    const KeyRow& row = GetParam();
    // The static rule is checked apart from what actually happens, since Space starts a check
    // through the button and not through this rule.
    EXPECT_EQ(LockScreen::startsCheck(row.key), row.screenStarts);

    FakeAuthenticator authenticator;
    RecordingPrompt prompt;
    FakeClock clock;
    BiometricLogin login(authenticator, prompt, NotificationCenter::instance(), clock);
    LockScreen screen(login, nullptr);
    screen.show();
    screen.activateWindow();
    // Key events reach the focused widget only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen, waitCeilingMs));
    ASSERT_TRUE(userKey(screen.findChild<QPushButton*>(QStringLiteral("authenticateButton")), row.key));
    // Waits only when a question is expected; for other keys the event loop is run once and the
    // count must stay zero.
    if (row.starts) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !prompt.reasons.isEmpty(); }, waitCeilingMs));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(prompt.reasons.size(), row.starts ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, LockScreenKeys,
                         ::testing::Values(KeyRow{"Return", Qt::Key_Return, true, true},
                                           KeyRow{"KeypadEnter", Qt::Key_Enter, true, true},
                                           KeyRow{"Space", Qt::Key_Space, false, true},
                                           KeyRow{"Escape", Qt::Key_Escape, false, false},
                                           KeyRow{"A", Qt::Key_A, false, false}),
                         [](const ::testing::TestParamInfo<KeyRow>& info) { return std::string(info.param.name); });

struct LockScreenTest : ::testing::Test
{
    FakeAuthenticator authenticator;
    FakeClock clock;
    // dialog() is non-null while a question is open and returns to null after the prompt closes.
    DialogPasswordPrompt prompt{QStringLiteral("alice")};
    BiometricLogin login{authenticator, prompt, NotificationCenter::instance(), clock};
    LockScreen screen{login, new QLabel(QStringLiteral("Orvane"))};

    PasswordDialog* dialog() const { return prompt.dialog(); }
    // Ctrl+A selects the field's contents first, so a retry replaces the earlier wrong password
    // instead of appending to it; Return then submits.
    void type(const QString& password) const
    {
        auto* field = dialog()->findChild<QLineEdit*>(QStringLiteral("passwordField"));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(userKey(field, Qt::Key_A, Qt::ControlModifier));
        ASSERT_TRUE(userType(field, password));
        ASSERT_TRUE(userKey(field, Qt::Key_Return));
    }
};

TEST_F(LockScreenTest, TheButtonAsksForThePasswordAndUnlocks)
{
    EXPECT_EQ(screen.sizeHint(), QSize(450, 550));
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen, waitCeilingMs));
    auto* button = screen.findChild<QPushButton*>(QStringLiteral("authenticateButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->accessibleName().isEmpty());
    // The click opens the dialog synchronously, so it is available on the next line.
    ASSERT_TRUE(userClick(button));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->findChild<QLabel*>(QStringLiteral("reasonLabel"))->text(),
              QStringLiteral("Orvane is trying to access the application."));
    // The button stays disabled while a check runs and is enabled again after success.
    EXPECT_FALSE(button->isEnabled()); // one check at a time
    type(QStringLiteral("wrong"));
    // The dialog is checked for null before use, since it may briefly be gone between the failed
    // answer and the repeated question.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dialog() && dialog()->findChild<QLabel*>(QStringLiteral("problemLabel"))->isVisibleTo(dialog()); },
        waitCeilingMs));
    EXPECT_FALSE(login.isLoggedIn());
    type(QStringLiteral("right"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.isLoggedIn(); }, waitCeilingMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog() == nullptr; }, waitCeilingMs));
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(LockScreenTest, EscapeInThePromptCancelsAndStaysLocked)
{
    screen.show();
    // Return is sent to the screen itself rather than to the button.
    ASSERT_TRUE(userKeyIn(&screen, Qt::Key_Return));
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(userKeyIn(dialog(), Qt::Key_Escape));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !login.isChecking(); }, waitCeilingMs));
    EXPECT_FALSE(login.isLoggedIn());
    // Escape cancels at the prompt, so the authenticator is never called.
    EXPECT_EQ(authenticator.checks.load(), 0);
}

// The lock screen at its default size, in both themes, shows its message and button whole; the pictures are kept
// for a person to look at.
TEST_F(LockScreenTest, ShowsItsMessageWholeInBothThemes)
{
    // Each theme gets its own LockScreen that shares the fixture's login.
    for (const Theme theme : {Theme::light, Theme::dark}) {
        LockScreen shot(login, new QLabel(QStringLiteral("Orvane")));
        shot.setPalette(Palette::qpalette(theme));
        // Resizing to sizeHint and then comparing with defaultSize passes only if the two agree.
        shot.resize(shot.sizeHint());
        shot.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shot, waitCeilingMs));
        EXPECT_EQ(shot.size(), LockScreen::defaultSize);
        // Any clipped texts are joined into the failure message.
        const QStringList clipped = clippedTexts(&shot);
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
        auto* button = shot.findChild<QPushButton*>(QStringLiteral("authenticateButton"));
        ASSERT_TRUE(button);
        // The button's rectangle, mapped into screen coordinates, must lie wholly inside the
        // window.
        EXPECT_TRUE(shot.rect().contains(QRect(button->mapTo(&shot, QPoint()), button->size())));
        const QString name = theme == Theme::dark ? QStringLiteral("dark") : QStringLiteral("light");
        // The directory is created relative to the working directory.
        QDir().mkpath(QStringLiteral("screenshots"));
        EXPECT_TRUE(shot.grab().save(QStringLiteral("screenshots/lock-screen-%1.png").arg(name)));
    }
}

} // namespace
