/*
 * Stores generic-password items of one keychain in an SQLite file. Each item's comment and value
 * are sealed with an ItemSealer, whose associated data binds the blob to the item's identity and
 * field. open() makes the folder and file, learns whether tables exist, and passes the stored key
 * record and itself to KeychainKey::load; acceptKey is the step that installs the sealer. Every
 * public write runs in one IMMEDIATE transaction through inTransaction: it reads rows with select
 * and unseal and writes them with writeRow, which seals again. Prepared statements are cached by
 * SQL text for the connection's life. moves_in lets finishMovesFrom complete or abandon a move a
 * crash interrupted.
 */
#include "platform/keychain/KeychainDatabase.h"

#include "platform/folders/Folders.h"
#include "platform/keychain/ItemSealer.h"
#include "platform/secrets/SecretBytes.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QtEndian>
#include <sqlite3.h>
#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcKeychainDb, "orvane.platform.keychain")

namespace {

// meta holds the key check and key source. items is unique on the five-part identity (class,
// service, access group, sync, account). moves_in maps an identity here to the one it came from.
// IF NOT EXISTS makes running this on a file that already has the tables change nothing.
const char* const schema = R"(
CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, value BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS items(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    class TEXT NOT NULL,
    service TEXT NOT NULL,
    access_group TEXT NOT NULL,
    sync INTEGER NOT NULL,
    account TEXT NOT NULL,
    generic BLOB,
    label TEXT,
    description TEXT,
    comment BLOB,
    value BLOB,
    UNIQUE(class, service, access_group, sync, account));
CREATE TABLE IF NOT EXISTS moves_in(
    service TEXT NOT NULL,
    access_group TEXT NOT NULL,
    account TEXT NOT NULL,
    from_service TEXT NOT NULL,
    from_access_group TEXT NOT NULL,
    from_account TEXT NOT NULL,
    PRIMARY KEY(service, access_group, account));
)";

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the UTF-8 buffer dies when
// this returns.
void bindText(sqlite3_stmt* st, int i, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(st, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void bindBlob(sqlite3_stmt* st, int i, const std::optional<QByteArray>& blob)
{
    // Absent binds NULL and anything else binds a blob, so the column keeps the optional's two
    // states apart.
    if (!blob)
        sqlite3_bind_null(st, i);
    else if (blob->isEmpty())
        sqlite3_bind_zeroblob(st, i, 0); // a null pointer would bind NULL, losing "present but empty"
    else
        sqlite3_bind_blob(st, i, blob->constData(), int(blob->size()), SQLITE_TRANSIENT);
}

void bindOptionalText(sqlite3_stmt* st, int i, const std::optional<QString>& text)
{
    if (text)
        bindText(st, i, *text);
    else
        sqlite3_bind_null(st, i);
}

QString columnText(sqlite3_stmt* st, int i)
{
    // A NULL column reads as an empty string, since SQLite then returns a null pointer and zero
    // bytes.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
}

std::optional<QString> columnOptionalText(sqlite3_stmt* st, int i)
{
    if (sqlite3_column_type(st, i) == SQLITE_NULL)
        return std::nullopt;
    return columnText(st, i);
}

// Only SQL NULL becomes nullopt; a zero-length blob comes back as an empty but present array.
std::optional<QByteArray> columnBlob(sqlite3_stmt* st, int i)
{
    if (sqlite3_column_type(st, i) == SQLITE_NULL)
        return std::nullopt;
    const void* data = sqlite3_column_blob(st, i);
    return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(st, i));
}

// Prefixes each field with its 4-byte big-endian length, so joined fields cannot collide. Service
// "ab" with account "c" and service "a" with account "bc" start with different length prefixes, 2
// and 1.
void appendField(QByteArray& out, const QByteArray& field)
{
    char length[4];
    qToBigEndian(quint32(field.size()), length);
    out.append(length, 4).append(field);
}

// Device and inode identify the file itself rather than its path, so isCurrent can tell the opened
// file from one put at the same path later.
bool fileIdentity(const QString& path, quint64& device, quint64& inode)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    device = quint64(st.st_dev);
    inode = quint64(st.st_ino);
    return true;
}

} // namespace

// Only the fields the change names are overwritten; any field it leaves out keeps the stored
// value.
void ItemChanges::applyTo(KeychainItem& item) const
{
    if (service)
        item.service = *service;
    if (accessGroup)
        item.accessGroup = *accessGroup;
    if (account)
        item.account = *account;
    if (generic)
        item.generic = generic;
    if (label)
        item.label = label;
    if (description)
        item.description = description;
    if (comment)
        item.comment = comment;
    if (value)
        item.value = value;
}

