/*
 * Both calls queue work on the application object's thread; after() hops there first, so its delay
 * timer lives on that thread and counts from that turn.
 */
#include "platform/dispatch/MainQueue.h"

#include "platform/dispatch/Clock.h"

#include <QCoreApplication>

namespace MainQueue {

void async(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void after(double seconds, std::function<void()> work)
{
    async([seconds, work = std::move(work)]() mutable {
        Clock::system().after(seconds, QCoreApplication::instance(), std::move(work));
    });
}

} // namespace MainQueue
