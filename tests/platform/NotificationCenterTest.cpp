/*
 * Tests NotificationCenter's delivery. A post on the main thread reaches observers of that name
 * before it returns, while a post from another thread arrives later on the main thread. An
 * observation ends when its context object is destroyed. All tests share one instance, so each
 * observer's context object limits it to its own test.
 */
#include "platform/events/NotificationCenter.h"

#include "platform/events/NotificationNames.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(NotificationCenterTest, MainThreadPostIsDeliveredBeforeItReturns)
{
    QObject context;
    QList<int> seen;
    NotificationCenter::instance().observe(Notification::tokenTimerPing, &context,
                                           [&](const QVariant& object) { seen.append(object.toInt()); });
    NotificationCenter::instance().post(Notification::tokenTimerPing, 25);
    NotificationCenter::instance().post(Notification::networkUP); // other name: not seen
    EXPECT_EQ(seen, QList<int>{25});
}

TEST(NotificationCenterTest, PostFromAnotherThreadArrivesOnTheMainThread)
{
    QObject context;
    QThread* deliveredOn = nullptr;
    NotificationCenter::instance().observe(Notification::networkDown, &context,
                                           [&](const QVariant&) { deliveredOn = QThread::currentThread(); });
    std::thread([] { NotificationCenter::instance().post(Notification::networkDown); }).join();
    // Just after the posting thread ends nothing has arrived: delivery waits for the main thread.
    EXPECT_EQ(deliveredOn, nullptr);
    WAIT_UNTIL(deliveredOn != nullptr);
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
}

TEST(NotificationCenterTest, ObservationEndsWithItsContext)
{
    int calls = 0;
    {
        // Destroyed at the end of this block, before the post.
        QObject context;
        NotificationCenter::instance().observe(Notification::searchMatch, &context, [&](const QVariant&) { ++calls; });
    }
    NotificationCenter::instance().post(Notification::searchMatch);
    EXPECT_EQ(calls, 0);
}

} // namespace
