#pragma once

// Queries and query subscriptions: a record type, a predicate over its values and, for queries, a sort order.
#include "platform/cloud/CKRecord.h"

#include <QJsonObject>
#include <QStringList>

// The predicates the cloud database evaluates: always true, or "NOT key IN values" over text values.
class CKPredicate
{
public:
    static CKPredicate truePredicate() { return CKPredicate(); }
    static CKPredicate keyNotIn(QString key, QStringList values);

    [[nodiscard]] bool evaluate(const CKRecord& record) const;

    // The stored form kept with a subscription on the server.
    [[nodiscard]] QJsonObject toJson() const;
    static std::optional<CKPredicate> fromJson(const QJsonObject& json);

    friend bool operator==(const CKPredicate&, const CKPredicate&) = default;

private:
    enum class Kind { always, notIn };
    Kind m_kind = Kind::always;
    QString m_key;
    QStringList m_values;
};

struct CKSortDescriptor
{
    // "creationDate" or "modificationDate": the record's server times.
    QString key;
    bool ascending = true;
};

struct CKQuery
{
    QString recordType;
    CKPredicate predicate;
    QList<CKSortDescriptor> sortDescriptors;
};

namespace CKQuerySubscriptionOptions {
inline constexpr int firesOnRecordCreation = 1;
inline constexpr int firesOnRecordUpdate = 2;
inline constexpr int firesOnRecordDeletion = 4;
} // namespace CKQuerySubscriptionOptions

struct CKQuerySubscription
{
    QString subscriptionID;
    QString recordType;
    CKPredicate predicate;
    int options = CKQuerySubscriptionOptions::firesOnRecordCreation;
    CKRecordZoneID zoneID;
    // A silent push: content-available only, no alert, sound or badge.
    bool shouldSendContentAvailable = false;
};
