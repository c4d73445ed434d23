/*
 * Turns the system's reachability reports into a yes/no callback. start loads a backend, reports
 * the current state at once, then forwards each change; it cancels first, so only one subscription
 * and one handler are ever live.
 */
#include "platform/network/NetworkPathMonitor.h"

#include "platform/cloud/CloudLog.h"

namespace {

// The default backend needs NetworkManager on the system bus; the glib one works without a daemon.
QNetworkInformation* loadBackend()
{
    if (auto* info = QNetworkInformation::instance())
        return info;
    // When no backend offering reachability loads, the glib one is tried by name; if both fail,
    // callers assume online.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability) ||
        QNetworkInformation::loadBackendByName(QStringLiteral("glib")))
        return QNetworkInformation::instance();
    qCInfo(lcPlatformNetwork) << "no network information backend; assuming online";
    return nullptr;
}

} // namespace

NetworkPathMonitor::NetworkPathMonitor(QObject* parent) : QObject(parent) {}

bool NetworkPathMonitor::isSatisfied(QNetworkInformation::Reachability reachability)
{
    return reachability != QNetworkInformation::Reachability::Disconnected;
}

void NetworkPathMonitor::start(UpdateHandler handler)
{
    cancel();
    m_handler = std::move(handler);
    auto* info = loadBackend();
    if (!info) {
        // Without a backend the handler hears online once and nothing after.
        m_handler(true);
        return;
    }
    m_connection =
        connect(info, &QNetworkInformation::reachabilityChanged, this, [this](QNetworkInformation::Reachability r) {
            if (m_handler)
                m_handler(isSatisfied(r));
        });
    m_handler(isSatisfied(info->reachability()));
}

void NetworkPathMonitor::cancel()
{
    disconnect(m_connection);
    m_handler = nullptr;
}
