// Two devices of one account folder, each with its own connection: pushes, the key-value store and account changes.
#include "platform/cloud/CKContainer.h"
#include "platform/cloud/CKNotification.h"
#include "platform/cloud/CloudKeyValueStore.h"
#include "platform/cloud/CloudStore.h"
#include "tests/platform/cloud/CloudTestSupport.h"
#include "tests/support/FakeClock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The id of the subscription that SetUp saves; pushes are expected to carry it back.
const QString kSub = QStringLiteral("Messages.subscription");

class CloudDevicesTest : public ::testing::Test
{
protected:
    // Two separate containers open the same folder. Each handler appends to its own list, chosen
    // by comparing c with &a. Both devices register under distinct names. The zone and a creation
    // subscription on "Messages" are saved through a only, and b shares them through the folder.
    void SetUp() override
    {
        for (auto* c : {&a, &b}) {
            c->setRemoteNotificationHandler(
                [this, c](const QVariantMap& info) { (c == &a ? pushesA : pushesB) << info; });
        }
        a.registerForRemoteNotifications(QStringLiteral("device-A"));
        b.registerForRemoteNotifications(QStringLiteral("device-B"));
        auto& db = a.privateCloudDatabase();
        ASSERT_FALSE(db.saveRecordZones({CKRecordZone{kZone}}));
        ASSERT_FALSE(db.saveSubscriptions(
            {CKQuerySubscription{kSub, QStringLiteral("Messages"), CKPredicate::truePredicate(),
                                 CKQuerySubscriptionOptions::firesOnRecordCreation, kZone, true}}));
    }

    // Lets `times` polls pass, each look finished and its pushes handed on.
    void poll(int times = 1, CKContainer* extra = nullptr)
    {
        // Each round advances the fake clock by exactly one poll interval. settleLooks then lets
        // both devices' looks finish, and extra's too when given, so pushes have arrived before
        // anything is asserted.
        for (int i = 0; i < times; ++i) {
            clock.advance(CKContainer::pollInterval);
            settleLooks({&a, &b});
            if (extra)
                settleLooks({extra});
        }
    }

    void save(CKContainer& c, const QString& name, const QString& type = QStringLiteral("Messages"))
    {
        CKRecord r(type, CKRecordID{name, kZone});
        // "text" repeats the name. The default type "Messages" is the one the subscription
        // watches.
        r.setValue(QStringLiteral("text"), name);
        ASSERT_FALSE(c.privateCloudDatabase().saveRecords({r}).error);
    }

    // dir and clock are declared before a and b, which need both when they are built.
    QTemporaryDir dir;
    FakeClock clock;
    CKContainer a{dir.path(), clock};
    CKContainer b{dir.path(), clock};
    QList<QVariantMap> pushesA;
    QList<QVariantMap> pushesB;
};

TEST_F(CloudDevicesTest, ANewMatchingRecordPushesEveryOtherDeviceOnce)
{
    save(a, QStringLiteral("R1"));
    poll();

    ASSERT_EQ(pushesB.size(), 1);
    EXPECT_TRUE(pushesA.isEmpty()) << "the saving device is not pushed";
    // The push dictionary parses back into a query notification that names the subscription, the
    // record and its zone.
    const auto n = CKQueryNotification::fromRemoteNotificationDictionary(pushesB.first());
    ASSERT_TRUE(n);
    EXPECT_EQ(n->subscriptionID(), kSub);
    ASSERT_TRUE(n->recordID());
    EXPECT_EQ(n->recordID()->recordName, QStringLiteral("R1"));
    EXPECT_EQ(n->recordID()->zoneID, kZone);

    // Three more polls add nothing: a delivered push is not repeated.
    poll(3);
    EXPECT_EQ(pushesB.size(), 1) << "a push is delivered once";
}

TEST_F(CloudDevicesTest, UpdatesOtherTypesAndUnregisteredDevicesGetNoPush)
{
    save(a, QStringLiteral("R1"));
    poll();
    // Only pushes after this point count.
    pushesB.clear();

    // R1 already exists, so this save is an update and the firesOnRecordCreation subscription does
    // not fire.
    save(a, QStringLiteral("R1"));                          // an update, not a creation
    save(a, QStringLiteral("O1"), QStringLiteral("Other")); // no subscription for this type
    // c shares the folder and watches, but it never registers, so it must hear nothing.
    CKContainer c{dir.path(), clock};                       // never registered
    QList<QVariantMap> pushesC;
    c.setRemoteNotificationHandler([&](const QVariantMap& info) { pushesC << info; });
    c.startWatching();
    // c is passed as extra so that its looks settle as well.
    poll(2, &c);

    EXPECT_TRUE(pushesB.isEmpty());
    EXPECT_TRUE(pushesC.isEmpty());
}

