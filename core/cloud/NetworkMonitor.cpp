/*
 * Tracks whether a network path is up. A path monitor reports from any thread, and pathUpdate
 * queues each report onto the object's thread. A watch counter lets stop discard reports from a
 * monitor it has already dropped.
 */
#include "core/cloud/NetworkMonitor.h"

#include "platform/events/NotificationCenter.h"
#include "platform/network/NetworkPathMonitor.h"

#include <QCoreApplication>
#include <QPointer>

NetworkMonitor::NetworkMonitor(std::unique_ptr<NetworkPathMonitor> pathMonitor, QObject* parent)
    : QObject(parent), m_pathMonitor(std::move(pathMonitor))
{
    if (m_pathMonitor)
        m_pathMonitor->start([this](bool satisfied) { pathUpdate(satisfied); });
}

NetworkMonitor::~NetworkMonitor() = default;

NetworkMonitor& NetworkMonitor::shared()
{
    // Built once. Moving it to the application's thread makes the queued updates in pathUpdate run
    // there, whichever thread asks first.
    static NetworkMonitor* const monitor = [] {
        auto* m = new NetworkMonitor(nullptr);
        if (auto* app = QCoreApplication::instance())
            m->moveToThread(app->thread());
        return m;
    }();
    return *monitor;
}

void NetworkMonitor::watch()
{
    if (m_pathMonitor)
        return;
    m_pathMonitor = std::make_unique<NetworkPathMonitor>();
    m_pathMonitor->start([this](bool satisfied) { pathUpdate(satisfied); });
}

void NetworkMonitor::stop()
{
    // Bumping the counter before dropping the monitor makes reports that are already queued fail
    // the check in pathUpdate.
    ++m_watch;
    m_pathMonitor.reset();
    previousSate = false;
    connection = false;
    isInit = true;
}

void NetworkMonitor::pathUpdate(bool satisfied)
{
    QMetaObject::invokeMethod(
        this,
        [this, satisfied, watch = m_watch.load()] {
            if (watch != m_watch)
                return;
            previousSate = connection;
            connection = satisfied;
            isInit = false;
            NotificationCenter::instance().post(satisfied ? upNotification : downNotification);
            Q_EMIT connectionChanged(connection);
        },
        Qt::QueuedConnection);
}
