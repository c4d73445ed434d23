/*
 * Tests PreferencesUIModel, a Qt property model over the settings store, user defaults, an
 * XdgAutostart login item and the NotificationCenter. The property rows reach each setting by name
 * through the meta-object system. This checks read, write, the notify signal, valueChanged and the
 * immediate save without naming each accessor. Other tests cover first-launch storage, the empty
 * display name, direct store writes reaching the model's signals, and the autostart entry,
 * including a refused write and a missing login item. The keychain-switch rows record hooks,
 * signals, saves and notifications in one list so the order of steps is fixed.
 */
#include "framework/preferences/PreferencesUIModel.h"

#include "framework/preferences/PreferenceKey.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/events/NotificationCenter.h"
#include "platform/events/NotificationNames.h"
#include "platform/loginitems/XdgAutostart.h"

#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Owns a temporary directory that holds the defaults file and the autostart configuration for one
// test.
struct ModelFixture
{
    QTemporaryDir dir;
    UserDefaults defaults{dir.path() + QStringLiteral("/defaults.json")};
    // The launcher the entry starts must exist: /bin/true stands in for it.
    XdgAutostart autostart{dir.path() + QStringLiteral("/config"), {QStringLiteral("/bin/true")}};
};

struct PropertyRow
{
    const char* name; // the property, which is also its user-defaults key
    ORVANE_ROW_NAME(PropertyRow)
    QVariant byDefault;
    QVariant changed;
};

class PreferenceProperties : public ::testing::TestWithParam<PropertyRow>, protected ModelFixture
{
};

// Every setting: its default, a write that is stored and announced once, and a repeat that does neither.
TEST_P(PreferenceProperties, DefaultWriteAndRepeat)
{
    const PropertyRow& row = GetParam();
    // {} passes an empty set of keychain-switch hooks.
    PreferencesUIModel model(defaults, &autostart, NotificationCenter::instance(), {});
    const QMetaObject* meta = model.metaObject();
    // indexOfProperty returns -1 for an unknown name, and property(-1) is invalid, which the
    // assert below catches.
    const QMetaProperty property = meta->property(meta->indexOfProperty(row.name));
    ASSERT_TRUE(property.isValid());
    const QString key = QString::fromLatin1(row.name);
    EXPECT_EQ(property.read(&model), row.byDefault);
    EXPECT_EQ(defaults.object(key), row.byDefault);

    // Watches the property's own notify signal, whatever that signal is called.
    QSignalSpy notify(&model, property.notifySignal());
    QSignalSpy any(&model, &PreferencesUIModel::valueChanged);
    // Counts UserDefaults::changed, not written, so any change to the stored key is seen.
    QSignalSpy writes(&defaults, &UserDefaults::changed);
    ASSERT_TRUE(property.write(&model, row.changed));
    EXPECT_EQ(property.read(&model), row.changed);
    EXPECT_EQ(notify.count(), 1);
    ASSERT_EQ(any.count(), 1);
    EXPECT_EQ(any.at(0).at(0).toString(), key);
    EXPECT_GT(writes.count(), 0);
    // A separate UserDefaults reading the same path shows the value reached the file without an
    // explicit save.
    EXPECT_EQ(UserDefaults(defaults.path()).object(key), row.changed); // saved at once

    notify.clear();
    writes.clear();
    // Writing the same value again must neither notify nor touch the defaults.
    ASSERT_TRUE(property.write(&model, row.changed));
    EXPECT_EQ(notify.count(), 0);
    EXPECT_EQ(writes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PreferenceProperties,
    ::testing::Values(PropertyRow{"iCloudEnabled", true, false}, PropertyRow{"showTokenMigrator", true, false},
                      PropertyRow{"launchAtStartup", false, true}, PropertyRow{"launchAsToolbar", false, true},
                      PropertyRow{"disableDockIcon", false, true}, PropertyRow{"enableProgressbar", true, false},
                      PropertyRow{"enableToolProgressbar", true, false},
                      PropertyRow{"useProgressAnimation", true, false}, PropertyRow{"toolbarSmallIcons", false, true},
                      PropertyRow{"toolbarSmallTokens", false, true},
                      PropertyRow{"toolbarShowKeychainTxt", true, false},
                      PropertyRow{"appToBackgroundSleep", false, true},
                      PropertyRow{"enableCopyProtection", true, false}, PropertyRow{"oneClickTokenSelect", false, true},
                      PropertyRow{"tokenDisplayColumns", 2, 3},
                      PropertyRow{"tokenSelectColor", QStringLiteral("token.selected.default"),
                                  QStringLiteral("token.selected.grayblue")},
                      PropertyRow{"displayName", QStringLiteral("Linux"), QStringLiteral("Office desk")},
                      PropertyRow{"hideNotifications", false, true}, PropertyRow{"protectExport", true, false},
                      PropertyRow{"protectApp", false, true}),
    [](const ::testing::TestParamInfo<PropertyRow>& info) { return std::string(info.param.name); });

struct PreferencesUIModelTest : ::testing::Test, ModelFixture
{
};

TEST_F(PreferencesUIModelTest, FirstLaunchStoresTheWholeTable)
{
    const PreferencesUIModel model(defaults, &autostart, NotificationCenter::instance(), {});
    const QVariantMap table = PreferencesUIModel::defaultsTable();
    // The table has 21 entries, and first launch stores each of them.
    EXPECT_EQ(table.size(), 21);
    for (auto it = table.begin(); it != table.end(); ++it)
        EXPECT_TRUE(defaults.contains(it.key())) << it.key().toStdString();
    // Construction leaves the content unchanged, so the initial hash equals the current one.
    EXPECT_EQ(model.initialHash(), model.items().currentHash());
    // launchAtStartup defaults to false, so no autostart entry is created on first launch.
    EXPECT_FALSE(autostart.isEnabled());
    EXPECT_FALSE(model.loginItemEnabled());
}

TEST_F(PreferencesUIModelTest, AnEmptyDeviceNameReadsAsThePlatformName)
{
    PreferencesUIModel model(defaults, &autostart, NotificationCenter::instance(), {});
    // Set to a name first so that clearing it is a real change; the empty value then reads and
    // stores as "Linux".
    model.setDisplayName(QStringLiteral("Desk"));
    model.setDisplayName(QString());
    EXPECT_EQ(model.displayName(), QStringLiteral("Linux"));
    EXPECT_EQ(UserDefaults(defaults.path()).string(PreferenceKey::displayName), QStringLiteral("Linux"));
}

TEST_F(PreferencesUIModelTest, DirectWritesToTheStoreAreAnnouncedToo)
{
    PreferencesUIModel model(defaults, &autostart, NotificationCenter::instance(), {});
    QSignalSpy spy(&model, &PreferencesUIModel::enableProgressbarChanged);
    // Writing through items() bypasses the model's setter, yet the model still emits the property
    // signal carrying the new value.
    model.items().set(PreferenceKey::enableProgressbar, false);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.at(0).at(0).toBool());
}

