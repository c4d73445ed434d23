// The receiving queue over thousands of random schedules of pushes, catch-ups, list arrivals, network losses and
// reconnects, and over the schedules users met; each step is judged by the rules in QueueScheduleRun.h.
// To replay one schedule with its log: ORVANE_QUEUE_SEED=<seed> test_core_cloud --gtest_filter='MessageQueueSched*'
#include "QueueSchedule.h"
#include "QueueScheduleRun.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>

namespace {

constexpr uint64_t kSchedules = 3000;

// How often the random schedules reach the situations the rules are about, so a change to the generator cannot
// quietly stop testing them.
struct Coverage
{
    int catchUpOlder = 0;
    int catchUpSame = 0;
    int catchUpNewer = 0;
    int neverInList = 0;
    int reconnects = 0;

    void count(const QueueSchedule& s)
    {
        int lastPushed = 0;
        for (const auto& a : s.arrivals) {
            if (a.kind == Arrival::live)
                lastPushed = std::max(lastPushed, a.change);
            else if (a.kind == Arrival::reconnect)
                ++reconnects;
            else if (lastPushed > 0)
                ++(a.change < lastPushed ? catchUpOlder : a.change == lastPushed ? catchUpSame : catchUpNewer);
        }
        for (const auto& c : s.changes)
            neverInList += c.listAt == ScheduledChange::never;
    }
};

TEST(MessageQueueSchedules, EveryRandomScheduleKeepsTheRules)
{
    const QByteArray replay = qgetenv("ORVANE_QUEUE_SEED");
    const uint64_t first = replay.isEmpty() ? 1 : replay.toULongLong();
    const uint64_t last = replay.isEmpty() ? kSchedules : first;

    // Thousands of banners: their debug lines would bury a failure's report.
    QLoggingCategory::setFilterRules(QStringLiteral("orvane.core.cloud.debug=false"));
    Coverage coverage;
    int failed = 0;
    std::optional<uint64_t> firstFailed;
    int announcements = 0;
    for (uint64_t seed = first; seed <= last; ++seed) {
        const QueueSchedule schedule = randomQueueSchedule(seed);
        coverage.count(schedule);
        const QueueRunResult result = runQueueSchedule(schedule);
        announcements += int(result.announced.size());
        if (!replay.isEmpty())
            std::cout << describe(schedule) << "what happened:\n" << result.log;
        if (result.faults.empty())
            continue;
        ++failed;
        if (!firstFailed) {
            firstFailed = seed;
            ADD_FAILURE() << result.faults.front() << "\n" << describe(schedule) << "what happened:\n" << result.log;
        }
    }
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(failed, 0) << failed << " schedule(s) broke a rule; replay the first with ORVANE_QUEUE_SEED="
                         << firstFailed.value_or(0);
    if (replay.isEmpty()) {
        EXPECT_GT(announcements, int(kSchedules));
        for (const int seen : {coverage.catchUpOlder, coverage.catchUpSame, coverage.catchUpNewer, coverage.neverInList,
                               coverage.reconnects})
            EXPECT_GT(seen, 50);
    }
}

struct ReportedCase
{
    friend void PrintTo(const ReportedCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QueueSchedule schedule;
    std::vector<QueueAnnouncement> expected;
};

class ReportedSchedules : public ::testing::TestWithParam<ReportedCase>
{
};

TEST_P(ReportedSchedules, AnnounceTheNewestChangeOnce)
{
    const ReportedCase& c = GetParam();
    const QueueRunResult result = runQueueSchedule(c.schedule);
    EXPECT_TRUE(result.faults.empty()) << result.faults.front();
    EXPECT_EQ(result.announced, c.expected) << describe(c.schedule) << "what happened:\n" << result.log;
}

constexpr double never = ScheduledChange::never;

const ReportedCase kReported[] = {
    // Two quick edits on the other device, then a switch back here: the second edit's hash arrives while its merge
    // runs and the catch-up finds it too.
    {"SecondEditCaughtUpDuringItsMerge",
     {0,
      {{-100, -100}, {0, never}, {18, 20}},
      {{0, Arrival::live, 1}, {18, Arrival::live, 2}, {25, Arrival::catchUp, 2}}},
     {{33, 2}}},
    // The push of the newer change was missed; the catch-up finds it while the older one waits out its merge, and the
    // list goes straight to the newer change.
    {"CatchUpFindsAMissedNewerChangeDuringAMerge",
     {0, {{-100, -100}, {0, never}, {2, 4}}, {{0, Arrival::live, 1}, {5, Arrival::catchUp, 2}}},
     {{15, 2}}},
};
INSTANTIATE_TEST_SUITE_P(Queue, ReportedSchedules, ::testing::ValuesIn(kReported),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
