/*
 * Stores a record's values, narrowed to three kinds, and tracks which keys have changed.
 */
#include "platform/cloud/CKRecord.h"

CKRecord::CKRecord(QString recordType, CKRecordID recordID) : m_type(std::move(recordType)), m_id(std::move(recordID))
{
}

bool CKRecord::setValue(const QString& key, const QVariant& value)
{
    // A removal still counts among changedKeys.
    if (!value.isValid()) {
        m_fields.remove(key);
        m_changed.insert(key);
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::Double:
        m_fields.insert(key, value);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
        // Int and UInt are widened, so a key set to an int 5 reads back as a LongLong 5.
        m_fields.insert(key, value.toLongLong());
        break;
    default:
        return false;
    }
    m_changed.insert(key);
    return true;
}

QStringList CKRecord::changedKeys() const
{
    QStringList keys(m_changed.begin(), m_changed.end());
    keys.sort();
    return keys;
}
