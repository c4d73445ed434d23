/*
 * Keeps the message zone and its subscription in the cloud database, sends this device's change
 * messages, and passes received ones to the message queue. Two user-defaults flags record that the
 * zone and the subscription were created. While a flag is set, later calls only check that the
 * item still exists, and a missing one is made again. All database work runs as operations on
 * cloudOperationQueue. Results that must touch the message queue or wait on the queue are posted
 * back through onMain. Incoming messages take two paths: a push goes through
 * handleRemoteNotification, then fetchRecord, then queueMessage, and a catch-up goes through
 * getLastMessage, then handleStartupMessage.
 */
#include "core/cloud/iCloudNotifications.h"

#include "core/cloud/CloudSyncLog.h"
#include "core/cloud/iCloudConnection.h"
#include "core/cloud/iCloudMessageQueue.h"
#include "platform/assembly/SharedInstance.h"
#include "platform/cloud/CKContainer.h"
#include "platform/cloud/CKNotification.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/log/Log.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The first partial error's code, when the error carries any.
std::optional<int> firstPartialCode(const std::optional<CKError>& error)
{
    // Returns nullopt when there is no error or it has no per-item errors. Comparing that nullopt
    // with an error code is false, so callers fall through to their warning branch.
    if (!error || error->partialErrorsByItemID.isEmpty())
        return std::nullopt;
    return error->partialErrorsByItemID.first().code;
}

} // namespace

iCloudNotifications::iCloudNotifications(CKDatabase& database, UserDefaults& defaults, iCloudConnection& connection,
                                         iCloudMessageQueue& messageQueue, Clock& clock)
    : m_database(database), m_defaults(defaults), m_connection(connection), m_messageQueue(messageQueue), m_clock(clock)
{
    // Queued calls run on the thread of their context object. Moving it to the application's
    // thread is what makes onMain mean the main thread. Without an application instance it stays
    // on the constructing thread.
    if (auto* app = QCoreApplication::instance())
        m_mainContext.moveToThread(app->thread());
}

iCloudNotifications::~iCloudNotifications() = default;

iCloudNotifications& iCloudNotifications::shared()
{
    return SharedInstance<iCloudNotifications>::get("iCloudNotifications");
}

void iCloudNotifications::install(iCloudNotifications* notifications)
{
    SharedInstance<iCloudNotifications>::install(notifications);
}

bool iCloudNotifications::isInstalled()
{
    return SharedInstance<iCloudNotifications>::isInstalled();
}

void iCloudNotifications::onMain(std::function<void()> work)
{
    // Queued rather than direct, so work posted from an operation never runs on the operation's
    // thread.
    QMetaObject::invokeMethod(&m_mainContext, std::move(work), Qt::QueuedConnection);
}

bool iCloudNotifications::flag(const QString& key) const
{
    return m_defaults.boolValue(key);
}

void iCloudNotifications::setFlag(const QString& key, bool value)
{
    m_defaults.set(key, value);
}

void iCloudNotifications::setUp()
{
    // The waits are needed because the zone flag is only set inside the queued save. Without the
    // first wait the check below could read the old value. If the zone save failed, the flag stays
    // false and no subscription is attempted.
    createZone();
    cloudOperationQueue.waitUntilAllOperationsAreFinished();
    if (!flag(zoneFlagKey))
        return;
    createSubscription();
    cloudOperationQueue.waitUntilAllOperationsAreFinished();
}

void iCloudNotifications::createZone()
{
    // A set flag means the zone was created earlier, so it is only checked for existence.
    if (flag(zoneFlagKey)) {
        fetchZone();
        return;
    }
    cloudOperationQueue.addOperation([this] {
        const auto error = m_database.saveRecordZones({CKRecordZone{customZoneId}});
        if (error) {
            qCWarning(lcCloud).noquote() << "message zone not saved:" << error->description;
            return;
        }
        // The flag is set only on success, so a failed save is tried again by the next createZone.
        setFlag(zoneFlagKey, true);
    });
}

