#include "framework/preferences/LockScreen.h"

#include "framework/preferences/BiometricLogin.h"
#include "framework/preferences/DialogPasswordPrompt.h"
#include "framework/preferences/PasswordDialog.h"
#include "platform/auth/Authenticator.h"
#include "platform/events/NotificationCenter.h"
#include "tests/support/FakeAuthenticator.h"
#include "tests/support/FakeClock.h"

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
    void ask(const QString& reason, const QString&, Answer) override { reasons << reason; }
    void close() override {}
};

struct KeyRow
{
    const char* name;
    Qt::Key key;
    bool starts;
};

class LockScreenKeys : public ::testing::TestWithParam<KeyRow>
{
};

TEST_P(LockScreenKeys, OnlyReturnAndEnterStartTheCheck)
{
    const KeyRow& row = GetParam();
    EXPECT_EQ(LockScreen::startsCheck(row.key), row.starts);

    FakeAuthenticator authenticator;
    RecordingPrompt prompt;
    FakeClock clock;
    BiometricLogin login(authenticator, prompt, NotificationCenter::instance(), clock);
    LockScreen screen(login, nullptr);
    screen.show();
    QTest::keyClick(&screen, row.key);
    EXPECT_EQ(prompt.reasons.size(), row.starts ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, LockScreenKeys,
                         ::testing::Values(KeyRow{"Return", Qt::Key_Return, true},
                                           KeyRow{"KeypadEnter", Qt::Key_Enter, true},
                                           KeyRow{"Escape", Qt::Key_Escape, false},
                                           KeyRow{"Space", Qt::Key_Space, false}, KeyRow{"A", Qt::Key_A, false}),
                         [](const ::testing::TestParamInfo<KeyRow>& info) { return std::string(info.param.name); });

struct LockScreenTest : ::testing::Test
{
    FakeAuthenticator authenticator;
    FakeClock clock;
    DialogPasswordPrompt prompt{QStringLiteral("alice")};
    BiometricLogin login{authenticator, prompt, NotificationCenter::instance(), clock};
    LockScreen screen{login, new QLabel(QStringLiteral("Orvane"))};

    PasswordDialog* dialog() const { return prompt.dialog(); }
    void type(const QString& password) const
    {
        auto* field = dialog()->findChild<QLineEdit*>(QStringLiteral("passwordField"));
        ASSERT_NE(field, nullptr);
        field->clear();
        QTest::keyClicks(field, password);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

TEST_F(LockScreenTest, TheButtonAsksForThePasswordAndUnlocks)
{
    EXPECT_EQ(screen.sizeHint(), QSize(450, 550));
    screen.show();
    auto* button = screen.findChild<QPushButton*>(QStringLiteral("authenticateButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->accessibleName().isEmpty());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->findChild<QLabel*>(QStringLiteral("reasonLabel"))->text(),
              QStringLiteral("Orvane is trying to access the application."));
    EXPECT_FALSE(button->isEnabled()); // one check at a time
    type(QStringLiteral("wrong"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return dialog() && dialog()->findChild<QLabel*>(QStringLiteral("problemLabel"))->isVisibleTo(dialog());
    }));
    EXPECT_FALSE(login.isLoggedIn());
    type(QStringLiteral("right"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.isLoggedIn(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog() == nullptr; }));
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(LockScreenTest, EscapeInThePromptCancelsAndStaysLocked)
{
    screen.show();
    QTest::keyClick(&screen, Qt::Key_Return);
    ASSERT_NE(dialog(), nullptr);
    QTest::keyClick(dialog(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !login.isChecking(); }));
    EXPECT_FALSE(login.isLoggedIn());
    EXPECT_EQ(authenticator.checks.load(), 0);
}

// Pictures to look at: the lock screen in both themes.
TEST_F(LockScreenTest, Screenshots)
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x36, 0x36, 0x36));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Mid, QColor(0x60, 0x60, 0x60));
    for (const bool isDark : {false, true}) {
        LockScreen shot(login, new QLabel(QStringLiteral("Orvane")));
        shot.setPalette(isDark ? dark : QApplication::palette());
        shot.resize(shot.sizeHint());
        shot.show();
        const QString name = isDark ? QStringLiteral("dark") : QStringLiteral("light");
        QDir().mkpath(QStringLiteral("screenshots"));
        EXPECT_TRUE(shot.grab().save(QStringLiteral("screenshots/lock-screen-%1.png").arg(name)));
    }
}

} // namespace
