// The receiving queue with an injected clock: merging, immediate reconnects, hash polls and the start-up catch-up.
#include "core/cloud/iCloudMessageQueue.h"

#include "core/common/Corekin.h"
#include "platform/events/NotificationCenter.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One notification as it was seen: its name, the absolute fake time of the post, and its payload
// when that is a CKMessage.
struct Post
{
    QString name;
    double at;
    std::optional<CKMessage> message;
};

class MessageQueueFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Banners and catch-up checks go into one list in posting order, stamped with the fake
        // clock; postsNamed separates them.
        for (const QString& name : {Notification::tokenMessage, Notification::startupMessageCheck})
            NotificationCenter::instance().observe(name, &context, [this, name](const QVariant& v) {
                posts.push_back({name, clock.now(),
                                 v.canConvert<CKMessage>() ? std::optional(v.value<CKMessage>()) : std::nullopt});
            });
    }

    // Moves time on in small steps, handing the main queue its work at each.
    void run(double seconds)
    {
        // Steps of half a second until end is reached, so run(0) does nothing and a partial step
        // rounds up: run(0.3) moves 0.5 s. Events are processed three times per step, so work
        // posted while handling an event still runs at that step.
        const double end = clock.now() + seconds;
        while (clock.now() < end) {
            clock.advance(0.5);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
        }
    }
    // Posts keep the absolute clock time; this makes a time relative to the fixture's start.
    [[nodiscard]] double since(double t) const { return t - start; }
    [[nodiscard]] std::vector<Post> postsNamed(const QString& name) const
    {
        std::vector<Post> found;
        for (const auto& p : posts)
            if (p.name == name)
                found.push_back(p);
        return found;
    }

    // Sender B, device Desk, text GitHub (me), stamped by the clock at the current fake time; the
    // merge log reports the gaps between such times.
    CKMessage message(messageTypes type, std::optional<QString> hash) const
    {
        return CKMessage(QStringLiteral("B"), QStringLiteral("Desk"), type, QStringLiteral("GitHub (me)"), 1,
                         std::move(hash), clock);
    }

    // Declaration order matters: start reads the already-built clock, and matchAfter and reloads
    // exist before the queue whose callbacks use them.
    FakeClock clock;
    Corekin root;
    const double start = clock.now();
    int matchAfter = 0; // the list hash becomes "H" at this reload; 0: never
    std::vector<double> reloads;
    // The first callback stands for a reload and records its time since start. The second is the
    // list hash: other until the reload count reaches matchAfter, then H. With matchAfter 3,
    // reloads one and two see other and the third sees H.
    iCloudMessageQueue queue{{[this] { reloads.push_back(clock.now() - start); },
                              [this] {
                                  return matchAfter > 0 && int(reloads.size()) >= matchAfter ? QStringLiteral("H")
                                                                                             : QStringLiteral("other");
                              }},
                             root,
                             clock};
    QObject context;
    std::vector<Post> posts;
};

// One message arriving alone, one row per kind of wait.
struct SingleCase
{
    ORVANE_ROW_NAME(SingleCase)
    const char* name;
    messageTypes type;
    const char* hash; // nullptr: absent
    int matchAfter;
    // Expected reload count; firstReload and announcedAt are seconds since start.
    int reloads;
    double firstReload;
    double announcedAt; // < 0: never announced
};

class SingleMessageTest : public MessageQueueFixture, public ::testing::WithParamInterface<SingleCase>
{
};

// Each row sets when the list catches up, queues one message and runs 120 s, past the longest
// wait; consecutive reloads must be exactly 5 s apart.
TEST_P(SingleMessageTest, ReloadsAndAnnouncesOnTime)
{
    const SingleCase& c = GetParam();
    matchAfter = c.matchAfter;
    queue.queueMessage(message(c.type, c.hash ? std::optional(QString::fromLatin1(c.hash)) : std::nullopt));
    run(120);

    ASSERT_EQ(int(reloads.size()), c.reloads);
    if (c.reloads > 0) {
        EXPECT_DOUBLE_EQ(reloads.front(), c.firstReload);
        for (size_t i = 1; i < reloads.size(); ++i)
            EXPECT_DOUBLE_EQ(reloads[i] - reloads[i - 1], 5.0);
    }
    const auto announced = postsNamed(Notification::tokenMessage);
    if (c.announcedAt < 0) {
        EXPECT_TRUE(announced.empty());
    } else {
        ASSERT_EQ(announced.size(), 1u);
        EXPECT_DOUBLE_EQ(since(announced.front().at), c.announcedAt);
        ASSERT_TRUE(announced.front().message);
        EXPECT_EQ(announced.front().message->type, c.type);
    }
    EXPECT_FALSE(queue.message()) << "nothing stays pending";
}