TEST_F(CloudDevicesTest, PushesWaitForTheDeviceToLookAgain)
{
    save(b, QStringLiteral("R1"));
    save(b, QStringLiteral("R2"));
    // Device A is not running its poll timer here: its pushes stay queued in the account until it looks.
    a.pollChanges();
    settleLooks({&a});
    ASSERT_EQ(pushesA.size(), 2);
    EXPECT_EQ(CKQueryNotification::fromRemoteNotificationDictionary(pushesA.at(0))->recordID()->recordName,
              QStringLiteral("R1"));
    EXPECT_EQ(CKQueryNotification::fromRemoteNotificationDictionary(pushesA.at(1))->recordID()->recordName,
              QStringLiteral("R2"));
}

TEST_F(CloudDevicesTest, KeyValuesTravelOnlyWhenSynchronised)
{
    QSignalSpy changed(&b.keyValueStore(), &CloudKeyValueStore::didChangeExternally);
    EXPECT_FALSE(b.keyValueStore().object(QStringLiteral("Linux")).isValid());

    // set takes the value first and the key second, as the reads of key "Linux" show.
    a.keyValueStore().set(QStringLiteral("100;1700000000"), QStringLiteral("Linux"));
    poll();
    // A value set on A stays on A until A synchronises.
    EXPECT_FALSE(b.keyValueStore().object(QStringLiteral("Linux")).isValid()) << "not yet synchronised";

    ASSERT_TRUE(a.keyValueStore().synchronize());
    poll();
    EXPECT_EQ(b.keyValueStore().object(QStringLiteral("Linux")), QVariant(QStringLiteral("100;1700000000")));
    ASSERT_EQ(changed.size(), 1);
    // The signal's first argument is the list of keys that changed, here just "Linux".
    EXPECT_EQ(changed.first().first().toStringList(), QStringList{QStringLiteral("Linux")});

    // B's own unsent value outlives A's later write until B synchronises, after which the last write wins.
    b.keyValueStore().set(QStringLiteral("mine"), QStringLiteral("iOS"));
    a.keyValueStore().set(QStringLiteral("theirs"), QStringLiteral("iOS"));
    a.keyValueStore().removeObject(QStringLiteral("Linux"));
    ASSERT_TRUE(a.keyValueStore().synchronize());
    poll();
    EXPECT_EQ(b.keyValueStore().object(QStringLiteral("iOS")), QVariant(QStringLiteral("mine")));
    EXPECT_FALSE(b.keyValueStore().object(QStringLiteral("Linux")).isValid());
    // Once B synchronises, its value is the latest write. A keeps "theirs" until its next poll,
    // after which it reads "mine".
    ASSERT_TRUE(b.keyValueStore().synchronize());
    EXPECT_EQ(a.keyValueStore().dictionaryRepresentation().value(QStringLiteral("iOS")),
              QVariant(QStringLiteral("theirs")))
        << "A has not looked yet";
    poll();
    EXPECT_EQ(a.keyValueStore().object(QStringLiteral("iOS")), QVariant(QStringLiteral("mine")));
}

TEST(CloudAccountChangeTest, AnUnreadableDatabaseThatComesBackAnnouncesTwoChanges)
{
    QTemporaryDir dir;
    const QString file = writeUnreadableCloudDatabase(dir);
    FakeClock clock;
    CKContainer container(dir.path(), clock);
    QSignalSpy changed(&container, &CKContainer::accountChanged);
    // Starts a look at once and waits for it to finish.
    auto look = [&] {
        container.pollChanges();
        settleLooks({&container});
    };
    // No signal here, because there is no earlier status to compare with.
    look(); // first answer: unavailable, nothing to compare with
    EXPECT_EQ(changed.size(), 0);

    // With the unreadable file gone, the next look finds the account and announces one change.
    ASSERT_TRUE(QFile::remove(file));
    look();
    EXPECT_EQ(changed.size(), 1);
    look();
    EXPECT_EQ(changed.size(), 1) << "the same status again is no change";
}