void iCloudNotifications::fetchZone()
{
    cloudOperationQueue.addOperation([this] {
        const auto result = m_database.fetchRecordZones({customZoneId});
        if (result.error) {
            // A zoneNotFound per-item error, or an empty result, means the zone is gone. recreate
            // waits for the queue to finish, which an operation running on that queue must not do,
            // so it is posted to the main thread.
            if (firstPartialCode(result.error) == CKErrorCode::zoneNotFound)
                onMain([this] { recreate(zoneFlagKey, [this] { createZone(); }); });
            else
                qCWarning(lcCloud).noquote() << "message zone not checked:" << result.error->description;
            return;
        }
        if (result.zonesByID.isEmpty())
            onMain([this] { recreate(zoneFlagKey, [this] { createZone(); }); });
    });
}

void iCloudNotifications::createSubscription()
{
    if (!flag(zoneFlagKey))
        return;
    if (flag(subscriptionFlagKey)) {
        cloudOperationQueue.addOperation([this] {
            const auto result = m_database.fetchSubscriptions({subscriptionId});
            if (result.error) {
                // A missing subscription reported as unknownItem has its own path. The other
                // errors are only logged.
                if (firstPartialCode(result.error) == CKErrorCode::unknownItem)
                    onMain([this] { resubscribeAfterMissing(); });
                else
                    qCWarning(lcCloud).noquote() << "message subscription not checked:" << result.error->description;
                return;
            }
            if (result.subscriptionsByID.isEmpty())
                onMain([this] { recreate(subscriptionFlagKey, [this] { createSubscription(); }); });
        });
        return;
    }
    // Fires on every record created in the message zone with the message record type, since the
    // predicate matches all of them. Each push is marked content-available.
    CKQuerySubscription subscription;
    subscription.subscriptionID = subscriptionId;
    subscription.recordType = dbTable;
    subscription.predicate = CKPredicate::truePredicate();
    subscription.options = CKQuerySubscriptionOptions::firesOnRecordCreation;
    subscription.zoneID = customZoneId;
    subscription.shouldSendContentAvailable = true;
    cloudOperationQueue.addOperation([this, subscription] {
        if (const auto error = m_database.saveSubscriptions({subscription})) {
            qCWarning(lcCloud).noquote() << "message subscription not saved:" << error->description;
            return;
        }
        setFlag(subscriptionFlagKey, true);
    });
}

// Waiting first lets any still-queued save for the same item finish. Otherwise its setFlag(true)
// could land after the flag is cleared here.
void iCloudNotifications::recreate(const QString& flagKey, const std::function<void()>& create)
{
    cloudOperationQueue.waitUntilAllOperationsAreFinished();
    setFlag(flagKey, false);
    create();
}

void iCloudNotifications::resubscribeAfterMissing()
{
    // A message built from the clock alone is queued before the flag is cleared and the
    // subscription saved again, so it goes out first.
    send(CKMessage(m_clock));
    cloudOperationQueue.waitUntilAllOperationsAreFinished();
    setFlag(subscriptionFlagKey, false);
    createSubscription();
}

void iCloudNotifications::send(const CKMessage& message)
{
    // When the account is unusable the message is dropped, not kept for later. The status is
    // logged as its number, or "none" when unknown.
    if (!m_connection.isAccountUsable()) {
        const auto status = m_connection.accountStatus();
        qCInfo(lcCloud).noquote() << "not sending message, iCloud Disabled; status "
                                  << (status ? QString::number(static_cast<int>(*status)) : QStringLiteral("none"));
        return;
    }
    // The record is captured by value, so the operation does not depend on the caller's message.
    cloudOperationQueue.addOperation([this, record = message.record()] {
        const auto result = m_database.saveRecords({record});
        if (result.error)
            qCWarning(lcCloud).noquote() << "message not saved:" << result.error->description;
    });
}