// A hashed new message is merged for 15 s and reloads at 15 and every 5 s after, so a match at the
// third reload announces at 25. Never matching gives 16 reloads, from 15 to 90, and a banner at 90
// anyway. No or empty hash, and the test and startup types, skip polling and announce at 15. A
// reconnect polls from 0 without a merge and is never shown.
constexpr SingleCase kSingleCases[] = {
    {"HashAlreadyMatches", messageTypes::edit, "H", 1, 1, 15, 15},
    {"HashMatchesAtThirdReload", messageTypes::new_, "H", 3, 3, 15, 25},
    {"HashNeverMatches", messageTypes::new_, "H", 0, 16, 15, 90},
    {"NoHash", messageTypes::new_, nullptr, 0, 0, 0, 15},
    {"EmptyHash", messageTypes::delete_, "", 0, 0, 0, 15},
    {"DropWaitsForItsHash", messageTypes::drop, "H", 2, 2, 15, 20},
    {"TestIgnoresItsHash", messageTypes::test, "H", 0, 0, 0, 15},
    {"StartupIgnoresItsHash", messageTypes::startup, "H", 0, 0, 0, 15},
    {"ReconnectPollsAtOnceAndIsNeverAnnounced", messageTypes::reconnect, "H", 0, 16, 0, -1},
    {"ReconnectMatchingIsNeverAnnounced", messageTypes::reconnect, "H", 1, 1, 0, -1},
};
INSTANTIATE_TEST_SUITE_P(Queue, SingleMessageTest, ::testing::ValuesIn(kSingleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Edits arrive at 0, 5 and 10. Nothing is shown up to 24.5, and only the last is announced, at 25:
// 15 s after the last arrival, so each arrival restarts the merge wait.
TEST_F(MessageQueueFixture, BurstOfEditsAnnouncesOnlyTheLastFifteenSecondsAfterIt)
{
    std::vector<QString> ids;
    for (int i = 0; i < 3; ++i) {
        const CKMessage m = message(messageTypes::edit, std::nullopt);
        ids.push_back(m.id());
        queue.queueMessage(m);
        run(i < 2 ? 5 : 0);
    }
    run(14.5);
    EXPECT_TRUE(postsNamed(Notification::tokenMessage).empty());
    run(60);
    const auto announced = postsNamed(Notification::tokenMessage);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced.front().message->id(), ids.back());
    EXPECT_DOUBLE_EQ(since(announced.front().at), 25.0);
}

TEST_F(MessageQueueFixture, ReconnectDoesNotDisturbARunningMerge)
{
    queue.queueMessage(message(messageTypes::new_, std::nullopt));
    run(5);
    queue.queueMessage(message(messageTypes::reconnect, std::nullopt)); // replaces the pending one, processed at once
    EXPECT_FALSE(queue.message());
    EXPECT_TRUE(queue.isMerging());
    run(30);
    // The merge timer found nothing pending: nothing to announce.
    EXPECT_TRUE(postsNamed(Notification::tokenMessage).empty());
}

TEST_F(MessageQueueFixture, StartupMessagePollsWithoutBannerThenClears)
{
    const CKMessage m = message(messageTypes::startup, QStringLiteral("H"));
    // A catch-up posts its check at once and reloads at time 0, without a merge. With matchAfter 0
    // the list never matches, so it polls 16 times, from 0 to 75, then drops the message without a
    // banner.
    queue.handleStartupMessage(m, {});
    const auto checked = postsNamed(Notification::startupMessageCheck);
    ASSERT_EQ(checked.size(), 1u) << "posted at once";
    EXPECT_EQ(checked.front().message->id(), m.id());
    EXPECT_EQ(reloads, std::vector<double>{0.0});

    run(120);
    EXPECT_EQ(reloads.size(), 16u) << "any type with a hash waits";
    EXPECT_DOUBLE_EQ(reloads.back(), 75.0);
    EXPECT_FALSE(queue.message());
    EXPECT_TRUE(postsNamed(Notification::tokenMessage).empty());
}

TEST_F(MessageQueueFixture, StartupActionRunsInsteadOfClearing)
{
    // The first reload matches, so the action runs in place of the clearing and the message is
    // left held.
    matchAfter = 1;
    bool ran = false;
    queue.handleStartupMessage(message(messageTypes::new_, QStringLiteral("H")), [&] { ran = true; });
    run(1);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(queue.message()) << "the action decides what happens to the message";
}

// The catch-up's action still runs, but an older message it found does not take the live one's place.
TEST_F(MessageQueueFixture, OlderStartupMessageDuringAMergeLeavesTheLiveOneToBeAnnounced)
{
    // The drop is made at 0 and the live edit at 1. The catch-up hands in the older drop at 6,
    // during the edit's merge, and by 21 only the edit has been announced.
    matchAfter = 0;
    const CKMessage older = message(messageTypes::drop, std::nullopt);
    run(1);
    const CKMessage live = message(messageTypes::edit, std::nullopt);
    queue.queueMessage(live);
    run(5);
    bool ran = false;
    queue.handleStartupMessage(older, [&] { ran = true; });
    run(15);
    EXPECT_TRUE(ran);
    const auto announced = postsNamed(Notification::tokenMessage);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced.front().message->id().toStdString(), live.id().toStdString());
}