TEST_F(PreferencesUIModelTest, StartAtLoginWritesAndRemovesTheAutostartEntry)
{
    PreferencesUIModel model(defaults, &autostart, NotificationCenter::instance(), {});
    // The entry file is created synchronously at entryPath.
    model.setLaunchAtStartup(true);
    EXPECT_TRUE(QFile::exists(autostart.entryPath()));
    EXPECT_TRUE(model.loginItemEnabled());
    EXPECT_TRUE(model.loginItemError().isEmpty());
    model.setLaunchAtStartup(false);
    EXPECT_FALSE(QFile::exists(autostart.entryPath()));
    EXPECT_FALSE(model.loginItemEnabled());
}

TEST_F(PreferencesUIModelTest, EveryLaunchAppliesTheStoredChoiceAgain)
{
    {
        PreferencesUIModel model(defaults, &autostart, NotificationCenter::instance(), {});
        model.setLaunchAtStartup(true);
    }
    // Removes the entry directly through XdgAutostart while the stored choice stays on.
    ASSERT_TRUE(autostart.setEnabled(false) == std::nullopt); // removed behind Orvane's back
    // Constructing the model applies the stored choice again, recreating the entry.
    const PreferencesUIModel model(defaults, &autostart, NotificationCenter::instance(), {});
    EXPECT_TRUE(autostart.isEnabled());
    EXPECT_TRUE(model.loginItemEnabled());
}

