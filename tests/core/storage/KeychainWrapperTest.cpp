/*
 * Checks KeychainWrapper against a throwaway device keychain. Most tests run once in the synced
 * scope and once in the local one. They cover how add refuses a taken account and how addOver
 * writes only over the item it was given as read. They also cover how listing filters and skips
 * unreadable items, how moves go between scopes, how the app password item stays local and how an
 * empty account is refused. Several tests open the keychain's SQLite file directly to tamper with
 * rows or to prove byte for byte that a refused write changed nothing. The final tests cover the
 * wrapper's defaults and KeychainItemModel's attribute and JSON forms.
 */
#include "core/storage/KeychainWrapper.h"

#include "platform/keychain/SecItem.h"
#include "tests/support/KeychainSetup.h"
#include "tests/support/TempDevice.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Returns the wrapper produced by scoped(sync). The tests use it as the synced store when sync is
// true and as the local one otherwise.
KeychainWrapper storeFor(Keychain& keychain, bool sync)
{
    return KeychainWrapper(keychain).scoped(sync);
}

// Keeps the listing's order, so tests can compare order as well as membership.
QStringList accountsOf(const QList<KeychainItemModel>& items)
{
    QStringList out;
    for (const auto& item : items)
        out << item.account;
    return out;
}

// The same behaviour in the synced and the local keychain.
class KeychainStore : public ::testing::TestWithParam<bool>
{
protected:
    // Each test instance gets a fresh device, declared before store because members are
    // initialised in declaration order and store uses device.keychain().
    TempDevice device;
    KeychainWrapper store = storeFor(device.keychain(), GetParam());
};

// Names the two instances Synced and Local.
INSTANTIATE_TEST_SUITE_P(Keychains, KeychainStore, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Synced" : "Local"; });

TEST_P(KeychainStore, AddFillsDefaultsAndReadsBack)
{
    // Empty label, comment and description: the name falls back to the account and the kind to the
    // default item description.
    ASSERT_TRUE(store.addItem(QStringLiteral("JBFHX9CSUMMI2IFV"), QStringLiteral("Orvane:alice_Example"), QString(),
                              QString(), QString()));
    const auto item = store.readItem(QStringLiteral("Orvane:alice_Example"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->name, QStringLiteral("Orvane:alice_Example")) << "empty label: the account";
    EXPECT_EQ(item->kind, QStringLiteral("Orvane 2 Secret"));
    EXPECT_EQ(item->comment, QString());
    EXPECT_EQ(item->password, QStringLiteral("JBFHX9CSUMMI2IFV"));
    // The item is marked 1 in the synced scope and 0 in the local one.
    EXPECT_EQ(item->synchronizable, GetParam() ? 1 : 0);

    // No comment attribute at all, not an empty one.
    QVariantMap query = store.baseQuery(QStringLiteral("Orvane:alice_Example"), KeychainScope::configured);
    // The attributes are asked for directly, to see the stored map rather than the model's
    // filled-in fields.
    query.insert(kSecReturnAttributes, true);
    QVariant attrs;
    ASSERT_EQ(SecItemCopyMatching(device.keychain(), query, &attrs), errSecSuccess);
    EXPECT_FALSE(attrs.toMap().contains(kSecAttrComment));
    EXPECT_EQ(attrs.toMap().value(kSecAttrGeneric).toByteArray(), QByteArray("Orvane"));
}

// Every stored byte of the items of `account` (sealed value and comment included), in row order.
QByteArray rowBytes(const TempDevice& device, bool synced, const QString& account)
{
    sqlite3* db = nullptr;
    // Synced items live in the cloud directory's database, and local ones in the home directory's.
    const QString file = (synced ? device.cloud() : device.home()) + QStringLiteral("/keychain.db");
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT * FROM items WHERE account = ?1 ORDER BY id", -1, &st, nullptr),
              SQLITE_OK);
    const QByteArray name = account.toUtf8();
    // SQLITE_TRANSIENT has SQLite copy the bound text.
    sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    QByteArray bytes;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            // sqlite3_column_blob returns each column's bytes whatever its type, so integers and
            // text are compared too.
            const auto* data = static_cast<const char*>(sqlite3_column_blob(st, c));
            // The separators keep column boundaries visible, so shifted bytes between columns
            // still differ.
            bytes += QByteArray(data, sqlite3_column_bytes(st, c)) + '|';
        }
        bytes += '\n';
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return bytes;
}

