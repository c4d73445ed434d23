#pragma once

// Whether a network path is available, from the system's reachability report.
#include <QNetworkInformation>
#include <QObject>
#include <functional>

class NetworkPathMonitor : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NetworkPathMonitor)

public:
    using UpdateHandler = std::function<void(bool satisfied)>;

    explicit NetworkPathMonitor(QObject* parent = nullptr);

    // Reports the current path at once, then every change, on this object's thread.
    void start(UpdateHandler handler);
    void cancel();

    // A path counts as satisfied unless the system says it is disconnected; without a backend it is assumed online.
    static bool isSatisfied(QNetworkInformation::Reachability reachability);

private:
    UpdateHandler m_handler;
    QMetaObject::Connection m_connection;
};
