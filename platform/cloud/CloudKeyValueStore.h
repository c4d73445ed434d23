#pragma once

// The account's key-value store: values are kept here and exchanged with the account when synchronised.
#include <QObject>
#include <QSet>
#include <QVariantMap>
#include <mutex>

class CloudStore;

class CloudKeyValueStore : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloudKeyValueStore)

public:
    // `store` absent: no account; values stay on this device.
    explicit CloudKeyValueStore(CloudStore* store, QObject* parent = nullptr);

    // Values are texts, numbers, Booleans, lists and dictionaries of those.
    [[nodiscard]] QVariant object(const QString& key);
    [[nodiscard]] QVariantMap dictionaryRepresentation();
    void set(const QVariant& value, const QString& key);
    void removeObject(const QString& key);

    // Sends this device's changes to the account and takes the other devices'; false when the account is unreachable.
    bool synchronize();
    // Takes the other devices' changes (the container calls this when another device committed).
    void refresh();

Q_SIGNALS:
    // Another device changed these keys; may be emitted on any thread.
    void didChangeExternally(const QStringList& changedKeys);

private:
    void loadOnceLocked();
    QStringList mergeServerLocked(const QVariantMap& server);

    CloudStore* m_store;
    std::recursive_mutex m_mutex;
    bool m_loaded = false;
    QVariantMap m_values;
    QSet<QString> m_dirty; // set or removed here since the last synchronisation
};
