/*
 * Keeps a local copy of the account's key-value pairs behind one mutex. The first access loads it,
 * and local sets and removals mark keys dirty. synchronize sends the dirty keys and then merges
 * the server's copy, while refresh merges without sending. The keys a merge changed are announced
 * through didChangeExternally after the lock is released.
 */
#include "platform/cloud/CloudKeyValueStore.h"

#include "platform/cloud/CloudLog.h"
#include "platform/cloud/CloudStore.h"

CloudKeyValueStore::CloudKeyValueStore(CloudStore* store, QObject* parent) : QObject(parent), m_store(store) {}

// The first use takes what the account holds, without announcing it as a change.
void CloudKeyValueStore::loadOnceLocked()
{
    if (m_loaded || !m_store)
        return;
    try {
        m_values = m_store->keyValues();
        // Marked loaded only on success, so a failed load is tried again on the next access.
        m_loaded = true;
    } catch (const CloudStore::Failure& f) {
        qCWarning(lcPlatformCloud) << "key-value store not loaded:" << f.what();
    }
}

QVariant CloudKeyValueStore::object(const QString& key)
{
    std::lock_guard lock(m_mutex);
    loadOnceLocked();
    return m_values.value(key);
}

QVariantMap CloudKeyValueStore::dictionaryRepresentation()
{
    std::lock_guard lock(m_mutex);
    loadOnceLocked();
    return m_values;
}

void CloudKeyValueStore::set(const QVariant& value, const QString& key)
{
    std::lock_guard lock(m_mutex);
    loadOnceLocked();
    m_values.insert(key, value);
    m_dirty.insert(key);
}

void CloudKeyValueStore::removeObject(const QString& key)
{
    std::lock_guard lock(m_mutex);
    loadOnceLocked();
    m_values.remove(key);
    m_dirty.insert(key);
}

// Keys changed here and not yet sent keep this device's value.
QStringList CloudKeyValueStore::mergeServerLocked(const QVariantMap& server)
{
    QStringList changed;
    // The union of both sides, so keys that exist only locally, having been removed on the server,
    // are dropped too.
    QSet<QString> keys(server.keyBegin(), server.keyEnd());
    for (auto it = m_values.keyBegin(); it != m_values.keyEnd(); ++it)
        keys.insert(*it);
    for (const QString& key : keys) {
        if (m_dirty.contains(key))
            continue;
        const bool onServer = server.contains(key);
        // Skips keys that are equal on both sides. Example: local {a:1, b:2}, server {a:1, c:3}, b
        // dirty: a is equal, b is kept, c is added, and the result is [c].
        if (onServer == m_values.contains(key) && (!onServer || server.value(key) == m_values.value(key)))
            continue;
        if (onServer)
            m_values.insert(key, server.value(key));
        else
            m_values.remove(key);
        changed << key;
    }
    changed.sort();
    return changed;
}

bool CloudKeyValueStore::synchronize()
{
    QStringList changed;
    {
        std::lock_guard lock(m_mutex);
        if (!m_store)
            return false;
        loadOnceLocked();
        QVariantMap set;
        QStringList removed;
        // Dirty keys still present locally are sent as sets; the rest are sent as removals.
        for (const QString& key : std::as_const(m_dirty)) {
            if (m_values.contains(key))
                set.insert(key, m_values.value(key));
            else
                removed << key;
        }
        try {
            if (!m_dirty.isEmpty())
                m_store->applyKeyValues(set, removed);
            // Reached only after applyKeyValues returns, so a failed send keeps the keys dirty for
            // the next try.
            m_dirty.clear();
            const QVariantMap server = m_store->keyValues();
            // If loading had failed, the fetched copy is taken whole and announces nothing.
            if (!m_loaded) {
                m_values = server;
                m_loaded = true;
            } else {
                changed = mergeServerLocked(server);
            }
        } catch (const CloudStore::Failure& f) {
            qCWarning(lcPlatformCloud) << "key-value store not synchronised:" << f.what();
            return false;
        }
    }
    // Emitted after the lock is released, so connected slots run without holding it.
    if (!changed.isEmpty())
        Q_EMIT didChangeExternally(changed);
    return true;
}

void CloudKeyValueStore::refresh()
{
    QStringList changed;
    {
        std::lock_guard lock(m_mutex);
        // Before the first load there is nothing to merge into, and refresh does not load.
        if (!m_store || !m_loaded)
            return;
        try {
            changed = mergeServerLocked(m_store->keyValues());
        } catch (const CloudStore::Failure& f) {
            qCWarning(lcPlatformCloud) << "key-value store not refreshed:" << f.what();
            return;
        }
    }
    if (!changed.isEmpty())
        Q_EMIT didChangeExternally(changed);
}
