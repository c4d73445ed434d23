#pragma once

// The throttled catch-up: asks for the newest change message while the network is up, at most once every 300 s, so a
// device that missed pushes still reloads its list.
#include <QObject>
#include <functional>

class Clock;
class Corekin;
class NetworkMonitor;

class StateMessageCheck
{
public:
    // `cloudInUse` reads the "iCloudEnabled" preference; `getLastMessage` asks the transport for the newest message.
    // Nothing is asked while `root` says the token list did not load.
    StateMessageCheck(const Corekin& root, NetworkMonitor& network, std::function<bool()> cloudInUse,
                      std::function<void()> getLastMessage, Clock& clock);

    void handleStateMessage();

    // Whole seconds since 1970 of the last request; 0 at start. The start-up chain resets it.
    qint64 lastMessageChecked = 0;
    static constexpr qint64 stateMessageThreshold = 300;

private:
    const Corekin& m_root;
    NetworkMonitor& m_network;
    std::function<bool()> m_cloudInUse;
    std::function<void()> m_getLastMessage;
    Clock& m_clock;
    QObject m_mainContext;
};
