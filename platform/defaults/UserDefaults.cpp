/*
 * Keeps one device's settings in memory, read once from a JSON file by the constructor, and
 * rewrites the whole file after each change. set, remove and setValues change m_values under a
 * recursive mutex and call save; they emit changed only after the lock is released. Values pass
 * through a toJson and fromJson round trip before storing, so memory holds what a reload of the
 * file would give. Registered defaults sit in a separate map that is never written, and object
 * falls back to them. m_unsaved records a failed write so that the next setValues retries it even
 * when nothing changed.
 */
#include "platform/defaults/UserDefaults.h"

#include "platform/assembly/SharedInstance.h"
#include "platform/folders/Folders.h"
#include "platform/log/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// JSON has no byte arrays and one number type: bytes are tagged, and whole numbers read back as integers.
const QString kDataTag = QStringLiteral("$data");

QJsonValue toJson(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        // Byte arrays become {"$data": base64 text}; fromJson turns any object whose only key is
        // "$data" back into bytes.
        return QJsonObject{{kDataTag, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), toJson(it.value()));
        return object;
    }
    case QMetaType::QVariantList:
    // A string list is written as an array and reads back as a QVariantList of strings, not a
    // QStringList.
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const QVariant& item : value.toList())
            array.append(toJson(item));
        return array;
    }
    default:
        return QJsonValue::fromVariant(value);
    }
}

QVariant fromJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        if (object.size() == 1 && object.contains(kDataTag))
            return QByteArray::fromBase64(object.value(kDataTag).toString().toLatin1());
        QVariantMap map;
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), fromJson(it.value()));
        return map;
    }
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue& item : value.toArray())
            list.append(fromJson(item));
        return list;
    }
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers within the bound become qint64, so 3.0 reads back as the integer 3, while
        // 2.5 stays a double.
        if (d == static_cast<double>(static_cast<qint64>(d)) && std::abs(d) < 9007199254740992.0)
            return static_cast<qint64>(d);
        return d;
    }
    default:
        return value.toVariant();
    }
}

} // namespace

UserDefaults::UserDefaults(QString path, QObject* parent) : QObject(parent), m_path(std::move(path))
{
    QFile file(m_path);
    if (!file.exists())
        return;
    QJsonParseError error{};
    const QJsonDocument document =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
    if (!document.isObject()) {
        qCWarning(lcDefaults) << "unreadable user defaults, starting empty:" << m_path << error.errorString();
        return;
    }
    m_values = fromJson(document.object()).toMap();
}

UserDefaults& UserDefaults::standard()
{
    return SharedInstance<UserDefaults>::get("UserDefaults");
}

void UserDefaults::installStandard(UserDefaults* defaults)
{
    SharedInstance<UserDefaults>::install(defaults);
}

QVariant UserDefaults::object(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_values.constFind(key);
    // A stored value, even one that converts to false or zero, hides the registered default for
    // the same key.
    if (it != m_values.constEnd())
        return *it;
    return m_registered.value(key);
}

bool UserDefaults::contains(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

bool UserDefaults::boolValue(const QString& key) const
{
    return object(key).toBool();
}

qint64 UserDefaults::integer(const QString& key) const
{
    return object(key).toLongLong();
}

double UserDefaults::doubleValue(const QString& key) const
{
    return object(key).toDouble();
}

QString UserDefaults::string(const QString& key) const
{
    const QVariant value = object(key);
    // Returns an empty string for any value that is not a string; an integer 5 gives "", not "5".
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool UserDefaults::set(const QString& key, const QVariant& value)
{
    if (!value.isValid())
        return remove(key);
    bool saved = false;
    {
        std::lock_guard lock(m_mutex);
        // Stores the round-tripped value, so the value in memory already matches what a reload of
        // the file returns.
        m_values.insert(key, fromJson(toJson(value)));
        saved = save();
    }
    // Emitted after the lock is released, even when the write failed and even when the value did
    // not change.
    Q_EMIT changed(key);
    return saved;
}

bool UserDefaults::remove(const QString& key)
{
    bool saved = false;
    {
        std::lock_guard lock(m_mutex);
        // Removing a key that is not stored returns true without writing the file or emitting a
        // signal.
        if (!m_values.remove(key))
            return true;
        saved = save();
    }
    Q_EMIT changed(key);
    return saved;
}

bool UserDefaults::setValues(const QVariantMap& values)
{
    QStringList changedKeys;
    bool saved = true;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (!it.value().isValid()) {
                if (m_values.remove(it.key()))
                    changedKeys.append(it.key());
                continue;
            }
            // Compares values after the round trip, so for example setting the double 3.0 over a
            // stored integer 3 counts as no change.
            const QVariant stored = fromJson(toJson(it.value()));
            const auto old = m_values.constFind(it.key());
            if (old != m_values.constEnd() && *old == stored)
                continue;
            m_values.insert(it.key(), stored);
            changedKeys.append(it.key());
        }
        // An earlier failed write leaves m_unsaved set, so this call writes the file even when no
        // key changed.
        if (!changedKeys.isEmpty() || m_unsaved)
            saved = save();
    }
    for (const QString& key : std::as_const(changedKeys))
        Q_EMIT changed(key);
    return saved;
}

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    std::lock_guard lock(m_mutex);
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_registered.insert(it.key(), it.value());
}

bool UserDefaults::save() const
{
    // Set first, so every early failure return leaves it marked as unsaved; only a successful
    // commit clears it.
    m_unsaved = true;
    const QString dir = QFileInfo(m_path).absolutePath();
    if (!Folders::ensurePrivateDir(dir)) {
        qCWarning(lcDefaults) << "cannot create folder for user defaults:" << dir;
        return false;
    }
    QSaveFile file(m_path);
    // Owner-only before a byte is written; the file replaces the old one whole, mode included.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qCWarning(lcDefaults) << "cannot write user defaults:" << m_path << file.errorString();
        return false;
    }
    // QSaveFile writes to a temporary file, and commit replaces the old file only if everything
    // was written. A failed write leaves the previous file intact.
    file.write(QJsonDocument(toJson(m_values).toObject()).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        qCWarning(lcDefaults) << "cannot write user defaults:" << m_path << file.errorString();
        return false;
    }
    m_unsaved = false;
    // save is const so that const callers can use it, which is why emitting the signal needs the
    // cast. It is emitted while the caller still holds the lock.
    Q_EMIT const_cast<UserDefaults*>(this)->written();
    return true;
}
