#pragma once

// The account's key-value store as the application uses it: a few accessors and two observers registered once.
#include <QObject>
#include <QVariant>
#include <optional>

class CKContainer;
class CloudKeyValueStore;

class iCloudKVStore : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(iCloudKVStore)

public:
    explicit iCloudKVStore(CKContainer& container, QObject* parent = nullptr);

    // The device's store, as the assembler installed it.
    static iCloudKVStore& shared();
    static void install(iCloudKVStore* store);

    void startObserving();
    [[nodiscard]] QVariant object(const QString& key);
    [[nodiscard]] QVariantMap allValues();
    // Stores the value, then synchronises the store.
    void set(const QVariant& value, const QString& key);
    // Leaves the removal for the store's next synchronisation.
    void removeValue(const QString& key);

    // The account identity seen when observation started; none before, or when there was no account.
    [[nodiscard]] std::optional<QString> iCloudIdentityToken() const { return m_identityToken; }

    void iCloudTokenChange();
    void handleStoreChange(const QStringList& changedKeys);

private:
    CKContainer& m_container;
    CloudKeyValueStore& m_store;
    std::optional<QString> m_identityToken;
};