KeychainDatabase::KeychainDatabase(QString path, bool synchronizable, KeychainKey::Policy keyStore)
    : m_path(std::move(path)), m_synchronizable(synchronizable), m_keyStore(keyStore)
{
}

KeychainDatabase::~KeychainDatabase()
{
    // Statements are finalized before the connection closes; otherwise sqlite3_close_v2 would keep
    // the connection alive until they were.
    for (sqlite3_stmt* st : std::as_const(m_statements))
        sqlite3_finalize(st);
    if (m_db)
        sqlite3_close_v2(m_db);
}

std::unique_ptr<KeychainDatabase> KeychainDatabase::open(const QString& dir, bool synchronizable,
                                                         KeychainKey::Policy keyStore, OSStatus& status)
{
    // Every early return reports errSecNotAvailable. Only a database with its file open and its
    // key settled reports success.
    status = errSecNotAvailable;
    if (!Folders::ensurePrivateDir(dir)) {
        qCWarning(lcKeychainDb) << "keychain folder cannot be created:" << dir;
        return nullptr;
    }
    std::unique_ptr<KeychainDatabase> db(
        new KeychainDatabase(dir + QStringLiteral("/keychain.db"), synchronizable, keyStore));
    // On failure, a file this call created and never gave tables is removed, so the folder is left
    // as it was found.
    if (!db->openFile() || !db->loadKey(dir)) {
        db->discardIfUnused();
        return nullptr;
    }
    status = errSecSuccess;
    return db;
}

bool KeychainDatabase::openFile()
{
    // Taken before the file is created, so discardIfUnused knows whether the file belongs to this
    // open and may be deleted.
    m_created = !QFileInfo::exists(m_path);
    if (!Folders::ensurePrivateDatabase(m_path))
        return false;
    const QByteArray file = QFile::encodeName(m_path);
    const int rc = sqlite3_open_v2(file.constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        qCWarning(lcKeychainDb) << "keychain database cannot be opened:" << m_path << sqlite3_errstr(rc);
        return false;
    }
    // Waits up to 5 s for another connection's lock before reporting busy. Extended codes let
    // statusOf tell unique-key violations apart from other errors.
    sqlite3_busy_timeout(m_db, 5000);
    sqlite3_extended_result_codes(m_db, 1);
    // A new, emptied or deleted database has no tables. Nothing is written to it until its key is settled, so one
    // lost while its key is still there stays as it was found.
    sqlite3_stmt* st = statement(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'meta'"));
    const bool read = st && sqlite3_step(st) == SQLITE_ROW;
    m_hasSchema = read && sqlite3_column_int(st, 0) > 0;
    if (st)
        sqlite3_reset(st);
    // A failed query refuses the file. An answer of zero only means no tables yet.
    if (!read) {
        qCWarning(lcKeychainDb) << "keychain database is not usable:" << m_path << sqlite3_errmsg(m_db);
        return false;
    }
    return (!m_hasSchema || prepareSchema()) && fileIdentity(m_path, m_device, m_inode);
}

bool KeychainDatabase::prepareSchema()
{
    // A process killed mid-write loses nothing committed under WAL with NORMAL sync; only power loss could drop
    // the last commits, and then the file still opens consistent.
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL") || !exec("PRAGMA foreign_keys=OFF") ||
        begin() != errSecSuccess) {
        qCWarning(lcKeychainDb) << "keychain database is not usable:" << m_path << sqlite3_errmsg(m_db);
        return false;
    }
    // The schema is created in one transaction, so a failed create leaves no partial tables.
    if (!exec(schema) || commit() != errSecSuccess) {
        rollback();
        qCWarning(lcKeychainDb) << "keychain database is not usable:" << m_path << sqlite3_errmsg(m_db);
        return false;
    }
    m_hasSchema = true;
    return true;
}

void KeychainDatabase::discardIfUnused()
{
    if (!m_created || m_hasSchema)
        return;
    // The file this open made and never wrote: a refused keychain leaves no new database behind.
    for (sqlite3_stmt* st : std::as_const(m_statements))
        sqlite3_finalize(st);
    // The statements are finalized and the handle closed before the file is deleted, so no
    // connection still holds it.
    m_statements.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    QFile::remove(m_path);
}

