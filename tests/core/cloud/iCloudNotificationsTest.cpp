// The transport against a real account database: zone and subscription upkeep, sending, pushes and the catch-up.
#include "core/cloud/iCloudNotifications.h"

#include "core/cloud/iCloudConnection.h"
#include "core/cloud/iCloudMessageQueue.h"
#include "core/common/Corekin.h"
#include "platform/cloud/CKContainer.h"
#include "platform/cloud/CKNotification.h"
#include "platform/cloud/CloudStore.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/events/NotificationCenter.h"
#include "tests/platform/cloud/CloudTestSupport.h"
#include "tests/support/FakeClock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>
#include <sqlite3.h>

namespace {

using Op = CKDatabase::Operation;

// Keeps the warnings logged while it lives.
class WarningLog
{
public:
    WarningLog()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&keep);
    }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;
    [[nodiscard]] QString text() const { return s_lines.join(u'\n'); }
    [[nodiscard]] qsizetype size() const { return s_lines.size(); }

private:
    static void keep(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg)
            s_lines << text;
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

class TransportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.setFaultInjector([this](Op op) -> std::optional<CKError> {
            std::lock_guard lock(opsMutex);
            ops.push_back(op);
            if (failing && *failing == op)
                return CKError{CKErrorCode::serviceUnavailable, QStringLiteral("injected"), {}};
            return std::nullopt;
        });
        ASSERT_TRUE(waitUntil([this] { return connection.accountStatus().has_value(); }));
        other.registerForRemoteNotifications(QStringLiteral("other-device"));
        other.setRemoteNotificationHandler([this](const QVariantMap& info) { otherPushes << info; });
    }

    // Waits for the operation queue and the main-queue work that follows, until both are quiet.
    void settle()
    {
        for (int i = 0; i < 4; ++i) {
            transport.waitUntilAllOperationsAreFinished();
            drainMainQueue();
        }
    }
    std::vector<Op> takeOps()
    {
        std::lock_guard lock(opsMutex);
        return std::exchange(ops, {});
    }
    // Stands in for a change on the server that this device did not make.
    void serverSql(const char* sql)
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(dir.filePath(CloudStore::fileName()).toUtf8().constData(), &raw), SQLITE_OK);
        sqlite3_busy_timeout(raw, 5000);
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }
    bool flag(const QString& key) const { return defaults.boolValue(key); }
    QList<CKRecord> messagesOnServer()
    {
        return db.perform(CKQuery{messageRecordType, CKPredicate::truePredicate(), {}}, messageZoneID, 0).records;
    }
    void firstLaunch()
    {
        transport.setUp();
        settle();
        ASSERT_TRUE(flag(iCloudNotifications::subscriptionFlagKey));
        takeOps();
    }

    QTemporaryDir dir;
    QTemporaryDir home;
    FakeClock clock;
    Corekin root;
    CKContainer container{dir.path(), clock};
    CKContainer other{dir.path(), clock};
    CKDatabase& db = container.privateCloudDatabase();
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.json"))};
    iCloudConnection connection{container};
    iCloudMessageQueue queue{{}, root, clock};
    iCloudNotifications transport{db, defaults, connection, queue, clock};
    std::mutex opsMutex;
    std::vector<Op> ops;
    std::optional<Op> failing;
    QList<QVariantMap> otherPushes;
};

TEST_F(TransportTest, FirstLaunchCreatesTheZoneThenTheSubscription)
{
    transport.setUp();
    EXPECT_TRUE(flag(iCloudNotifications::zoneFlagKey));
    EXPECT_TRUE(flag(iCloudNotifications::subscriptionFlagKey));
    EXPECT_EQ(takeOps(), (std::vector<Op>{Op::saveZones, Op::saveSubscriptions}));
    const auto s = db.fetchSubscriptions({transport.subscriptionId}).subscriptionsByID.value(transport.subscriptionId);
    EXPECT_EQ(s.recordType, QStringLiteral("Messages"));
    EXPECT_EQ(s.zoneID, messageZoneID);
    EXPECT_EQ(s.options, CKQuerySubscriptionOptions::firesOnRecordCreation);
    EXPECT_TRUE(s.shouldSendContentAvailable);

    // A later launch only checks that both still exist.
    takeOps();
    transport.setUp();
    settle();
    EXPECT_EQ(takeOps(), (std::vector<Op>{Op::fetchZones, Op::fetchSubscriptions}));
}

