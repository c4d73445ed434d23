#pragma once

// A push's user-info dictionary read as a cloud notification; a query subscription's push names its record.
#include "platform/cloud/CKRecord.h"

#include <QVariantMap>
#include <optional>

class CKNotification
{
public:
    enum class NotificationType { query = 1, recordZone = 2, readNotification = 3, database = 4 };

    // None when the dictionary is not a cloud push.
    static std::optional<CKNotification> fromRemoteNotificationDictionary(const QVariantMap& userInfo);

    [[nodiscard]] NotificationType notificationType() const { return m_type; }
    [[nodiscard]] std::optional<QString> subscriptionID() const { return m_subscriptionID; }

protected:
    NotificationType m_type = NotificationType::query;
    std::optional<QString> m_subscriptionID;
};

class CKQueryNotification : public CKNotification
{
public:
    // None when the dictionary is not a query subscription's push.
    static std::optional<CKQueryNotification> fromRemoteNotificationDictionary(const QVariantMap& userInfo);

    [[nodiscard]] std::optional<CKRecordID> recordID() const { return m_recordID; }

    // The user-info dictionary the server sends for a record that fired a query subscription.
    static QVariantMap userInfo(const QString& subscriptionID, const CKRecordID& recordID);

private:
    std::optional<CKRecordID> m_recordID;
};
