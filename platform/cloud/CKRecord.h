#pragma once

// Records, record ids and zone ids of the cloud database.
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

// The owner name the platform gives the signed-in user.
inline const QString CKCurrentUserDefaultName = QStringLiteral("__defaultOwner__");

struct CKRecordZoneID
{
    QString zoneName;
    QString ownerName = CKCurrentUserDefaultName;
    friend bool operator==(const CKRecordZoneID&, const CKRecordZoneID&) = default;
};

struct CKRecordZone
{
    CKRecordZoneID zoneID;
};

struct CKRecordID
{
    QString recordName;
    CKRecordZoneID zoneID;
    friend bool operator==(const CKRecordID&, const CKRecordID&) = default;
};

// One record. Values are text, 64-bit integers or doubles; setting a key marks it changed for the save.
class CKRecord
{
public:
    CKRecord(QString recordType, CKRecordID recordID);

    [[nodiscard]] const QString& recordType() const { return m_type; }
    [[nodiscard]] const CKRecordID& recordID() const { return m_id; }
    // Server times in seconds since 1970; absent until the record has been saved.
    [[nodiscard]] std::optional<double> creationDate() const { return m_created; }
    [[nodiscard]] std::optional<double> modificationDate() const { return m_modified; }

    // An invalid QVariant when the key is not set.
    [[nodiscard]] QVariant value(const QString& key) const { return m_fields.value(key); }
    // An invalid value removes the key. Other value kinds than text, integer and double are refused.
    bool setValue(const QString& key, const QVariant& value);
    [[nodiscard]] QStringList allKeys() const { return m_fields.keys(); }
    [[nodiscard]] const QVariantMap& fields() const { return m_fields; }
    [[nodiscard]] QStringList changedKeys() const;

    friend class CloudStore;

private:
    QString m_type;
    CKRecordID m_id;
    QVariantMap m_fields;
    QSet<QString> m_changed;
    std::optional<double> m_created;
    std::optional<double> m_modified;
};