TEST_F(TransportTest, FailedZoneSaveSkipsTheSubscriptionUntilTheNextLaunch)
{
    failing = Op::saveZones;
    {
        WarningLog warnings;
        transport.setUp();
        settle();
        EXPECT_TRUE(warnings.text().contains(QStringLiteral("zone not saved"))) << warnings.text().toStdString();
    }
    EXPECT_FALSE(flag(iCloudNotifications::zoneFlagKey));
    EXPECT_EQ(takeOps(), std::vector<Op>{Op::saveZones});

    failing.reset();
    transport.setUp();
    EXPECT_TRUE(flag(iCloudNotifications::subscriptionFlagKey));
}

TEST_F(TransportTest, FailedSubscriptionSaveLeavesItsFlagForTheNextLaunch)
{
    failing = Op::saveSubscriptions;
    {
        WarningLog warnings;
        transport.setUp();
        EXPECT_TRUE(warnings.text().contains(QStringLiteral("subscription not saved")))
            << warnings.text().toStdString();
    }
    EXPECT_TRUE(flag(iCloudNotifications::zoneFlagKey));
    EXPECT_FALSE(flag(iCloudNotifications::subscriptionFlagKey));
    failing.reset();
    transport.setUp();
    EXPECT_TRUE(flag(iCloudNotifications::subscriptionFlagKey));
}

TEST_F(TransportTest, ZoneGoneFromTheServerIsCreatedAgain)
{
    firstLaunch();
    serverSql("DELETE FROM zones");
    transport.setUp();
    settle();
    EXPECT_EQ(takeOps(), (std::vector<Op>{Op::fetchZones, Op::fetchSubscriptions, Op::saveZones}));
    EXPECT_TRUE(flag(iCloudNotifications::zoneFlagKey));
    EXPECT_FALSE(db.fetchRecordZones({messageZoneID}).error);
}

class TransientFetchTest : public TransportTest, public ::testing::WithParamInterface<Op>
{
};

TEST_P(TransientFetchTest, AnUnavailableServerLeavesTheSetUpFlagsAndRecreatesNothing)
{
    firstLaunch();
    failing = GetParam();
    {
        WarningLog warnings;
        transport.setUp();
        settle();
        EXPECT_EQ(warnings.size(), 1) << "the failed check is logged";
    }
    EXPECT_TRUE(flag(iCloudNotifications::zoneFlagKey));
    EXPECT_TRUE(flag(iCloudNotifications::subscriptionFlagKey));
    EXPECT_EQ(takeOps(), (std::vector<Op>{Op::fetchZones, Op::fetchSubscriptions})) << "no save follows";
    EXPECT_TRUE(messagesOnServer().isEmpty()) << "no start-up message either";
}

INSTANTIATE_TEST_SUITE_P(Fetches, TransientFetchTest, ::testing::Values(Op::fetchZones, Op::fetchSubscriptions),
                         [](const auto& info) { return enumName::of(info.param); });

TEST_F(TransportTest, SubscriptionGoneSendsStartupThenSubscribesAgain)
{
    firstLaunch();
    serverSql("DELETE FROM subscriptions");
    transport.setUp();
    settle();
    EXPECT_EQ(takeOps(),
              (std::vector<Op>{Op::fetchZones, Op::fetchSubscriptions, Op::saveRecords, Op::saveSubscriptions}));
    EXPECT_TRUE(flag(iCloudNotifications::subscriptionFlagKey));
    EXPECT_FALSE(db.fetchSubscriptions({transport.subscriptionId}).error);

    const auto records = messagesOnServer();
    ASSERT_EQ(records.size(), 1);
    const auto startup = CKMessage::fromRecord(records.first(), clock);
    EXPECT_EQ(startup->type, messageTypes::startup);
    EXPECT_EQ(startup->senderID(), QStringLiteral("INIT"));
    // The message went out while no subscription existed, so no device was woken by it.
    other.pollChanges();
    settleLooks({&other});
    EXPECT_TRUE(otherPushes.isEmpty());
}

