/*
 * Tests PreferenceWrapper, an in-memory settings store over a UserDefaults file, seeded from the
 * PreferencesUIModel defaults table. Each table row seeds the file, builds a store and runs an
 * action. It counts UserDefaults::written signals at creation and during the action, then runs an
 * optional check against both the store and the file. Further tests cover the content hash,
 * retrying a failed save, and get/set running concurrently on two threads. Each test uses its own
 * temporary directory, so the defaults file starts absent.
 */
#include "framework/preferences/PreferenceWrapper.h"

#include "framework/preferences/PreferenceKey.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "platform/defaults/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Built on first use: the table's texts are constants of other files, not yet made during static start-up.
const QVariantMap& table()
{
    static const QVariantMap defaults = PreferencesUIModel::defaultsTable();
    return defaults;
}
// Binding a reference needs only the object's address, not its constructed value, so unlike the
// table this can be done at start-up.
const QString& kVersion = PreferenceKey::OTPPrefsVersion;

struct Row
{
    const char* name;
    ORVANE_ROW_NAME(Row)
    // What the user defaults hold before the store is created.
    std::function<void(UserDefaults&)> stored;
    // Writes expected while the store is constructed: one for a first launch, none once the
    // version key exists.
    int writesAtCreation;
    // What happens once the store is up, and how many writes of the defaults file that causes (a save is one write).
    std::function<void(PreferenceWrapper&)> act;
    int writesByAct;
    // An empty function means the row checks only the write counts.
    std::function<void(const PreferenceWrapper&, const UserDefaults&)> check;
};

// Builds and discards a store, leaving the first-launch state written so the row's own store sees
// a second start.
void createOnce(UserDefaults& defaults)
{
    const PreferenceWrapper first(defaults, table(), kVersion);
}

void nothing(PreferenceWrapper&) {}

