/*
 * Reads and writes the cloud key-value store for the developer page. entries() turns each stored
 * value into display text, add() rejects empty or reserved keys before storing, and removeAll()
 * deletes each key that isReserved() does not protect.
 */
#include "app/navigation/DeveloperPageModel.h"

#include "core/cloud/iCloudKVStore.h"
#include "core/common/Corekin.h"

#include <QJsonDocument>
#include <QStringList>

DeveloperPageModel::DeveloperPageModel(iCloudKVStore& store) : m_store(store) {}

QList<QPair<QString, QString>> DeveloperPageModel::entries() const
{
    const QVariantMap all = m_store.allValues();
    QList<QPair<QString, QString>> rows;
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        const QVariant& value = it.value();
        QString text = value.toString();
        // A value with no text form, such as a list or map, is shown as compact JSON; a value that
        // converts to an empty string stays empty.
        if (text.isEmpty() && !value.canConvert<QString>())
            text = QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
        rows.append({it.key(), text});
    }
    return rows;
}

DeveloperPageModel::AddResult DeveloperPageModel::add(const QString& key, const QString& value)
{
    if (key.trimmed().isEmpty())
        return AddResult::emptyKey;
    if (isReserved(key.trimmed()))
        return AddResult::reservedKey;
    // The key is trimmed before both the reserved check and the write, so " iOS " counts as
    // reserved; the value is stored as typed.
    m_store.set(value, key.trimmed());
    return AddResult::added;
}

void DeveloperPageModel::removeAll()
{
    // The key list is taken once, before any removal.
    const QStringList keys = m_store.allValues().keys();
    for (const QString& key : keys) {
        if (!isReserved(key))
            m_store.removeValue(key);
    }
}

bool DeveloperPageModel::isReserved(const QString& key)
{
    return key == QLatin1String("iOS") || key == QLatin1String("macOS") || key == Corekin::osName;
}
