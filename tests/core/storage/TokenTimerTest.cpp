#include "core/storage/TokenTimer.h"

#include "platform/events/NotificationCenter.h"
#include "platform/events/NotificationNames.h"
#include "tests/support/FakeClock.h"

#include <QObject>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <ostream>
#include <random>
#include <sstream>
#include <vector>

namespace {

// 2023-11-14 12:00:00 UTC, a multiple of 30 seconds since 1970.
constexpr double noon = 1'699'963'200.0;

// Everything a timer publishes and pings, with the clock time it happened at.
struct Recorder
{
    explicit Recorder(TokenTimer& timer, FakeClock& clock)
    {
        QObject::connect(&timer, &TokenTimer::progressChanged, &context, [&](double p) {
            progress.push_back(p);
            progressTimes.push_back(clock.now());
        });
        QObject::connect(&timer, &TokenTimer::tokenStateChanged, &context,
                         [this](TokenStates s) { states.push_back(s); });
        NotificationCenter::instance().observe(Notification::tokenTimerPing, &context, [&](const QVariant& object) {
            EXPECT_EQ(object.typeId(), QMetaType::Int);
            pings.push_back(object.toInt());
            pingTimes.push_back(clock.now());
        });
    }
    void clear()
    {
        progress.clear();
        progressTimes.clear();
        states.clear();
        pings.clear();
        pingTimes.clear();
    }

