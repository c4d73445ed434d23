// The receiving queue over thousands of random schedules of pushes, catch-ups, list arrivals and load failures,
// network losses and reconnects, and over the schedules users met; each step is held to the model and the rules in
// QueueScheduleRun.h. Each run starts from a new seed, printed first.
// To replay one schedule with its log: ORVANE_QUEUE_SEED=<seed> test_core_cloud --gtest_filter='MessageQueueSched*'
// For a longer run: ORVANE_QUEUE_SCHEDULES=<count> (with ORVANE_QUEUE_SEED, that many from that seed).
#include "QueueSchedule.h"
#include "QueueScheduleRun.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>
#include <random>

namespace {

constexpr uint64_t kSchedules = 3000;

// Each situation the rules are about, and how many times in a thousand schedules the runs must meet it at least
// (about a third of what they meet), so a change to the generator cannot quietly stop testing one.
const std::pair<const char*, int> kSituations[] = {
    {"a banner of edit", 200},
    {"a banner of new", 50},
    {"a banner of delete", 50},
    {"a banner of drop", 50},
    {"a banner of test", 50},
    {"a banner of startup", 50},
    {"a banner of none", 50},
    {"a banner of a message without a hash", 100},
    {"a banner after the whole hash wait", 30},
    {"a catch-up older than the last push", 140},
    {"a catch-up of the last push", 300},
    {"a catch-up newer than the last push", 80},
    {"a catch-up with an action", 190},
    {"a catch-up behind another waiting for a newer change", 15},
    {"a catch-up takes over a banner's wait", 10},
    {"a catch-up with an empty hash takes over a banner's wait", 3},
    {"a push of a change already announced", 20},
    {"a reconnect with a hash", 80},
    {"a reconnect without a hash", 25},
    {"a reconnect over a held change", 50},
    {"a reload that fails", 40},
    {"an arrival before a timer at its instant", 30},
    {"an arrival after a timer at its instant", 30},
};

std::optional<uint64_t> fromEnvironment(const char* name)
{
    const QByteArray text = qgetenv(name);
    if (text.isEmpty())
        return std::nullopt;
    bool valid = false;
    const uint64_t value = text.toULongLong(&valid);
    if (!valid)
        ADD_FAILURE() << name << " must be a whole number, not " << text.constData();
    return valid ? std::optional(value) : std::nullopt;
}

TEST(MessageQueueSchedules, EveryRandomScheduleKeepsTheRules)
{
    const std::optional<uint64_t> replay = fromEnvironment("ORVANE_QUEUE_SEED");
    const std::optional<uint64_t> count = fromEnvironment("ORVANE_QUEUE_SCHEDULES");
    const uint64_t schedules = count.value_or(replay ? 1 : kSchedules);
    std::random_device device;
    const uint64_t first = replay.value_or((uint64_t(device()) << 32 | device()) >> 1);
    std::cout << "queue schedules: " << schedules << " from seed " << first << std::endl;
    const bool showLog = replay && schedules == 1;

    // Thousands of banners and held waits: their lines would bury a failure's report.
    QLoggingCategory::setFilterRules(QStringLiteral("orvane.core.cloud.debug=false\norvane.core.cloud.info=false"));
    std::map<std::string, int> met;
    int failed = 0;
    std::optional<uint64_t> firstFailed;
    int announcements = 0;
    for (uint64_t n = 0; n < schedules; ++n) {
        const uint64_t seed = first + n;
        const QueueSchedule schedule = randomQueueSchedule(seed);
        const QueueRunResult result = runQueueSchedule(schedule);
        announcements += int(result.announced.size());
        for (const auto& [situation, times] : result.met)
            met[situation] += times;
        if (showLog)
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
    for (const auto& [situation, times] : met)
        std::cout << "  " << situation << ": " << times << "\n";
    if (schedules >= 1000) {
        EXPECT_GT(announcements, int(schedules) / 2);
        for (const auto& [situation, perThousand] : kSituations)
            EXPECT_GE(int64_t(met[situation]), int64_t(perThousand) * int64_t(schedules) / 1000) << situation;
    }
}

struct ReportedCase
{
    ORVANE_ROW_NAME(ReportedCase)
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
      {{0, Arrival::live, 1}, {18, Arrival::live, 2}, {25, Arrival::catchUp, 2}},
      {}},
     {{33, 2}}},
    // The push of the newer change was missed; the catch-up finds it while the older one waits out its merge, and the
    // list goes straight to the newer change.
    {"CatchUpFindsAMissedNewerChangeDuringAMerge",
     {0, {{-100, -100}, {0, never}, {2, 4}}, {{0, Arrival::live, 1}, {5, Arrival::catchUp, 2}}, {}},
     {{15, 2}}},
};
INSTANTIATE_TEST_SUITE_P(Queue, ReportedSchedules, ::testing::ValuesIn(kReported),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
