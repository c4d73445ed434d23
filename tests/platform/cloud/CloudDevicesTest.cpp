// Two devices of one account folder, each with its own connection: pushes, the key-value store and account changes.
#include "platform/cloud/CKContainer.h"
#include "platform/cloud/CKNotification.h"
#include "platform/cloud/CloudKeyValueStore.h"
#include "platform/cloud/CloudStore.h"
#include "tests/platform/cloud/CloudTestSupport.h"
#include "tests/support/FakeClock.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const CKRecordZoneID kZone{QStringLiteral("AppMessages")};
const QString kSub = QStringLiteral("Messages.subscription");

class CloudDevicesTest : public ::testing::Test
{
protected:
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

    void save(CKContainer& c, const QString& name, const QString& type = QStringLiteral("Messages"))
    {
        CKRecord r(type, CKRecordID{name, kZone});
        r.setValue(QStringLiteral("text"), name);
        ASSERT_FALSE(c.privateCloudDatabase().saveRecords({r}).error);
    }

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
    clock.advance(CKContainer::pollInterval);

    ASSERT_EQ(pushesB.size(), 1);
    EXPECT_TRUE(pushesA.isEmpty()) << "the saving device is not pushed";
    const auto n = CKQueryNotification::fromRemoteNotificationDictionary(pushesB.first());
    ASSERT_TRUE(n);
    EXPECT_EQ(n->subscriptionID(), kSub);
    ASSERT_TRUE(n->recordID());
    EXPECT_EQ(n->recordID()->recordName, QStringLiteral("R1"));
    EXPECT_EQ(n->recordID()->zoneID, kZone);

    clock.advance(CKContainer::pollInterval * 3);
    EXPECT_EQ(pushesB.size(), 1) << "a push is delivered once";
}

TEST_F(CloudDevicesTest, UpdatesOtherTypesAndUnregisteredDevicesGetNoPush)
{
    save(a, QStringLiteral("R1"));
    clock.advance(CKContainer::pollInterval);
    pushesB.clear();

    save(a, QStringLiteral("R1"));                          // an update, not a creation
    save(a, QStringLiteral("O1"), QStringLiteral("Other")); // no subscription for this type
    CKContainer c{dir.path(), clock};                       // never registered
    QList<QVariantMap> pushesC;
    c.setRemoteNotificationHandler([&](const QVariantMap& info) { pushesC << info; });
    c.startWatching();
    clock.advance(CKContainer::pollInterval * 2);

    EXPECT_TRUE(pushesB.isEmpty());
    EXPECT_TRUE(pushesC.isEmpty());
}

TEST_F(CloudDevicesTest, PushesWaitForTheDeviceToLookAgain)
{
    save(b, QStringLiteral("R1"));
    save(b, QStringLiteral("R2"));
    // Device A is not running its poll timer here: its pushes stay queued in the account until it looks.
    a.pollChanges();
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

    a.keyValueStore().set(QStringLiteral("100;1700000000"), QStringLiteral("Linux"));
    clock.advance(CKContainer::pollInterval);
    EXPECT_FALSE(b.keyValueStore().object(QStringLiteral("Linux")).isValid()) << "not yet synchronised";

    ASSERT_TRUE(a.keyValueStore().synchronize());
    clock.advance(CKContainer::pollInterval);
    EXPECT_EQ(b.keyValueStore().object(QStringLiteral("Linux")), QVariant(QStringLiteral("100;1700000000")));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().first().toStringList(), QStringList{QStringLiteral("Linux")});

    // B's own unsent value outlives A's later write until B synchronises, after which the last write wins.
    b.keyValueStore().set(QStringLiteral("mine"), QStringLiteral("iOS"));
    a.keyValueStore().set(QStringLiteral("theirs"), QStringLiteral("iOS"));
    a.keyValueStore().removeObject(QStringLiteral("Linux"));
    ASSERT_TRUE(a.keyValueStore().synchronize());
    clock.advance(CKContainer::pollInterval);
    EXPECT_EQ(b.keyValueStore().object(QStringLiteral("iOS")), QVariant(QStringLiteral("mine")));
    EXPECT_FALSE(b.keyValueStore().object(QStringLiteral("Linux")).isValid());
    ASSERT_TRUE(b.keyValueStore().synchronize());
    EXPECT_EQ(a.keyValueStore().dictionaryRepresentation().value(QStringLiteral("iOS")),
              QVariant(QStringLiteral("theirs")))
        << "A has not looked yet";
    clock.advance(CKContainer::pollInterval);
    EXPECT_EQ(a.keyValueStore().object(QStringLiteral("iOS")), QVariant(QStringLiteral("mine")));
}

TEST(CloudAccountChangeTest, AnUnreadableDatabaseThatComesBackAnnouncesTwoChanges)
{
    QTemporaryDir dir;
    const QString file = writeUnreadableCloudDatabase(dir);
    FakeClock clock;
    CKContainer container(dir.path(), clock);
    QSignalSpy changed(&container, &CKContainer::accountChanged);
    container.pollChanges(); // first answer: unavailable, nothing to compare with
    EXPECT_EQ(changed.size(), 0);

    ASSERT_TRUE(QFile::remove(file));
    container.pollChanges();
    EXPECT_EQ(changed.size(), 1);
    container.pollChanges();
    EXPECT_EQ(changed.size(), 1) << "the same status again is no change";
}

} // namespace