TEST_F(TransportTest, SentMessageWakesOtherDevicesAndIsQueuedThere)
{
    firstLaunch();
    container.registerForRemoteNotifications(QStringLiteral("this-device"));
    const CKMessage sent(QStringLiteral("this-device"), QStringLiteral("Desk"), messageTypes::new_,
                         QStringLiteral("GitHub (me)"), 1, QStringLiteral("H"), clock);
    transport.send(sent);
    settle();
    other.pollChanges();
    settleLooks({&other});
    ASSERT_EQ(otherPushes.size(), 1);

    // The other device's transport handles the push: fetch, age check, queue.
    iCloudMessageQueue otherQueue{{}, root, clock};
    iCloudNotifications otherTransport{other.privateCloudDatabase(), defaults, connection, otherQueue, clock};
    otherTransport.handleRemoteNotification(otherPushes.first());
    otherTransport.waitUntilAllOperationsAreFinished();
    ASSERT_TRUE(waitUntil([&] { return otherQueue.message().has_value(); }));
    EXPECT_EQ(otherQueue.message()->id(), sent.id());
    EXPECT_EQ(otherQueue.message()->notificationText, QStringLiteral("Added GitHub (me)"));
}

TEST_F(TransportTest, AFailedSaveIsLoggedAndTheNextMessageStillGoesOut)
{
    firstLaunch();
    failing = Op::saveRecords;
    {
        WarningLog warnings;
        transport.send(CKMessage(QStringLiteral("me"), QStringLiteral("Desk"), messageTypes::new_,
                                 QStringLiteral("Lost (me)"), 1, QStringLiteral("H"), clock));
        settle();
        EXPECT_EQ(warnings.size(), 1) << warnings.text().toStdString();
    }
    EXPECT_TRUE(messagesOnServer().isEmpty());

    failing.reset();
    const CKMessage next(QStringLiteral("me"), QStringLiteral("Desk"), messageTypes::new_, QStringLiteral("Kept (me)"),
                         1, QStringLiteral("H"), clock);
    transport.send(next);
    settle();
    other.pollChanges();
    settleLooks({&other});
    ASSERT_EQ(messagesOnServer().size(), 1);
    EXPECT_EQ(messagesOnServer().first().recordID().recordName, next.id());
    EXPECT_EQ(otherPushes.size(), 1) << "only the saved message wakes the other device";
}

TEST_F(TransportTest, APushNamingARecordThatIsNotThereQueuesNothing)
{
    firstLaunch();
    transport.handleRemoteNotification(
        CKQueryNotification::userInfo(transport.subscriptionId, CKRecordID{QStringLiteral("gone"), messageZoneID}));
    settle();
    EXPECT_EQ(takeOps(), std::vector<Op>{Op::fetchRecords});
    EXPECT_FALSE(queue.message());
}

struct PushCase
{
    ORVANE_ROW_NAME(PushCase)
    const char* name;
    const char* subscription; // nullptr: not a cloud push at all
    double age;
    bool queued;
};

class PushTest : public TransportTest, public ::testing::WithParamInterface<PushCase>
{
};

TEST_P(PushTest, OnlyFreshRecordsOfOurSubscriptionAreQueued)
{
    const PushCase& c = GetParam();
    firstLaunch();
    const CKMessage m(QStringLiteral("B"), QStringLiteral("Desk"), messageTypes::edit, QStringLiteral("x"), 1, {},
                      clock);
    ASSERT_FALSE(db.saveRecords({m.record()}).error);
    clock.advance(c.age);
    takeOps();

    const QVariantMap userInfo =
        c.subscription
            ? CKQueryNotification::userInfo(QString::fromLatin1(c.subscription), m.record().recordID())
            : QVariantMap{{QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QStringLiteral("hi")}}}};
    transport.handleRemoteNotification(userInfo);
    settle();
    EXPECT_EQ(queue.message().has_value(), c.queued);
    const bool fetched = !takeOps().empty();
    EXPECT_EQ(fetched, c.subscription && QString::fromLatin1(c.subscription) == transport.subscriptionId);
}