// Collects the key record from meta and whether any item exists, then leaves the decision to
// KeychainKey::load. A file without tables passes an empty record and no items.
bool KeychainDatabase::loadKey(const QString& dir)
{
    KeychainKey::Record record;
    bool hasItems = false;
    if (m_hasSchema) {
        sqlite3_stmt* st = statement(QStringLiteral("SELECT name, value FROM meta"));
        if (!st)
            return false;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The name is read as text up to its first zero byte. Only the two known names are
            // used and any other row is ignored.
            const QByteArray name(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            if (name == "key_source")
                record.source = columnBlob(st, 1).value_or(QByteArray());
            else if (name == "key_check")
                record.hasCheck = true;
        }
        sqlite3_reset(st);
        st = statement(QStringLiteral("SELECT EXISTS(SELECT 1 FROM items)"));
        if (!st)
            return false;
        hasItems = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) != 0;
        sqlite3_reset(st);
    }
    // The check is written with the first key, before any item: items without it are sealed under a key nothing
    // can vouch for.
    if (hasItems && !record.hasCheck) {
        qCWarning(lcKeychainDb) << "keychain database holds items but no key check:" << m_path;
        return false;
    }
    return KeychainKey::load(dir, m_keyStore, record, *this);
}

// Marks the stored key source as the keyring's. Exactly one meta row must change, so a file
// without a key_source row fails and is rolled back.
bool KeychainDatabase::recordKeyInKeyring()
{
    sqlite3_stmt* st = statement(QStringLiteral("UPDATE meta SET value = ?1 WHERE name = 'key_source'"));
    if (!st || begin() != errSecSuccess)
        return false;
    bindBlob(st, 1, KeychainKey::sourceSecretService);
    const bool recorded = sqlite3_step(st) == SQLITE_DONE && sqlite3_changes(m_db) == 1;
    sqlite3_reset(st);
    if (!recorded || commit() != errSecSuccess) {
        rollback();
        return false;
    }
    return true;
}

// INSERT OR IGNORE leaves existing rows alone, so the SELECT afterwards reads back whichever check
// was stored first, inside the IMMEDIATE transaction that blocks a concurrent first writer.
// Example: a second process with a different key inserts nothing, reads the first key's check and
// is refused, and the file is not changed.
bool KeychainDatabase::acceptKey(const QByteArray& key, const QByteArray& source)
{
    // Built before the transaction and kept only on success. On refusal it is destroyed, which
    // wipes its copy of the key.
    auto sealer = std::make_unique<ItemSealer>(key);
    const QByteArray check = sealer->keyCheck();
    if (begin() != errSecSuccess)
        return false;
    // Whoever writes first fixes the key; everyone after must hold the same one.
    sqlite3_stmt* put = statement(QStringLiteral("INSERT OR IGNORE INTO meta(name, value) VALUES(?, ?)"));
    sqlite3_stmt* get = statement(QStringLiteral("SELECT value FROM meta WHERE name = 'key_check'"));
    bool ok = put && get;
    for (const auto& [name, value] :
         {std::pair{QStringLiteral("key_check"), check}, std::pair{QStringLiteral("key_source"), source}}) {
        if (!ok)
            break;
        bindText(put, 1, name);
        bindBlob(put, 2, value);
        ok = sqlite3_step(put) == SQLITE_DONE;
        sqlite3_reset(put);
    }
    std::optional<QByteArray> stored;
    // Stays nullopt when the step fails; nullopt never equals the check, so the key is refused.
    if (ok && sqlite3_step(get) == SQLITE_ROW)
        stored = columnBlob(get, 0);
    if (get)
        sqlite3_reset(get);
    if (!ok || commit() != errSecSuccess) {
        rollback();
        qCWarning(lcKeychainDb) << "keychain key cannot be recorded:" << m_path;
        return false;
    }
    if (stored != check) {
        qCWarning(lcKeychainDb) << "keychain key does not belong to this database:" << m_path;
        return false;
    }
    m_sealer = std::move(sealer);
    return true;
}

// True only while the path still names the very file that was opened. A failed stat, as after
// deletion, counts as not current.
bool KeychainDatabase::isCurrent() const
{
    quint64 device = 0;
    quint64 inode = 0;
    return fileIdentity(m_path, device, inode) && device == m_device && inode == m_inode;
}

