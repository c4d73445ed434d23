#pragma once

// Whether the cloud account can be used, announced with "CloudAccountChanged" at every answer.
#include "platform/cloud/CKContainer.h"
#include "platform/events/NotificationNames.h"

#include <QObject>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class iCloudConnection
{
public:
    static inline const QString& accountChangedNotification = Notification::CloudAccountChanged;

    // Asks `container` for the account status at once and follows its account changes. Its handlers and posts run
    // on the main thread, whichever thread creates it; answers that arrive after it is gone post nothing.
    explicit iCloudConnection(CKContainer& container);
    ~iCloudConnection();
    iCloudConnection(const iCloudConnection&) = delete;
    iCloudConnection& operator=(const iCloudConnection&) = delete;

    // The device's connection, as the assembler installed it; each device is built over its own account folder.
    static iCloudConnection& shared();
    static void install(iCloudConnection* connection);

    void refreshAccountStatus();
    // Available or restricted; nothing else, and no answer yet, is usable. Safe from any thread.
    [[nodiscard]] bool isAccountUsable() const;
    // None until the first answer.
    [[nodiscard]] std::optional<CKAccountStatus> accountStatus() const;
    [[nodiscard]] bool hasActiveAccount() const;

    // The handler of the container's account-changed signal.
    void accountDidChange();

private:
    // Shared with answers still in flight, so an answer never outlives what it writes to.
    struct State
    {
        std::atomic<int> status = -1;
        std::atomic<bool> hasActiveAccount = false;
        std::mutex mutex;
        QObject* mainContext = nullptr; // cleared when the connection goes
    };
    static bool usable(int status);
    static void postChanged(State& state);

    CKContainer& m_container;
    std::shared_ptr<State> m_state = std::make_shared<State>();
    QObject m_context;
};
