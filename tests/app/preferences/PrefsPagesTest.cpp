/*
 * Widget tests for single preferences pages, plus a table-driven check of ShortcutRecorderRule on
 * its own. The page tests open the window at one page through PrefsFixture, act as a user would,
 * then check the fixture's hook records (coreDeviceNames, mainWindowShown, grabs), a fresh read of
 * the defaults file, and the notification sheet. The ShortcutRecording table calls
 * ShortcutRecorderRule::record directly with a grab function that always accepts the old shortcut
 * and returns the row's result for anything else. That lets each row check what is stored, which
 * shortcut survives, and how many grabs were tried, with no window involved.
 */
#include "PrefsFixture.h"
#include "app/preferences/MessagesPageRules.h"
#include "app/preferences/PrefsCheckbox.h"
#include "app/preferences/PrefsCloudView.h"
#include "app/preferences/ShortcutRecorder.h"
#include "app/preferences/ShortcutRecorderRule.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/Globals.h"
#include "framework/preferences/PreferenceKey.h"
#include "framework/ui/InputField.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserDrop.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitCeiling.h"

#include <QCheckBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class PrefsPages : public ::testing::Test, protected PrefsFixture
{
protected:
    // The page's name field is an InputField, and the inner QLineEdit is what takes the clicks and
    // keys.
    QLineEdit* nameEdit() { return find<InputField>(QStringLiteral("displayNameField"))->findChild<QLineEdit*>(); }
};

TEST_F(PrefsPages, ChangedNameReachesTheCoreLibraryWhenThePageGoes)
{
    openAt(prefsSwitcher::messages);
    // Nothing changed since launch: leaving hands nothing over.
    ASSERT_TRUE(userPickPrefsPage(window.get(), *prefs, prefsSwitcher::token));
    EXPECT_TRUE(coreDeviceNames.isEmpty());

    // Coming back rebuilds the page, which may show after the pick returns, hence the wait below.
    ASSERT_TRUE(userPickPrefsPage(window.get(), *prefs, prefsSwitcher::messages));
    // The page on screen, not only built: a user types into what is shown.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* field = find<InputField>(QStringLiteral("displayNameField"));
            return field && field->isVisible();
        },
        waitCeilingMs));
    ASSERT_TRUE(userRetypeField(nameEdit(), QStringLiteral("Desk")));
    // The edit only marks the name as changed; the core library hears of it later, when the window
    // closes.
    EXPECT_TRUE(prefs->deviceNameChange());
    EXPECT_TRUE(coreDeviceNames.isEmpty());
    window->close();
    // Closing the window hands over the new name exactly once.
    EXPECT_EQ(coreDeviceNames, QStringList{QStringLiteral("Desk")});
}