// The item's identity and the field's name, so a blob opens only in the row and the field it was sealed for.
QByteArray KeychainDatabase::associatedData(const KeychainItem& item, const QByteArray& field) const
{
    QByteArray aad = QByteArrayLiteral("orvane-keychain-item-v1");
    appendField(aad, kSecClassGenericPassword.toUtf8());
    appendField(aad, item.service.toUtf8());
    appendField(aad, item.accessGroup.toUtf8());
    // The sync flag comes from this database rather than the item, so a blob copied between the
    // device and account keychains does not open in the other.
    appendField(aad, m_synchronizable ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
    appendField(aad, item.account.toUtf8());
    appendField(aad, field);
    return aad;
}

QByteArray KeychainDatabase::seal(const KeychainItem& item, const QByteArray& plain, const QByteArray& field) const
{
    // The key must have been accepted, so that m_sealer is set, before any seal or unseal. An
    // empty result means sealing failed.
    return m_sealer->seal(plain, associatedData(item, field));
}

// Opens the comment, then the value, in place. A row that fails leaves the call with neither
// opened field set.
bool KeychainDatabase::unseal(Row& row) const
{
    if (row.sealedComment) {
        auto plain = m_sealer->open(*row.sealedComment, associatedData(row.item, QByteArrayLiteral("comment")));
        if (!plain)
            return false;
        row.item.comment = std::move(plain);
    }
    if (row.sealedValue) {
        auto plain = m_sealer->open(*row.sealedValue, associatedData(row.item, QByteArrayLiteral("value")));
        if (!plain) {
            // The comment may already have opened; it is cleared so the failed row carries no
            // plain text.
            row.item.comment.reset();
            return false;
        }
        row.item.value = std::move(plain);
    }
    return true;
}

OSStatus KeychainDatabase::select(const ItemFilter& filter, bool firstOnly, std::vector<Row>& rows)
{
    // One prepared statement per combination of filters, built on first use.
    const int shape = (filter.service ? 1 : 0) | (filter.accessGroup ? 2 : 0) | (filter.account ? 4 : 0) |
                      (filter.generic ? 8 : 0) | (filter.label ? 16 : 0) | (filter.description ? 32 : 0) |
                      (firstOnly ? 64 : 0);
    // A reference into m_selects, so the statement prepared below is cached under this shape.
    sqlite3_stmt*& st = m_selects[shape];
    if (!st) {
        // A filter naming the whole identity meets at most one row through the unique index, so it needs no
        // ordering; with one, every single-item read sorted its row in a temporary tree.
        const bool oneRow = filter.service && filter.accessGroup && filter.account;
        // Each field has a fixed parameter number, ?3 for service through ?8 for description, so
        // the binding below needs no counting whatever filters are present.
        QString sql = QStringLiteral("SELECT id, service, access_group, account, generic, label, description, "
                                     "comment, value FROM items WHERE class = ?1 AND sync = ?2");
        if (filter.service)
            sql += QStringLiteral(" AND service = ?3");
        if (filter.accessGroup)
            sql += QStringLiteral(" AND access_group = ?4");
        if (filter.account)
            sql += QStringLiteral(" AND account = ?5");
        if (filter.generic)
            sql += QStringLiteral(" AND generic = ?6");
        if (filter.label)
            sql += QStringLiteral(" AND label = ?7");
        if (filter.description)
            sql += QStringLiteral(" AND description = ?8");
        // Otherwise rows come in id order, oldest first, so listings and the row a firstOnly read
        // picks are stable.
        if (!oneRow)
            sql += QStringLiteral(" ORDER BY id");
        if (firstOnly)
            sql += QStringLiteral(" LIMIT 1");
        st = statement(sql);
    }
    if (!st)
        return errSecIO;
    bindText(st, 1, kSecClassGenericPassword);
    sqlite3_bind_int(st, 2, m_synchronizable ? 1 : 0);
    if (filter.service)
        bindText(st, 3, *filter.service);
    if (filter.accessGroup)
        bindText(st, 4, *filter.accessGroup);
    if (filter.account)
        bindText(st, 5, *filter.account);
    if (filter.generic)
        bindBlob(st, 6, filter.generic);
    if (filter.label)
        bindText(st, 7, *filter.label);
    if (filter.description)
        bindText(st, 8, *filter.description);
    int rc;
    // Sealed columns are copied as they are and left for the caller to unseal, so select itself
    // never uses the key.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Row row;
        row.id = sqlite3_column_int64(st, 0);
        row.item.service = columnText(st, 1);
        row.item.accessGroup = columnText(st, 2);
        row.item.account = columnText(st, 3);
        row.item.synchronizable = m_synchronizable;
        row.item.generic = columnBlob(st, 4);
        row.item.label = columnOptionalText(st, 5);
        row.item.description = columnOptionalText(st, 6);
        row.sealedComment = columnBlob(st, 7);
        row.sealedValue = columnBlob(st, 8);
        rows.push_back(std::move(row));
    }
    sqlite3_reset(st);
    // Clearing the bindings keeps the cached statement from holding the filter text between calls.
    sqlite3_clear_bindings(st);
    // Rows read before a failing step stay in rows; the returned status reports the error.
    return rc == SQLITE_DONE ? errSecSuccess : statusOf(rc);
}

// Appends to found. A row that does not open is still returned, with errSecDecode, its identity
// and plain fields but no comment or value, while the call as a whole succeeds.
OSStatus KeychainDatabase::find(const ItemFilter& filter, bool firstOnly, std::vector<Found>& found)
{
    std::vector<Row> rows;
    const OSStatus status = select(filter, firstOnly, rows);
    if (status != errSecSuccess)
        return status;
    found.reserve(found.size() + rows.size());
    for (Row& row : rows) {
        Found f;
        if (!unseal(row)) {
            qCWarning(lcKeychainDb) << "keychain item does not open (tampered or foreign):" << row.item.account;
            f.status = errSecDecode;
        }
        f.item = std::move(row.item);
        found.push_back(std::move(f));
    }
    return errSecSuccess;
}

