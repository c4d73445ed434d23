#pragma once

// The application's settings: one in-memory table of typed values mirrored to the user defaults, written only when
// its content hash says something changed. Safe from any thread; the GUI thread writes while start-up work reads.
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <mutex>

class UserDefaults;

class PreferenceWrapper
{
public:
    // Starts from `defaults`; the first run (nothing stored under `versionKey`) writes the whole table, every run
    // then reads what is stored over it.
    PreferenceWrapper(UserDefaults& uDefaults, const QVariantMap& defaults, const QString& versionKey);
    PreferenceWrapper(const PreferenceWrapper&) = delete;
    PreferenceWrapper& operator=(const PreferenceWrapper&) = delete;

    // Reads the stored values over the table once; later calls only refresh the hash.
    void load();
    // Writes every entry when the content changed since the last read or write. False when the user defaults
    // could not be written (logged); the hash then stays, so the next save tries again.
    bool save();
    // SHA-1 (40 lower-case hex digits) of the table's content.
    [[nodiscard]] QString currentHash() const;

    // The entry as T; a missing entry, or one that does not convert to T, gives the registered default.
    template <typename T> [[nodiscard]] T get(const QString& key) const
    {
        const QVariant value = entry(key);
        if (value.isValid() && value.canConvert<T>())
            return value.value<T>();
        return m_defaults.value(key).template value<T>();
    }
    // The raw entry; invalid when missing.
    [[nodiscard]] QVariant entry(const QString& key) const;
    [[nodiscard]] QVariantMap snapshot() const;

    // In memory only, until the next save. The observer hears of real changes only.
    void set(const QString& key, const QVariant& value);
    // Stores `fallback` instead of an empty `value` (unless the fallback is empty too).
    void setString(const QString& value, const QString& key, const QString& fallback);

    using Observer = std::function<void(const QString& key, const QVariant& value)>;
    // Called on the writing thread after the entry changed, outside the store's lock (it may read back).
    void setObserver(Observer observer);

private:
    static QString hashOf(const QVariantMap& dict);

    UserDefaults& m_uDefaults;
    const QVariantMap m_defaults;
    mutable std::mutex m_mutex; // guards m_dict, m_itemHash and m_populated
    // Saves run one at a time; recursive so an observer of the user defaults may save from its change signal.
    std::recursive_mutex m_saveMutex;
    QString m_itemHash;
    bool m_populated = false;
    QVariantMap m_dict;
    Observer m_observer;
};