// With an empty file, creation writes the version 1.0 and each table key in a single write.
const Row kRows[] = {
    {"FirstLaunchWritesEveryEntry", [](UserDefaults&) {}, 1, nothing, 0,
     [](const PreferenceWrapper&, const UserDefaults& d) {
         EXPECT_DOUBLE_EQ(d.doubleValue(kVersion), 1.0);
         for (auto it = table().begin(); it != table().end(); ++it)
             EXPECT_TRUE(d.contains(it.key())) << it.key().toStdString();
     }},
    {"SecondStartWritesNothing", createOnce, 0, nothing, 0, {}},
    {"OnlyThePresenceOfTheVersionCounts", [](UserDefaults& d) { d.set(kVersion, 7.5); }, 0, nothing, 0,
     [](const PreferenceWrapper& p, const UserDefaults&) { EXPECT_DOUBLE_EQ(p.get<double>(kVersion), 7.5); }},
    {"MissingKeyKeepsItsDefaultAndIsWrittenAtTheNextChange",
     [](UserDefaults& d) {
         createOnce(d);
         // With protectExport removed, creation does not write it back; the store still reads the
         // table default true, and the next save writes the key along with protectApp in one
         // write.
         d.remove(PreferenceKey::protectExport);
     },
     0, [](PreferenceWrapper& p) { p.set(PreferenceKey::protectApp, true), p.save(); }, 1,
     [](const PreferenceWrapper& p, const UserDefaults& d) {
         EXPECT_TRUE(p.get<bool>(PreferenceKey::protectExport));
         EXPECT_TRUE(d.contains(PreferenceKey::protectExport));
     }},
    {"StoredValuesWinOverDefaults",
     [](UserDefaults& d) {
         createOnce(d);
         d.set(PreferenceKey::iCloudEnabled, false);
         d.set(PreferenceKey::tokenDisplayColumns, 3);
         d.set(PreferenceKey::displayName, QStringLiteral("Desk"));
     },
     0, nothing, 0,
     [](const PreferenceWrapper& p, const UserDefaults&) {
         EXPECT_FALSE(p.get<bool>(PreferenceKey::iCloudEnabled));
         EXPECT_EQ(p.get<int>(PreferenceKey::tokenDisplayColumns), 3);
         EXPECT_EQ(p.get<QString>(PreferenceKey::displayName), QStringLiteral("Desk"));
     }},
    {"ForeignKeysAreNeitherReadNorRemoved",
     [](UserDefaults& d) {
         createOnce(d);
         // A key outside the table survives a save and never appears in the store's snapshot.
         d.set(QStringLiteral("mainWindowPosition"), QStringLiteral("0 0 450 550"));
     },
     0, [](PreferenceWrapper& p) { p.set(PreferenceKey::protectApp, true), p.save(); }, 1,
     [](const PreferenceWrapper& p, const UserDefaults& d) {
         EXPECT_FALSE(p.snapshot().contains(QStringLiteral("mainWindowPosition")));
         EXPECT_EQ(d.string(QStringLiteral("mainWindowPosition")), QStringLiteral("0 0 450 550"));
     }},
    {"AnEqualValueWritesNothing",
     createOnce,
     0,
     [](PreferenceWrapper& p) { p.set(PreferenceKey::protectExport, true), p.save(); },
     0,
     {}},
    {"AChangeAndBackWritesNothing",
     createOnce,
     0,
     [](PreferenceWrapper& p) {
         // The save compares with what is stored, so a change undone before saving costs no write.
         p.set(PreferenceKey::protectExport, false);
         p.set(PreferenceKey::protectExport, true);
         p.save();
     },
     0,
     {}},
    {"EmptyStringGivesTheFallback", createOnce, 0,
     [](PreferenceWrapper& p) {
         // An empty string is replaced by the given fallback "Linux"; both changes then go out in
         // the single save.
         p.setString(QString(), PreferenceKey::displayName, QStringLiteral("Linux"));
         p.set(PreferenceKey::tokenSelectColor, QStringLiteral("token.selected.grayblue"));
         p.save();
     },
     1,
     [](const PreferenceWrapper& p, const UserDefaults& d) {
         EXPECT_EQ(p.get<QString>(PreferenceKey::displayName), QStringLiteral("Linux"));
         EXPECT_EQ(d.string(PreferenceKey::displayName), QStringLiteral("Linux"));
     }},
    {"ASetWithoutSaveStaysInMemory", createOnce, 0,
     [](PreferenceWrapper& p) { p.set(PreferenceKey::protectApp, true); }, 0,
     [](const PreferenceWrapper& p, const UserDefaults& d) {
         EXPECT_TRUE(p.get<bool>(PreferenceKey::protectApp));
         // The file still holds protectApp's default false, because set alone never writes.
         EXPECT_FALSE(d.boolValue(PreferenceKey::protectApp));
     }},
    // An entry dropped as unreadable at load must not take the reader down with it.
    {"UnreadableTextGivesTheRegisteredDefault",
     [](UserDefaults& d) {
         createOnce(d);
         // A list under a text key is dropped at load: entry() is invalid and get falls back to
         // the table default "Linux".
         d.set(PreferenceKey::displayName, QVariantList{1, 2});
     },
     0, nothing, 0,
     [](const PreferenceWrapper& p, const UserDefaults&) {
         EXPECT_FALSE(p.entry(PreferenceKey::displayName).isValid());
         EXPECT_EQ(p.get<QString>(PreferenceKey::displayName), QStringLiteral("Linux"));
     }},
    {"NumbersReadAsTextUnderATextKey",
     [](UserDefaults& d) {
         createOnce(d);
         // An int under a text key converts, so 42 reads back as "42".
         d.set(PreferenceKey::displayName, 42);
     },
     0, nothing, 0,
     [](const PreferenceWrapper& p, const UserDefaults&) {
         EXPECT_EQ(p.get<QString>(PreferenceKey::displayName), QStringLiteral("42"));
     }},
};

class PreferenceWrapperTable : public ::testing::TestWithParam<Row>
{
protected:
    QTemporaryDir dir;
    // Declared after dir so the directory exists before the path is used.
    UserDefaults defaults{dir.path() + QStringLiteral("/defaults.json")};
};

