#pragma once

// The real device, assembled once at start-up: the user's defaults, the token list with the desktop clipboard, the
// countdown, the network monitor and the cloud account, and the operations the cloud start-up chain and the shared
// application state drive on them. Nothing else in the application builds these.
#include "platform/pasteboard/ClipboardPasteboard.h"

#include <QString>

class Clock;
class TokenTimer;
class TokenUIModel;
class UserDefaults;

class Device
{
public:
    Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    [[nodiscard]] Clock& clock();
    [[nodiscard]] UserDefaults& defaults();
    [[nodiscard]] TokenUIModel& tokens();
    [[nodiscard]] TokenTimer& timer();

    // Names this installation and its cloud setting to the core library.
    void configure(const QString& appUUID, const QString& deviceName, bool iCloudEnabled);
    // Starts watching the network path.
    void startNetworkMonitor();

    // The cloud account.
    [[nodiscard]] bool accountAnswered();
    [[nodiscard]] bool isAccountUsable();
    void refreshAccountStatus();
    void startKeyValueStore();
    void publishVersion(const QString& shortVersion);
    // Logs what it finds; shows an alert when the companion app is too old.
    void checkiOSVersion(qint64 minVersion, const QString& minVersionText);
    // Joins the account's push list; pushes then reach the change-message transport.
    void registerForRemoteNotifications(const QString& installationID);
    [[nodiscard]] bool isRegisteredForRemoteNotifications() const { return m_registered; }
    // The message zone and its subscription; false unless both exist afterwards.
    bool setUpNotifications();
    void handleStateMessage();
    // A new set-up may ask for the newest message at once.
    void resetStateMessageThrottle();

private:
    ClipboardPasteboard m_pasteboard;
    bool m_registered = false;
};
