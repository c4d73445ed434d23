#pragma once

// Brings the cloud up when the main window starts: waits (bounded) for the account state, starts the key-value store
// and publishes this device's version, sets up the message zone and subscription, asks for the newest change message,
// then tells the start-up page it may go on. One run at a time; a request during a run starts one more run after it.
#include "platform/dispatch/Clock.h"

#include <QObject>
#include <functional>
#include <memory>

class iCloudConnector : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(iCloudConnector)

public:
    // Everything the chain drives; the application wires the shared cloud objects, tests fakes.
    struct Services
    {
        std::function<bool()> cloudEnabled;    // the preference "iCloudEnabled"
        std::function<bool()> accountAnswered; // the account monitor has stored a status
        std::function<void()> refreshAccountStatus;
        std::function<bool()> isAccountUsable;
        std::function<void()> startKeyValueStore;
        std::function<void()> publishVersion;
        std::function<bool()> isRegisteredForRemoteNotifications;
        std::function<bool()> setUpNotifications; // zone and subscription; false when they could not be made
        std::function<void()> resetStateMessageThrottle;
        std::function<void()> handleStateMessage;
        std::function<void()> checkCompanionVersion;
        std::function<void()> startNoInteractionTimer;
    };

    static constexpr double accountPollInterval = 0.01;
    // A first start whose account never answers goes on as "no account" after this long.
    static constexpr double accountWaitTimeout = 10.0;
    static constexpr double completionDelay = 0.3;

    iCloudConnector(Services services, Clock& clock, QObject* parent = nullptr);
    ~iCloudConnector() override;

    void startSetup();
    void handleStateMessageIfReady();

    [[nodiscard]] bool setupComplete() const { return m_setupComplete; }
    void setSetupComplete(bool complete);
    [[nodiscard]] bool isRunning() const { return m_running; }

    // Once-per-process flags, for the developer page and tests.
    [[nodiscard]] bool setupCloudAccount() const { return m_setupCloudAccount; }
    [[nodiscard]] bool setupNotifications() const { return m_setupNotifications; }
    [[nodiscard]] bool KVStoreSet() const { return m_KVStoreSet; }
    [[nodiscard]] bool versionChecked() const { return m_versionChecked; }

Q_SIGNALS:
    void setupCompleteChanged(bool complete);
    // The account wait ran out; the chain went on without an account.
    void accountWaitTimedOut();

private:
    void connectAccount();
    void pollAccount();
    void continueIfAccountUsable();
    void setupStoreAndNotifications();
    void finishSetup();

    Services m_services;
    Clock& m_clock;
    std::unique_ptr<Timer> m_pollTimer;
    double m_waitDeadline = 0; // in elapsed time: setting the clock neither ends the wait early nor draws it out
    bool m_running = false;
    bool m_rerunRequested = false;

    bool m_setupComplete = false;
    bool m_setupCloudAccount = false;
    bool m_setupNotifications = false;
    bool m_KVStoreSet = false;
    bool m_versionChecked = false;
};
