#pragma once

// One keychain database file: generic-password items whose value and comment are sealed, written one transaction
// per change.
#include "platform/keychain/KeychainKey.h"
#include "platform/keychain/SecItem.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class ItemSealer;

// The attributes of one item; value and comment in the clear, as the caller gave them.
struct KeychainItem
{
    QString service;
    QString accessGroup;
    QString account;
    bool synchronizable = false;
    std::optional<QByteArray> generic;
    std::optional<QString> label;
    std::optional<QString> description;
    std::optional<QByteArray> comment;
    std::optional<QByteArray> value;

    bool operator==(const KeychainItem&) const = default;
};

// The attributes a query names. In a filter, one left out matches every value; in changes, it keeps its value.
struct ItemAttributes
{
    std::optional<QString> service;
    std::optional<QString> accessGroup;
    std::optional<QString> account;
    std::optional<QByteArray> generic;
    std::optional<QString> label;
    std::optional<QString> description;
};

// Which items a query names.
using ItemFilter = ItemAttributes;

// The attributes an update sets, and the parts sealed at rest, which can be written but not searched for.
struct ItemChanges : ItemAttributes
{
    std::optional<QByteArray> comment;
    std::optional<QByteArray> value;

    void applyTo(KeychainItem& item) const;
};

class KeychainDatabase : private KeychainKey::Database
{
public:
    // The file in `dir` holding the items of one synchronizable flag, created when missing, its key kept as
    // `keyStore` says (the keyring entry is named after `dir`, so every profile using the folder finds it). A key
    // file is moved to the keyring when one answers and the file is not chosen. Null with errSecNotAvailable when
    // the database or its key cannot be had.
    static std::unique_ptr<KeychainDatabase> open(const QString& dir, bool synchronizable, KeychainKey::Policy keyStore,
                                                  OSStatus& status);
    ~KeychainDatabase() override;
    KeychainDatabase(const KeychainDatabase&) = delete;
    KeychainDatabase& operator=(const KeychainDatabase&) = delete;

    [[nodiscard]] const QString& path() const override { return m_path; }
    // Whether the file on disk is still the one this connection opened (a removed or replaced file is reopened).
    [[nodiscard]] bool isCurrent() const;

    struct Found
    {
        KeychainItem item;
        OSStatus status = errSecSuccess; // errSecDecode: a sealed part does not open; `item` then lacks both
    };
    // Matching items in the order they were added; at most one with `firstOnly`.
    OSStatus find(const ItemFilter& filter, bool firstOnly, std::vector<Found>& found);
    // With `movedFrom`, the items of the other keychain they are copies of are recorded beside them in the same
    // transaction, until forgetMoves(): a crash before the originals are gone leaves a move finishMovesFrom() ends.
    OSStatus insert(const std::vector<KeychainItem>& items, const std::vector<KeychainItem>* movedFrom = nullptr);
    // Inserts the item, or writes it over the stored item of its identity while `mayReplace` accepts that one as
    // stored at that moment (null: it does not open), in one write transaction; errSecDuplicateItem when it declines.
    OSStatus insertOver(const KeychainItem& item, const std::function<bool(const KeychainItem* stored)>& mayReplace);
    OSStatus forgetMoves(const std::vector<KeychainItem>& items);
    // Ends the moves from `source` into this keychain that a crash cut short between the copy and the removal of
    // the original: an original holding its copy's value is removed; one with another value stays beside it.
    void finishMovesFrom(KeychainDatabase& source);
    // Every item of the filter, in one write transaction: all are changed or none.
    OSStatus update(const ItemFilter& filter, const ItemChanges& changes);
    OSStatus remove(const ItemFilter& filter, bool firstOnly);
    // Removes exactly these items (by identity), all or none. With `unchanged`, only while each is still stored as
    // given (errSecItemChanged otherwise): another writer may have changed it since it was read.
    OSStatus removeItems(const std::vector<KeychainItem>& items, bool unchanged = false);

    // What a conditional write makes of the item as stored at that moment; none leaves it as it is.
    using Rewrite = std::function<std::optional<ItemChanges>(const KeychainItem& stored)>;
    // Each rewrite reads the first item of its filter and writes what it makes of it, all in one write
    // transaction, so no other writer (of this process or another) comes between the read and the write. With
    // `leaveOut`, an item that is missing, does not open or is declined is left as it is; without, that fails the
    // whole with errSecItemNotFound, errSecDecode or errSecItemChanged.
    OSStatus rewriteEach(const std::vector<std::pair<ItemFilter, Rewrite>>& rewrites, bool leaveOut);
    // Removes the first item of the filter when `isExpected` accepts it as stored at that moment, in one write
    // transaction; errSecItemChanged otherwise.
    OSStatus removeIf(const ItemFilter& filter, const std::function<bool(const KeychainItem& stored)>& isExpected);

    // Keeps the reads that follow in one read transaction (one snapshot, the file locks taken once) until
    // endRead() or the next write. Without it every read is a transaction of its own.
    void beginRead();
    void endRead();

private:
    KeychainDatabase(QString path, bool synchronizable, KeychainKey::Policy keyStore);
    bool openFile();
    // Removes the file of a refused open when this open made it and wrote nothing to it.
    void discardIfUnused();
    // Reads what the file records of its key and has the key loaded.
    bool loadKey(const QString& dir);
    [[nodiscard]] bool hasSchema() const override { return m_hasSchema; }
    bool prepareSchema() override;
    bool acceptKey(const QByteArray& key, const QByteArray& source) override;
    bool recordKeyInKeyring() override;

    struct Row
    {
        qint64 id = 0;
        KeychainItem item;
        std::optional<QByteArray> sealedComment;
        std::optional<QByteArray> sealedValue;
    };
    OSStatus select(const ItemFilter& filter, bool firstOnly, std::vector<Row>& rows);
    bool unseal(Row& row) const;
    QByteArray seal(const KeychainItem& item, const QByteArray& plain, const QByteArray& field) const;
    QByteArray associatedData(const KeychainItem& item, const QByteArray& field) const;
    OSStatus writeRow(const Row& row, bool insert);
    OSStatus applyUpdate(const ItemFilter& filter, const ItemChanges& changes);
    OSStatus inTransaction(const std::function<OSStatus()>& work);
    OSStatus deleteMoveRecords(const std::vector<KeychainItem>& items);
    [[nodiscard]] static ItemFilter identityOf(const KeychainItem& item);
    // Whether the first item of the filter is there (errSecItemNotFound), opens and is accepted (errSecItemChanged
    // otherwise); its row id when it is.
    OSStatus storedAs(const ItemFilter& filter, const std::function<bool(const KeychainItem&)>& accepts,
                      qint64* rowId = nullptr);

    bool exec(const char* sql);
    sqlite3_stmt* statement(const QString& sql);
    OSStatus begin();
    OSStatus commit();
    void rollback();
    OSStatus statusOf(int rc) const;

    QString m_path;
    bool m_synchronizable;
    KeychainKey::Policy m_keyStore;
    sqlite3* m_db = nullptr;
    std::unique_ptr<ItemSealer> m_sealer;
    QHash<QString, sqlite3_stmt*> m_statements;
    sqlite3_stmt* m_selects[128] = {};
    bool m_reading = false;
    bool m_created = false;   // the file did not exist before this open
    bool m_hasSchema = false; // the file holds a keychain's tables
    quint64 m_device = 0;
    quint64 m_inode = 0;
};
