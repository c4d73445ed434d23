#pragma once

// One device's view of a cloud account: the account's status, its private database, its key-value store and the
// pushes other devices' saves queue for this device.
#include "platform/cloud/CKDatabase.h"
#include "platform/cloud/CKError.h"

#include <QObject>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class Clock;
class CloudKeyValueStore;
class CloudStore;
class SerialQueue;
class Timer;

enum class CKAccountStatus {
    couldNotDetermine = 0,
    available = 1,
    restricted = 2,
    noAccount = 3,
    temporarilyUnavailable = 4
};

class CKContainer : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CKContainer)

public:
    using RemoteNotificationHandler = std::function<void(const QVariantMap& userInfo)>;

    // `accountFolder` absent: this device has no cloud account. Server times and the poll timer come from `clock`.
    explicit CKContainer(std::optional<QString> accountFolder, Clock& clock, QObject* parent = nullptr);
    ~CKContainer() override;

    // The device's container, as the assembler installed it.
    static CKContainer& defaultContainer();
    static void installDefault(CKContainer* container);

    [[nodiscard]] bool hasAccount() const { return m_store != nullptr; }
    CKDatabase& privateCloudDatabase() { return *m_database; }
    CloudKeyValueStore& keyValueStore() { return *m_keyValues; }

    // Answers on the container's own worker thread.
    void accountStatus(std::function<void(CKAccountStatus, std::optional<CKError>)> completion);
    // The signed-in account's identity; none without a usable account.
    std::optional<QString> ubiquityIdentityToken();

    // Adds this device (its installation id) to the devices that receive pushes, and starts watching for them. When
    // the account cannot be reached, each later look tries again until it can, and the device then receives the
    // pushes of the records saved meanwhile.
    void registerForRemoteNotifications(const QString& installationID);
    [[nodiscard]] bool isRegisteredForRemoteNotifications() const;
    // Called on the main thread with each push for this device.
    void setRemoteNotificationHandler(RemoteNotificationHandler handler);

    // Watches about once a second for other devices' commits; idempotent, from any thread.
    void startWatching();
    // Asks for one look for other devices' commits, unless one is waiting already. The look runs on the container's
    // worker, so the caller never waits for the account database: it notes the account status, finishes a pending
    // registration, hands this device's pushes to the main thread and refreshes the key-value store.
    void pollChanges();
    // Waits until the looks and status answers asked for so far have run; their pushes then wait for the main
    // thread's next turn. Not from the container's worker.
    void waitUntilIdle();

    static constexpr double pollInterval = 1.0;

Q_SIGNALS:
    // The account's status changed from one answer to the next.
    void accountChanged();

private:
    CKAccountStatus probeStatus();
    void noteStatus(CKAccountStatus status);
    void tryRegister();
    // Worker only.
    void look();
    void deliverPushes();

    Clock& m_clock;
    std::unique_ptr<CloudStore> m_store;
    std::unique_ptr<CKDatabase> m_database;
    CloudKeyValueStore* m_keyValues;
    std::unique_ptr<SerialQueue> m_worker;
    std::unique_ptr<Timer> m_pollTimer;
    RemoteNotificationHandler m_handler; // main thread
    std::atomic<bool> m_hasHandler = false;
    mutable std::mutex m_deviceMutex;
    QString m_deviceID;
    std::optional<double> m_missedSince; // when registering first failed
    std::atomic<bool> m_registered = false;
    std::atomic<int> m_lastStatus = -1;
    std::atomic<bool> m_lookQueued = false;
    std::atomic<bool> m_lookAgain = false; // deliver pushes even when no other device committed
    std::optional<qint64> m_seenVersion;   // worker only
};
