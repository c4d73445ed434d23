/*
 * Tests UserDefaults, a store of values by key kept in a JSON file: typed values surviving a
 * reload, registered defaults beneath stored values, the changed and written signals, batched
 * writes, and recovery from an unreadable file. Every test opens its store at a path whose folder
 * does not exist yet, so the store has to create it when it writes.
 */
#include "platform/defaults/UserDefaults.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct UserDefaultsTest : ::testing::Test
{
    QTemporaryDir dir;
    // The sub folder does not exist until the store writes.
    QString path() const { return dir.path() + QStringLiteral("/sub/defaults.json"); }
};

TEST_F(UserDefaultsTest, ValuesKeepTheirTypesAcrossReload)
{
    {
        UserDefaults defaults(path());
        EXPECT_TRUE(defaults.set(QStringLiteral("flag"), true));
        EXPECT_TRUE(defaults.set(QStringLiteral("count"), 42));
        EXPECT_TRUE(defaults.set(QStringLiteral("ratio"), 0.25));
        EXPECT_TRUE(defaults.set(QStringLiteral("name"), QStringLiteral("Ünïcode")));
        EXPECT_TRUE(defaults.set(QStringLiteral("bytes"), QByteArray("\x00\xff\x10", 3)));
        EXPECT_TRUE(defaults.set(QStringLiteral("frame"), QVariantMap{{QStringLiteral("x"), 10}}));
    }
    UserDefaults reloaded(path());
    // Each value's type is checked as well as its value; integers come back as LongLong, not int.
    EXPECT_EQ(reloaded.object(QStringLiteral("flag")).typeId(), QMetaType::Bool);
    EXPECT_TRUE(reloaded.boolValue(QStringLiteral("flag")));
    EXPECT_EQ(reloaded.object(QStringLiteral("count")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(reloaded.integer(QStringLiteral("count")), 42);
    EXPECT_EQ(reloaded.object(QStringLiteral("ratio")).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(reloaded.doubleValue(QStringLiteral("ratio")), 0.25);
    EXPECT_EQ(reloaded.string(QStringLiteral("name")), QStringLiteral("Ünïcode"));
    // A zero byte and a 0xff byte come back unchanged.
    EXPECT_EQ(reloaded.object(QStringLiteral("bytes")).toByteArray(), QByteArray("\x00\xff\x10", 3));
    EXPECT_EQ(reloaded.object(QStringLiteral("frame")).toMap().value(QStringLiteral("x")).toInt(), 10);
}

TEST_F(UserDefaultsTest, RegisteredDefaultsSitBeneathStoredValues)
{
    UserDefaults defaults(path());
    // A registered default is read when nothing is stored, but contains reports stored keys only.
    defaults.registerDefaults({{QStringLiteral("k"), 5}});
    EXPECT_EQ(defaults.integer(QStringLiteral("k")), 5);
    EXPECT_FALSE(defaults.contains(QStringLiteral("k")));
    defaults.set(QStringLiteral("k"), 7);
    EXPECT_TRUE(defaults.contains(QStringLiteral("k")));
    EXPECT_EQ(defaults.integer(QStringLiteral("k")), 7);
    // Removing the stored value shows the default again.
    defaults.remove(QStringLiteral("k"));
    EXPECT_EQ(defaults.integer(QStringLiteral("k")), 5);
    EXPECT_EQ(defaults.string(QStringLiteral("k")), QString()); // wrong type reads as absent
}

TEST_F(UserDefaultsTest, ChangesAreAnnounced)
{
    UserDefaults defaults(path());
    // changed carries the key as its first argument.
    QSignalSpy spy(&defaults, &UserDefaults::changed);
    defaults.set(QStringLiteral("a"), 1);
    defaults.remove(QStringLiteral("a"));
    // Removing a key that is absent emits nothing, so the count is 2, not 3.
    defaults.remove(QStringLiteral("a")); // nothing to remove: no signal
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("a"));
}

// A settings save must not rewrite the file once per entry: observers hear of the change when the file already
// holds the whole batch, and values that did not change are neither written nor announced.
TEST_F(UserDefaultsTest, ABatchIsOneWriteAndAnnouncesOnlyRealChanges)
{
    UserDefaults defaults(path());
    defaults.set(QStringLiteral("same"), 1);
    QSignalSpy writes(&defaults, &UserDefaults::written);
    QStringList announced;
    // Each slot reads the file through a new instance, proving it already held both a and b when
    // the first key was announced.
    QObject::connect(&defaults, &UserDefaults::changed, [&](const QString& key) {
        const UserDefaults onDisk(path());
        EXPECT_EQ(onDisk.integer(QStringLiteral("a")), 2) << key.toStdString();
        EXPECT_EQ(onDisk.string(QStringLiteral("b")), QStringLiteral("x")) << key.toStdString();
        announced.append(key);
    });

    // "same" already holds 1, so it is neither announced nor the cause of a write.
    EXPECT_TRUE(defaults.setValues(
        {{QStringLiteral("same"), 1}, {QStringLiteral("a"), 2}, {QStringLiteral("b"), QStringLiteral("x")}}));
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(announced, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    // A batch that changes nothing still succeeds but writes nothing, so the count stays 1.
    EXPECT_TRUE(defaults.setValues({{QStringLiteral("a"), 2}}));
    EXPECT_EQ(writes.count(), 1);
}

TEST_F(UserDefaultsTest, CorruptFileStartsEmptyAndIsReplacedOnWrite)
{
    // The folder has to exist before the corrupt file can be written.
    QDir().mkpath(dir.path() + QStringLiteral("/sub"));
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();

    UserDefaults defaults(path());
    // Content that does not parse leaves the store empty, so no key has a valid value.
    EXPECT_FALSE(defaults.object(QStringLiteral("anything")).isValid());
    EXPECT_TRUE(defaults.set(QStringLiteral("a"), 1));
    // A new instance reads the value back, so the write replaced the corrupt content.
    EXPECT_EQ(UserDefaults(path()).integer(QStringLiteral("a")), 1);
}

} // namespace
