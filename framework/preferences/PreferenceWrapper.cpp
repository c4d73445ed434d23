/*
 * Keeps the settings table in memory and merges stored values into it, each read as the type of
 * its default. The table is written back whole only when its SHA-1 differs from the hash taken at
 * the last read or write. The constructor writes the defaults on a first run, then load reads over
 * them and records the hash. set changes memory only and calls the observer outside the lock, and
 * save later compares hashes and writes. m_mutex guards the table and hash, while m_saveMutex
 * keeps saves from interleaving.
 */
#include "framework/preferences/PreferenceWrapper.h"

#include "core/common/JsonText.h"
#include "core/common/StringExt.h"
#include "framework/FrameworkLog.h"
#include "platform/defaults/UserDefaults.h"

namespace {

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The stored object under `key`, read as the type of `current`; none when such a read yields nothing.
std::optional<QVariant> typedRead(const UserDefaults& store, const QString& key, const QVariant& current)
{
    const QVariant stored = store.object(key);
    switch (current.typeId()) {
    case QMetaType::Bool:
        return QVariant(store.boolValue(key));
    case QMetaType::Int:
        // Narrowed so the entry keeps the default's Int type. This matters because set and the
        // hash both tell int 2 from long long 2.
        return QVariant(static_cast<int>(store.integer(key)));
    case QMetaType::LongLong:
        return QVariant(store.integer(key));
    case QMetaType::Double:
        return QVariant(store.doubleValue(key));
    case QMetaType::Float:
        return QVariant(static_cast<float>(store.doubleValue(key)));
    case QMetaType::QByteArray:
        if (stored.typeId() == QMetaType::QByteArray)
            return stored;
        return std::nullopt;
    case QMetaType::QString:
        // Numbers read as their text, as the platform's string read does.
        if (stored.typeId() == QMetaType::QString || isNumber(stored))
            return QVariant(stored.toString());
        return std::nullopt;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        if (stored.typeId() == QMetaType::QVariantList || stored.typeId() == QMetaType::QStringList)
            return QVariant(stored.toList());
        return std::nullopt;
    case QMetaType::QVariantMap:
        if (stored.typeId() == QMetaType::QVariantMap)
            return stored;
        return std::nullopt;
    default:
        // Any other default type, for example UInt, takes the stored object whatever its type. An
        // absent key never gets here, because load skips it.
        return stored;
    }
}

} // namespace

// m_itemHash starts empty, so the first-run save always finds a different hash and writes the
// whole defaults table.
PreferenceWrapper::PreferenceWrapper(UserDefaults& uDefaults, const QVariantMap& defaults, const QString& versionKey)
    : m_uDefaults(uDefaults), m_defaults(defaults), m_dict(defaults)
{
    // Only the presence of the version key marks a table written before; its value is never compared.
    if (!m_uDefaults.contains(versionKey))
        save();
    load();
    // Taken before locking because currentHash locks m_mutex itself, and std::mutex is not
    // recursive.
    const QString hash = currentHash();
    std::lock_guard lock(m_mutex);
    m_itemHash = hash;
}

void PreferenceWrapper::load()
{
    std::lock_guard lock(m_mutex);
    if (!m_populated) {
        // Loops over a copy because the loop inserts into and removes from m_dict. Stored keys
        // that are not in the table are never looked at.
        const QVariantMap keys = m_dict;
        for (auto it = keys.begin(); it != keys.end(); ++it) {
            if (!m_uDefaults.contains(it.key()))
                continue;
            if (const std::optional<QVariant> value = typedRead(m_uDefaults, it.key(), it.value())) {
                m_dict.insert(it.key(), *value);
            } else {
                qCWarning(lcFramework) << "stored setting has an unreadable type, dropped:" << it.key();
                // With the entry gone, get falls back to the registered default and entry returns
                // an invalid QVariant.
                m_dict.remove(it.key());
            }
        }
    }
    // Hashing what was just merged means a save straight after load writes nothing.
    m_itemHash = hashOf(m_dict);
    m_populated = true;
}

bool PreferenceWrapper::save()
{
    std::lock_guard saving(m_saveMutex);
    QVariantMap dict;
    QString hash;
    {
        std::lock_guard lock(m_mutex);
        hash = hashOf(m_dict);
        if (hash == m_itemHash)
            return true;
        dict = m_dict;
    }
    // Written outside the table's lock: the user defaults announce each write, and an observer may read back.
    if (!m_uDefaults.setValues(dict)) {
        qCWarning(lcFramework) << "settings could not be written to the user defaults:" << m_uDefaults.path();
        return false;
    }
    std::lock_guard lock(m_mutex);
    // Records the hash of the copy that was written. A set made during the write leaves the
    // table's hash different, so the next save writes again.
    m_itemHash = hash;
    return true;
}

QString PreferenceWrapper::currentHash() const
{
    std::lock_guard lock(m_mutex);
    return hashOf(m_dict);
}

QString PreferenceWrapper::hashOf(const QVariantMap& dict)
{
    if (const std::optional<QByteArray> json = JsonText::write(dict, JsonText::Style::compactSorted))
        return StringExt::sha1Hex(*json);
    // This is the fallback when JSON writing fails. All keys, then ')', then all values as text:
    // {a:1, b:true} hashes "ab)1true". Types are lost, so true and "true" hash alike.
    QString keys;
    QString values;
    for (auto it = dict.begin(); it != dict.end(); ++it) {
        keys += it.key();
        values += it.value().toString();
    }
    return StringExt::sha1Hex(QString(keys + u')' + values));
}

QVariant PreferenceWrapper::entry(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_dict.value(key);
}

QVariantMap PreferenceWrapper::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return m_dict;
}

void PreferenceWrapper::set(const QString& key, const QVariant& value)
{
    Observer observer;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_dict.constFind(key);
        // The type is compared too, so storing int 2 over double 2.0 counts as a change and
        // notifies the observer.
        if (it != m_dict.constEnd() && it->typeId() == value.typeId() && *it == value)
            return;
        m_dict.insert(key, value);
        // Copied under the lock so that setObserver on another thread cannot replace it mid-call.
        observer = m_observer;
    }
    if (observer)
        observer(key, value);
}

void PreferenceWrapper::setObserver(Observer observer)
{
    std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}

void PreferenceWrapper::setString(const QString& value, const QString& key, const QString& fallback)
{
    set(key, value.isEmpty() && !fallback.isEmpty() ? fallback : value);
}