// Another device's change can reach this one both live and as the newest message of a start-up catch-up, in
// either order; the catch-up must not swallow the live announcement.
TEST_F(MessageQueueFixture, ALiveChangeIsAnnouncedWhicheverSideOfTheStartupCatchUpItArrives)
{
    // The queue is not rebuilt between the two passes. Only posts and reloads are cleared, so the
    // first pass must leave nothing pending, as its last check requires.
    for (const bool liveFirst : {false, true}) {
        SCOPED_TRACE(liveFirst ? "live message first" : "catch-up first");
        posts.clear();
        reloads.clear();
        matchAfter = liveFirst ? 1 : 2; // the catch-up's first reload sees the list behind when it comes first
        const CKMessage live = message(messageTypes::new_, QStringLiteral("H"));
        if (liveFirst) {
            queue.queueMessage(live);
            run(2);
        }
        // The catch-up finds the live message itself.
        queue.handleStartupMessage(live, {});
        run(1);
        if (!liveFirst)
            queue.queueMessage(live);
        run(60);
        const auto announced = postsNamed(Notification::tokenMessage);
        ASSERT_EQ(announced.size(), 1u);
        EXPECT_EQ(announced.front().message->id().toStdString(), live.id().toStdString());
        EXPECT_FALSE(queue.message());
    }
}

// A catch-up (window activation, network back) landing anywhere around a live change: the live change is announced
// once, with its own content, no later than it would have been without the catch-up.
struct CatchUpCase
{
    ORVANE_ROW_NAME(CatchUpCase)
    const char* name;
    double liveAt;
    double catchUpAt;
    bool sameChange; // the catch-up found the live change itself, else an older one whose hash is stale
    int matchAfter;
    double announcedAt;
};

class CatchUpAroundALiveChange : public MessageQueueFixture, public ::testing::WithParamInterface<CatchUpCase>
{
};

TEST_P(CatchUpAroundALiveChange, AnnouncesTheLiveChangeOnceOnTime)
{
    const CatchUpCase& c = GetParam();
    matchAfter = c.matchAfter;
    const CKMessage live = message(messageTypes::new_, QStringLiteral("H"));
    const CKMessage caughtUp = c.sameChange ? live : message(messageTypes::edit, QStringLiteral("stale"));
    double now = 0;
    // Moves fake time to the absolute time t; every row time is a whole second, so run lands on it
    // exactly.
    const auto at = [&](double t) {
        run(t - now);
        now = t;
    };
    // Events are played in time order, with the catch-up first when it is earlier.
    if (c.catchUpAt < c.liveAt) {
        at(c.catchUpAt);
        queue.handleStartupMessage(caughtUp, {});
        at(c.liveAt);
        queue.queueMessage(live);
    } else {
        at(c.liveAt);
        queue.queueMessage(live);
        at(c.catchUpAt);
        queue.handleStartupMessage(caughtUp, {});
    }
    run(150);

    const auto announced = postsNamed(Notification::tokenMessage);
    ASSERT_EQ(announced.size(), 1u);
    ASSERT_TRUE(announced.front().message);
    EXPECT_EQ(announced.front().message->id().toStdString(), live.id().toStdString());
    EXPECT_DOUBLE_EQ(since(announced.front().at), c.announcedAt);
    EXPECT_FALSE(queue.message()) << "nothing stays pending";
    EXPECT_FALSE(queue.isPolling());
}

