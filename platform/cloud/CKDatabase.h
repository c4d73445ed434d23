#pragma once

// The account's private database as the cloud model uses it: zones, query subscriptions, records and queries,
// failing with the platform's error codes and partial errors.
#include "platform/cloud/CKError.h"
#include "platform/cloud/CKQuery.h"
#include "platform/cloud/CKRecord.h"

#include <QMap>
#include <functional>
#include <mutex>
#include <optional>

class CloudStore;

class CKDatabase
{
public:
    enum class Operation {
        saveZones,
        fetchZones,
        saveSubscriptions,
        fetchSubscriptions,
        saveRecords,
        fetchRecords,
        query
    };
    // Decides, before an operation touches the server, whether it fails instead (tests stand in for server faults).
    using FaultInjector = std::function<std::optional<CKError>(Operation)>;

    // `store` absent: there is no account, and every operation fails as not authenticated.
    explicit CKDatabase(CloudStore* store);
    CKDatabase(const CKDatabase&) = delete;
    CKDatabase& operator=(const CKDatabase&) = delete;

    struct FetchZonesResult
    {
        QMap<QString, CKRecordZone> zonesByID; // by zone name
        std::optional<CKError> error;
    };
    struct FetchSubscriptionsResult
    {
        QMap<QString, CKQuerySubscription> subscriptionsByID;
        std::optional<CKError> error;
    };
    struct SaveRecordsResult
    {
        QList<CKRecord> savedRecords;
        std::optional<CKError> error;
    };
    struct RecordResult
    {
        CKRecordID recordID;
        std::optional<CKRecord> record;
        std::optional<CKError> error;
    };
    struct FetchRecordsResult
    {
        QList<RecordResult> perRecord; // in the order asked for
        std::optional<CKError> error;
    };
    struct QueryResult
    {
        QList<CKRecord> records;
        std::optional<CKError> error;
    };

    // Each call is one round trip to the server on the caller's thread; callers run them on a CKOperationQueue.
    std::optional<CKError> saveRecordZones(const QList<CKRecordZone>& zones);
    FetchZonesResult fetchRecordZones(const QList<CKRecordZoneID>& zoneIDs);
    std::optional<CKError> saveSubscriptions(const QList<CKQuerySubscription>& subscriptions);
    FetchSubscriptionsResult fetchSubscriptions(const QStringList& subscriptionIDs);
    // Writes each record's changed keys only; a record in a missing zone fails with zoneNotFound.
    SaveRecordsResult saveRecords(const QList<CKRecord>& records);
    FetchRecordsResult fetchRecords(const QList<CKRecordID>& recordIDs);
    // `resultsLimit` 0 means no limit.
    QueryResult perform(const CKQuery& query, const CKRecordZoneID& zoneID, int resultsLimit);

    // The device whose saves fire no pushes to itself.
    void setDeviceID(const QString& deviceID);
    void setFaultInjector(FaultInjector injector);

private:
    // The error that ends the operation before it starts, if any.
    std::optional<CKError> precheck(Operation operation);
    QString deviceID() const;

    CloudStore* m_store;
    mutable std::mutex m_mutex;
    QString m_deviceID;
    FaultInjector m_injector;
};