TEST_F(PrefsPages, ClearedNameStoresThePlatformName)
{
    prefs->setDisplayName(QStringLiteral("Desk"));
    openAt(prefsSwitcher::messages);
    ASSERT_TRUE(userClick(nameEdit()));
    // Select-all then Backspace empties the field, and the test expects the stored name to fall
    // back to "Linux".
    ASSERT_TRUE(userKey(nameEdit(), Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(userKey(nameEdit(), Qt::Key_Backspace));
    EXPECT_EQ(stored(PreferenceKey::displayName), QStringLiteral("Linux"));
    EXPECT_EQ(find<InputField>(QStringLiteral("displayNameField"))->text(), QStringLiteral("Linux"));
}

TEST_F(PrefsPages, TestNotificationShowsAReorderBannerForThreeSecondsEvenWhenHidden)
{
    // Notifications are hidden in preferences, yet the test button must still show the banner and
    // bring up the main window once.
    prefs->setHideNotifications(true);
    prefs->setDisplayName(QStringLiteral("Desk"));
    openAt(prefsSwitcher::messages);
    ASSERT_TRUE(userClick(find<QWidget>(QStringLiteral("testNotificationButton"))));
    EXPECT_EQ(mainWindowShown, 1);
    ASSERT_TRUE(sheet.message().has_value());
    const CKMessage& message = *sheet.message();
    EXPECT_EQ(message.type, messageTypes::drop);
    EXPECT_EQ(message.notificationText, QStringLiteral("Reordered the list"));
    EXPECT_EQ(message.deviceName(), QStringLiteral("Desk"));
    // The sender id must equal the application id read from the same defaults the fixture uses.
    EXPECT_EQ(message.senderID(), Globals::appUUID(defaults));
    EXPECT_EQ(message.count, 1);
    EXPECT_DOUBLE_EQ(sheet.duration(), 3.0);
}

TEST_F(PrefsPages, UnusableCloudAccountWarnsAndGreysTheMigrationChoiceUntilLocalIsChosen)
{
    // The fixture's accountStatus and isAccountUsable hooks both read this flag, so it must be set
    // before the page is opened.
    accountUsable = false;
    openAt(prefsSwitcher::icloud);
    auto* warning = find<QLabel>(QStringLiteral("cloudWarning"));
    auto* migrator = find<QCheckBox>(PreferenceKey::showTokenMigrator);
    ASSERT_TRUE(warning && migrator);
    EXPECT_TRUE(warning->isVisible());
    EXPECT_FALSE(migrator->isEnabled());
    EXPECT_TRUE(find<QLabel>(QStringLiteral("cloudState"))->text().contains(QStringLiteral("No Account")));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("cloudFolder"))->text().contains(dir.path()));

    // Segment 1 chooses the local keychain, which removes the warning and enables the migration
    // box.
    ASSERT_TRUE(userClick(find<QPushButton>(QStringLiteral("keychainPicker1"))));
    EXPECT_FALSE(prefs->iCloudEnabled());
    EXPECT_FALSE(warning->isVisible());
    EXPECT_TRUE(migrator->isEnabled());
}

struct ShortcutRow
{
    const char* name;
    ORVANE_ROW_NAME(ShortcutRow)
    QKeySequence recorded;
    GlobalHotkey::Result result;
    bool kept;
    // The expected number of calls to the grab function for this row.
    int grabs; // the new one, then the old one again when it failed
};

class ShortcutRecording : public ::testing::TestWithParam<ShortcutRow>
{
};

// A recorded shortcut is grabbed at once and kept only when the grab took.
TEST_P(ShortcutRecording, GrabsAtOnceAndKeepsOnlyWhatWorks)
{
    const ShortcutRow& row = GetParam();
    // The grab function below always accepts this old shortcut, so restoring it after a failed
    // grab succeeds.
    const QKeySequence old(Qt::CTRL | Qt::ALT | Qt::Key_O);
    QList<QKeySequence> grabbed;
    const auto outcome = ShortcutRecorderRule::record(row.recorded, old, [&](const QKeySequence& sequence) {
        grabbed << sequence;
        return sequence == old ? GlobalHotkey::Result::registered : row.result;
    });
    EXPECT_EQ(outcome.store, row.kept);
    // A kept recording stores only its first chord; otherwise the old shortcut stays in force.
    EXPECT_EQ(outcome.shortcut, row.kept ? ShortcutRecorderRule::firstChord(row.recorded) : old);
    // A problem message appears exactly when the recording is not kept.
    EXPECT_EQ(outcome.problem.isEmpty(), row.kept);
    EXPECT_EQ(grabbed.size(), row.grabs);
    // After a failed grab the second and last grab must be the old shortcut again.
    if (row.grabs == 2) {
        EXPECT_EQ(grabbed.back(), old);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Results, ShortcutRecording,
    ::testing::Values(
        ShortcutRow{"Registered", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), GlobalHotkey::Result::registered,
                    true, 1},
        ShortcutRow{"TakenByAnotherProgram", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K),
                    GlobalHotkey::Result::taken, false, 2},
        ShortcutRow{"NoSuchKey", QKeySequence(Qt::CTRL | Qt::Key_Launch0), GlobalHotkey::Result::invalidKey, false, 2},
        ShortcutRow{"NoGrabsOnThisDesktop", QKeySequence(Qt::CTRL | Qt::Key_K), GlobalHotkey::Result::unsupported, true,
                    1},
        ShortcutRow{"FirstChordOnly", QKeySequence(Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_L),
                    GlobalHotkey::Result::registered, true, 1},
        ShortcutRow{"BareKeyRefusedUngrabbed", QKeySequence(Qt::Key_K), GlobalHotkey::Result::registered, false, 0},
        ShortcutRow{"FunctionKeyAlone", QKeySequence(Qt::Key_F9), GlobalHotkey::Result::registered, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsPages, RecorderStoresAGrabbedShortcutAndReportsATakenOne)
{
    openAt(prefsSwitcher::general);
    auto* recorder = find<QKeySequenceEdit>(QStringLiteral("shortcutRecorder"));
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->keySequence(), AppDelegate::defaultShortcut());

    ASSERT_TRUE(userClick(recorder));
    ASSERT_TRUE(userKey(recorder, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier));
    // The grab goes through the fixture's grabShortcut hook; the test waits until it has been
    // recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grabs.isEmpty(); }, waitCeilingMs));
    const QKeySequence wanted(Qt::CTRL | Qt::SHIFT | Qt::Key_K);
    EXPECT_EQ(grabs, QList<QKeySequence>{wanted});
    EXPECT_EQ(ShortcutRecorder::stored(defaults), wanted);

    grabs.clear();
    // A taken grab makes the recorder try the new shortcut and then the old one, two grabs in all,
    // while both the file and the recorder keep Ctrl+Shift+K.
    grabResult = GlobalHotkey::Result::taken;
    recorder->clear();
    ASSERT_TRUE(userKey(recorder, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grabs.size() == 2; }, waitCeilingMs));
    EXPECT_EQ(ShortcutRecorder::stored(defaults), wanted);
    EXPECT_EQ(recorder->keySequence(), wanted);
    auto* message = find<QLabel>(QStringLiteral("shortcutMessage"));
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().contains(QStringLiteral("another program")));
}