// Alone, a live change at 0 is announced at 15 + 5 × (matchAfter − 1): 15 for 1, 25 for 3, 35 for
// 5. In CatchUpFirst, the catch-up's reload at 0 counts as the first. The live change's reload at
// 16, after its merge from 1, is then the second, which matches.
constexpr CatchUpCase kCatchUps[] = {
    {"CatchUpFirst", 1, 0, true, 2, 16},
    {"SameChangeDuringTheMerge", 0, 5, true, 1, 15},
    {"OlderChangeDuringTheMerge", 0, 5, false, 1, 15},
    {"SameChangeWhileTheHashCheckPolls", 0, 17, true, 5, 35},
    {"OlderChangeWhileTheHashCheckPolls", 0, 17, false, 3, 25},
    {"AfterTheAnnouncement", 0, 30, true, 1, 15},
};
INSTANTIATE_TEST_SUITE_P(Queue, CatchUpAroundALiveChange, ::testing::ValuesIn(kCatchUps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageQueueFixture, ReplacementWithAnEmptyHashDuringAPollRunsToTheLastAttempt)
{
    matchAfter = 0;
    queue.queueMessage(message(messageTypes::new_, QStringLiteral("H")));
    run(20); // merge done, polling
    // Reloads at 15 and 20 leave 14 of the 16; the empty-hash replacement still uses them all and
    // ends with one banner.
    ASSERT_EQ(reloads.size(), 2u);
    // A newer change found by a catch-up takes the live one's place and its remaining wait, without its own merge.
    queue.handleStartupMessage(message(messageTypes::new_, QString()), {});
    run(120);
    EXPECT_EQ(reloads.size(), 16u);
    EXPECT_EQ(postsNamed(Notification::tokenMessage).size(), 1u);
}

TEST_F(MessageQueueFixture, FailedReloadStopsPollingAndKeepsTheMessage)
{
    queue.queueMessage(message(messageTypes::new_, QStringLiteral("H")));
    run(15);
    ASSERT_EQ(reloads.size(), 1u);
    // The first reload, at 15, succeeded. With the root's app state error set, the next one, at
    // 20, ends the polling; the message stays held and nothing is announced.
    root.appStateError = appStateErrors::error;
    run(10);
    EXPECT_EQ(reloads.size(), 2u) << "the failing reload is the last";
    run(100);
    EXPECT_EQ(reloads.size(), 2u);
    EXPECT_TRUE(queue.message());
    EXPECT_TRUE(postsNamed(Notification::tokenMessage).empty());
}

// Two messages close together leave one banner; the debug log says which message gave way to which, and how far apart
// they were made, but names no token. A message that would have had no banner anyway, or the same change found twice,
// leaves no such line.
struct MergeArrival
{
    // createdAt is when the message is made and arrivesAt when it is handed in; catchUp hands it
    // in through handleStartupMessage instead of live.
    messageTypes type;
    double createdAt;
    double arrivesAt;
    bool catchUp = false;
};

struct MergeCase
{
    ORVANE_ROW_NAME(MergeCase)
    const char* name;
    MergeArrival first;
    MergeArrival second;
    bool sameChange;    // the second is the first one again
    const char* logged; // nullptr: nothing
};

class MergeLogTest : public MessageQueueFixture, public ::testing::WithParamInterface<MergeCase>
{
};

TEST_P(MergeLogTest, TellsWhichMessageGaveWay)
{
    const MergeCase& c = GetParam();
    const LogCapture log(QStringLiteral("orvane.core.cloud.debug=true"));
    // Each message made at its time, then handed in at its arrival; a making comes before an arrival at one time.
    struct Step
    {
        double at;
        int order;
        int arrival;
        bool make;
    };
    // order puts a making before an arrival at the same time, and the stable sort keeps the first
    // message ahead of the second on a full tie. With sameChange the second is never made, and its
    // arrival hands in the first message again.
    std::vector<Step> steps{{c.first.createdAt, 0, 0, true}, {c.first.arrivesAt, 1, 0, false}};
    if (!c.sameChange)
        steps.push_back({c.second.createdAt, 0, 1, true});
    steps.push_back({c.second.arrivesAt, 1, 1, false});
    std::stable_sort(steps.begin(), steps.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at || (a.at == b.at && a.order < b.order); });
    std::optional<CKMessage> made[2];
    double now = 0;
    for (const Step& step : steps) {
        run(step.at - now);
        now = step.at;
        const MergeArrival& arrival = step.arrival == 0 ? c.first : c.second;
        if (step.make) {
            made[step.arrival] = message(arrival.type, QStringLiteral("H"));
            continue;
        }
        const CKMessage& m = *made[c.sameChange ? 0 : step.arrival];
        if (arrival.catchUp)
            queue.handleStartupMessage(m, {});
        else
            queue.queueMessage(m);
    }
    // One more second lets work posted by the last arrival run before the log is read.
    run(1);

    const QStringList lines = LogCapture::matching(QStringLiteral("gives way"));
    // Exactly the row's one line, or none.
    EXPECT_EQ(lines, c.logged ? QStringList{QString::fromLatin1(c.logged)} : QStringList())
        << lines.join(u'\n').toStdString();
    // Every message's text is GitHub (me), so no captured line may contain GitHub.
    for (const QString& line : LogCapture::taken())
        EXPECT_FALSE(line.contains(QStringLiteral("GitHub"))) << "a token named: " << line.toStdString();
}

