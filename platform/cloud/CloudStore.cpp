/*
 * Keeps one cloud account's server state in a SQLite file that several processes open at once:
 * zones, query subscriptions, records, registered devices, queued pushes and a key-value table.
 * Each public method takes the recursive mutex and calls requireOpen, which opens and lays out the
 * database on first use. The work itself goes through Statement, a wrapper over a prepared
 * statement that throws on errors. Every change runs inside write, a BEGIN IMMEDIATE transaction
 * that rolls back when its body throws. Saving a new record, or a device's first registration,
 * checks the stored subscriptions and queues pushes; takePushes later hands them out and deletes
 * them.
 */
#include "platform/cloud/CloudStore.h"

#include "platform/cloud/CKNotification.h"
#include "platform/cloud/CloudLog.h"
#include "platform/dispatch/Clock.h"
#include "platform/folders/Folders.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Failure = CloudStore::Failure;

// Long enough for another device's write transaction; every write is a handful of rows.
constexpr int kBusyTimeoutMs = 5000;

// Uses IF NOT EXISTS throughout, so each process can run it on every opening. Records are keyed by
// zone, owner and name, so saving an existing record replaces its row. The index serves query's
// zone, owner and type filter. pushes.seq gives takePushes its oldest-first order.
const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS zones(name TEXT NOT NULL, owner TEXT NOT NULL, created REAL NOT NULL,
                                 PRIMARY KEY(name, owner));
CREATE TABLE IF NOT EXISTS subscriptions(id TEXT PRIMARY KEY, definition TEXT NOT NULL, created REAL NOT NULL);
CREATE TABLE IF NOT EXISTS records(zone TEXT NOT NULL, owner TEXT NOT NULL, name TEXT NOT NULL, type TEXT NOT NULL,
                                   fields TEXT NOT NULL, created REAL NOT NULL, modified REAL NOT NULL,
                                   PRIMARY KEY(zone, owner, name));
CREATE INDEX IF NOT EXISTS records_by_type ON records(zone, owner, type, created);
CREATE TABLE IF NOT EXISTS devices(id TEXT PRIMARY KEY, registered REAL NOT NULL);
CREATE TABLE IF NOT EXISTS pushes(seq INTEGER PRIMARY KEY AUTOINCREMENT, device TEXT NOT NULL,
                                  userinfo TEXT NOT NULL, created REAL NOT NULL);
CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);
)";