// Comment and value are sealed afresh on every write, under the identity the row has now, so a
// renamed item's blobs match its new identity.
OSStatus KeychainDatabase::writeRow(const Row& row, bool insert)
{
    sqlite3_stmt* st = statement(
        insert ? QStringLiteral("INSERT INTO items(class, service, access_group, sync, account, generic, label, "
                                "description, comment, value) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
               : QStringLiteral("UPDATE items SET class = ?1, service = ?2, access_group = ?3, sync = ?4, "
                                "account = ?5, generic = ?6, label = ?7, description = ?8, comment = ?9, "
                                "value = ?10 WHERE id = ?11"));
    if (!st)
        return errSecIO;
    const KeychainItem& item = row.item;
    std::optional<QByteArray> comment;
    std::optional<QByteArray> value;
    if (item.comment)
        comment = seal(item, *item.comment, QByteArrayLiteral("comment"));
    if (item.value)
        value = seal(item, *item.value, QByteArrayLiteral("value"));
    // A real sealed blob is at least 29 bytes long, so an empty one means the sealer failed.
    // Nothing is written.
    if ((comment && comment->isEmpty()) || (value && value->isEmpty()))
        return errSecIO;
    bindText(st, 1, kSecClassGenericPassword);
    bindText(st, 2, item.service);
    bindText(st, 3, item.accessGroup);
    sqlite3_bind_int(st, 4, m_synchronizable ? 1 : 0);
    bindText(st, 5, item.account);
    bindBlob(st, 6, item.generic);
    bindOptionalText(st, 7, item.label);
    bindOptionalText(st, 8, item.description);
    bindBlob(st, 9, comment);
    bindBlob(st, 10, value);
    // Only the update has ?11; the insert statement takes ten parameters.
    if (!insert)
        sqlite3_bind_int64(st, 11, row.id);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // A clash on the unique identity becomes errSecDuplicateItem through statusOf.
    return rc == SQLITE_DONE ? errSecSuccess : statusOf(rc);
}

// Runs `work` in one write transaction: committed when it succeeds, rolled back with its status otherwise.
OSStatus KeychainDatabase::inTransaction(const std::function<OSStatus()>& work)
{
    OSStatus status = begin();
    if (status != errSecSuccess)
        return status;
    status = work();
    if (status != errSecSuccess) {
        rollback();
        return status;
    }
    // commit rolls back by itself when it fails, so a failed commit also leaves nothing behind.
    return commit();
}

// Writes every item and, with movedFrom, a moves_in row pairing items[i] with (*movedFrom)[i]; the
// two lists must be the same length. Any failure rolls back all items and records together, so a
// move record never exists without its copy.
OSStatus KeychainDatabase::insert(const std::vector<KeychainItem>& items, const std::vector<KeychainItem>* movedFrom)
{
    return inTransaction([&]() -> OSStatus {
        sqlite3_stmt* record =
            movedFrom ? statement(QStringLiteral("INSERT OR REPLACE INTO moves_in VALUES(?1, ?2, ?3, ?4, ?5, ?6)"))
                      : nullptr;
        if (movedFrom && (!record || movedFrom->size() != items.size()))
            return errSecIO;
        for (size_t i = 0; i < items.size(); ++i) {
            Row row;
            row.item = items[i];
            if (const OSStatus status = writeRow(row, true); status != errSecSuccess)
                return status;
            if (!record)
                continue;
            const KeychainItem& original = (*movedFrom)[i];
            int n = 1;
            // Bound in moves_in's column order: the new service, group and account, then the
            // original three.
            for (const QString* text : {&items[i].service, &items[i].accessGroup, &items[i].account, &original.service,
                                        &original.accessGroup, &original.account})
                bindText(record, n++, *text);
            const int rc = sqlite3_step(record);
            sqlite3_reset(record);
            if (rc != SQLITE_DONE)
                return statusOf(rc);
        }
        return errSecSuccess;
    });
}

// Inserts the item, or replaces the row that has its identity if mayReplace agrees. mayReplace
// gets the stored item, or null when it does not open, and decides in either case. The stored
// plain value is wiped as soon as it returns.
OSStatus KeychainDatabase::insertOver(const KeychainItem& item,
                                      const std::function<bool(const KeychainItem* stored)>& mayReplace)
{
    return inTransaction([&]() -> OSStatus {
        std::vector<Row> rows;
        if (const OSStatus status = select(identityOf(item), true, rows); status != errSecSuccess)
            return status;
        Row row;
        row.item = item;
        if (rows.empty())
            return writeRow(row, true);
        Row& stored = rows.front();
        const bool opens = unseal(stored);
        const bool accepted = mayReplace(opens ? &stored.item : nullptr);
        if (stored.item.value)
            SecretBytes::wipe(*stored.item.value);
        if (!accepted)
            return errSecDuplicateItem;
        // Updating in place keeps the row id, so a replaced item keeps its place in listings.
        row.id = stored.id;
        return writeRow(row, false);
    });
}

OSStatus KeychainDatabase::forgetMoves(const std::vector<KeychainItem>& items)
{
    // A transaction of its own; removeItems calls deleteMoveRecords inside its own transaction
    // instead.
    return inTransaction([&] { return deleteMoveRecords(items); });
}

// Deletes records by the identity the item has in this database. A missing record is not an error.
OSStatus KeychainDatabase::deleteMoveRecords(const std::vector<KeychainItem>& items)
{
    sqlite3_stmt* st =
        statement(QStringLiteral("DELETE FROM moves_in WHERE service = ?1 AND access_group = ?2 AND account = ?3"));
    if (!st)
        return errSecIO;
    for (const KeychainItem& item : items) {
        bindText(st, 1, item.service);
        bindText(st, 2, item.accessGroup);
        bindText(st, 3, item.account);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE)
            return statusOf(rc);
    }
    return errSecSuccess;
}

