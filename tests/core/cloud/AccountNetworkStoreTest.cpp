// The account, network and key-value monitors, the version entries and the throttled catch-up.
#include "core/cloud/NetworkMonitor.h"
#include "core/cloud/StateMessageCheck.h"
#include "core/cloud/VersionEntry.h"
#include "core/cloud/iCloudConnection.h"
#include "core/cloud/iCloudKVStore.h"
#include "core/common/Corekin.h"
#include "platform/cloud/CKContainer.h"
#include "platform/cloud/CloudKeyValueStore.h"
#include "platform/cloud/CloudStore.h"
#include "platform/events/NotificationCenter.h"
#include "tests/platform/cloud/CloudTestSupport.h"
#include "tests/support/FakeClock.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Counts posts of one notification, noting the account status seen at each.
struct PostCounter
{
    // The onPost callback runs after count has been raised, so a callback that reads count sees
    // the post it is handling already included.
    explicit PostCounter(const QString& name, std::function<void()> onPost = {})
    {
        // The lambda captures this, so a PostCounter must stay where it was built (it is never
        // copied or moved) for as long as posts can arrive.
        NotificationCenter::instance().observe(name, &context, [this, onPost](const QVariant&) {
            ++count;
            if (onPost)
                onPost();
        });
    }
    QObject context;
    int count = 0;
};

struct StatusCase
{
    ORVANE_ROW_NAME(StatusCase)
    const char* name;
    // False gives the container no folder (std::nullopt), the setup the rows pair with noAccount.
    bool hasFolder;
    // Writes an unreadable cloud database into the folder, which the rows pair with
    // temporarilyUnavailable.
    bool garbageFile;
    CKAccountStatus status;
    // Expected from both isAccountUsable and hasActiveAccount.
    bool usable;
};

class ConnectionStatusTest : public ::testing::TestWithParam<StatusCase>
{
};

// The connection asks for the account status when it is built and posts CloudAccountChanged when
// the answer comes back, so exactly one post must arrive.
TEST_P(ConnectionStatusTest, FirstAnswerIsStoredAndAnnounced)
{
    const StatusCase& c = GetParam();
    QTemporaryDir dir;
    if (c.garbageFile)
        writeUnreadableCloudDatabase(dir);
    FakeClock clock;
    Corekin root;
    CKContainer container(c.hasFolder ? std::optional(dir.path()) : std::nullopt, clock);
    // Built before the connection so that its first post cannot be missed.
    PostCounter changed(Notification::CloudAccountChanged);
    iCloudConnection connection(container);
    ASSERT_TRUE(waitUntil([&] { return changed.count == 1; }));
    EXPECT_EQ(connection.accountStatus(), c.status);
    EXPECT_EQ(connection.isAccountUsable(), c.usable);
    EXPECT_EQ(connection.hasActiveAccount(), c.usable);
}

