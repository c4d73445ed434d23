/*
 * Runs each database call against the account's CloudStore. First, precheck settles injected
 * faults, a missing account or a store that cannot be opened. Then the call loops over its items:
 * a missing zone or item becomes a per-item partial error while the other items go ahead. Any
 * CloudStore::Failure thrown midway becomes one serviceUnavailable error. The device id and the
 * fault injector are shared through one mutex.
 */
#include "platform/cloud/CKDatabase.h"

#include "platform/cloud/CloudLog.h"
#include "platform/cloud/CloudStore.h"

namespace {

// Every store failure is reported as serviceUnavailable, with the failure's message kept as the
// description.
CKError unavailable(const CloudStore::Failure& failure)
{
    return {CKErrorCode::serviceUnavailable, QString::fromUtf8(failure.what()), {}};
}

// The per-item error for an item whose zone is missing; `item` is the zone name, subscription id
// or record name, so callers can match it to what they asked for.
CKPartialError missingZone(const CKRecordZoneID& zone, const QString& item)
{
    return {item, CKErrorCode::zoneNotFound, QStringLiteral("Zone '%1' does not exist").arg(zone.zoneName)};
}

} // namespace

CKDatabase::CKDatabase(CloudStore* store) : m_store(store) {}

void CKDatabase::setDeviceID(const QString& deviceID)
{
    std::lock_guard lock(m_mutex);
    m_deviceID = deviceID;
}

QString CKDatabase::deviceID() const
{
    std::lock_guard lock(m_mutex);
    return m_deviceID;
}

void CKDatabase::setFaultInjector(FaultInjector injector)
{
    std::lock_guard lock(m_mutex);
    m_injector = std::move(injector);
}

std::optional<CKError> CKDatabase::precheck(Operation operation)
{
    // The injector is copied under the lock and called after the lock is released, so an injector
    // may itself call setDeviceID or setFaultInjector without deadlocking on the non-recursive
    // mutex.
    FaultInjector injector;
    {
        std::lock_guard lock(m_mutex);
        injector = m_injector;
    }
    // An injected fault wins over every real condition, so a test can fail an operation even with
    // no account; an injector that returns an error for Operation::query alone fails only perform.
    if (injector)
        if (auto fault = injector(operation))
            return fault;
    if (!m_store)
        return CKError{CKErrorCode::notAuthenticated, QStringLiteral("No cloud account"), {}};
    // Asked on every operation, not once at construction.
    if (!m_store->ensureOpen())
        return CKError{CKErrorCode::serviceUnavailable, QStringLiteral("The cloud database cannot be opened"), {}};
    return std::nullopt;
}

std::optional<CKError> CKDatabase::saveRecordZones(const QList<CKRecordZone>& zones)
{
    if (auto error = precheck(Operation::saveZones))
        return error;
    // Zones saved before a throwing one stay saved; the error reports only the failure.
    try {
        for (const auto& zone : zones)
            m_store->saveZone(zone.zoneID);
    } catch (const CloudStore::Failure& f) {
        return unavailable(f);
    }
    return std::nullopt;
}

CKDatabase::FetchZonesResult CKDatabase::fetchRecordZones(const QList<CKRecordZoneID>& zoneIDs)
{
    FetchZonesResult result;
    if ((result.error = precheck(Operation::fetchZones)))
        return result;
    try {
        // Missing zones do not stop the loop: the zones found are returned together with a partial
        // error that lists the missing ones in the order asked.
        QList<CKPartialError> missing;
        for (const auto& id : zoneIDs) {
            if (m_store->zoneExists(id))
                result.zonesByID.insert(id.zoneName, CKRecordZone{id});
            else
                missing << missingZone(id, id.zoneName);
        }
        if (!missing.isEmpty())
            result.error = CKError::partial(missing);
    } catch (const CloudStore::Failure& f) {
        // A store failure discards the zones found so far and leaves only the error.
        result = {{}, unavailable(f)};
    }
    return result;
}