// The wording follows creation time, not arrival. A drop arriving at 5 gives way to an edit that
// arrived at 2 but was made 2 s after it. A reconnect made 3 s before the held change still takes
// its place. An older catch-up, or the same change again, leaves no line.
constexpr MergeCase kMerges[] = {
    {"ANewerLiveChange",
     {messageTypes::edit, 0, 0},
     {messageTypes::new_, 5, 5},
     false,
     "merged change messages: \"edit\" gives way to the newer \"new\", created 5.0 s later"},
    {"AnOlderLiveChangeArrivingLate",
     {messageTypes::drop, 0, 5},
     {messageTypes::edit, 2, 2},
     false,
     "merged change messages: \"drop\" gives way to the newer \"edit\", created 2.0 s later"},
    {"AReconnect",
     {messageTypes::new_, 0, 0},
     {messageTypes::reconnect, 5, 5},
     false,
     "merged change messages: \"new\" gives way to the newer \"reconnect\", created 5.0 s later"},
    {"ANewerCatchUpDuringTheMerge",
     {messageTypes::edit, 0, 0},
     {messageTypes::drop, 5, 5, true},
     false,
     "merged change messages: \"edit\" gives way to the newer \"drop\", created 5.0 s later"},
    {"ANewerCatchUpWhileTheHashCheckPolls",
     {messageTypes::new_, 0, 0},
     {messageTypes::delete_, 20, 20, true},
     false,
     "merged change messages: \"new\" gives way to the newer \"delete\", created 20.0 s later"},
    {"AReconnectOlderThanTheHeldChange",
     {messageTypes::new_, 5, 5},
     {messageTypes::reconnect, 2, 6},
     false,
     "merged change messages: \"new\" gives way to the older \"reconnect\", created 3.0 s earlier"},
    {"AReconnectMadeWithTheHeldChange",
     {messageTypes::edit, 5, 5},
     {messageTypes::reconnect, 5, 6},
     false,
     "merged change messages: \"edit\" gives way to \"reconnect\", created at the same moment"},
    {"AnOlderCatchUpDuringTheMerge", {messageTypes::edit, 2, 2}, {messageTypes::drop, 0, 5, true}, false, nullptr},
    {"TheSameChangeTwice", {messageTypes::new_, 0, 0}, {messageTypes::new_, 0, 5}, true, nullptr},
};
INSTANTIATE_TEST_SUITE_P(Queue, MergeLogTest, ::testing::ValuesIn(kMerges),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