TEST_F(PreferencesUIModelTest, AStartAtLoginTheSystemRefusesIsShownNotStored)
{
    PreferencesUIModel model(defaults, &autostart, NotificationCenter::instance(), {});
    // A plain file named autostart sits where the entry's directory belongs, so writing the entry
    // fails.
    QDir().mkpath(dir.path() + QStringLiteral("/config"));
    QFile blocker(dir.path() + QStringLiteral("/config/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSignalSpy loginItem(&model, &PreferencesUIModel::loginItemChanged);
    QSignalSpy setting(&model, &PreferencesUIModel::launchAtStartupChanged);
    model.setLaunchAtStartup(true);
    // After the refusal the setting stays false in memory and in the file, only loginItemChanged
    // fires, and an error text is set.
    EXPECT_FALSE(model.launchAtStartup());
    EXPECT_FALSE(model.loginItemEnabled());
    EXPECT_FALSE(model.loginItemError().isEmpty());
    EXPECT_EQ(loginItem.count(), 1);
    EXPECT_EQ(setting.count(), 0);
    EXPECT_FALSE(UserDefaults(defaults.path()).boolValue(PreferenceKey::launchAtStartup));
    model.setLaunchAtStartup(true); // a second refusal is shown again
    EXPECT_EQ(loginItem.count(), 2);
}

TEST_F(PreferencesUIModelTest, WithoutALoginItemTheChoiceIsRefused)
{
    // Without an XdgAutostart the choice cannot be applied, so it is refused with an error.
    PreferencesUIModel model(defaults, nullptr, NotificationCenter::instance(), {});
    model.setLaunchAtStartup(true);
    EXPECT_FALSE(model.launchAtStartup());
    EXPECT_FALSE(model.loginItemError().isEmpty());
}

// The keychain switch, step by step, as one recorded sequence.
struct SwitchRow
{
    const char* name;
    ORVANE_ROW_NAME(SwitchRow)
    bool from;
    bool to;
    bool localTokens;
    bool cloudTokens;
    // Expected log in order: "announce", "save" and "core" mark the property signal, the defaults
    // write and the core hook, and "post" is the keychainSwitch notification.
    std::vector<std::string> steps;
};

class KeychainSwitch : public ::testing::TestWithParam<SwitchRow>, protected ModelFixture
{
};

TEST_P(KeychainSwitch, RunsItsStepsInOrder)
{
    const SwitchRow& row = GetParam();
    std::vector<std::string> steps;
    // Formats a step with its flag, for example "core 1".
    const auto flag = [](const char* step, bool on) { return std::string(step) + (on ? " 1" : " 0"); };
    KeychainSwitchHooks hooks;
    hooks.setCoreICloudEnabled = [&](bool on) { steps.push_back(flag("core", on)); };
    hooks.reloadTokens = [&] { steps.push_back("reload"); };
    hooks.resetCloudSetup = [&] { steps.push_back("reset"); };
    hooks.showLoadingPage = [&] { steps.push_back("loading"); };
    hooks.hasLocalTokens = [&] {
        steps.push_back("ask local");
        return row.localTokens;
    };
    hooks.hasCloudTokens = [&] {
        steps.push_back("ask cloud");
        return row.cloudTokens;
    };
    // Setting the version marks the defaults as already set up, so the stored from value is kept
    // rather than replaced by the table default.
    defaults.set(PreferenceKey::OTPPrefsVersion, 1.0);
    defaults.set(PreferenceKey::iCloudEnabled, row.from);
    PreferencesUIModel model(defaults, &autostart, NotificationCenter::instance(), hooks);

    QObject context;
    NotificationCenter::instance().observe(Notification::keychainSwitch, &context, [&](const QVariant& object) {
        steps.push_back(flag("post", object.toBool()));
    });
    QObject::connect(&model, &PreferencesUIModel::iCloudEnabledChanged, &context,
                     [&](bool on) { steps.push_back(flag("announce", on)); });
    // Only saves of the cloud setting's key enter the log.
    QObject::connect(&defaults, &UserDefaults::changed, &context, [&](const QString& key) {
        if (key == PreferenceKey::iCloudEnabled)
            steps.push_back("save");
    });

    model.setICloudEnabled(row.to);
    EXPECT_EQ(steps, row.steps);
    EXPECT_EQ(model.iCloudEnabled(), row.to);
}

// Going to local, the model announces, saves, sets core and reloads, then asks only about cloud
// tokens; ToLocalWithCloudTokens posts "post 0" because some exist. Going to cloud, it also resets
// and shows the loading page before asking about local tokens, and posts only when local tokens
// exist.
INSTANTIATE_TEST_SUITE_P(
    Steps, KeychainSwitch,
    ::testing::Values(
        SwitchRow{"ToLocalWithCloudTokens",
                  true,
                  false,
                  false,
                  true,
                  {"announce 0", "save", "core 0", "reload", "ask cloud", "post 0"}},
        SwitchRow{"ToLocalWithoutCloudTokens",
                  true,
                  false,
                  true,
                  false,
                  {"announce 0", "save", "core 0", "reload", "ask cloud"}},
        SwitchRow{"ToCloudWithLocalTokens",
                  false,
                  true,
                  true,
                  false,
                  {"announce 1", "save", "core 1", "reload", "reset", "loading", "ask local", "post 1"}},
        SwitchRow{"ToCloudWithoutLocalTokens",
                  false,
                  true,
                  false,
                  true,
                  {"announce 1", "save", "core 1", "reload", "reset", "loading", "ask local"}},
        // The same value again announces and saves nothing, but the switch itself runs again.
        SwitchRow{
            "CloudAgain", true, true, true, false, {"core 1", "reload", "reset", "loading", "ask local", "post 1"}}),
    [](const ::testing::TestParamInfo<SwitchRow>& info) { return std::string(info.param.name); });

} // namespace