// Another device may have stored the account since the caller looked: an add never writes over it.
TEST_P(KeychainStore, AddOfATakenAccountRefusesAndLeavesTheItemAsItWas)
{
    const QString a = QStringLiteral("acct");
    // The first add fills every field, giving the row many bytes that a rewrite would disturb.
    ASSERT_TRUE(store.addItem(QStringLiteral("THEIRS"), a, QStringLiteral("Old (x)"), QStringLiteral("old comment"),
                              QStringLiteral("own description")));
    const QByteArray before = rowBytes(device, GetParam(), a);
    ASSERT_FALSE(before.isEmpty());

    OSStatus status = errSecSuccess;
    // The second add fails and reports errSecDuplicateItem through the status pointer.
    EXPECT_FALSE(
        store.addItem(QStringLiteral("MINE"), a, QStringLiteral("New (y)"), QStringLiteral("new"), QString(), &status));
    EXPECT_EQ(status, errSecDuplicateItem);
    EXPECT_FALSE(store.addItem(QStringLiteral("MINE"), a, QString(), QString(), QString()));
    // Equal bytes show the row was not rewritten at all, not just that its value survived.
    EXPECT_EQ(rowBytes(device, GetParam(), a), before) << "the stored item was written";
    EXPECT_EQ(store.readItem(a)->password, QStringLiteral("THEIRS"));
    EXPECT_EQ(accountsOf(store.listItems()), QStringList{a});
}

// The repair writes over the item only as it was read: one that opens again, or holds anything else by now, is
// another writer's and stays byte for byte; one gone meanwhile is simply added.
TEST_P(KeychainStore, RepairWritesOnlyOverTheItemAsRead)
{
    const QString a = QStringLiteral("acct");
    // asRead builds a predicate for the item addOver finds stored. It holds only when presence
    // matches what was read and, if present, the password is the same. nullopt stands for an item
    // read as missing or unreadable.
    const auto asRead = [](std::optional<QString> password) {
        return [password](const std::optional<KeychainItemModel>& stored) {
            return stored.has_value() == password.has_value() && (!stored || stored->password == *password);
        };
    };
    ASSERT_TRUE(store.addItem(QStringLiteral("BROKEN"), a, QString(), QString(), QString()));
    // Stored BROKEN and read as BROKEN, so the predicate holds and the value is replaced.
    EXPECT_EQ(store.addOver(QStringLiteral("FIXED"), a, QString(), QString(), asRead(QStringLiteral("BROKEN"))),
              errSecSuccess);
    EXPECT_EQ(store.readItem(a)->password, QStringLiteral("FIXED"));

    // Read as BROKEN, but another writer stored NEWER since; read as unreadable, but it opens.
    for (const std::optional<QString>& read : {std::optional(QStringLiteral("BROKEN")), std::optional<QString>()}) {
        const QByteArray before = rowBytes(device, GetParam(), a);
        // First pass: stored FIXED but read as BROKEN. Second pass: stored FIXED, which opens, but
        // read as unreadable. Both are refused with errSecDuplicateItem.
        EXPECT_EQ(store.addOver(QStringLiteral("MINE"), a, QString(), QString(), asRead(read)), errSecDuplicateItem);
        EXPECT_EQ(rowBytes(device, GetParam(), a), before) << "the other writer's item was written";
    }

    // Once the account is free, addOver adds the item even though the predicate expects BROKEN.
    ASSERT_TRUE(keychainSetup::deleteItem(store, a));
    EXPECT_EQ(store.addOver(QStringLiteral("MINE"), a, QString(), QString(), asRead(QStringLiteral("BROKEN"))),
              errSecSuccess);
    EXPECT_EQ(store.readItem(a)->password, QStringLiteral("MINE"));

    // Sealed with another key, as far as this one can tell: read as unreadable, and still so.
    sqlite3* db = nullptr;
    const QString file = (GetParam() ? device.cloud() : device.home()) + QStringLiteral("/keychain.db");
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    // The sealed value is zeroed at its own length, and readItem then fails with errSecDecode.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE items SET value = zeroblob(length(value)) WHERE account = 'acct'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    OSStatus status = errSecSuccess;
    ASSERT_FALSE(store.readItem(a, &status));
    ASSERT_EQ(status, errSecDecode);
    // The item is read as unreadable and is still unreadable, so the predicate holds and the item
    // is replaced.
    EXPECT_EQ(store.addOver(QStringLiteral("AGAIN"), a, QString(), QString(), asRead(std::nullopt)), errSecSuccess);
    EXPECT_EQ(store.readItem(a)->password, QStringLiteral("AGAIN"));
    // One account remains, so the item was replaced rather than added a second time.
    EXPECT_EQ(accountsOf(store.listItems()), QStringList{a});
}