constexpr PushCase kPushCases[] = {
    {"Fresh", "Messages.subscription", 0, true},
    {"ThirtySecondsOld", "Messages.subscription", 30, true},
    {"ThirtyOneSecondsOld", "Messages.subscription", 31, false},
    {"OtherSubscription", "Other.subscription", 0, false},
    {"NotACloudPush", nullptr, 0, false},
};
INSTANTIATE_TEST_SUITE_P(Pushes, PushTest, ::testing::ValuesIn(kPushCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransportTest, ClockBehindTheServerStillQueues)
{
    firstLaunch();
    const CKMessage m(QStringLiteral("B"), QStringLiteral("Desk"), messageTypes::edit, QStringLiteral("x"), 1, {},
                      clock);
    clock.advance(100);
    ASSERT_FALSE(db.saveRecords({m.record()}).error);
    FakeClock behind(clock.now() - 50);
    iCloudNotifications lagging{db, defaults, connection, queue, behind};
    lagging.fetchRecord(m.id());
    lagging.waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(waitUntil([&] { return queue.message().has_value(); }));
}

TEST_F(TransportTest, NewestMessageQuerySkipsStartupAndHandsTheMessageToTheQueue)
{
    firstLaunch();
    const CKMessage edit(QStringLiteral("B"), QStringLiteral("Desk"), messageTypes::edit, QStringLiteral("x"), 1,
                         QStringLiteral("H"), clock);
    ASSERT_FALSE(db.saveRecords({edit.record()}).error);
    for (auto type : {messageTypes::startup, messageTypes::test, messageTypes::reconnect, messageTypes::none}) {
        clock.advance(1);
        ASSERT_FALSE(
            db.saveRecords({CKMessage(QStringLiteral("B"), QString(), type, QString(), 0, {}, clock).record()}).error);
    }
    clock.advance(1000); // age plays no part here

    std::optional<CKMessage> checked;
    QObject context;
    NotificationCenter::instance().observe(Notification::startupMessageCheck, &context,
                                           [&](const QVariant& v) { checked = v.value<CKMessage>(); });
    bool actionRan = false;
    transport.getLastMessage([&] { actionRan = true; });
    settle();
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->id(), edit.id());
    EXPECT_EQ(queue.message()->id(), edit.id());
    EXPECT_FALSE(actionRan) << "the list hash has not matched yet";
}

TEST_F(TransportTest, NewestMessageQueryWithoutZoneHandsNothingOn)
{
    bool actionRan = false;
    transport.getLastMessage([&] { actionRan = true; });
    settle();
    EXPECT_FALSE(queue.message());
    EXPECT_FALSE(actionRan);
}

TEST(TransportAccountTest, NothingIsSentWithoutAUsableAccount)
{
    FakeClock clock;
    Corekin root;
    QTemporaryDir home;
    CKContainer none{std::nullopt, clock};
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.json"))};
    iCloudConnection connection{none};
    iCloudMessageQueue queue{{}, root, clock};
    iCloudNotifications transport{none.privateCloudDatabase(), defaults, connection, queue, clock};
    int operations = 0;
    none.privateCloudDatabase().setFaultInjector([&](Op) -> std::optional<CKError> {
        ++operations;
        return std::nullopt;
    });

    transport.send(CKMessage(clock)); // before the status is known
    ASSERT_TRUE(waitUntil([&] { return connection.accountStatus().has_value(); }));
    EXPECT_EQ(connection.accountStatus(), CKAccountStatus::noAccount);
    transport.send(CKMessage(clock));
    transport.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(operations, 0);
}

} // namespace
