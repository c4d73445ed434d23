/*
 * Checks how the keychain seals data at rest. The raw files must never hold secret values or
 * comments. Seals must match a fixed associated-data layout built from each item's identity. Any
 * edit to a sealed row must fail only that row, with errSecDecode. A keychain whose key or
 * database is gone or damaged must stay closed. Tests reach past the keychain with rawExec,
 * flipByte and rawColumn, which open keychain.db directly through SQLite, and then judge the
 * outcome only through the SecItem calls.
 */
#include "KeychainQueries.h"
#include "platform/keychain/ItemSealer.h"
#include "platform/keychain/KeychainKey.h"
#include "platform/keychain/SecItem.h"
#include "tests/support/TempDevice.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kq;

namespace {

// Both keychains get three items, and every item is overwritten once, so old and new plaintexts
// have each passed through the write path before the files are scanned.
TEST(KeychainSealing, RawFilesHoldNeitherSecretsNorComments)
{
    TempDevice device;
    Keychain& kc = device.keychain();
    // Looping over both sync values fills the home folder (local) and the cloud folder
    // (synchronizable), and both are scanned below.
    for (bool sync : {false, true}) {
        for (int i = 0; i < 3; ++i) {
            const QString account = QStringLiteral("acct%1").arg(i);
            // The marker prefixes make any plaintext copy easy to find by a substring search. The
            // index keeps each item's bytes distinct.
            ASSERT_EQ(add(kc, account, sync, "SECRETMARKER" + QByteArray::number(i) + "AAAA",
                          QStringLiteral("COMMENTMARKER %1 {\"Issuer\" : \"Example\"}").arg(i)),
                      errSecSuccess);
            // Earlier versions linger in the journal and free pages unless they were never in the clear.
            ASSERT_EQ(SecItemUpdate(kc, item(account, sync),
                                    {{kSecValueData, QByteArray("SECRETMARKERNEW")},
                                     {kSecAttrComment, QStringLiteral("COMMENTMARKERNEW")}}),
                      errSecSuccess);
        }
        // A deleted row's old bytes must not leave the markers behind either, so acct0 is removed
        // from each keychain before the scan.
        ASSERT_EQ(SecItemDelete(kc, item(QStringLiteral("acct0"), sync)), errSecSuccess);
    }
    for (const QString& dir : {device.home(), device.cloud()}) {
        // allBytes joins every file in the folder, so a marker that landed in a journal or any
        // side file still counts.
        const QByteArray bytes = allBytes(dir);
        // Without this, a missing or unreadable folder would pass the two "does not contain"
        // checks vacuously.
        ASSERT_FALSE(bytes.isEmpty()) << qPrintable(dir);
        EXPECT_FALSE(bytes.contains("SECRETMARKER")) << qPrintable(dir);
        EXPECT_FALSE(bytes.contains("COMMENTMARKER")) << qPrintable(dir);
        // Account names are stored in the clear. Finding acct1 shows that the scan really read the
        // database contents.
        EXPECT_TRUE(bytes.contains("acct1")) << "the listing attributes stay searchable";
        // In Qt's permission bits, 0x0077 masks every group and other permission, so a result of 0
        // leaves only owner bits set.
        for (const char* name : {"keychain.db", "keychain.key"})
            EXPECT_EQ(QFileInfo(dir + QLatin1Char('/') + QLatin1String(name)).permissions() & 0x0077, 0)
                << name << " is private to its owner";
    }
}

// The associated data every stored seal was made with, written out byte by byte: items already on disk open only
// while the keychain builds exactly these bytes.
QByteArray storedIdentity(const QByteArray& account, bool sync, const QByteArray& field)
{
    // The layout starts with this fixed prefix, followed by each part as a 4-byte big-endian
    // length and then the part's bytes. For example, the account "a" adds 00 00 00 01 61, and the
    // class adds 00 00 00 04 "genp".
    QByteArray out = "orvane-keychain-item-v1";
    // The order is class, service, access group, sync flag as the text "1" or "0", account, and
    // finally the column name. The column name keeps a value seal from opening as a comment seal.
    for (const QByteArray& part :
         {QByteArray("genp"), service.toUtf8(), group.toUtf8(), QByteArray(sync ? "1" : "0"), account, field}) {
        char length[4];
        qToBigEndian(quint32(part.size()), length);
        out.append(length, 4).append(part);
    }
    return out;
}

// Reads one column of the row with the given account as raw bytes, bypassing the keychain
// entirely. It returns an empty array when no such row exists.
QByteArray rawColumn(const QString& db, const char* column, const QByteArray& account)
{
    sqlite3* h = nullptr;
    // Read-only mode keeps this inspection from creating or changing the database file.
    sqlite3_open_v2(QFile::encodeName(db).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("SELECT ") + column + " FROM items WHERE account = ?1";
    sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
    // SQLITE_STATIC needs the account bytes to stay alive until sqlite3_finalize. They do, because
    // they belong to the caller's argument.
    sqlite3_bind_text(st, 1, account.constData(), int(account.size()), SQLITE_STATIC);
    QByteArray out;
    if (sqlite3_step(st) == SQLITE_ROW)
        out = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(h);
    return out;
}

// Runs the layout check in both directions for each keychain. Seals the keychain wrote must open
// under storedIdentity, and seals made under storedIdentity and inserted by hand must read back
// through the keychain.
TEST(KeychainSealing, SealsUseTheStoredIdentityLayoutBothWays)
{
    TempDevice device;
    Keychain& kc = device.keychain();
    for (bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "synchronizable" : "local");
        const QString dir = sync ? device.cloud() : device.home();
        const QString db = dir + QStringLiteral("/keychain.db");
        ASSERT_EQ(add(kc, QStringLiteral("a"), sync, "secret-a", QStringLiteral("comment-a")), errSecSuccess);
        QByteArray key;
        // The default TempDevice keeps each folder's key in keychain.key, as this expected found
        // result shows. That lets the test seal and open with the same key the keychain uses.
        ASSERT_EQ(KeychainKey::readFile(dir + QStringLiteral("/keychain.key"), key), KeychainKey::Lookup::found);
        const ItemSealer sealer(key);

        // What the keychain writes opens under the layout...
        EXPECT_EQ(sealer.open(rawColumn(db, "value", "a"), storedIdentity("a", sync, "value")),
                  std::optional(QByteArray("secret-a")));
        EXPECT_EQ(sealer.open(rawColumn(db, "comment", "a"), storedIdentity("a", sync, "comment")),
                  std::optional(QByteArray("comment-a")));

        // ...and what was sealed under the layout, as an earlier version stored it, reads back.
        const QByteArray value = sealer.seal("secret-z", storedIdentity("z", sync, "value"));
        // Seals for account "z" are built outside the keychain, so reading them back can only
        // succeed if the keychain rebuilds the same identity bytes.
        const QByteArray comment = sealer.seal("comment-z", storedIdentity("z", sync, "comment"));
        // The blobs go in as X'…' hex literals so the raw seal bytes survive the SQL text
        // unchanged. The sync column takes the integer 1 or 0.
        const QByteArray insert = "INSERT INTO items(class, service, access_group, sync, account, comment, value) "
                                  "VALUES('genp', '" +
                                  service.toUtf8() + "', '" + group.toUtf8() + "', " + (sync ? "1" : "0") +
                                  ", 'z', X'" + comment.toHex() + "', X'" + value.toHex() + "')";
        rawExec(db, insert.constData());
        // Reading z back needs both seals to open. They open only when the keychain's associated
        // data for z matches storedIdentity byte for byte.
        const auto [status, attrs] = read(kc, QStringLiteral("z"), sync);
        ASSERT_EQ(status, errSecSuccess);
        EXPECT_EQ(attrs.value(kSecValueData).toByteArray(), QByteArray("secret-z"));
        EXPECT_EQ(attrs.value(kSecAttrComment).toString(), QStringLiteral("comment-z"));
    }
}

// Each kind of tampering is applied to item b alone, so items a and c show whether the damage
// stays local to one row.
enum class Tamper { flipValueByte, flipCommentByte, truncateValue, swapValueWithNeighbour, renameAccount };
struct TamperRow
{
    const char* name;
    Tamper tamper;
    ORVANE_ROW_NAME(TamperRow)
};
constexpr TamperRow tamperRows[] = {
    {"FlippedValueByte", Tamper::flipValueByte},      {"FlippedCommentByte", Tamper::flipCommentByte},
    {"TruncatedValue", Tamper::truncateValue},        {"ValueSwappedWithNeighbour", Tamper::swapValueWithNeighbour},
    {"AccountRenamedInPlace", Tamper::renameAccount},
};

// The parameter pairs one tampering row with a keychain choice: true for the cloud folder, false
// for the home folder.
class KeychainTampering : public ::testing::TestWithParam<std::tuple<TamperRow, bool>>
{
protected:
    TempDevice device;
    Keychain& kc = device.keychain();
};

TEST_P(KeychainTampering, OnlyTheTamperedItemFails)
{
    // All three items get the same comment, so the comment flip below cannot be told apart by its
    // text alone.
    const auto [row, sync] = GetParam();
    for (const char* name : {"a", "b", "c"})
        ASSERT_EQ(add(kc, QString::fromLatin1(name), sync, QByteArray("secret-") + name, QStringLiteral("comment")),
                  errSecSuccess);
    const QString db = (sync ? device.cloud() : device.home()) + QStringLiteral("/keychain.db");
    switch (row.tamper) {
    case Tamper::flipValueByte:
        flipByte(db, "value", 21, "b");
        break;
    case Tamper::flipCommentByte:
        flipByte(db, "comment", 15, "b");
        break;
    case Tamper::truncateValue:
        // The value is cut to its first 10 bytes. The row keeps its identity but its seal becomes
        // incomplete.
        rawExec(db, "UPDATE items SET value = substr(value, 1, 10) WHERE account='b'");
        break;
    case Tamper::swapValueWithNeighbour:
        // A sealed blob copied from another row is refused: the row's identity is part of the seal.
        rawExec(db, "UPDATE items SET value = (SELECT value FROM items WHERE account='a') WHERE account='b'");
        break;
    case Tamper::renameAccount:
        // The sealed blobs stay byte for byte as written, but the row's identity no longer matches
        // the account sealed into them.
        rawExec(db, "UPDATE items SET account = 'b2' WHERE account='b'");
        break;
    }
    // After a rename, the damaged row answers to the new account name, so every later check
    // addresses it as b2.
    const QString b = row.tamper == Tamper::renameAccount ? QStringLiteral("b2") : QStringLiteral("b");

    // A damaged item reads as errSecDecode, not as missing. The tests elsewhere keep
    // errSecItemNotFound for items that are truly absent.
    EXPECT_EQ(read(kc, b, sync).first, errSecDecode);
    // The listing skips the damaged item and keeps a and c in insertion order, so one bad row does
    // not fail the whole listing.
    EXPECT_EQ(accounts(kc, sync), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(read(kc, QStringLiteral("a"), sync).second.value(kSecValueData).toByteArray(), QByteArray("secret-a"));
    // An update has to open the item first, so it fails in the same way a read does.
    EXPECT_EQ(SecItemUpdate(kc, item(b, sync), {{kSecAttrLabel, QStringLiteral("x")}}), errSecDecode);
    // A broken item can still be removed, and then added afresh.
    EXPECT_EQ(SecItemDelete(kc, item(b, sync)), errSecSuccess);
    // After the delete, the identity is free again, and a new seal under the current key reads
    // back normally.
    EXPECT_EQ(add(kc, b, sync, "again"), errSecSuccess);
    EXPECT_EQ(read(kc, b, sync).second.value(kSecValueData).toByteArray(), QByteArray("again"));
}

// The test names join the row name and the keychain, for example FlippedValueByte_Local or
// TruncatedValue_Synchronizable.
INSTANTIATE_TEST_SUITE_P(Blobs, KeychainTampering,
                         ::testing::Combine(::testing::ValuesIn(tamperRows), ::testing::Values(false, true)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Synchronizable" : "_Local");
                         });

// A device folder restored elsewhere with a missing, foreign or damaged key, or a damaged database: the keychain
// stays closed with errSecNotAvailable and never seals anything under a new key.
enum class KeyTrouble {
    none,
    noKeyFile,
    foreignKey,
    shortKey,
    garbageDatabase,
    keyHeldByDesktopKeyring,
    emptiedDatabase,
    deletedDatabase,
    keyCheckRemoved,
};
struct KeyRow
{
    const char* name;
    KeyTrouble trouble;
    ORVANE_ROW_NAME(KeyRow)
};
constexpr KeyRow keyRows[] = {
    {"RestoredWithItsKey", KeyTrouble::none},
    {"RestoredWithoutKey", KeyTrouble::noKeyFile},
    {"RestoredWithAnotherKey", KeyTrouble::foreignKey},
    {"RestoredWithShortKey", KeyTrouble::shortKey},
    {"DatabaseIsGarbage", KeyTrouble::garbageDatabase},
    {"KeyKeptInDesktopKeyringNotInUse", KeyTrouble::keyHeldByDesktopKeyring},
    // The key without its database is a lost keychain, not a new one.
    {"DatabaseEmptied", KeyTrouble::emptiedDatabase},
    {"DatabaseDeleted", KeyTrouble::deletedDatabase},
    {"KeyCheckRemoved", KeyTrouble::keyCheckRemoved},
};

class KeychainKeyTrouble : public ::testing::TestWithParam<KeyRow>
{
};

TEST_P(KeychainKeyTrouble, KeepsTheKeychainClosed)
{
    // Both devices are made without a cloud account, so only the home folder exists and is copied.
    TempDevice original(false);
    ASSERT_EQ(add(original.keychain(), QStringLiteral("a"), false, "secret"), errSecSuccess);

    TempDevice restored(false);
    Keychain& kc = restored.keychain();
    for (const QFileInfo& fi : QDir(original.home()).entryInfoList(QDir::Files)) {
        // Every file is copied except the key file when the row is noKeyFile. That folder then
        // holds the database with no key beside it.
        if (fi.fileName() != QLatin1String("keychain.key") || GetParam().trouble != KeyTrouble::noKeyFile) {
            ASSERT_TRUE(QFile::copy(fi.absoluteFilePath(), restored.home() + QLatin1Char('/') + fi.fileName()));
        }
    }
    const QString keyFile = restored.home() + QStringLiteral("/keychain.key");
    const QString dbFile = restored.home() + QStringLiteral("/keychain.db");
    // A failing ASSERT inside this lambda returns only from the lambda. The test then goes on with
    // the failure recorded.
    auto overwrite = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        // Permissions are set to owner read and write first, so the truncating open succeeds even
        // when the copied file is not writable.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    switch (GetParam().trouble) {
    case KeyTrouble::none:
    case KeyTrouble::noKeyFile:
        break;
    case KeyTrouble::foreignKey:
        // This is a key of 32 bytes that the items were never sealed under.
        overwrite(keyFile, QByteArray(32, 'k'));
        break;
    case KeyTrouble::shortKey:
        // This key file holds only five bytes.
        overwrite(keyFile, QByteArray(5, 'k'));
        break;
    case KeyTrouble::garbageDatabase:
    case KeyTrouble::emptiedDatabase:
    case KeyTrouble::deletedDatabase:
        // The -wal and -shm files are removed so that SQLite's write-ahead log cannot bring back
        // the replaced or removed database contents.
        QFile::remove(dbFile + QStringLiteral("-wal"));
        QFile::remove(dbFile + QStringLiteral("-shm"));
        if (GetParam().trouble == KeyTrouble::deletedDatabase)
            QFile::remove(dbFile);
        else
            overwrite(dbFile, GetParam().trouble == KeyTrouble::emptiedDatabase ? QByteArray() : QByteArray(8192, 'x'));
        break;
    case KeyTrouble::keyCheckRemoved:
        // The database and key stay intact. Only the stored key_check row, which the keychain uses
        // to test its key, is gone.
        rawExec(dbFile, "DELETE FROM meta WHERE name = 'key_check'");
        break;
    case KeyTrouble::keyHeldByDesktopKeyring:
        // The meta row now says the key lives in the secret service, while the key file still sits
        // beside the database. The keychain must keep to what the meta row says.
        rawExec(dbFile, "UPDATE meta SET value = CAST('secret-service' AS BLOB) WHERE name = 'key_source'");
        break;
    }

    if (GetParam().trouble == KeyTrouble::none) {
        EXPECT_EQ(read(kc, QStringLiteral("a"), false).second.value(kSecValueData).toByteArray(), QByteArray("secret"));
        return;
    }
    // Reads, adds and deletes all refuse with errSecNotAvailable. A keychain that cannot check its
    // key neither answers nor writes.
    EXPECT_EQ(read(kc, QStringLiteral("a"), false).first, errSecNotAvailable);
    EXPECT_EQ(add(kc, QStringLiteral("b"), false, "new"), errSecNotAvailable);
    EXPECT_EQ(SecItemDelete(kc, item(QStringLiteral("a"), false)), errSecNotAvailable);
    if (GetParam().trouble == KeyTrouble::noKeyFile) {
        EXPECT_FALSE(QFile::exists(keyFile)) << "a new key would hide the lost one";
    }
    if (GetParam().trouble == KeyTrouble::emptiedDatabase) {
        EXPECT_EQ(QFileInfo(dbFile).size(), 0) << "nothing is written over the lost database";
    }
    if (GetParam().trouble == KeyTrouble::deletedDatabase) {
        EXPECT_FALSE(QFile::exists(dbFile)) << "no new database is made under the old key";
    }
}

// A first start killed after it made the key but before the key check was written leaves tables, a key and no
// items: a keychain to open, not a lost one.
TEST(KeychainKeyTrouble, FirstStartCutShortAfterItsKeyOpens)
{
    // The first device writes a complete keychain. The rows are then emptied on the copy to leave
    // a key file, tables and no meta.
    TempDevice original(false);
    ASSERT_EQ(add(original.keychain(), QStringLiteral("a"), false, "secret"), errSecSuccess);
    TempDevice restored(false);
    for (const QFileInfo& fi : QDir(original.home()).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(fi.absoluteFilePath(), restored.home() + QLatin1Char('/') + fi.fileName()));
    // Clearing both tables while keeping the key file matches a first start that made the key but
    // wrote no key check.
    rawExec(restored.home() + QStringLiteral("/keychain.db"), "DELETE FROM items; DELETE FROM meta");

    Keychain& kc = restored.keychain();
    // errSecItemNotFound, rather than errSecNotAvailable, shows this state opens as an empty
    // keychain.
    EXPECT_EQ(read(kc, QStringLiteral("a"), false).first, errSecItemNotFound);
    ASSERT_EQ(add(kc, QStringLiteral("b"), false, "new"), errSecSuccess);
    // This reopens the same home folder with no cloud folder and the key-file policy. It shows
    // that the seal made for b survives a fresh start.
    Keychain again(restored.home(), std::nullopt, KeychainKey::Policy::fileOnly);
    EXPECT_EQ(read(again, QStringLiteral("b"), false).second.value(kSecValueData).toByteArray(), QByteArray("new"));
}

INSTANTIATE_TEST_SUITE_P(Restores, KeychainKeyTrouble, ::testing::ValuesIn(keyRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