    QObject context;
    std::vector<double> progress;
    std::vector<double> progressTimes;
    std::vector<TokenStates> states;
    std::vector<int> pings;
    std::vector<double> pingTimes;
};

using S = TokenStates;

struct CycleRow
{
    const char* name;
    int secondsLeft;
    TokenStates state;
    bool pinged;
    ORVANE_ROW_NAME(CycleRow)
};

// Every second of the 30-second cycle: the state published for it and whether the next fire pings.
constexpr CycleRow cycleRows[] = {
    {"Left30", 30, S::isExpired, true}, {"Left29", 29, S::isExpired, false}, {"Left28", 28, S::normal, false},
    {"Left27", 27, S::normal, false},   {"Left26", 26, S::normal, false},    {"Left25", 25, S::normal, true},
    {"Left24", 24, S::normal, false},   {"Left23", 23, S::normal, false},    {"Left22", 22, S::normal, false},
    {"Left21", 21, S::normal, false},   {"Left20", 20, S::normal, true},     {"Left19", 19, S::normal, false},
    {"Left18", 18, S::normal, false},   {"Left17", 17, S::normal, false},    {"Left16", 16, S::normal, false},
    {"Left15", 15, S::normal, true},    {"Left14", 14, S::normal, false},    {"Left13", 13, S::normal, false},
    {"Left12", 12, S::normal, false},   {"Left11", 11, S::normal, false},    {"Left10", 10, S::normal, true},
    {"Left9", 9, S::normal, false},     {"Left8", 8, S::inGrace, false},     {"Left7", 7, S::inGrace, false},
    {"Left6", 6, S::inGrace, false},    {"Left5", 5, S::willExpire, true},   {"Left4", 4, S::willExpire, false},
    {"Left3", 3, S::willExpire, false}, {"Left2", 2, S::willExpire, false},  {"Left1", 1, S::willExpire, true},
};

class TokenTimerCycle : public ::testing::TestWithParam<CycleRow>
{
};

TEST_P(TokenTimerCycle, PublishesTheComingSecondAndPingsAtTheNextFire)
{
    const CycleRow row = GetParam();
    const double second = noon + (30 - row.secondsLeft) % 30;
    FakeClock clock(second - 1.6);
    TokenTimer timer(clock);
    Recorder rec(timer, clock);

    timer.start();
    clock.advanceTo(second - 0.5); // first fire at -0.6, its update at -0.01 describes `second`
    ASSERT_EQ(rec.progress, std::vector<double>{}) << "the update waits for 10 ms before the whole second";
    clock.advanceTo(second);
    EXPECT_EQ(rec.progress, std::vector<double>{double(row.secondsLeft)});
    EXPECT_DOUBLE_EQ(rec.progressTimes.at(0), second - 0.01);
    std::vector<TokenStates> expected{S::normal};
    if (row.state != S::normal)
        expected.push_back(row.state);
    EXPECT_EQ(rec.states, expected) << "normal is published first at every update";
    EXPECT_EQ(timer.tokenState(), row.state);
    EXPECT_TRUE(rec.pings.empty()) << "the first fire sees progress 0";

    clock.advanceTo(second + 0.5);
    EXPECT_EQ(rec.pings, row.pinged ? std::vector<int>{row.secondsLeft} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(EachStep, TokenTimerCycle, ::testing::ValuesIn(cycleRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TokenTimerTest, PingsOncePerSecondAtTheSevenValuesEvenWhenStartedTwice)
{
    FakeClock clock(noon - 1.25);
    TokenTimer timer(clock);
    Recorder rec(timer, clock);

    timer.start();
    timer.start();
    clock.advance(61.0); // fires at .75 from 11:59:59 to 12:00:59

    EXPECT_EQ(rec.pings, (std::vector<int>{30, 25, 20, 15, 10, 5, 1, 30, 25, 20, 15, 10, 5, 1}));
    EXPECT_EQ(rec.progress.size(), 60u) << "one update per second";
    // A fire pings what the update for its own whole second published.
    EXPECT_DOUBLE_EQ(rec.pingTimes.at(0), noon + 0.75);
    EXPECT_DOUBLE_EQ(rec.pingTimes.at(1), noon + 5.75);
    EXPECT_DOUBLE_EQ(rec.pingTimes.at(6), noon + 29.75);
}

TEST(TokenTimerTest, FireAtFourHundredMillisUpdatesAtNineNinetyForTheNextSecond)
{
    FakeClock clock(noon - 0.6);
    TokenTimer timer(clock);
    Recorder rec(timer, clock);

    timer.start(); // fires at 12:00:00.400
    clock.advanceTo(noon + 0.995);
    ASSERT_EQ(rec.progress, std::vector<double>{29.0});
    EXPECT_DOUBLE_EQ(rec.progressTimes.at(0), noon + 0.99);
}

TEST(TokenTimerTest, FireJustBeforeAWholeSecondUpdatesAtOnceForThatSecond)
{
    // 12:00:59.9997: the time to the next second rounds to 0.
    FakeClock clock(noon + 59.9997 - 1.0);
    TokenTimer timer(clock);
    Recorder rec(timer, clock);

    timer.start();
    clock.advanceTo(noon + 59.9997);
    EXPECT_EQ(rec.progress, std::vector<double>{30.0}) << "12:01:00 is a multiple of 30";
    EXPECT_EQ(timer.tokenState(), S::isExpired);
}

// Fires whose fire time and time-to-second each round half a millisecond the other way, so their sum misses the
// whole second by a millisecond; found by search.
struct BoundaryRow
{
    const char* name;
    double fire;
    ORVANE_ROW_NAME(BoundaryRow)
};
constexpr BoundaryRow boundaryRows[] = {
    {"SumLandsBelowTheBoundary", 1'700'871'749.1345},
    {"SumLandsAboveTheBoundary", 1'700'702'609.2775},
};

class TokenTimerBoundary : public ::testing::TestWithParam<BoundaryRow>
{
};

TEST_P(TokenTimerBoundary, KeepsTheThirtySecondPing)
{
    const double fire = GetParam().fire;
    FakeClock clock(fire - 1.0);
    TokenTimer timer(clock);
    Recorder rec(timer, clock);

    timer.start();
    clock.advanceTo(fire + 0.999);
    EXPECT_EQ(rec.progress, std::vector<double>{30.0});
    EXPECT_EQ(timer.tokenState(), S::isExpired);
    clock.advanceTo(fire + 1.0);
    EXPECT_EQ(rec.pings, std::vector<int>{30});
}

INSTANTIATE_TEST_SUITE_P(HalfMillisecondTies, TokenTimerBoundary, ::testing::ValuesIn(boundaryRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TokenTimerTest, StopBetweenFireAndUpdatePublishesNothingMore)
{
    FakeClock clock(noon - 1.6);
    TokenTimer timer(clock);
    Recorder rec(timer, clock);

    timer.start();
    clock.advanceTo(noon - 0.3); // fired at -0.6, update pending for -0.01
    timer.stop();
    clock.advance(5.0);

    EXPECT_EQ(rec.progress, std::vector<double>{0.0});
    EXPECT_TRUE(rec.states.empty());
    EXPECT_TRUE(rec.pings.empty());
    EXPECT_EQ(timer.progress(), 0.0);
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(clock.pending(), 0u) << "a stopped timer costs nothing";
}

TEST(TokenTimerTest, StopKeepsTheStateRepublishesZeroAndStartResumes)
{
    FakeClock clock(noon + 24.5);
    TokenTimer timer(clock);
    Recorder rec(timer, clock);

    timer.start();
    clock.advance(1.6); // fired at 12:00:25.5, updated for 12:00:26: 4 left
    ASSERT_EQ(timer.tokenState(), S::willExpire);
    rec.clear();

    timer.stop();
    timer.stop();
    EXPECT_EQ(rec.progress, (std::vector<double>{0.0, 0.0}));
    EXPECT_TRUE(rec.states.empty());
    EXPECT_EQ(timer.tokenState(), S::willExpire);

    rec.clear();
    timer.start();
    clock.advance(10.0); // fires at .1 from 12:00:27 to 12:00:36
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(rec.progress.size(), 9u);
    EXPECT_EQ(rec.pings, (std::vector<int>{1, 30, 25})) << "the first fire after the restart sees progress 0";
}

// ---- A clock set while the countdown runs

// The second the countdown should show with the clock at `now`: the coming one from its update 10 ms early.
qint64 clocksSecond(double now)
{
    return static_cast<qint64>(std::floor(now + 0.01));
}

// What a user sees and copies matches the clock: the second, and the seconds left the bar and the states follow.
::testing::AssertionResult showsTheClocksSecond(const TokenTimer& timer, const FakeClock& clock)
{
    const qint64 expected = clocksSecond(clock.now());
    const double left = 30.0 - static_cast<double>(expected % 30);
    if (timer.shownSecond() == expected && timer.progress() == left)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << std::fixed << clock.now() << " it shows second "
                                         << timer.shownSecond() << " with " << timer.progress() << " s left, not "
                                         << expected << " with " << left;
}

struct StepRow
{
    const char* name;
    double at; // the moment of the step, from the beginning of a period
    double step;
    ORVANE_ROW_NAME(StepRow)
};

constexpr StepRow stepRows[] = {
    {"BackTwentyInAPeriodsLastSecond", -0.6, -20.0},
    {"BackTwentyInAPeriodsFirstSecond", 0.4, -20.0},
    {"BackAnHour", 0.4, -3600.0},
    {"BackAnHourInAPeriodsLastSecond", -0.3, -3600.0},
    {"BackHalfASecondOverTheBoundary", 0.3, -0.5},
    {"ForwardTwenty", -0.6, 20.0},
    {"ForwardAnHour", 0.4, 3600.0},
    {"ForwardOverTheBoundary", -0.4, 0.75},
};

class TokenTimerSetClock : public ::testing::TestWithParam<StepRow>
{
};

// Within one second of the step the countdown shows the clock's second, and every second after it; wherever the step
// falls between a fire and its update.
TEST_P(TokenTimerSetClock, FollowsTheClockWithinOneSecond)
{
    const StepRow& row = GetParam();
    for (const double sinceFire : {0.05, 0.5, 0.95}) {
        SCOPED_TRACE(::testing::Message() << "stepped " << sinceFire << " s after a fire");
        FakeClock clock(noon + row.at - sinceFire - 3.0);
        TokenTimer timer(clock);
        timer.start();
        clock.advanceTo(noon + row.at);
        ASSERT_TRUE(showsTheClocksSecond(timer, clock));

        clock.step(row.step);
        clock.advance(1.0);
        EXPECT_TRUE(showsTheClocksSecond(timer, clock));
        for (int second = 0; second < 3; ++second) {
            clock.advanceTo(std::floor(clock.now()) + 1.5);
            EXPECT_TRUE(showsTheClocksSecond(timer, clock));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, TokenTimerSetClock, ::testing::ValuesIn(stepRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TokenTimerTest, ShowsTheSecondItStartedInUntilItsFirstUpdateAndTheClocksWhileStopped)
{
    FakeClock clock(noon + 29.5);
    TokenTimer timer(clock);
    EXPECT_EQ(timer.shownSecond(), qint64(noon) + 29);
    timer.start();
    clock.advanceTo(noon + 30.4); // a boundary before the first update: the codes wait for the countdown
    EXPECT_EQ(timer.shownSecond(), qint64(noon) + 29);
    clock.advanceTo(noon + 31.0);
    EXPECT_TRUE(showsTheClocksSecond(timer, clock));
    timer.stop();
    clock.step(-3600.0);
    EXPECT_EQ(timer.shownSecond(), qint64(noon) + 31 - 3600);
}

// Random runs of clock steps (whole and split seconds, either way, up to a day) and waits: one second after the last
// step (and once the first update after the start has come), the countdown shows the clock's second, and whenever it
// publishes, it publishes the second the clock is at.
TEST(TokenTimerTest, RandomClockStepsAreFollowedWithinOneSecond)
{
    const QByteArray replay = qgetenv("ORVANE_CLOCK_SEED");
    const auto seed = replay.isEmpty() ? std::random_device{}() : static_cast<unsigned>(replay.toULong());
    std::cout << "clock schedules from seed " << seed << " (replay with ORVANE_CLOCK_SEED=" << seed << ")\n";
    std::mt19937 random(seed);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const double steps[] = {-86400.0, -3600.0, -20.0, -1.0, 1.0, 20.0, 3600.0};

    for (int run = 0; run < 50; ++run) {
        FakeClock clock(noon + uniform(0.0, 30.0));
        TokenTimer timer(clock);
        Recorder rec(timer, clock);
        std::ostringstream log;
        log << "run " << run << " from " << std::fixed << clock.now() << ":";
        timer.start();
        double sinceStep = 0.0;
        double sinceStart = 0.0;
        for (int op = 0; op < 40; ++op) {
            if (random() % 3 == 0) {
                // A step of whole seconds keeps the phase of the fires; a split one moves it.
                const double step = steps[random() % std::size(steps)] + (random() % 2 ? uniform(-0.99, 0.99) : 0.0);
                clock.step(step);
                sinceStep = 0.0;
                log << " step " << step;
            } else {
                const double wait = uniform(0.0, 2.5);
                rec.clear();
                clock.advance(wait);
                sinceStep += wait;
                sinceStart += wait;
                log << " wait " << wait;
                for (size_t i = 0; i < rec.progress.size(); ++i) {
                    // Whenever it publishes, the countdown shows the clock's second then, or the coming one when
                    // that is at most a timer's early landing away.
                    const double now = rec.progressTimes[i];
                    const auto leftAt = [](double moment) { return 30.0 - double(clocksSecond(moment) % 30); };
                    const double published = rec.progress[i];
                    ASSERT_TRUE(published == leftAt(now) || published == leftAt(now + 0.002) ||
                                published == leftAt(now + 0.1))
                        << log.str() << ": published " << published << " at " << now << "; seed " << seed;
                }
            }
            const double fraction = clock.now() + 0.01 - std::floor(clock.now() + 0.01);
            if (sinceStep >= 1.0 && sinceStart >= 2.0 && fraction > 0.01 && fraction < 0.99) {
                ASSERT_TRUE(showsTheClocksSecond(timer, clock)) << log.str() << "; seed " << seed;
            }
        }
    }
}

} // namespace
