/*
 * Posts go out through one Qt signal that every observer hears, and each connection filters by
 * name; posts made on other threads are queued onto the centre's thread.
 */
#include "platform/events/NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

NotificationCenter::NotificationCenter()
{
    // Without an application, the centre stays on the thread that first asked for it.
    if (auto* app = QCoreApplication::instance())
        moveToThread(app->thread());
}

NotificationCenter& NotificationCenter::instance()
{
    static NotificationCenter* const centre = new NotificationCenter;
    return *centre;
}

void NotificationCenter::post(const QString& name, const QVariant& object)
{
    if (QThread::currentThread() == thread()) {
        Q_EMIT posted(name, object);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, name, object] { Q_EMIT posted(name, object); }, Qt::QueuedConnection);
}

QMetaObject::Connection NotificationCenter::observe(const QString& name, QObject* context, Handler handler)
{
    return connect(this, &NotificationCenter::posted, context,
                   [name, handler = std::move(handler)](const QString& posted, const QVariant& object) {
                       // Exact, case-sensitive match.
                       if (posted == name)
                           handler(object);
                   });
}
