#include "PrefsFixture.h"
#include "app/preferences/LockSwitch.h"
#include "app/preferences/PrefsCheckbox.h"
#include "app/shell/KeyMonitor.h"
#include "app/shell/KeyboardEvent.h"
#include "framework/preferences/PreferenceKey.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitCeiling.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct LockRow
{
    const char* name;
    ORVANE_ROW_NAME(LockRow)
    LockSwitch::Lock lock;
    const char* key;
    std::optional<const char*> password; // none: the prompt is cancelled
    bool offAfterwards;
};

class LockOff : public ::testing::TestWithParam<LockRow>, protected PrefsFixture
{
};

// Unticking a lock asks for the owner's login; only a successful one turns the lock off.
TEST_P(LockOff, NeedsTheOwnersLogin)
{
    const LockRow& row = GetParam();
    const QString key = QString::fromLatin1(row.key);
    if (row.lock == LockSwitch::Lock::app) {
        // Unlocked for this run by an earlier login would make the question moot; the lock is on from the start.
        defaults.set(key, true);
        restart();
    }
    ASSERT_TRUE(LockSwitch::isOn(*prefs, row.lock));
    // With "Lock Orvane" on the window shows the lock screen, so drive the switch the way the page does.
    if (row.password)
        prompt.script = {QByteArray(*row.password), QByteArray(*row.password), QByteArray(*row.password)};
    LockSwitch::request(*prefs, login, row.lock, false);
    ASSERT_EQ(prompt.reasons, QStringList{LockSwitch::reason(row.lock)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !login.isChecking(); }, waitCeilingMs));
    EXPECT_EQ(LockSwitch::isOn(*prefs, row.lock), !row.offAfterwards);
    EXPECT_EQ(stored(key), !row.offAfterwards);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, LockOff,
    ::testing::Values(LockRow{"AppCancelled", LockSwitch::Lock::app, "protectApp", std::nullopt, false},
                      LockRow{"AppRefused", LockSwitch::Lock::app, "protectApp", "wrong", false},
                      LockRow{"AppAccepted", LockSwitch::Lock::app, "protectApp", "right", true},
                      LockRow{"ExportCancelled", LockSwitch::Lock::exportFunction, "protectExport", std::nullopt,
                              false},
                      LockRow{"ExportRefused", LockSwitch::Lock::exportFunction, "protectExport", "wrong", false},
                      LockRow{"ExportAccepted", LockSwitch::Lock::exportFunction, "protectExport", "right", true}),
    [](const auto& info) { return std::string(info.param.name); });

class PrefsLocks : public ::testing::Test, protected PrefsFixture
{
};

TEST_F(PrefsLocks, ExportCheckboxStaysTickedUntilTheLoginSucceeds)
{
    openAt(prefsSwitcher::security);
    auto* box = find<QCheckBox>(PreferenceKey::protectExport);
    ASSERT_TRUE(box && box->isChecked());

    ASSERT_TRUE(userClick(box)); // cancelled: empty script
    EXPECT_TRUE(box->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !login.isChecking(); }, waitCeilingMs));
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(prefs->protectExport());

    prompt.script = {QByteArray("right")};
    ASSERT_TRUE(userClick(box));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->isChecked(); }, waitCeilingMs));
    EXPECT_FALSE(prefs->protectExport());
    EXPECT_EQ(prompt.reasons.size(), 2);

    // Back on needs nobody.
    ASSERT_TRUE(userClick(box));
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(prompt.reasons.size(), 2);
}

TEST_F(PrefsLocks, LockedWindowShowsTheLockScreenAndNoPage)
{
    openAt(prefsSwitcher::security);
    auto* box = find<QCheckBox>(PreferenceKey::protectApp);
    ASSERT_NE(box, nullptr);
    // Locking with nobody logged in locks this window at once.
    ASSERT_TRUE(userClick(box));
    EXPECT_TRUE(view->isLocked());
    EXPECT_EQ(view->currentPage(), nullptr);
    ASSERT_NE(view->lockScreen(), nullptr);
    EXPECT_TRUE(view->lockScreen()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->findChildren<PrefsCheckbox*>().isEmpty(); }, waitCeilingMs));

    // Closed and opened again, still no page.
    window->close();
    restart();
    open();
    EXPECT_EQ(view->currentPage(), nullptr);
    EXPECT_EQ(window->findChildren<PrefsCheckbox*>().size(), 0);

    // The owner's login brings the page back.
    prompt.script = {QByteArray("right")};
    ASSERT_TRUE(userClick(find<QWidget>(QStringLiteral("authenticateButton"))));
    EXPECT_EQ(prompt.reasons.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.isLoggedIn(); }, waitCeilingMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->currentPage() != nullptr; }, waitCeilingMs));
    // A new run starts on the first page.
    EXPECT_EQ(view->currentPage()->objectName(), QStringLiteral("prefsGeneralView"));
    EXPECT_FALSE(view->lockScreen() && view->lockScreen()->isVisible());
}

class PrefsWindow : public ::testing::Test, protected PrefsFixture
{
};

TEST_F(PrefsWindow, ReopeningShowsThePageChosenLast)
{
    open();
    EXPECT_EQ(view->currentPage()->objectName(), QStringLiteral("prefsGeneralView"));
    ASSERT_TRUE(userPickPrefsPage(window.get(), *prefs, prefsSwitcher::energy));
    window->close();
    EXPECT_EQ(view->currentPage(), nullptr);
    open();
    ASSERT_NE(view->currentPage(), nullptr);
    EXPECT_EQ(view->currentPage()->objectName(), QStringLiteral("prefsEnergyView"));
}

TEST_F(PrefsWindow, EscapeClosesTheKeyWindowAndGivesTheMainPageItsKeysBack)
{
    KeyboardEvent keyboard(keyCache, [] { return false; });
    const QList<Keycode> tokenPageKeys{Keycode::returnKey, Keycode::escape, Keycode::upArrow, Keycode::downArrow};
    keyboard.setBlockedKeys(tokenPageKeys);
    KeyMonitor monitor(keyboard, {});
    qApp->installEventFilter(&monitor);
    PreferencesEnvironment e = env();
    // Restores the list of the main window's page, as the application does.
    e.restoreMainKeys = [&] {
        ++mainKeysRestored;
        keyboard.setBlockedKeys(tokenPageKeys);
    };
    window = std::make_unique<QWidget>(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("prefsWindow"));
    view = new PreferencesView(e, window.get());
    auto* layout = new QVBoxLayout(window.get());
    layout->addWidget(view);

    // Another window has the keyboard: Escape there leaves the preferences alone.
    QWidget other;
    other.setObjectName(QStringLiteral("mainWindow"));
    window->show();
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, waitCeilingMs));
    ASSERT_TRUE(userKeyIn(&other, Qt::Key_Escape));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(mainKeysRestored, 0);

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), waitCeilingMs));
    ASSERT_TRUE(userKeyIn(window.get(), Qt::Key_A));
    EXPECT_TRUE(window->isVisible());
    // The key filter now holds this window's own list.
    EXPECT_NE(keyboard.blockedKeys(), tokenPageKeys);
    ASSERT_TRUE(userKeyIn(window.get(), Qt::Key_Escape));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(mainKeysRestored, 1);
    EXPECT_EQ(keyboard.blockedKeys(), tokenPageKeys);
    qApp->removeEventFilter(&monitor);
}

} // namespace