// The recorder takes key presses only: neither dropped text nor a dropped file's link becomes its shortcut.
TEST_F(PrefsPages, RecorderTakesNoDrops)
{
    openAt(prefsSwitcher::general);
    auto* recorder = find<QKeySequenceEdit>(QStringLiteral("shortcutRecorder"));
    ASSERT_NE(recorder, nullptr);
    auto* line = recorder->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    const QKeySequence before = recorder->keySequence();
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/good.txt"))});
    file.setText(QStringLiteral("file:///tmp/good.txt"));
    QMimeData text;
    text.setText(QStringLiteral("Ctrl+Q"));
    // Neither a file link nor plain text may be accepted as a drop or change the recorder's
    // shortcut or its shown text.
    for (const QMimeData* data : {&file, &text}) {
        EXPECT_FALSE(userDrop(line, *data)) << data->text().toStdString();
        EXPECT_EQ(recorder->keySequence(), before);
        EXPECT_EQ(line->text(), before.toString(QKeySequence::NativeText));
    }
}

TEST_F(PrefsPages, WithoutKeyGrabsTheToggleCommandIsShown)
{
    // Without grabs the fixture leaves env.grabShortcut unset, so the page shows no recorder and
    // tells the user the toggle command instead.
    desktopGrabs = false;
    openAt(prefsSwitcher::general);
    EXPECT_EQ(find<QKeySequenceEdit>(QStringLiteral("shortcutRecorder")), nullptr);
    auto* message = find<QLabel>(QStringLiteral("shortcutMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().contains(QStringLiteral("orvane --toggle")));
}

TEST_F(PrefsPages, TheSecurityPageSaysWhenTheKeyringWasNotUsed)
{
    openAt(prefsSwitcher::security);
    EXPECT_EQ(find<QLabel>(QStringLiteral("keyringNotice")), nullptr);
    // Restarting drops the window, so reopening builds the security page again with keyringRefused
    // set.
    restart();
    keyringRefused = true;
    openAt(prefsSwitcher::security);
    auto* notice = find<QLabel>(QStringLiteral("keyringNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    // The notice must name both the key file and the environment setting that chooses the file
    // store.
    for (const char* part : {"keychain.key", "ORVANE_KEYCHAIN_KEYSTORE=file"})
        EXPECT_TRUE(notice->text().contains(QLatin1String(part))) << part;
}

} // namespace
