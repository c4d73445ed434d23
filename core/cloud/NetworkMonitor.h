#pragma once

// Whether a network path is available, announced with "networkUP" or "networkDown" at every path update.
#include "platform/events/NotificationNames.h"
#include "platform/network/NetworkPathMonitor.h"

#include <QObject>
#include <atomic>
#include <memory>

class NetworkMonitor : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NetworkMonitor)

public:
    static inline const QString& upNotification = Notification::networkUP;
    static inline const QString& downNotification = Notification::networkDown;

    // Starts watching `pathMonitor` when one is given.
    explicit NetworkMonitor(std::unique_ptr<NetworkPathMonitor> pathMonitor, QObject* parent = nullptr);
    ~NetworkMonitor() override;

    // The process's monitor; it watches the system's reachability once `watch` is called.
    static NetworkMonitor& shared();
    // Starts watching; on the main thread, where the system's reachability object answers. Loading its backend takes
    // a while, so the start-up asks once the first window is up; until the first report `isInit` stays true.
    void watch();
    // Stops watching and forgets the last report: until the next watch answers, `isInit` is true again.
    void stop();

    // The path-update handler; from any thread, the state changes and the post happen on the main thread.
    void pathUpdate(bool satisfied);

    bool connection = false;
    bool previousSate = false;
    bool isInit = true;

Q_SIGNALS:
    // After every path update has been applied.
    void connectionChanged(bool connection);

private:
    std::unique_ptr<NetworkPathMonitor> m_pathMonitor;
    // Reports of a watch that was stopped are dropped when they arrive.
    std::atomic<int> m_watch = 0;
};