// Owns one prepared statement and finalizes it when the object dies. Every failed prepare, bind or
// step throws Failure with SQLite's message. bind returns *this, so calls chain into a single
// expression.
class Statement
{
public:
    Statement(sqlite3* db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            throw Failure(std::string("prepare: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is destroyed when this method
        // returns.
        check(sqlite3_bind_text(m_stmt, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int i, double value)
    {
        check(sqlite3_bind_double(m_stmt, i, value));
        return *this;
    }
    // True while a row is available; false when done.
    bool step()
    {
        // Any other result, such as a busy timeout or a constraint error, throws rather than
        // looking like the end of the rows.
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw Failure(std::string("step: ") + sqlite3_errmsg(m_db));
    }
    QString text(int col) const
    {
        // Reads the text before asking for its byte count, so the length matches the UTF-8 bytes
        // that were returned.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
        return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, col));
    }
    double real(int col) const { return sqlite3_column_double(m_stmt, col); }
    qint64 integer(int col) const { return sqlite3_column_int64(m_stmt, col); }

private:
    void check(int rc) const
    {
        if (rc != SQLITE_OK)
            throw Failure(std::string("bind: ") + sqlite3_errmsg(m_db));
    }
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// Each value keeps its kind on the server: ["s", text], ["i", integer] or ["d", double].
QString encodeFields(const QVariantMap& fields)
{
    // Tags values by type. A QString becomes "s" and a qint64 becomes "i"; every other type,
    // including a plain int or a bool, is stored as "d". For example, {"n": qint64 3} is written
    // as {"n":["i",3]}.
    QJsonObject json;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const QVariant& v = it.value();
        if (v.typeId() == QMetaType::QString)
            json.insert(it.key(), QJsonArray{QStringLiteral("s"), v.toString()});
        else if (v.typeId() == QMetaType::LongLong)
            json.insert(it.key(), QJsonArray{QStringLiteral("i"), v.toLongLong()});
        else
            json.insert(it.key(), QJsonArray{QStringLiteral("d"), v.toDouble()});
    }
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

QVariantMap decodeFields(const QString& text)
{
    QVariantMap fields;
    // Unparsable text gives an empty object, and so an empty map. Entries with a missing or
    // unknown tag are dropped rather than kept.
    const QJsonObject json = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto it = json.begin(); it != json.end(); ++it) {
        const QJsonArray pair = it.value().toArray();
        const QString tag = pair.at(0).toString();
        if (tag == QLatin1String("s"))
            fields.insert(it.key(), pair.at(1).toString());
        else if (tag == QLatin1String("i"))
            fields.insert(it.key(), pair.at(1).toInteger());
        else if (tag == QLatin1String("d"))
            fields.insert(it.key(), pair.at(1).toDouble());
    }
    return fields;
}

QJsonObject subscriptionToJson(const CKQuerySubscription& s)
{
    // The subscription ID is not stored in this JSON; it is the row's key, and
    // subscriptionFromJson takes it back as an argument.
    return {{QStringLiteral("recordType"), s.recordType},
            {QStringLiteral("predicate"), s.predicate.toJson()},
            {QStringLiteral("options"), s.options},
            {QStringLiteral("zone"), s.zoneID.zoneName},
            {QStringLiteral("owner"), s.zoneID.ownerName},
            {QStringLiteral("contentAvailable"), s.shouldSendContentAvailable}};
}

std::optional<CKQuerySubscription> subscriptionFromJson(const QString& id, const QString& text)
{
    const QJsonObject json = QJsonDocument::fromJson(text.toUtf8()).object();
    const auto predicate = CKPredicate::fromJson(json.value(QStringLiteral("predicate")).toObject());
    // A predicate that cannot be read makes the whole subscription unreadable. Callers treat that
    // as absent (fetchSubscription) or skip it (queuePushes).
    if (!predicate)
        return std::nullopt;
    CKQuerySubscription s;
    s.subscriptionID = id;
    s.recordType = json.value(QStringLiteral("recordType")).toString();
    s.predicate = *predicate;
    s.options = json.value(QStringLiteral("options")).toInt();
    s.zoneID = {json.value(QStringLiteral("zone")).toString(), json.value(QStringLiteral("owner")).toString()};
    s.shouldSendContentAvailable = json.value(QStringLiteral("contentAvailable")).toBool();
    return s;
}

// SQLite gives the -wal and -shm files the database file's mode, so an owner-only database file keeps all three
// private. Files an older version left readable by others are tightened.
void makePrivateFiles(const QString& databasePath)
{
    const QByteArray db = QFile::encodeName(databasePath);
    // Creates the database file before SQLite does, with mode 0600 and O_NOFOLLOW, so SQLite never
    // creates it with its default mode. An existing file keeps its mode here; the loop below
    // tightens it.
    const int fd = ::open(db.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw Failure(std::string("create: ") + std::strerror(errno));
    ::close(fd);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QByteArray file = db + suffix;
        struct stat st
        {
        };
        // Skips a file that does not exist, is not a regular file, or already has no group or
        // other permission bits.
        if (::lstat(file.constData(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0077) == 0)
            continue;
        if (::chmod(file.constData(), S_IRUSR | S_IWUSR) == 0)
            qCInfo(lcPlatformCloud).noquote() << "made private:" << QFile::decodeName(file);
        else
            qCWarning(lcPlatformCloud).noquote()
                << "cannot make private:" << QFile::decodeName(file) << std::strerror(errno);
    }
}

} // namespace

// Does not touch the disk; the database opens on the first call that needs it.
CloudStore::CloudStore(QString folder, Clock& clock) : m_folder(std::move(folder)), m_clock(clock) {}

CloudStore::~CloudStore()
{
    std::lock_guard lock(m_mutex);
    closeLocked();
}

QString CloudStore::path() const
{
    return m_folder + QLatin1Char('/') + fileName();
}

bool CloudStore::ensureOpen()
{
    std::lock_guard lock(m_mutex);
    // An open handle is reused. After a failure m_db is null again, so the next call retries the
    // open.
    if (m_db)
        return true;
    try {
        openLocked();
        if (m_failureReported)
            qCInfo(lcPlatformCloud) << "cloud database available again:" << path();
        m_failureReported = false;
        return true;
    } catch (const Failure& f) {
        // Devices retry about once a second; say it once per outage.
        if (!m_failureReported)
            qCWarning(lcPlatformCloud) << "cloud database unavailable:" << path() << f.what();
        m_failureReported = true;
        // sqlite3_open_v2 can leave a handle even when it fails, and openLocked can also throw
        // after a successful open. Closing here ensures a later call starts the open again from
        // scratch.
        closeLocked();
        return false;
    }
}

void CloudStore::openLocked()
{
    // The order of steps matters: the folder must exist before the file is created, and the file
    // must be private before SQLite opens it.
    if (!Folders::ensurePrivateDir(m_folder))
        throw Failure("cannot create the account folder");
    makePrivateFiles(path());
    const QByteArray file = path().toUtf8();
    if (sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK)
        throw Failure(std::string("open: ") + (m_db ? sqlite3_errmsg(m_db) : "out of memory"));
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    // Runs in one transaction. INSERT OR IGNORE keeps the account ID of whichever process laid the
    // database out first, so every process reads the same ID.
    write([this] {
        exec(kSchema);
        Statement(m_db, "INSERT OR IGNORE INTO meta(key, value) VALUES('accountID', ?)")
            .bind(1, QUuid::createUuid().toString(QUuid::WithoutBraces))
            .step();
    });
    prune();
}

void CloudStore::prune()
{
    // Removes anything older than 30 days. For example, with now at 10,000,000 s, cutoff is
    // 7,408,000 s; a record last modified at 7,407,999 s is deleted.
    const double cutoff = m_clock.now() - retention;
    int removed = 0;
    write([&] {
        Statement(m_db, "DELETE FROM records WHERE modified < ?").bind(1, cutoff).step();
        // sqlite3_changes counts the rows removed by the most recent DELETE, so it is read right
        // after each one.
        removed += sqlite3_changes(m_db);
        Statement(m_db, "DELETE FROM pushes WHERE created < ?").bind(1, cutoff).step();
        removed += sqlite3_changes(m_db);
    });
    if (removed > 0)
        qCInfo(lcPlatformCloud) << "forgot" << removed << "records and pushes older than 30 days";
}

void CloudStore::closeLocked()
{
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void CloudStore::exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(m_db);
        sqlite3_free(error);
        throw Failure(message);
    }
}

// BEGIN IMMEDIATE takes the write lock up front, so the busy timeout covers it (a deferred upgrade would not wait).
void CloudStore::write(const std::function<void()>& body)
{
    exec("BEGIN IMMEDIATE");
    try {
        body();
        exec("COMMIT");
    } catch (...) {
        // The result of the rollback is ignored so that the body's original exception is the one
        // that reaches the caller.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

qint64 CloudStore::dataVersion()
{
    std::lock_guard lock(m_mutex);
    requireOpen();
    Statement s(m_db, "PRAGMA data_version");
    if (!s.step())
        throw Failure("no data version");
    return s.integer(0);
}

QString CloudStore::accountID()
{
    std::lock_guard lock(m_mutex);
    requireOpen();
    // Returns an empty string when no meta row exists.
    Statement s(m_db, "SELECT value FROM meta WHERE key = 'accountID'");
    return s.step() ? s.text(0) : QString();
}

void CloudStore::requireOpen()
{
    // The mutex is recursive because callers already hold it when ensureOpen takes it again here.
    if (!ensureOpen())
        throw Failure("the cloud database cannot be opened");
}

void CloudStore::saveZone(const CKRecordZoneID& zone)
{
    std::lock_guard lock(m_mutex);
    requireOpen();
    write([&] {
        // INSERT OR IGNORE keeps a zone's first creation time when the zone is saved again.
        Statement(m_db, "INSERT OR IGNORE INTO zones(name, owner, created) VALUES(?, ?, ?)")
            .bind(1, zone.zoneName)
            .bind(2, zone.ownerName)
            .bind(3, m_clock.now())
            .step();
    });
}

bool CloudStore::zoneExists(const CKRecordZoneID& zone)
{
    std::lock_guard lock(m_mutex);
    requireOpen();
    return Statement(m_db, "SELECT 1 FROM zones WHERE name = ? AND owner = ?")
        .bind(1, zone.zoneName)
        .bind(2, zone.ownerName)
        .step();
}

void CloudStore::saveSubscription(const CKQuerySubscription& subscription)
{
    std::lock_guard lock(m_mutex);
    requireOpen();
    const QString definition =
        QString::fromUtf8(QJsonDocument(subscriptionToJson(subscription)).toJson(QJsonDocument::Compact));
    write([&] {
        // Replacing a subscription also resets its created time to now.
        Statement(m_db, "INSERT OR REPLACE INTO subscriptions(id, definition, created) VALUES(?, ?, ?)")
            .bind(1, subscription.subscriptionID)
            .bind(2, definition)
            .bind(3, m_clock.now())
            .step();
    });
}

std::optional<CKQuerySubscription> CloudStore::fetchSubscription(const QString& subscriptionID)
{
    std::lock_guard lock(m_mutex);
    requireOpen();
    Statement s(m_db, "SELECT definition FROM subscriptions WHERE id = ?");
    s.bind(1, subscriptionID);
    if (!s.step())
        return std::nullopt;
    // Returns nullopt for a stored definition whose predicate cannot be read, the same as for a
    // missing row.
    return subscriptionFromJson(subscriptionID, s.text(0));
}

CKRecord CloudStore::saveRecord(const CKRecord& record, const QString& savingDevice)
{
    std::lock_guard lock(m_mutex);
    requireOpen();
    const CKRecordID& id = record.recordID();
    CKRecord saved = record;
    // The read, the merge and the write share one immediate transaction, so another process cannot
    // change the row between the read and the write.
    write([&] {
        const double now = m_clock.now();
        Statement existing(m_db, "SELECT fields, created FROM records WHERE zone = ? AND owner = ? AND name = ?");
        existing.bind(1, id.zoneID.zoneName).bind(2, id.zoneID.ownerName).bind(3, id.recordName);
        const bool created = !existing.step();
        if (created) {
            // A new record is saved with all of its fields, whether or not they are marked
            // changed.
            saved.m_created = now;
        } else {
            // Only the keys this device changed overwrite the server's values.
            QVariantMap fields = decodeFields(existing.text(0));
            // Each changed key takes the device's value, or is removed when the device no longer
            // has it. For example, the server has {a:1, b:2}; the device changed b and c and holds
            // {c:5}; the result is {a:1, c:5}.
            for (const QString& key : record.m_changed) {
                if (record.m_fields.contains(key))
                    fields.insert(key, record.m_fields.value(key));
                else
                    fields.remove(key);
            }
            saved.m_fields = fields;
            saved.m_created = existing.real(1);
        }
        saved.m_modified = now;
        // Clearing the changed keys means the returned record holds no pending changes.
        saved.m_changed.clear();
        Statement(m_db, "INSERT OR REPLACE INTO records(zone, owner, name, type, fields, created, modified) "
                        "VALUES(?, ?, ?, ?, ?, ?, ?)")
            .bind(1, id.zoneID.zoneName)
            .bind(2, id.zoneID.ownerName)
            .bind(3, id.recordName)
            .bind(4, saved.recordType())
            .bind(5, encodeFields(saved.m_fields))
            .bind(6, *saved.m_created)
            .bind(7, now)
            .step();
        // Pushes are queued only when a record is first created; updates to an existing record
        // queue none.
        if (!created)
            return;
        QStringList devices;
        // Every registered device except the one that saved the record, oldest registration first.
        Statement others(m_db, "SELECT id FROM devices WHERE id <> ? ORDER BY registered");
        others.bind(1, savingDevice);
        while (others.step())
            devices << others.text(0);
        queuePushes(saved, devices);
    });
    return saved;
}

// Queues, for each device, one push per subscription the newly created record fires. Inside a write.
void CloudStore::queuePushes(const CKRecord& created, const QStringList& devices)
{
    // Called inside the caller's write, so the pushes commit or roll back together with the record
    // that triggered them.
    if (devices.isEmpty())
        return;
    const CKRecordID& id = created.recordID();
    Statement subs(m_db, "SELECT id, definition FROM subscriptions ORDER BY id");
    while (subs.step()) {
        const auto s = subscriptionFromJson(subs.text(0), subs.text(1));
        // A subscription fires only if it is readable, is set to fire on creation, and matches the
        // record's zone, type and predicate.
        if (!s || !(s->options & CKQuerySubscriptionOptions::firesOnRecordCreation) || s->zoneID != id.zoneID ||
            s->recordType != created.recordType() || !s->predicate.evaluate(created))
            continue;
        // One userInfo payload is built per matching subscription and copied into a row for each
        // device.
        const QString userInfo = QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(CKQueryNotification::userInfo(s->subscriptionID, id)))
                .toJson(QJsonDocument::Compact));
        for (const QString& device : devices)
            Statement(m_db, "INSERT INTO pushes(device, userinfo, created) VALUES(?, ?, ?)")
                .bind(1, device)
                .bind(2, userInfo)
                .bind(3, m_clock.now())
                .step();
    }
}

std::optional<CKRecord> CloudStore::fetchRecord(const CKRecordID& id)
{
    std::lock_guard lock(m_mutex);
    requireOpen();
    Statement s(m_db, "SELECT type, fields, created, modified FROM records WHERE zone = ? AND owner = ? AND name = ?");
    s.bind(1, id.zoneID.zoneName).bind(2, id.zoneID.ownerName).bind(3, id.recordName);
    if (!s.step())
        return std::nullopt;
    CKRecord record(s.text(0), id);
    record.m_fields = decodeFields(s.text(1));
    record.m_created = s.real(2);
    record.m_modified = s.real(3);
    return record;
}

QList<CKRecord> CloudStore::query(const CKQuery& query, const CKRecordZoneID& zone, int limit)
{
    std::lock_guard lock(m_mutex);
    requireOpen();
    QString order;
    // Only the two fixed column names ever enter the SQL text; any other sort key throws Failure.
    // For example, [creationDate descending] gives "ORDER BY created DESC, rowid DESC".
    for (const auto& sort : query.sortDescriptors) {
        QString column;
        if (sort.key == QLatin1String("creationDate"))
            column = QStringLiteral("created");
        else if (sort.key == QLatin1String("modificationDate"))
            column = QStringLiteral("modified");
        else
            throw Failure("unsupported sort key");
        order += column + (sort.ascending ? QStringLiteral(" ASC, ") : QStringLiteral(" DESC, "));
    }
    // Among equal times the later write comes first.
    order += QStringLiteral("rowid DESC");
    const QByteArray sql = (QStringLiteral("SELECT name, fields, created, modified FROM records "
                                           "WHERE zone = ? AND owner = ? AND type = ? ORDER BY ") +
                            order)
                               .toUtf8();
    Statement s(m_db, sql.constData());
    s.bind(1, zone.zoneName).bind(2, zone.ownerName).bind(3, query.recordType);
    QList<CKRecord> found;
    // The predicate is checked in C++ after each row is read, so limit counts matching records:
    // with limit 2, rows are read until two matches are found or the rows run out.
    while ((limit <= 0 || found.size() < limit) && s.step()) {
        CKRecord record(query.recordType, CKRecordID{s.text(0), zone});
        record.m_fields = decodeFields(s.text(1));
        record.m_created = s.real(2);
        record.m_modified = s.real(3);
        if (query.predicate.evaluate(record))
            found << record;
    }
    return found;
}

void CloudStore::registerDevice(const QString& deviceID, std::optional<double> missedSince)
{
    std::lock_guard lock(m_mutex);
    requireOpen();
    write([&] {
        Statement(m_db, "INSERT OR IGNORE INTO devices(id, registered) VALUES(?, ?)")
            .bind(1, deviceID)
            .bind(2, m_clock.now())
            .step();
        // sqlite3_changes is 0 when the device was already registered. Missed pushes are therefore
        // replayed only on a device's first registration.
        if (!missedSince || sqlite3_changes(m_db) == 0)
            return;
        // Covers records in every zone, oldest first. queuePushes then keeps only those that match
        // a subscription's zone, type and predicate.
        Statement missed(m_db, "SELECT zone, owner, name, type, fields, created FROM records WHERE created >= ? "
                               "ORDER BY created, rowid");
        missed.bind(1, *missedSince);
        while (missed.step()) {
            CKRecord record(missed.text(3), CKRecordID{missed.text(2), {missed.text(0), missed.text(1)}});
            record.m_fields = decodeFields(missed.text(4));
            record.m_created = missed.real(5);
            queuePushes(record, {deviceID});
        }
    });
}

QList<QVariantMap> CloudStore::takePushes(const QString& deviceID)
{
    std::lock_guard lock(m_mutex);
    requireOpen();
    QList<QVariantMap> pushes;
    // The read and the delete happen in the same immediate transaction, so a push that another
    // process queues between them cannot be deleted unread.
    write([&] {
        Statement s(m_db, "SELECT userinfo FROM pushes WHERE device = ? ORDER BY seq");
        s.bind(1, deviceID);
        while (s.step())
            pushes << QJsonDocument::fromJson(s.text(0).toUtf8()).object().toVariantMap();
        if (!pushes.isEmpty())
            Statement(m_db, "DELETE FROM pushes WHERE device = ?").bind(1, deviceID).step();
    });
    return pushes;
}

QVariantMap CloudStore::keyValues()
{
    std::lock_guard lock(m_mutex);
    requireOpen();
    QVariantMap values;
    Statement s(m_db, "SELECT key, value FROM kv");
    while (s.step())
        values.insert(s.text(0), QJsonDocument::fromJson(s.text(1).toUtf8()).array().at(0).toVariant());
    return values;
}

void CloudStore::applyKeyValues(const QVariantMap& set, const QStringList& remove)
{
    std::lock_guard lock(m_mutex);
    requireOpen();
    write([&] {
        for (auto it = set.begin(); it != set.end(); ++it) {
            const QJsonArray wrapped{QJsonValue::fromVariant(it.value())};
            Statement(m_db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?, ?)")
                .bind(1, it.key())
                .bind(2, QString::fromUtf8(QJsonDocument(wrapped).toJson(QJsonDocument::Compact)))
                .step();
        }
        // Removals run after the sets, so a key that appears in both set and remove ends up
        // removed.
        for (const QString& key : remove)
            Statement(m_db, "DELETE FROM kv WHERE key = ?").bind(1, key).step();
    });
}