std::optional<CKError> CKDatabase::saveSubscriptions(const QList<CKQuerySubscription>& subscriptions)
{
    if (auto error = precheck(Operation::saveSubscriptions))
        return error;
    try {
        QList<CKPartialError> missing;
        // Subscriptions whose zone exists are saved even when others in the same call fail; each
        // failure is keyed by subscription id, not by zone name.
        for (const auto& s : subscriptions) {
            if (m_store->zoneExists(s.zoneID))
                m_store->saveSubscription(s);
            else
                missing << missingZone(s.zoneID, s.subscriptionID);
        }
        if (!missing.isEmpty())
            return CKError::partial(missing);
    } catch (const CloudStore::Failure& f) {
        return unavailable(f);
    }
    return std::nullopt;
}

CKDatabase::FetchSubscriptionsResult CKDatabase::fetchSubscriptions(const QStringList& subscriptionIDs)
{
    FetchSubscriptionsResult result;
    if ((result.error = precheck(Operation::fetchSubscriptions)))
        return result;
    try {
        QList<CKPartialError> missing;
        for (const auto& id : subscriptionIDs) {
            if (auto s = m_store->fetchSubscription(id))
                result.subscriptionsByID.insert(id, *s);
            else
                missing << CKPartialError{id, CKErrorCode::unknownItem, QStringLiteral("Subscription not found")};
        }
        if (!missing.isEmpty())
            result.error = CKError::partial(missing);
    } catch (const CloudStore::Failure& f) {
        result = {{}, unavailable(f)};
    }
    return result;
}

CKDatabase::SaveRecordsResult CKDatabase::saveRecords(const QList<CKRecord>& records)
{
    SaveRecordsResult result;
    if ((result.error = precheck(Operation::saveRecords)))
        return result;
    // Read once, so every record of this call is saved under the same device even if setDeviceID
    // runs meanwhile.
    const QString device = deviceID();
    try {
        QList<CKPartialError> failed;
        for (const auto& record : records) {
            const CKRecordZoneID& zone = record.recordID().zoneID;
            if (m_store->zoneExists(zone))
                result.savedRecords << m_store->saveRecord(record, device);
            else
                failed << missingZone(zone, record.recordID().recordName);
        }
        if (!failed.isEmpty())
            result.error = CKError::partial(failed);
    } catch (const CloudStore::Failure& f) {
        // Here a failure keeps in savedRecords the records saved before it, while the fetches
        // clear their results.
        result.error = unavailable(f);
    }
    return result;
}

CKDatabase::FetchRecordsResult CKDatabase::fetchRecords(const QList<CKRecordID>& recordIDs)
{
    FetchRecordsResult result;
    if ((result.error = precheck(Operation::fetchRecords)))
        return result;
    try {
        QList<CKPartialError> failed;
        for (const auto& id : recordIDs) {
            // Every asked id gets exactly one entry, in order, carrying either its record or its
            // own error; the same error also goes into the combined partial list.
            RecordResult one{id, std::nullopt, std::nullopt};
            if (!m_store->zoneExists(id.zoneID)) {
                const auto p = missingZone(id.zoneID, id.recordName);
                one.error = CKError{p.code, p.description, {}};
                failed << p;
            } else if (!(one.record = m_store->fetchRecord(id))) {
                const CKPartialError p{id.recordName, CKErrorCode::unknownItem, QStringLiteral("Record not found")};
                one.error = CKError{p.code, p.description, {}};
                failed << p;
            }
            result.perRecord << one;
        }
        if (!failed.isEmpty())
            result.error = CKError::partial(failed);
    } catch (const CloudStore::Failure& f) {
        result = {{}, unavailable(f)};
    }
    return result;
}

CKDatabase::QueryResult CKDatabase::perform(const CKQuery& query, const CKRecordZoneID& zoneID, int resultsLimit)
{
    QueryResult result;
    if ((result.error = precheck(Operation::query)))
        return result;
    try {
        // A missing zone here is a plain zoneNotFound error rather than a partial failure, and no
        // records are returned.
        if (!m_store->zoneExists(zoneID))
            result.error =
                CKError{CKErrorCode::zoneNotFound, QStringLiteral("Zone '%1' does not exist").arg(zoneID.zoneName), {}};
        else
            result.records = m_store->query(query, zoneID, resultsLimit);
    } catch (const CloudStore::Failure& f) {
        result.error = unavailable(f);
    }
    return result;
}