TEST_P(KeychainStore, UpdateNeedsTheItemAndLeavesEmptyLabelAndCommentAlone)
{
    const QString a = QStringLiteral("acct");
    // An update needs an existing item, so it fails before the add.
    EXPECT_FALSE(keychainSetup::updateItem(store, QStringLiteral("V"), a, QString(), QString()));
    ASSERT_TRUE(store.addItem(QStringLiteral("V"), a, QStringLiteral("L"), QStringLiteral("C"), QStringLiteral("D")));
    // Empty label and comment are passed, and the stored L and C stay while the value changes.
    ASSERT_TRUE(keychainSetup::updateItem(store, QStringLiteral("W"), a, QString(), QString()));
    const auto item = store.readItem(a);
    EXPECT_EQ(item->password, QStringLiteral("W"));
    EXPECT_EQ(item->name, QStringLiteral("L"));
    EXPECT_EQ(item->comment, QStringLiteral("C"));
    EXPECT_EQ(item->kind, QStringLiteral("Orvane 2 Secret"));

    // updateComment writes an empty comment too.
    ASSERT_TRUE(keychainSetup::updateComment(store, a, QString()));
    EXPECT_EQ(store.readItem(a)->comment, QString());
    // A comment update for an absent account fails.
    EXPECT_FALSE(keychainSetup::updateComment(store, QStringLiteral("missing"), QStringLiteral("x")));
}

TEST_P(KeychainStore, DeleteOfAMissingItemSucceeds)
{
    // Deleting an account that was never stored still reports success.
    EXPECT_TRUE(keychainSetup::deleteItem(store, QStringLiteral("never stored")));
    ASSERT_TRUE(store.addItem(QStringLiteral("V"), QStringLiteral("a"), QString(), QString(), QString()));
    EXPECT_TRUE(keychainSetup::deleteItem(store, QStringLiteral("a")));
    EXPECT_FALSE(store.readItem(QStringLiteral("a")));
}

TEST_P(KeychainStore, ListingKeepsKeychainOrderAndNeverShowsTheAppPassword)
{
    EXPECT_TRUE(store.listItems().isEmpty());
    KeychainWrapper local = storeFor(device.keychain(), false);
    // The app password goes to the local keychain and must not appear in either scope's listing.
    ASSERT_TRUE(local.addAppPassword(QStringLiteral("pw"), QString(), QString()));
    for (const char* name : {"zeta", "alpha", "mid"})
        ASSERT_TRUE(store.addItem(QStringLiteral("S-") + QLatin1String(name), QString::fromLatin1(name), QString(),
                                  QStringLiteral("{}"), QString()));
    // Items of the service without the generic mark, or of another service, are not ours.
    QVariantMap foreign = store.baseQuery(QStringLiteral("foreign"), KeychainScope::configured);
    // Without the generic attribute, the item shares the service but is not one of the wrapper's.
    foreign.remove(kSecAttrGeneric);
    ASSERT_EQ(SecItemAdd(device.keychain(), foreign), errSecSuccess);
    // A wrapper for another service with the same scope adds an item that must not be listed
    // either.
    KeychainWrapper other(device.keychain(), QStringLiteral("org.example.Other"), QString(), QString());
    other.syncKeychainItems = GetParam();
    ASSERT_TRUE(other.addItem(QStringLiteral("X"), QStringLiteral("other"), QString(), QString(), QString()));

    const QList<KeychainItemModel> items = store.listItems();
    // The accounts come back in the order they were added, not sorted.
    EXPECT_EQ(accountsOf(items), (QStringList{QStringLiteral("zeta"), QStringLiteral("alpha"), QStringLiteral("mid")}));
    for (const auto& item : items) {
        EXPECT_EQ(item.password, QStringLiteral("S-") + item.account);
        EXPECT_EQ(item.comment, QStringLiteral("{}"));
        EXPECT_EQ(item.synchronizable, GetParam() ? 1 : 0);
    }
    // The other scope's listing does not contain these items.
    EXPECT_EQ(accountsOf(storeFor(device.keychain(), !GetParam()).listItems()).contains(QStringLiteral("zeta")), false);
}