void iCloudNotifications::send(const ListChangeMessage& change)
{
    // A type string that matches no message type is sent as messageTypes::none.
    send(CKMessage(change.senderID, change.deviceName,
                   messageTypesFromRawValue(change.type).value_or(messageTypes::none), change.text, change.count,
                   change.hashCheck, m_clock));
}

ChangeMessageSender iCloudNotifications::changeMessageSender()
{
    return [this](const ListChangeMessage& change) { send(change); };
}

void iCloudNotifications::registerForRemoteNotifications(CKContainer& container, const QString& installationID)
{
    container.setRemoteNotificationHandler([this](const QVariantMap& userInfo) {
        qCInfo(lcMain).noquote()
            << "received message:"
            << QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(userInfo)).toJson(QJsonDocument::Compact));
        handleRemoteNotification(userInfo);
    });
    container.registerForRemoteNotifications(installationID);
}

void iCloudNotifications::handleRemoteNotification(const QVariantMap& userInfo)
{
    // A push is dropped if it is empty, is not a cloud notification, is not a query notification,
    // or belongs to another subscription. A notification without a record ID reaches fetchRecord
    // as nullopt, which ends there.
    if (userInfo.isEmpty())
        return;
    if (!CKNotification::fromRemoteNotificationDictionary(userInfo))
        return;
    const auto notification = CKQueryNotification::fromRemoteNotificationDictionary(userInfo);
    if (!notification)
        return;
    if (notification->subscriptionID() != subscriptionId)
        return;
    const auto recordID = notification->recordID();
    fetchRecord(recordID ? std::optional(recordID->recordName) : std::nullopt);
}

void iCloudNotifications::fetchRecord(const std::optional<QString>& recordName)
{
    if (!recordName)
        return;
    cloudOperationQueue.addOperation([this, id = CKRecordID{*recordName, customZoneId}] {
        const auto result = m_database.fetchRecords({id});
        for (const auto& one : result.perRecord) {
            if (one.error || !one.record)
                continue;
            const auto message = CKMessage::fromRecord(*one.record, m_clock);
            if (!message)
                continue;
            // now() is in seconds and the creation date in milliseconds, hence the division.
            // Example: a message created 40 s ago has age 40 > 30 and is dropped. One created
            // exactly 30 s ago is kept.
            const double age =
                m_clock.now() - static_cast<double>(message->creationDate().toMSecsSinceEpoch()) / 1000.0;
            if (age > maxMessageAge)
                continue;
            // Each fresh message goes to the queue on the main thread, where the queue expects its
            // calls.
            onMain([this, m = *message] { m_messageQueue.queueMessage(m); });
        }
    });
}

void iCloudNotifications::getLastMessage(std::function<void()> action)
{
    CKQuery query;
    query.recordType = dbTable;
    // Skips four kinds of message, so the newest real change is found. The sort is newest creation
    // date first, ties broken by newest modification date, and the limit of 1 keeps only that
    // record.
    query.predicate =
        CKPredicate::keyNotIn(QStringLiteral("type"), {QStringLiteral("none"), QStringLiteral("startup"),
                                                       QStringLiteral("test"), QStringLiteral("reconnect")});
    query.sortDescriptors = {{QStringLiteral("creationDate"), false}, {QStringLiteral("modificationDate"), false}};
    cloudOperationQueue.addOperation([this, query, action = std::move(action)] {
        const auto result = m_database.perform(query, customZoneId, 1);
        // On an error, an empty result or an unreadable record, `action` never runs.
        if (result.error) {
            qCWarning(lcCloud).noquote() << "getLastMessage(action:)"
                                         << " error: " << result.error->description;
            return;
        }
        if (result.records.isEmpty())
            return;
        if (const auto message = CKMessage::fromRecord(result.records.first(), m_clock))
            onMain([this, m = *message, action] { m_messageQueue.handleStartupMessage(m, action); });
    });
}