// Runs on the destination: for each recorded move it looks up the copy here and the original in
// source. If both exist with equal values, the original is removed from source; if they differ,
// both are kept. In these cases, and when either is missing, the record is then dropped. A failed
// lookup or removal keeps the record for the next open.
void KeychainDatabase::finishMovesFrom(KeychainDatabase& source)
{
    struct Move
    {
        KeychainItem copy;
        KeychainItem original;
    };
    std::vector<Move> moves;
    sqlite3_stmt* st = statement(QStringLiteral("SELECT service, access_group, account, from_service, "
                                                "from_access_group, from_account FROM moves_in"));
    if (!st)
        return;
    while (sqlite3_step(st) == SQLITE_ROW) {
        Move move;
        move.copy.service = columnText(st, 0);
        move.copy.accessGroup = columnText(st, 1);
        move.copy.account = columnText(st, 2);
        move.original.service = columnText(st, 3);
        move.original.accessGroup = columnText(st, 4);
        move.original.account = columnText(st, 5);
        moves.push_back(std::move(move));
    }
    // All records are read and the statement reset first, so forgetMoves below does not delete
    // from moves_in while this statement is still stepping over it.
    sqlite3_reset(st);

    // Matches on service, group and account only; the database searched supplies class and sync.
    const auto lookUp = [](KeychainDatabase& db, const KeychainItem& item, std::vector<Found>& found) {
        ItemFilter filter;
        filter.service = item.service;
        filter.accessGroup = item.accessGroup;
        filter.account = item.account;
        return db.find(filter, true, found);
    };
    for (const Move& move : moves) {
        std::vector<Found> copy;
        std::vector<Found> original;
        if (lookUp(*this, move.copy, copy) != errSecSuccess || lookUp(source, move.original, original) != errSecSuccess)
            continue; // tried again at the next open
        if (!copy.empty() && !original.empty()) {
            const Found& there = copy.front();
            const Found& here = original.front();
            // The same value is one item in two places: the move is finished. Two values are two secrets the user
            // may need, so both stay.
            if (there.status == errSecSuccess && here.status == errSecSuccess && there.item.value == here.item.value) {
                // Deletes the original by its identity in source, along with source's own move
                // records for it.
                if (source.removeItems({here.item}) != errSecSuccess)
                    continue;
                qCInfo(lcKeychainDb) << "finished a keychain move a crash cut short:" << move.copy.account;
            } else {
                qCWarning(lcKeychainDb) << "a keychain move a crash cut short left two different items, both kept:"
                                        << move.original.account << move.copy.account;
            }
        }
        // Also reached when one side or neither exists: then the record has nothing left to
        // finish.
        if (forgetMoves({move.copy}) != errSecSuccess)
            qCWarning(lcKeychainDb) << "keychain move record could not be dropped:" << move.copy.account;
    }
}

OSStatus KeychainDatabase::update(const ItemFilter& filter, const ItemChanges& changes)
{
    return inTransaction([&] { return applyUpdate(filter, changes); });
}

