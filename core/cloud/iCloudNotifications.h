#pragma once

// Talks to the cloud database for change messages: keeps the message zone and its subscription, sends this device's
// messages, fetches the record a push names and asks for the newest message so a device that missed pushes catches up.
#include "core/cloud/CKMessage.h"
#include "core/storage/ListChangeMessage.h"
#include "platform/cloud/CKError.h"
#include "platform/cloud/CKOperationQueue.h"

#include <QObject>
#include <QVariantMap>
#include <functional>
#include <optional>

class CKContainer;
class CKDatabase;
class Clock;
class UserDefaults;
class iCloudConnection;
class iCloudMessageQueue;

class iCloudNotifications
{
public:
    iCloudNotifications(CKDatabase& database, UserDefaults& defaults, iCloudConnection& connection,
                        iCloudMessageQueue& messageQueue, Clock& clock);
    ~iCloudNotifications();
    iCloudNotifications(const iCloudNotifications&) = delete;
    iCloudNotifications& operator=(const iCloudNotifications&) = delete;

    // The application's transport, as the assembler installed it.
    static iCloudNotifications& shared();
    static void install(iCloudNotifications* notifications);
    [[nodiscard]] static bool isInstalled();

    // Creates or checks the zone, then the subscription; returns when their operations have finished. Main thread.
    void setUp();
    void send(const CKMessage& message);
    // A change of the token list, as its message.
    void send(const ListChangeMessage& change);
    // The token list's sender: each list change goes out through send(_:).
    ChangeMessageSender changeMessageSender();
    // Adds this device to the account's push list and hands every push to handleRemoteNotification(_:).
    void registerForRemoteNotifications(CKContainer& container, const QString& installationID);
    // A push's user-info dictionary; main thread.
    void handleRemoteNotification(const QVariantMap& userInfo);
    void fetchRecord(const std::optional<QString>& recordName);
    void getLastMessage(std::function<void()> action = {});

    void createZone();
    void fetchZone();
    void createSubscription();
    // Main thread.
    void resubscribeAfterMissing();
    void recreate(const QString& flagKey, const std::function<void()>& create);

    // Not from a completion.
    void waitUntilAllOperationsAreFinished() { cloudOperationQueue.waitUntilAllOperationsAreFinished(); }

    static inline const QString zoneFlagKey = QStringLiteral("createdZoneAppMessages");
    static inline const QString subscriptionFlagKey = QStringLiteral("createdMessagesSubscription");
    // A message older than this when its push is handled is dropped.
    static constexpr double maxMessageAge = 30.0;

    const QString dbTable = messageRecordType;
    const CKRecordZoneID customZoneId = messageZoneID;
    const QString subscriptionId = QStringLiteral("Messages.subscription");

private:
    // Runs `work` on the main thread unless this object is gone by then.
    void onMain(std::function<void()> work);
    bool flag(const QString& key) const;
    void setFlag(const QString& key, bool value);

    CKDatabase& m_database;
    UserDefaults& m_defaults;
    iCloudConnection& m_connection;
    iCloudMessageQueue& m_messageQueue;
    Clock& m_clock;
    QObject m_mainContext;
    // Last: destroyed first, finishing the operations that still use the members above.
    CKOperationQueue cloudOperationQueue{"Orvane.Cloud"};
};
