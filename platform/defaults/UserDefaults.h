#pragma once

// The device's typed settings: a JSON file written atomically at every change, with registered defaults beneath.
#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <mutex>

class UserDefaults : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserDefaults)

public:
    // Values kept in the file at `path`; a missing or unreadable file starts empty (and is logged).
    explicit UserDefaults(QString path, QObject* parent = nullptr);

    // The device's own store, as the assembler installed it (its configuration folder's defaults.json).
    static UserDefaults& standard();
    static void installStandard(UserDefaults* defaults);

    // The stored value, else the registered default, else an invalid QVariant.
    [[nodiscard]] QVariant object(const QString& key) const;
    // True only for values written to the store (registered defaults do not count).
    [[nodiscard]] bool contains(const QString& key) const;

    [[nodiscard]] bool boolValue(const QString& key) const;
    [[nodiscard]] qint64 integer(const QString& key) const;
    [[nodiscard]] double doubleValue(const QString& key) const;
    [[nodiscard]] QString string(const QString& key) const;

    // Stores bool, integer, double, string, byte array, string list, list and map values; an invalid value removes.
    // Returns false when the file could not be written (the value is kept in memory all the same).
    bool set(const QString& key, const QVariant& value);
    bool remove(const QString& key);
    // Stores every entry of `values` with one write of the file; announces only the keys whose value changed.
    bool setValues(const QVariantMap& values);

    void registerDefaults(const QVariantMap& defaults);

    [[nodiscard]] QString path() const { return m_path; }

Q_SIGNALS:
    void changed(const QString& key);
    // After each successful write of the file.
    void written();

private:
    bool save() const;

    QString m_path;
    mutable std::recursive_mutex m_mutex;
    QVariantMap m_values;
    QVariantMap m_registered;
    mutable bool m_unsaved = false; // the last write failed: the file lags behind m_values
};
