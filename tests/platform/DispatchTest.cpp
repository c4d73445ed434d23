#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/SerialQueue.h"
#include "tests/support/FakeClock.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(SerialQueueTest, RunsWorkInOrderOnOneWorker)
{
    std::vector<int> order;
    std::thread::id worker;
    bool oneWorker = true;
    {
        SerialQueue queue("test");
        for (int i = 0; i < 100; ++i)
            queue.async([&, i] {
                if (worker == std::thread::id())
                    worker = std::this_thread::get_id();
                oneWorker = oneWorker && worker == std::this_thread::get_id();
                order.push_back(i);
            });
        queue.sync([&] { EXPECT_TRUE(queue.isCurrent()); });
        EXPECT_FALSE(queue.isCurrent());
    }
    ASSERT_EQ(order.size(), 100u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_TRUE(oneWorker);
    EXPECT_NE(worker, std::this_thread::get_id());
}

TEST(MainQueueTest, AsyncFromAWorkerRunsOnTheMainThread)
{
    QThread* ranOn = nullptr;
    std::thread([&] { MainQueue::async([&] { ranOn = QThread::currentThread(); }); }).join();
    WAIT_UNTIL(ranOn != nullptr);
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

TEST(FakeClockTest, RepeatingTimerFiresOnItsGridAndStops)
{
    FakeClock clock(100.5);
    std::vector<double> fires;
    auto timer = clock.createTimer([&] { fires.push_back(clock.now()); });
    timer->start(100.99, 1.0);
    clock.advance(3.0);
    EXPECT_EQ(fires, (std::vector<double>{100.99, 101.99, 102.99}));
    timer->stop();
    clock.advance(5.0);
    EXPECT_EQ(fires.size(), 3u);
    EXPECT_FALSE(timer->isActive());
}

TEST(FakeClockTest, OneShotsFireInTimeOrderAndRespectTheirContext)
{
    FakeClock clock;
    std::vector<int> order;
    auto gone = std::make_unique<QObject>();
    clock.after(2, nullptr, [&] { order.push_back(2); });
    clock.after(1, nullptr, [&] { order.push_back(1); });
    clock.after(1.5, gone.get(), [&] { order.push_back(99); });
    gone.reset();
    clock.advance(2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(clock.pending(), 0u);
}

} // namespace