// Updates every row the filter matches, in id order; no match gives errSecItemNotFound. The first
// failure stops the loop, and update's transaction then rolls back the rows already written.
OSStatus KeychainDatabase::applyUpdate(const ItemFilter& filter, const ItemChanges& changes)
{
    std::vector<Row> rows;
    OSStatus status = select(filter, false, rows);
    if (status == errSecSuccess && rows.empty())
        status = errSecItemNotFound;
    for (Row& row : rows) {
        if (status != errSecSuccess)
            break;
        // Every row is sealed again, so a blob never outlives the identity it was sealed for; that needs the old
        // plain text, so an item that does not open can only be replaced whole, by an update bringing both sealed
        // parts anew (the user adding the token again).
        if (!unseal(row)) {
            if (!changes.comment || !changes.value) {
                qCWarning(lcKeychainDb) << "keychain item does not open (tampered or foreign):" << row.item.account;
                status = errSecDecode;
                break;
            }
            qCWarning(lcKeychainDb) << "keychain item that did not open is replaced:" << row.item.account;
        }
        // Applied after unsealing, so writeRow seals the merged plain values under the identity
        // that may be new.
        changes.applyTo(row.item);
        status = writeRow(row, false);
        if (row.item.value)
            SecretBytes::wipe(*row.item.value);
    }
    return status;
}

// Deletes by row id the rows select matched, all of them or the first; no match gives
// errSecItemNotFound. Unlike removeItems, it leaves moves_in alone.
OSStatus KeychainDatabase::remove(const ItemFilter& filter, bool firstOnly)
{
    return inTransaction([&]() -> OSStatus {
        std::vector<Row> rows;
        if (const OSStatus status = select(filter, firstOnly, rows); status != errSecSuccess)
            return status;
        if (rows.empty())
            return errSecItemNotFound;
        sqlite3_stmt* st = statement(QStringLiteral("DELETE FROM items WHERE id = ?1"));
        if (!st)
            return errSecIO;
        for (const Row& row : rows) {
            sqlite3_bind_int64(st, 1, row.id);
            const int rc = sqlite3_step(st);
            sqlite3_reset(st);
            if (rc != SQLITE_DONE)
                return statusOf(rc);
        }
        return errSecSuccess;
    });
}

// Deletes each item by its full identity in this keychain. With unchanged, each stored item must
// still open and equal the one given, else errSecItemChanged. Any missing item gives
// errSecItemNotFound. Either failure rolls back the whole batch.
OSStatus KeychainDatabase::removeItems(const std::vector<KeychainItem>& items, bool unchanged)
{
    return inTransaction([&]() -> OSStatus {
        sqlite3_stmt* st = statement(QStringLiteral("DELETE FROM items WHERE class = ?1 AND service = ?2 AND "
                                                    "access_group = ?3 AND sync = ?4 AND account = ?5"));
        if (!st)
            return errSecIO;
        for (const KeychainItem& item : items) {
            if (unchanged) {
                const OSStatus status =
                    storedAs(identityOf(item), [&item](const KeychainItem& stored) { return stored == item; });
                if (status != errSecSuccess)
                    return status;
            }
            bindText(st, 1, kSecClassGenericPassword);
            bindText(st, 2, item.service);
            bindText(st, 3, item.accessGroup);
            sqlite3_bind_int(st, 4, m_synchronizable ? 1 : 0);
            bindText(st, 5, item.account);
            const int rc = sqlite3_step(st);
            sqlite3_reset(st);
            if (rc != SQLITE_DONE)
                return statusOf(rc);
            // sqlite3_changes counts only this DELETE, so zero means the item was already gone.
            if (sqlite3_changes(m_db) == 0)
                return errSecItemNotFound;
        }
        return deleteMoveRecords(items);
    });
}

// A filter on the exact identity, for which select uses no ORDER BY.
ItemFilter KeychainDatabase::identityOf(const KeychainItem& item)
{
    ItemFilter filter;
    filter.service = item.service;
    filter.accessGroup = item.accessGroup;
    filter.account = item.account;
    return filter;
}

// Reads the first match, unseals it and lets accepts judge it. The plain value is wiped before
// returning either way, and rowId is written only on acceptance.
OSStatus KeychainDatabase::storedAs(const ItemFilter& filter, const std::function<bool(const KeychainItem&)>& accepts,
                                    qint64* rowId)
{
    std::vector<Row> rows;
    if (const OSStatus status = select(filter, true, rows); status != errSecSuccess)
        return status;
    if (rows.empty())
        return errSecItemNotFound;
    Row& row = rows.front();
    // An item that no longer opens was not written by a writer of this key: not the item that was read.
    const bool accepted = unseal(row) && accepts(row.item);
    if (row.item.value)
        SecretBytes::wipe(*row.item.value);
    if (!accepted)
        return errSecItemChanged;
    if (rowId)
        *rowId = row.id;
    return errSecSuccess;
}

