/*
 * Wraps the container's cloud key-value store. Reads and writes go straight to it, and each write
 * is synchronised at once. startObserving hooks the account and external-change signals, whose
 * handlers only log.
 */
#include "core/cloud/iCloudKVStore.h"

#include "core/cloud/CloudSyncLog.h"
#include "platform/assembly/SharedInstance.h"
#include "platform/cloud/CKContainer.h"
#include "platform/cloud/CloudKeyValueStore.h"

iCloudKVStore::iCloudKVStore(CKContainer& container, QObject* parent)
    : QObject(parent), m_container(container), m_store(container.keyValueStore())
{
}

iCloudKVStore& iCloudKVStore::shared()
{
    return SharedInstance<iCloudKVStore>::get("iCloudKVStore");
}

void iCloudKVStore::install(iCloudKVStore* store)
{
    SharedInstance<iCloudKVStore>::install(store);
}

void iCloudKVStore::startObserving()
{
    // A held identity token marks observing as started, so a second call connects nothing twice.
    if (m_identityToken)
        return;
    m_identityToken = m_container.ubiquityIdentityToken();
    connect(&m_container, &CKContainer::accountChanged, this, &iCloudKVStore::iCloudTokenChange);
    m_store.synchronize();
    connect(&m_store, &CloudKeyValueStore::didChangeExternally, this, &iCloudKVStore::handleStoreChange);
    m_container.startWatching();
}

QVariant iCloudKVStore::object(const QString& key)
{
    // The raw stored value with no conversion; VersionEntry::read checks whether it is text.
    return m_store.object(key);
}

QVariantMap iCloudKVStore::allValues()
{
    return m_store.dictionaryRepresentation();
}

void iCloudKVStore::set(const QVariant& value, const QString& key)
{
    m_store.set(value, key);
    // Every write synchronises; removeValue removes without synchronising.
    m_store.synchronize();
}

void iCloudKVStore::removeValue(const QString& key)
{
    m_store.removeObject(key);
}

// Entries are read where they are needed, so a change only leaves a trace in the log.
void iCloudKVStore::iCloudTokenChange()
{
    qCInfo(lcCloud) << "cloud account identity may have changed";
}

void iCloudKVStore::handleStoreChange(const QStringList& changedKeys)
{
    qCInfo(lcCloud) << "key-value entries changed on another device:" << changedKeys;
}
