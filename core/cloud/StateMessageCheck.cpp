/*
 * Throttles requests for the newest change message. Each call checks the load state, the cloud
 * preference, the network and the time since the last request, then queues the request onto the
 * main thread.
 */
#include "core/cloud/StateMessageCheck.h"

#include "core/cloud/CloudSyncLog.h"
#include "core/cloud/NetworkMonitor.h"
#include "core/common/Corekin.h"
#include "platform/dispatch/Clock.h"

#include <QCoreApplication>
#include <cmath>

StateMessageCheck::StateMessageCheck(const Corekin& root, NetworkMonitor& network, std::function<bool()> cloudInUse,
                                     std::function<void()> getLastMessage, Clock& clock)
    : m_root(root), m_network(network), m_cloudInUse(std::move(cloudInUse)),
      m_getLastMessage(std::move(getLastMessage)), m_clock(clock)
{
    // Moving the context makes the queued request run on the main thread.
    if (auto* app = QCoreApplication::instance())
        m_mainContext.moveToThread(app->thread());
}

void StateMessageCheck::handleStateMessage()
{
    if (m_root.appStateError != appStateErrors::ok || !m_cloudInUse())
        return;
    const auto now = static_cast<qint64>(std::floor(m_clock.now()));
    qCInfo(lcCloud).noquote() << "handleStateMessage()" << lastMessageChecked << now;
    // With 1000 as the last request, a call at 1299 returns and a call at 1300 asks.
    if (!m_network.connection || now - lastMessageChecked < stateMessageThreshold)
        return;
    // Taken at once, so a second call in the same turn of the event loop sees it and does not ask again.
    lastMessageChecked = now;
    QMetaObject::invokeMethod(
        &m_mainContext, [this] { m_getLastMessage(); }, Qt::QueuedConnection);
}