constexpr StatusCase kStatusCases[] = {
    {"Available", true, false, CKAccountStatus::available, true},
    {"NoAccount", false, false, CKAccountStatus::noAccount, false},
    {"TemporarilyUnavailable", true, true, CKAccountStatus::temporarilyUnavailable, false},
};
// Each row's name becomes the test suffix, for example Connection/ConnectionStatusTest.Available.
INSTANTIATE_TEST_SUITE_P(Connection, ConnectionStatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Three posts in all: one for the first, unavailable answer, then two after the database file is
// removed.
TEST(ConnectionChangeTest, AccountChangePostsAtOnceAndAgainAfterTheNewAnswer)
{
    QTemporaryDir dir;
    const QString file = writeUnreadableCloudDatabase(dir);
    FakeClock clock;
    Corekin root;
    CKContainer container(dir.path(), clock);
    // This is set right after the connection is built. The callback reads through it, so it must
    // be set before any post is delivered.
    iCloudConnection* connection = nullptr;
    // Holds the status read at each post, in order of posting.
    std::vector<std::optional<CKAccountStatus>> seen;
    PostCounter changed(Notification::CloudAccountChanged, [&] { seen.push_back(connection->accountStatus()); });
    iCloudConnection c(container);
    connection = &c;
    ASSERT_TRUE(waitUntil([&] { return changed.count == 1; }));

    ASSERT_TRUE(QFile::remove(file)); // the account becomes usable again
    container.pollChanges();          // the platform notices and reports the change
    ASSERT_TRUE(waitUntil([&] { return changed.count == 3; }));
    // After the queue is drained, the count must still be 3, so no late fourth post arrives.
    drainMainQueue();
    EXPECT_EQ(changed.count, 3);
    // The first of the two posts races the new answer; the second comes with it.
    EXPECT_EQ(seen.at(0), CKAccountStatus::temporarilyUnavailable);
    EXPECT_EQ(seen.at(2), CKAccountStatus::available);
}

TEST(ConnectionThreadTest, MadeOffTheMainThreadItStillFollowsAccountChanges)
{
    QTemporaryDir dir;
    const QString file = writeUnreadableCloudDatabase(dir);
    FakeClock clock;
    Corekin root;
    CKContainer container(dir.path(), clock);
    PostCounter changed(Notification::CloudAccountChanged);
    std::unique_ptr<iCloudConnection> connection;
    // The creating thread is joined and gone before any wait, so the connection has to keep
    // following changes with no live thread of its own.
    std::thread([&] { connection = std::make_unique<iCloudConnection>(container); }).join();
    ASSERT_TRUE(waitUntil([&] { return changed.count == 1; }));

    ASSERT_TRUE(QFile::remove(file));
    container.pollChanges();
    ASSERT_TRUE(waitUntil([&] { return changed.count == 3; }));
    EXPECT_EQ(connection->accountStatus(), CKAccountStatus::available);
}

TEST(ConnectionThreadTest, AnAnswerThatArrivesAfterTheConnectionIsGonePostsNothing)
{
    QTemporaryDir dir;
    FakeClock clock;
    Corekin root;
    CKContainer container(dir.path(), clock);
    PostCounter changed(Notification::CloudAccountChanged);
    // A temporary connection is destroyed at once, while its status question is still outstanding.
    std::make_unique<iCloudConnection>(container).reset();
    // Lets the container finish its pending work, including the now orphaned answer.
    settleLooks({&container});
    EXPECT_EQ(changed.count, 0);
}

TEST(NetworkMonitorTest, EveryPathUpdatePostsAndRemembersThePreviousState)
{
    NetworkMonitor monitor(nullptr);
    std::vector<QString> posts;
    QObject context;
    for (const QString& name : {Notification::networkUP, Notification::networkDown})
        NotificationCenter::instance().observe(name, &context,
                                               [&posts, name](const QVariant&) { posts.push_back(name); });
    // isInit is true before any path update.
    EXPECT_TRUE(monitor.isInit);

    std::vector<bool> previous;
    // Each update posts up or down according to satisfied, even when nothing changed, so the two
    // trailing true values give two networkUP posts.
    for (bool satisfied : {true, false, true, true}) {
        monitor.pathUpdate(satisfied);
        drainMainQueue();
        EXPECT_EQ(monitor.connection, satisfied);
        // Recorded after each update, previousSate holds the state from before it. With a start of
        // false the trace is false, true, false, true.
        previous.push_back(monitor.previousSate);
    }
    // Cleared by the first path update.
    EXPECT_FALSE(monitor.isInit);
    EXPECT_EQ(posts, (std::vector<QString>{Notification::networkUP, Notification::networkDown, Notification::networkUP,
                                           Notification::networkUP}));
    EXPECT_EQ(previous, (std::vector<bool>{false, true, false, true}));
}

// Fixed "now" in seconds that every entry's time part is measured against.
constexpr qint64 kNow = 1'700'000'000;

struct EntryCase
{
    ORVANE_ROW_NAME(EntryCase)
    const char* name;
    const char* text; // nullptr: no entry
    qint64 age;       // appended as the time part when >= 0
    VersionEntry::Verdict verdict;
};

class VersionEntryTest : public ::testing::TestWithParam<EntryCase>
{
};

// Builds "text;time" with time = kNow - age, for example "104;1699982800" for age 17200.
TEST_P(VersionEntryTest, PeerEntryIsJudgedByVersionAndAge)
{
    const EntryCase& c = GetParam();
    QVariant entry;
    if (c.text)
        entry = c.age >= 0 ? QString::fromLatin1(c.text) + QLatin1Char(';') + QString::number(kNow - c.age)
                           : QString::fromLatin1(c.text);
    // 104 is the minimum version accepted.
    EXPECT_EQ(VersionEntry::read(entry, kNow, 104).verdict, c.verdict);
}

using V = VersionEntry::Verdict;
// The rows fix the age limit at 17200 seconds inclusive. "1010" passes because it is compared as a
// number above 104, while "11" is below it. Dots, or a time part that is not a number, make the
// entry unreadable (noKey), and a third part skips the age test.
constexpr EntryCase kEntryCases[] = {
    {"Absent", nullptr, -1, V::noKey},
    {"MinimumFresh", "104", 0, V::current},
    {"ExactlyAtTheAgeLimit", "104", 17200, V::current},
    {"OneSecondTooOld", "104", 17201, V::stale},
    {"VersionOnlyBelowMinimum", "103", -1, V::outdated},
    {"DoubleDigitPatchPasses", "1010", 0, V::current},
    {"ShortVersionCountsAsOlder", "11", 0, V::outdated},
    {"DotsLeftIn", "1.0.4", 0, V::noKey},
    {"TimePartNotANumber", "104;soon", -1, V::noKey},
    {"ThreePartsSkipTheAgeTest", "104;1;2", -1, V::current},
};
INSTANTIATE_TEST_SUITE_P(Entries, VersionEntryTest, ::testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VersionEntryWriteTest, EntryDropsEveryDotAndTravelsToTheOtherDevice)
{
    // make removes every dot from the version and appends ';' plus whole seconds.
    EXPECT_EQ(VersionEntry::make(QStringLiteral("1.2.3"), kNow), QStringLiteral("123;1700000000"));
    EXPECT_EQ(VersionEntry::read(12.0, kNow, 104).verdict, V::noKey) << "not text";

    QTemporaryDir dir;
    // The 0.75 fraction is dropped from the time part, as the expected "321;1700000000" shows.
    FakeClock clock(kNow + 0.75);
    // Two containers over one folder stand in for two devices on one account; the check below
    // confirms they share an identity token.
    CKContainer mine(dir.path(), clock);
    CKContainer theirs(dir.path(), clock);
    iCloudKVStore store(mine);
    iCloudKVStore peer(theirs);
    store.startObserving();
    peer.startObserving();
    ASSERT_TRUE(store.iCloudIdentityToken());
    EXPECT_EQ(store.iCloudIdentityToken(), peer.iCloudIdentityToken()) << "one account";

    // Advances one poll interval and settles both containers, so a synchronised change reaches the
    // other side.
    auto poll = [&] {
        clock.advance(CKContainer::pollInterval);
        settleLooks({&mine, &theirs});
    };
    VersionEntry::publish(store, Corekin::osName, QStringLiteral("3.2.1"), clock);
    poll();
    EXPECT_EQ(peer.object(Corekin::osName), QVariant(QStringLiteral("321;1700000000")));

    // A stale entry is removed by its reader, which does not synchronise: the writer still sees it.
    clock.advance(VersionEntry::staleAfter + 1);
    // Reading a stale entry also removes it from the reader's local store.
    EXPECT_EQ(VersionEntry::check(peer, Corekin::osName, 104, clock).verdict, V::stale);
    EXPECT_FALSE(peer.object(Corekin::osName).isValid());
    poll();
    EXPECT_TRUE(store.object(Corekin::osName).isValid());
    // Only after the reader synchronises does the removal travel to the writer.
    theirs.keyValueStore().synchronize();
    poll();
    EXPECT_FALSE(store.object(Corekin::osName).isValid());
    // Afterwards the writer's store holds nothing at all.
    EXPECT_EQ(store.allValues(), QVariantMap());
}

class StateMessageCheckTest : public ::testing::Test
{
protected:
    // Online by default, so each test turns off only the condition it examines.
    void SetUp() override { monitor.connection = true; }
    // handleStateMessage only queues the query; draining the main queue is what runs it.
    void check()
    {
        check_.handleStateMessage();
        drainMainQueue();
    }

    FakeClock clock;
    Corekin root;
    NetworkMonitor monitor{nullptr};
    bool cloudOn = true;
    int queries = 0;
    // Declared after root, monitor, clock, cloudOn and queries because it takes them by reference
    // or through this, and members are built in declaration order.
    StateMessageCheck check_{root, monitor, [this] { return cloudOn; }, [this] { ++queries; }, clock};
};

TEST_F(StateMessageCheckTest, AsksAtMostOnceEveryThreeHundredSeconds)
{
    check();
    EXPECT_EQ(queries, 1);
    // The time of the query is stamped as whole seconds of the clock.
    EXPECT_EQ(check_.lastMessageChecked, qint64(clock.now()));
    // 299 seconds later is still inside the window; at 300 the next check asks again.
    clock.advance(299);
    check();
    EXPECT_EQ(queries, 1);
    clock.advance(1);
    check();
    EXPECT_EQ(queries, 2);
}

TEST_F(StateMessageCheckTest, TwoCallsInOneTurnAskOnce)
{
    // Both calls come before the queue is drained, so only one query is queued.
    check_.handleStateMessage();
    check_.handleStateMessage();
    drainMainQueue();
    EXPECT_EQ(queries, 1);
}

TEST_F(StateMessageCheckTest, AsksNothingOfflineWithCloudOffOrWithBrokenTokenData)
{
    monitor.connection = false;
    check();
    monitor.connection = true;
    cloudOn = false;
    check();
    cloudOn = true;
    root.appStateError = appStateErrors::error;
    check();
    EXPECT_EQ(queries, 0);
    // A refused check leaves the stamp at 0, so it does not start a 300-second wait.
    EXPECT_EQ(check_.lastMessageChecked, 0);
}

} // namespace
