#pragma once

// The developer page's rules over the cloud account's key-value entries: list them, write one by hand, clear
// them. The platforms' version entries are never written or removed here.
#include <QList>
#include <QPair>
#include <QString>

class iCloudKVStore;

class DeveloperPageModel
{
public:
    enum class AddResult { added, emptyKey, reservedKey };

    explicit DeveloperPageModel(iCloudKVStore& store);

    // Key and the value's text, sorted by key.
    [[nodiscard]] QList<QPair<QString, QString>> entries() const;
    AddResult add(const QString& key, const QString& value);
    // Removes every entry but the platforms' version entries.
    void removeAll();

    [[nodiscard]] static bool isReserved(const QString& key);

private:
    iCloudKVStore& m_store;
};