// For each filter, reads the first match, lets rewrite return changes or refuse with nullopt, and
// writes the result. With leaveOut, an item that is missing, does not open or is refused is
// skipped. Without it, each of these rolls back the whole batch with errSecItemNotFound,
// errSecDecode or errSecItemChanged. A write error rolls back in either case.
OSStatus KeychainDatabase::rewriteEach(const std::vector<std::pair<ItemFilter, Rewrite>>& rewrites, bool leaveOut)
{
    return inTransaction([&]() -> OSStatus {
        for (const auto& [filter, rewrite] : rewrites) {
            std::vector<Row> rows;
            if (const OSStatus status = select(filter, true, rows); status != errSecSuccess)
                return status;
            if (rows.empty()) {
                if (leaveOut)
                    continue;
                return errSecItemNotFound;
            }
            Row& row = rows.front();
            if (!unseal(row)) {
                if (leaveOut)
                    continue;
                return errSecDecode;
            }
            const std::optional<ItemChanges> changes = rewrite(row.item);
            if (!changes) {
                if (row.item.value)
                    SecretBytes::wipe(*row.item.value);
                if (leaveOut)
                    continue;
                return errSecItemChanged;
            }
            changes->applyTo(row.item);
            const OSStatus status = writeRow(row, false);
            if (row.item.value)
                SecretBytes::wipe(*row.item.value);
            if (status != errSecSuccess)
                return status;
        }
        return errSecSuccess;
    });
}

OSStatus KeychainDatabase::removeIf(const ItemFilter& filter,
                                    const std::function<bool(const KeychainItem& stored)>& isExpected)
{
    // Check and delete share one transaction, so both see the same row.
    return inTransaction([&]() -> OSStatus {
        qint64 id = 0;
        if (const OSStatus status = storedAs(filter, isExpected, &id); status != errSecSuccess)
            return status;
        sqlite3_stmt* st = statement(QStringLiteral("DELETE FROM items WHERE id = ?1"));
        if (!st)
            return errSecIO;
        sqlite3_bind_int64(st, 1, id);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE ? errSecSuccess : statusOf(rc);
    });
}

bool KeychainDatabase::exec(const char* sql)
{
    // Runs one or more statements without result rows. The error message stays in m_db for the
    // callers' warnings.
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

sqlite3_stmt* KeychainDatabase::statement(const QString& sql)
{
    // A failed prepare is not cached, so the next call with the same SQL tries again.
    if (sqlite3_stmt* st = m_statements.value(sql))
        return st;
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
        SQLITE_OK) {
        qCWarning(lcKeychainDb) << "keychain statement fails:" << sqlite3_errmsg(m_db);
        // Prepare leaves st null on error, and finalizing null does nothing.
        sqlite3_finalize(st);
        return nullptr;
    }
    m_statements.insert(sql, st);
    return st;
}

// Prepared once: a listing opens and closes a snapshot each time, and parsing the two statements showed up.
void KeychainDatabase::beginRead()
{
    // Nested read scopes share one snapshot, which endRead ends once.
    if (m_reading)
        return;
    if (sqlite3_stmt* st = statement(QStringLiteral("BEGIN DEFERRED"))) {
        // A deferred transaction takes its snapshot at the first read inside it, not at BEGIN.
        m_reading = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
}

void KeychainDatabase::endRead()
{
    if (!m_reading)
        return;
    // Cleared first, so the flag is off even when COMMIT fails and rollback has to end the
    // transaction.
    m_reading = false;
    sqlite3_stmt* st = statement(QStringLiteral("COMMIT"));
    const bool ended = st && sqlite3_step(st) == SQLITE_DONE;
    if (st)
        sqlite3_reset(st);
    if (!ended)
        rollback();
}

OSStatus KeychainDatabase::begin()
{
    // A write needs the newest state, so a held snapshot ends here.
    endRead();
    // IMMEDIATE takes the write lock up front, so the busy timeout covers it; a deferred read that later turns
    // into a write could fail with SQLITE_BUSY and no wait.
    const int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? errSecSuccess : statusOf(rc);
}

OSStatus KeychainDatabase::commit()
{
    const int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return errSecSuccess;
    // A failed COMMIT can leave the transaction open, so it is rolled back here.
    rollback();
    return statusOf(rc);
}

void KeychainDatabase::rollback()
{
    // Only while a transaction is open; in autocommit mode ROLLBACK would just be an error.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

OSStatus KeychainDatabase::statusOf(int rc) const
{
    // Depends on the extended result codes turned on in openFile; plain codes would never match
    // these two.
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
        return errSecDuplicateItem;
    qCWarning(lcKeychainDb) << "keychain database error:" << m_path << sqlite3_errstr(rc);
    return errSecIO;
}
