#pragma once

// The server side of one cloud account: its SQLite database, shared by every device (process) of the account.
#include "platform/cloud/CKQuery.h"
#include "platform/cloud/CKRecord.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>

class Clock;
struct sqlite3;

class CloudStore
{
public:
    // A database that cannot be opened, read or written; the message says which step failed.
    struct Failure : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    // The database "cloud.db" in `folder`, opened on first use. Server times come from `clock`.
    CloudStore(QString folder, Clock& clock);
    ~CloudStore();
    CloudStore(const CloudStore&) = delete;
    CloudStore& operator=(const CloudStore&) = delete;

    static QString fileName() { return QStringLiteral("cloud.db"); }
    [[nodiscard]] QString path() const;

    // Opens (and lays out) the database when it is not open; false when that fails. Never throws. Each opening
    // forgets records and waiting pushes older than `retention`, so token names do not pile up in the account.
    bool ensureOpen();
    static constexpr double retention = 30 * 24 * 3600.0;
    // The account's identity, made when the database was first laid out.
    QString accountID();

    // Everything below throws Failure.

    // Counts other connections' commits.
    qint64 dataVersion();
    void saveZone(const CKRecordZoneID& zone);
    bool zoneExists(const CKRecordZoneID& zone);

    // Saving a subscription with an existing id replaces it.
    void saveSubscription(const CKQuerySubscription& subscription);
    std::optional<CKQuerySubscription> fetchSubscription(const QString& subscriptionID);

    // Writes the record's changed keys (a new record gets all it has) and returns the server's record. A new record
    // that fires a subscription queues a push for every registered device but `savingDevice`.
    CKRecord saveRecord(const CKRecord& record, const QString& savingDevice);
    std::optional<CKRecord> fetchRecord(const CKRecordID& id);
    // Records of the query's type in `zone` that match its predicate, in its order; `limit` 0 means all.
    QList<CKRecord> query(const CKQuery& query, const CKRecordZoneID& zone, int limit);

    // A device that could not register at `missedSince` gets the pushes of the records created since then.
    void registerDevice(const QString& deviceID, std::optional<double> missedSince = std::nullopt);
    // Removes and returns the pushes waiting for `deviceID`, oldest first.
    QList<QVariantMap> takePushes(const QString& deviceID);

    // The key-value table.
    QVariantMap keyValues();
    void applyKeyValues(const QVariantMap& set, const QStringList& remove);

private:
    void requireOpen();
    void openLocked();
    void closeLocked();
    void exec(const char* sql);
    void write(const std::function<void()>& body);
    void prune();
    void queuePushes(const CKRecord& created, const QStringList& devices);

    QString m_folder;
    Clock& m_clock;
    std::recursive_mutex m_mutex;
    sqlite3* m_db = nullptr;
    bool m_failureReported = false;
};