TEST_P(PreferenceWrapperTable, WritesOnlyWhatChanged)
{
    const Row& row = GetParam();
    row.stored(defaults);
    // The spy is attached after seeding, so only writes caused by the store are counted.
    QSignalSpy writes(&defaults, &UserDefaults::written);
    PreferenceWrapper store(defaults, table(), kVersion);
    EXPECT_EQ(writes.count(), row.writesAtCreation);
    // Cleared so the action's writes are counted apart from creation's.
    writes.clear();
    row.act(store);
    EXPECT_EQ(writes.count(), row.writesByAct);
    if (row.check)
        row.check(store, defaults);
}

INSTANTIATE_TEST_SUITE_P(Store, PreferenceWrapperTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

TEST(PreferenceWrapper, TheHashDependsOnContentOnly)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.path() + QStringLiteral("/defaults.json"));
    PreferenceWrapper store(defaults, table(), kVersion);
    const QString start = store.currentHash();
    EXPECT_EQ(start.size(), 40);
    // The hash is lowercase hex of fixed length 40.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(start).hasMatch());
    store.set(PreferenceKey::protectApp, true);
    EXPECT_NE(store.currentHash(), start);
    store.set(PreferenceKey::protectApp, false);
    // Setting the value back restores the original hash, so it reflects content rather than the
    // number of changes.
    EXPECT_EQ(store.currentHash(), start);
}

TEST(PreferenceWrapper, AFailedWriteIsTriedAgainAtTheNextSave)
{
    QTemporaryDir dir;
    const QString blocked = dir.path() + QStringLiteral("/blocked");
    // The store's creation writes the first-launch file, which creates the blocked folder.
    UserDefaults defaults(blocked + QStringLiteral("/defaults.json"));
    PreferenceWrapper store(defaults, table(), kVersion);
    // A file where the folder should be: every write fails until it goes.
    ASSERT_TRUE(QDir(blocked).removeRecursively());
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    store.set(PreferenceKey::protectApp, true);
    // The parent path is a file, so the write fails and save reports false while the change stays
    // pending.
    EXPECT_FALSE(store.save());
    ASSERT_TRUE(QFile::remove(blocked));
    // Attached after the failure, so only the retry's write is counted.
    QSignalSpy writes(&defaults, &UserDefaults::written);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(writes.count(), 1);
    // A fresh UserDefaults reads the file from disk, showing that the retried value actually
    // landed.
    EXPECT_TRUE(UserDefaults(blocked + QStringLiteral("/defaults.json")).boolValue(PreferenceKey::protectApp));
}

// Start-up work reads settings on a worker while the GUI thread writes them; under the sanitizers an unguarded
// table shows up as a crash or a heap report here.
TEST(PreferenceWrapper, ReadsAndWritesFromTwoThreadsAtOnce)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.path() + QStringLiteral("/defaults.json"));
    PreferenceWrapper store(defaults, table(), kVersion);
    std::atomic<bool> stop = false;
    std::atomic<int> reads = 0;
    std::thread reader([&] {
        while (!stop) {
            const QString name = store.get<QString>(PreferenceKey::displayName);
            // The reader may see only the default "Linux" or a complete "Device N" value written
            // by the loop.
            EXPECT_TRUE(name.startsWith(QStringLiteral("Device ")) || name == QStringLiteral("Linux"));
            (void)store.get<bool>(PreferenceKey::iCloudEnabled);
            // fetch_add returns the previous count, so reads 0, 64, 128 and so on also compute the
            // hash.
            if (reads.fetch_add(1) % 64 == 0)
                (void)store.currentHash();
        }
    });
    // Saves run at i = 0, 500, 1000, 1500, 2000 and 2500, which makes six saves while the reader
    // is active.
    for (int i = 0; i < 3000; ++i) {
        store.set(PreferenceKey::displayName, QStringLiteral("Device %1").arg(i));
        store.set(PreferenceKey::iCloudEnabled, i % 2 == 0);
        if (i % 500 == 0)
            store.save();
    }
    // Stopping before join lets the reader's loop end; the last set was i = 2999.
    stop = true;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(store.get<QString>(PreferenceKey::displayName), QStringLiteral("Device 2999"));
}

} // namespace
