/*
 * Tests the dispatch layer: SerialQueue running closures in order on one worker thread, MainQueue
 * handing work from any thread to the Qt main thread, FakeClock timers driven by hand, and system
 * timers over a wall time the test shifts. The FakeClock tests compare times exactly because every
 * time in them is set, not measured. Tests that wait for another thread poll with WAIT_UNTIL.
 */
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/SerialQueue.h"
#include "tests/support/FakeClock.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QTest>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(SerialQueueTest, RunsWorkInOrderOnOneWorker)
{
    // Filled only by the worker and read after the queue's block has ended.
    std::vector<int> order;
    std::thread::id worker;
    bool oneWorker = true;
    {
        // A serial queue runs sync work after every closure queued before it, so all 100 have run
        // by the time the block ends.
        SerialQueue queue("test");
        for (int i = 0; i < 100; ++i)
            queue.async([&, i] {
                // The first closure records its thread; every later one checks that it runs on the
                // same thread.
                if (worker == std::thread::id())
                    worker = std::this_thread::get_id();
                oneWorker = oneWorker && worker == std::this_thread::get_id();
                order.push_back(i);
            });
        // isCurrent is true only inside work the queue is running, and false on the calling
        // thread.
        queue.sync([&] { EXPECT_TRUE(queue.isCurrent()); });
        EXPECT_FALSE(queue.isCurrent());
    }
    ASSERT_EQ(order.size(), 100u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_TRUE(oneWorker);
    // The worker is a thread other than the test's.
    EXPECT_NE(worker, std::this_thread::get_id());
}

TEST(MainQueueTest, AsyncFromAWorkerRunsOnTheMainThread)
{
    QThread* ranOn = nullptr;
    // The post comes from a plain std::thread that has ended before the wait starts, so the
    // closure can only run once the main thread picks it up.
    std::thread([&] { MainQueue::async([&] { ranOn = QThread::currentThread(); }); }).join();
    WAIT_UNTIL(ranOn != nullptr);
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

TEST(FakeClockTest, RepeatingTimerFiresOnItsGridAndStops)
{
    // The clock starts at 100.5; the timer fires first at 100.99 and then every 1.0.
    FakeClock clock(100.5);
    std::vector<double> fires;
    auto timer = clock.createTimer([&] { fires.push_back(clock.now()); });
    timer->start(100.99, 1.0);
    // Advancing to 103.5 passes 100.99, 101.99 and 102.99; 103.99 is still ahead.
    clock.advance(3.0);
    EXPECT_EQ(fires, (std::vector<double>{100.99, 101.99, 102.99}));
    timer->stop();
    // After stop nothing more fires, however far the clock moves.
    clock.advance(5.0);
    EXPECT_EQ(fires.size(), 3u);
    EXPECT_FALSE(timer->isActive());
}

TEST(FakeClockTest, TimersCountElapsedTimeWhenTheClockIsSet)
{
    FakeClock clock(100.5);
    std::vector<double> fires;
    auto timer = clock.createTimer([&] { fires.push_back(clock.now()); });
    timer->start(100.99, 1.0);
    clock.after(0.7, nullptr, [&] { fires.push_back(-clock.now()); });
    // Setting the clock keeps each wait's remaining time: the timer had 0.49 left (due 80.99) and
    // the one-shot 0.7 (due 81.2). Advancing to 81.5 fires both, the one-shot recorded negated.
    // The next timer fire is at 81.99; stepping by 3600 moves it to 3681.99, still 0.49 after the
    // new now of 3681.5.
    clock.step(-20.0);
    EXPECT_EQ(clock.now(), 80.5);
    clock.advance(1.0);
    clock.step(3600.0);
    EXPECT_EQ(clock.nextDue(), 3681.99);
    clock.advance(1.0);
    EXPECT_EQ(fires, (std::vector<double>{80.99, -81.2, 3681.99}));
}

TEST(FakeClockTest, OneShotsFireInTimeOrderAndRespectTheirContext)
{
    FakeClock clock;
    std::vector<int> order;
    auto gone = std::make_unique<QObject>();
    // Registered out of time order, they fire by due time; the one whose context is destroyed
    // before 1.5 never runs.
    clock.after(2, nullptr, [&] { order.push_back(2); });
    clock.after(1, nullptr, [&] { order.push_back(1); });
    clock.after(1.5, gone.get(), [&] { order.push_back(99); });
    gone.reset();
    clock.advance(2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // Neither the fired one-shots nor the dropped one are still pending.
    EXPECT_EQ(clock.pending(), 0u);
}

// The system's timers over a clock the test sets: a repeating timer keeps firing at its pace whichever way the clock is
// set, neither waiting for it to come round again nor making up for the time it skipped.
TEST(SystemClockTest, RepeatingTimerKeepsItsPaceWhenTheClockIsSet)
{
    constexpr double interval = 0.05;
    for (const double step : {-20.0, -3600.0, 3600.0}) {
        SCOPED_TRACE(::testing::Message() << "set by " << step << " s");
        double set = 0.0;
        // The clock reads system time plus set, so adding to set shifts it as a user setting the
        // time would.
        const std::unique_ptr<Clock> clock = Clock::overWallTime([&set] { return Clock::system().now() + set; });
        // Measured on the steady clock, which the shift does not touch.
        const auto elapsed = [started = std::chrono::steady_clock::now()] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        };
        std::vector<double> fires;      // on the clock
        std::vector<double> firesAfter; // seconds after the start
        const std::unique_ptr<Timer> timer = clock->createTimer([&] {
            fires.push_back(clock->now());
            firesAfter.push_back(elapsed());
        });
        // The first fire is one interval from now, then one every interval.
        timer->start(clock->now() + interval, interval);
        WAIT_UNTIL(fires.size() >= 2);

        set += step;
        const double stepped = clock->now();
        const size_t before = fires.size();
        WAIT_UNTIL(fires.size() >= before + 3);
        // Three fires at 0.05 s come about 0.15 s after the shift; a timer that waited for the
        // wall clock to catch up would be about as late as a backward shift is large, such as 20
        // s.
        EXPECT_LT(fires[before + 2] - stepped, std::abs(step) / 2) << "held back until the clock came round again";
        // Late fires are skipped, never made up for: the n-th fire comes no sooner than n intervals after the start
        // (less a timer's rounding to milliseconds).
        for (size_t n = 0; n < firesAfter.size(); ++n)
            EXPECT_GE(firesAfter[n], double(n + 1) * interval - 0.002) << "fire " << n << " came in a burst";
    }
}

} // namespace