QString pushedRecord(const QVariantMap& info)
{
    // Dereferences the parsed notification and its record id without checking either.
    return CKQueryNotification::fromRemoteNotificationDictionary(info)->recordID()->recordName;
}

// The same zone and subscription the fixture's SetUp saves, for tests that use no fixture.
void layOut(CKDatabase& db)
{
    ASSERT_FALSE(db.saveRecordZones({CKRecordZone{kZone}}));
    ASSERT_FALSE(
        db.saveSubscriptions({CKQuerySubscription{kSub, QStringLiteral("Messages"), CKPredicate::truePredicate(),
                                                  CKQuerySubscriptionOptions::firesOnRecordCreation, kZone, true}}));
}

TEST(CloudRegistrationTest, ADeviceThatStartedDuringAnOutageRegistersLaterAndHearsWhatItMissed)
{
    QTemporaryDir dir;
    const QString file = writeUnreadableCloudDatabase(dir);
    FakeClock clock;
    CKContainer late(dir.path(), clock);
    QStringList heard;
    late.setRemoteNotificationHandler([&](const QVariantMap& info) { heard << pushedRecord(info); });
    late.registerForRemoteNotifications(QStringLiteral("late"));
    // Registration does not take hold while the database cannot be read. The test expects it to be
    // retried on later polls.
    EXPECT_FALSE(late.isRegisteredForRemoteNotifications());
    auto poll = [&] {
        clock.advance(CKContainer::pollInterval);
        settleLooks({&late});
    };
    poll();
    EXPECT_FALSE(late.isRegisteredForRemoteNotifications()) << "still unreachable";

    ASSERT_TRUE(QFile::remove(file));
    CKContainer other(dir.path(), clock);
    other.registerForRemoteNotifications(QStringLiteral("other"));
    // Another device lays out the account and saves "meanwhile" while late is still unregistered.
    layOut(other.privateCloudDatabase());
    ASSERT_FALSE(other.privateCloudDatabase().saveRecords({message(QStringLiteral("meanwhile"))}).error);

    // On this poll late registers and is expected to hear the push it missed, "meanwhile".
    poll();
    EXPECT_TRUE(late.isRegisteredForRemoteNotifications());
    EXPECT_EQ(heard, QStringList{QStringLiteral("meanwhile")});

    ASSERT_FALSE(other.privateCloudDatabase().saveRecords({message(QStringLiteral("later"))}).error);
    poll();
    poll();
    // Over two further polls, "later" arrives once and "meanwhile" is not heard again.
    EXPECT_EQ(heard, (QStringList{QStringLiteral("meanwhile"), QStringLiteral("later")})) << "each push once";
}

TEST(CloudPollTest, APollReturnsAtOnceWhileAnOperationWaitsForTheDatabase)
{
    QTemporaryDir dir;
    FakeClock clock;
    CKContainer device(dir.path(), clock);
    CKDatabase& db = device.privateCloudDatabase();
    layOut(db);
    device.registerForRemoteNotifications(QStringLiteral("device"));

    // Another device holds the write lock, so this device's save waits for it while holding its own connection.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath(CloudStore::fileName())).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::atomic<bool> saving = false;
    // The injector returns no error; it only flags that saveRecords has begun, so the test knows
    // the save is waiting on the lock.
    db.setFaultInjector([&](CKDatabase::Operation op) -> std::optional<CKError> {
        if (op == CKDatabase::Operation::saveRecords)
            saving = true;
        return std::nullopt;
    });
    // The save runs on another thread so that the poll can be timed while it waits.
    auto save = std::async(std::launch::async, [&] { return db.saveRecords({message(QStringLiteral("R"))}); });
    ASSERT_TRUE(waitUntil([&] { return saving.load(); }));

    QElapsedTimer elapsed;
    elapsed.start();
    device.pollChanges();
    // The poll must return within a second even though the save is blocked on the device's
    // connection.
    EXPECT_LT(elapsed.elapsed(), 1000);
    // A zero wait shows the save has not finished yet.
    EXPECT_EQ(save.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "the save still waits";

    // Committing frees the lock; the save should then succeed, and settleLooks finishes the look
    // the poll started.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_FALSE(save.get().error);
    settleLooks({&device});
}

} // namespace