TEST_P(KeychainStore, ValueThatIsNotUtf8)
{
    QVariantMap query = store.baseQuery(QStringLiteral("binary"), KeychainScope::configured);
    // The raw value bytes are not valid UTF-8, and readItem reports the "no pwd" placeholder.
    query.insert(kSecValueData, QByteArray("\xc3\x28\xff", 3));
    ASSERT_EQ(SecItemAdd(device.keychain(), query), errSecSuccess);
    EXPECT_EQ(store.readItem(QStringLiteral("binary"))->password, QStringLiteral("no pwd"));
    // The synced listing reads the value with the attributes; the local one reads it on its own and leaves it empty.
    const auto listed = store.listItems();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.front().password, GetParam() ? QStringLiteral("no pwd") : QString());
}

TEST_P(KeychainStore, TamperedItemIsLeftOutAndTheRestLoad)
{
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(store.addItem(QStringLiteral("SECRET"), QString::fromLatin1(name), QString(), QStringLiteral("{}"),
                                  QString()));
    sqlite3* db = nullptr;
    const QString file = (GetParam() ? device.cloud() : device.home()) + QStringLiteral("/keychain.db");
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    // The 21st byte of b's sealed value is replaced with a different one, 0x5a or 0xa5, so the
    // value no longer opens.
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE items SET value = substr(value, 1, 20) || iif(substr(value, 21, 1) = x'5a', x'a5', "
                           "x'5a') || substr(value, 22) "
                           "WHERE account = 'b'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    // b reads as missing, and the listing skips it while keeping a and c in order.
    EXPECT_FALSE(store.readItem(QStringLiteral("b")));
    EXPECT_EQ(accountsOf(store.listItems()), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
}

TEST(KeychainStoreMoves, MoveKeepsValueLabelDescriptionAndComment)
{
    TempDevice device;
    KeychainWrapper cloud = storeFor(device.keychain(), true);
    KeychainWrapper local = storeFor(device.keychain(), false);
    ASSERT_TRUE(cloud.addItem(QStringLiteral("SECRET"), QStringLiteral("a"), QStringLiteral("Example (alice)"),
                              QStringLiteral("{\"RowIndex\" : 3}"), QStringLiteral("custom")));
    const auto before = cloud.readItem(QStringLiteral("a"));

    // The move goes through a new default wrapper. Afterwards the item is gone from the synced
    // keychain and stored locally, marked 0.
    ASSERT_TRUE(keychainSetup::moveToLocal(KeychainWrapper(device.keychain()), QStringLiteral("a")));
    EXPECT_FALSE(cloud.readItem(QStringLiteral("a")));
    const auto after = local.readItem(QStringLiteral("a"));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->encode().value(QStringLiteral("synchronizable")), 0);
    // Pointers to members compare each text field of the moved item with the original.
    for (auto field : {&KeychainItemModel::name, &KeychainItemModel::kind, &KeychainItemModel::account,
                       &KeychainItemModel::comment, &KeychainItemModel::password})
        EXPECT_EQ((*after).*field, (*before).*field);

    // Moving back restores the comment and empties the local keychain.
    ASSERT_TRUE(keychainSetup::moveToICloud(KeychainWrapper(device.keychain()), QStringLiteral("a")));
    EXPECT_EQ(cloud.readItem(QStringLiteral("a"))->comment, before->comment);
    EXPECT_TRUE(local.listItems().isEmpty());

    // Nothing to move, or the other keychain already holds the account: false, and both stay as they were.
    EXPECT_FALSE(keychainSetup::moveToICloud(KeychainWrapper(device.keychain()), QStringLiteral("a")));
    ASSERT_TRUE(local.addItem(QStringLiteral("LOCAL"), QStringLiteral("a"), QString(), QString(), QString()));
    // The local keychain already holds a, so the move fails and neither value is overwritten.
    EXPECT_FALSE(keychainSetup::moveToLocal(KeychainWrapper(device.keychain()), QStringLiteral("a")));
    EXPECT_EQ(cloud.readItem(QStringLiteral("a"))->password, QStringLiteral("SECRET"));
    EXPECT_EQ(local.readItem(QStringLiteral("a"))->password, QStringLiteral("LOCAL"));
}

TEST(KeychainStoreMoves, WithoutCloudAccountTheSyncedKeychainFailsQuietly)
{
    // On this device the synced add fails and the synced listing is empty.
    TempDevice device(false);
    KeychainWrapper cloud = storeFor(device.keychain(), true);
    EXPECT_FALSE(cloud.addItem(QStringLiteral("V"), QStringLiteral("a"), QString(), QString(), QString()));
    EXPECT_TRUE(cloud.listItems().isEmpty());
    KeychainWrapper local = storeFor(device.keychain(), false);
    ASSERT_TRUE(local.addItem(QStringLiteral("V"), QStringLiteral("a"), QString(), QString(), QString()));
    // The move to the synced keychain fails, and the local item keeps its value.
    EXPECT_FALSE(keychainSetup::moveToICloud(KeychainWrapper(device.keychain()), QStringLiteral("a")));
    EXPECT_EQ(local.readItem(QStringLiteral("a"))->password, QStringLiteral("V"));
}

TEST(KeychainAppPassword, LivesInTheLocalKeychainOnly)
{
    TempDevice device;
    KeychainWrapper store(device.keychain()); // synced scope: the password item ignores it
    // With no item, the read gives an empty text, and deleting still succeeds.
    EXPECT_EQ(store.readAppPassword(), QString()) << "no item: empty text";
    EXPECT_TRUE(store.deleteAppPassword());
    ASSERT_TRUE(store.addAppPassword(QStringLiteral("first"), QString(), QString()));
    // The second add replaces the value. The label passed here is not stored, as the attribute
    // check below shows.
    ASSERT_TRUE(store.addAppPassword(QStringLiteral("second"), QStringLiteral("ignored"), QString()));
    EXPECT_EQ(store.readAppPassword(), QStringLiteral("second"));

    QVariantMap query = store.passwordQuery();
    query.insert(kSecReturnAttributes, true);
    QVariant attrs;
    ASSERT_EQ(SecItemCopyMatching(device.keychain(), query, &attrs), errSecSuccess);
    EXPECT_EQ(attrs.toMap().value(kSecAttrLabel).toString(), QStringLiteral("Orvane 2 AppLogin"));
    EXPECT_EQ(attrs.toMap().value(kSecAttrDescription).toString(), QStringLiteral("OTP Login Password"));
    // The password item is not synchronizable and does not show in the local listing.
    EXPECT_EQ(attrs.toMap().value(kSecAttrSynchronizable).toBool(), false);
    EXPECT_TRUE(storeFor(device.keychain(), false).listItems().isEmpty());

    // Replacing the value with bytes that are not UTF-8 makes the read return an empty text.
    ASSERT_EQ(SecItemUpdate(device.keychain(), store.passwordQuery(), {{kSecValueData, QByteArray("\xff\xfe", 2)}}),
              errSecSuccess);
    EXPECT_EQ(store.readAppPassword(), QString()) << "data that is not text reads as empty";
    EXPECT_TRUE(store.deleteAppPassword());
    // After the delete there is nothing to update, so the update fails.
    EXPECT_FALSE(store.updateAppPassword(QStringLiteral("x")));

    // The second constructor argument sets the account used by the password query.
    KeychainWrapper custom(device.keychain(), QStringLiteral("OtherAccount"));
    EXPECT_EQ(custom.passwordQuery().value(kSecAttrAccount).toString(), QStringLiteral("OtherAccount"));
}

// An empty account would make the base query name every item of the keychain at once.
enum class EmptyAccountOp { add, update, updateComment, remove, read, moveToLocal };
struct EmptyAccountRow
{
    const char* name;
    ORVANE_ROW_NAME(EmptyAccountRow)
    EmptyAccountOp op;
};
// One row per operation, each called with an empty account.
constexpr EmptyAccountRow emptyAccountRows[] = {
    {"Add", EmptyAccountOp::add},
    {"Update", EmptyAccountOp::update},
    {"UpdateComment", EmptyAccountOp::updateComment},
    {"Delete", EmptyAccountOp::remove},
    {"Read", EmptyAccountOp::read},
    {"MoveToLocal", EmptyAccountOp::moveToLocal},
};

class KeychainEmptyAccount : public ::testing::TestWithParam<EmptyAccountRow>
{
protected:
    TempDevice device;
};

TEST_P(KeychainEmptyAccount, IsRefusedAndTouchesNoOtherItem)
{
    // The default wrapper is used, with syncKeychainItems true as checked below.
    KeychainWrapper store(device.keychain());
    for (const char* name : {"a", "b"})
        ASSERT_TRUE(store.addItem(QStringLiteral("S-") + QLatin1String(name), QString::fromLatin1(name), QString(),
                                  QStringLiteral("C"), QString()));
    // result starts true, so an operation that is not reached fails the expectation.
    bool result = true;
    switch (GetParam().op) {
    case EmptyAccountOp::add:
        result = store.addItem(QStringLiteral("X"), QString(), QString(), QStringLiteral("X"), QString());
        break;
    case EmptyAccountOp::update:
        result = keychainSetup::updateItem(store, QStringLiteral("X"), QString(), QString(), QStringLiteral("X"));
        break;
    case EmptyAccountOp::updateComment:
        result = keychainSetup::updateComment(store, QString(), QString());
        break;
    case EmptyAccountOp::remove:
        result = keychainSetup::deleteItem(store, QString());
        break;
    case EmptyAccountOp::read:
        result = store.readItem(QString()).has_value();
        break;
    case EmptyAccountOp::moveToLocal:
        result = keychainSetup::moveToLocal(store, QString());
        break;
    }
    EXPECT_FALSE(result);
    const auto items = store.listItems();
    // Both items keep their order, values and comments after the refused operation.
    ASSERT_EQ(accountsOf(items), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    for (const auto& item : items) {
        EXPECT_EQ(item.password, QStringLiteral("S-") + item.account);
        EXPECT_EQ(item.comment, QStringLiteral("C"));
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, KeychainEmptyAccount, ::testing::ValuesIn(emptyAccountRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeychainStoreSettings, InitialisersReplaceOnlyWhatIsGiven)
{
    TempDevice device;
    // Empty strings select the defaults for service, access group and description.
    const KeychainWrapper defaults{device.keychain(), QString(), QString(), QString()};
    EXPECT_EQ(defaults.KeyChainSecAttrService, QStringLiteral("org.orvane.Orvane"));
    EXPECT_EQ(defaults.AccessGroup, QStringLiteral("ORVANETEAM.org.orvane.Orvane"));
    // The part of the access group before the first dot is ten characters long.
    EXPECT_EQ(defaults.AccessGroup.section(QLatin1Char('.'), 0, 0).size(), 10) << "team id of ten characters";
    EXPECT_EQ(defaults.itemDescription, QStringLiteral("Orvane 2 Secret"));
    EXPECT_EQ(defaults.localPWDAccount, QStringLiteral("OrvaneAuthenticationPassword"));
    EXPECT_TRUE(defaults.syncKeychainItems);

    // Only the non-empty arguments replace defaults; the empty access group keeps the default.
    const KeychainWrapper custom(device.keychain(), QStringLiteral("svc"), QString(), QStringLiteral("desc"));
    EXPECT_EQ(custom.KeyChainSecAttrService, QStringLiteral("svc"));
    EXPECT_EQ(custom.AccessGroup, KeychainWrapper::defaultAccessGroup);
    EXPECT_EQ(custom.itemDescription, QStringLiteral("desc"));

    // Every query carries the five attributes; the account only when given.
    const QVariantMap q = custom.baseQuery(QString(), KeychainScope::local);
    // With no account the query has exactly five keys, and the local scope sets synchronizable to
    // false.
    EXPECT_EQ(q.keys().size(), 5);
    EXPECT_EQ(q.value(kSecAttrSynchronizable), QVariant(false));
    EXPECT_EQ(custom.baseQuery(QStringLiteral("x"), KeychainScope::cloud).value(kSecAttrSynchronizable),
              QVariant(true));
    EXPECT_EQ(custom.baseQuery(QStringLiteral("x"), KeychainScope::cloud).value(kSecAttrAccount), QStringLiteral("x"));
}

TEST(KeychainItemModelForms, MadeFromAttributes)
{
    // Attributes with only an account give an empty comment and password, and synchronizable 0.
    const auto bare = KeychainItemModel::fromAttributes({{kSecAttrAccount, QStringLiteral("a")}});
    EXPECT_EQ(bare.comment, QString());
    EXPECT_EQ(bare.password, QString());
    EXPECT_EQ(bare.synchronizable, 0);
    const auto odd = KeychainItemModel::fromAttributes(
        {{kSecAttrComment, QByteArray("bytes")}, {kSecAttrSynchronizable, 1}, {kSecValueData, QByteArray()}});
    EXPECT_EQ(odd.comment, QString()) << "a comment that is not text";
    EXPECT_EQ(odd.synchronizable, 0) << "only a true boolean counts";
    // Each model made from attributes gets its own id.
    EXPECT_NE(bare.id, odd.id);
}

TEST(KeychainItemModelForms, DecodingItsEncodingKeepsOnlyTheTexts)
{
    KeychainItemModel model;
    model.name = QStringLiteral("Example (alice)");
    model.kind = QStringLiteral("Orvane 2 Secret");
    model.account = QStringLiteral("Orvane:alice_Example");
    model.comment = QStringLiteral("{}");
    model.password = QStringLiteral("SECRET");
    model.synchronizable = 1;

    // encode writes seven keys, with the id as an upper-case UUID without braces.
    const QJsonObject encoded = model.encode();
    EXPECT_EQ(encoded.keys().size(), 7);
    EXPECT_EQ(encoded.value(QStringLiteral("id")).toString(), model.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(encoded.value(QStringLiteral("synchronizable")).toInt(), 1);
    EXPECT_EQ(model.dictionary().keys().size(), 7);
    // prettyJSON parses back to the encoded object. Its text is fixed: insertion key order,
    // two-space indent and " : " between key and value.
    EXPECT_EQ(QJsonDocument::fromJson(model.prettyJSON().toUtf8()).object(), encoded);
    EXPECT_EQ(model.prettyJSON(), QStringLiteral("{\n  \"id\" : \"%1\",\n  \"name\" : \"Example (alice)\",\n"
                                                 "  \"kind\" : \"Orvane 2 Secret\",\n"
                                                 "  \"account\" : \"Orvane:alice_Example\",\n"
                                                 "  \"comment\" : \"{}\",\n  \"password\" : \"SECRET\",\n"
                                                 "  \"synchronizable\" : 1\n}")
                                      .arg(model.id.toString(QUuid::WithoutBraces).toUpper()));

    // Decoding keeps the four texts but gives a new id, an empty password and synchronizable 0.
    const auto decoded = KeychainItemModel::decode(encoded);
    ASSERT_TRUE(decoded);
    EXPECT_NE(decoded->id, model.id);
    EXPECT_EQ(decoded->name, model.name);
    EXPECT_EQ(decoded->kind, model.kind);
    EXPECT_EQ(decoded->account, model.account);
    EXPECT_EQ(decoded->comment, model.comment);
    EXPECT_EQ(decoded->password, QString());
    EXPECT_EQ(decoded->synchronizable, 0);

    QJsonObject missing = encoded;
    missing.remove(QStringLiteral("comment"));
    // Without the comment key, decoding fails.
    EXPECT_FALSE(KeychainItemModel::decode(missing));
}

} // namespace
