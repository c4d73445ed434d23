/*
 * Exercises the SecItem calls on a temporary device: add, copy-matching, update, delete, and the
 * typed KeychainItem listing. The cases cover how item identity decides duplicates, which
 * attributes come back and with which types, listing order, the snapshot kept by SecItemReadScope,
 * moves between the local and synchronizable keychains, and sharing between two devices. Most
 * cases run once per keychain through SecItemScopes. SecItemParams checks that malformed queries
 * fail with errSecParam and leave the stored items as they were.
 */
#include "platform/keychain/SecItem.h"

#include "KeychainQueries.h"
#include "platform/keychain/KeychainDatabase.h"
#include "tests/support/KeychainSetup.h"
#include "tests/support/TempDevice.h"

#include <gtest/gtest.h>
#include <vector>

using namespace kq;

namespace {

// Each test gets a fresh device. The parameter picks the keychain: true uses the synchronizable
// one in the cloud folder, false the local one in the home folder.
class SecItemScopes : public ::testing::TestWithParam<bool>
{
protected:
    TempDevice device;
    Keychain& kc = device.keychain();
    // sync() names the parameter, so item(account, sync()) always addresses the keychain under
    // test and !sync() the other one.
    bool sync() const { return GetParam(); }
};

// Test names end in Synchronizable or Local after the keychain they use.
INSTANTIATE_TEST_SUITE_P(Keychains, SecItemScopes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Synchronizable" : "Local"; });

TEST_P(SecItemScopes, AddedItemReadsBackWithEveryAttribute)
{
    const QByteArray secret = "JBFHX9CSUMMI2IFV";
    // Every optional attribute is set on this item, so the read below can check that each comes
    // back with its exact value.
    ASSERT_EQ(SecItemAdd(kc, with(item(QStringLiteral("alice"), sync()),
                                  {{kSecValueData, secret},
                                   {kSecAttrGeneric, QByteArray("Orvane")},
                                   {kSecAttrLabel, QStringLiteral("Example (alice)")},
                                   {kSecAttrDescription, QStringLiteral("desc")},
                                   {kSecAttrComment, QStringLiteral("{\"id\" : \"x\"}")}})),
              errSecSuccess);

    const auto [status, attrs] = read(kc, QStringLiteral("alice"), sync());
    ASSERT_EQ(status, errSecSuccess);
    EXPECT_EQ(attrs.value(kSecClass).toString(), kSecClassGenericPassword);
    EXPECT_EQ(attrs.value(kSecAttrService).toString(), service);
    EXPECT_EQ(attrs.value(kSecAttrAccessGroup).toString(), group);
    // The synchronizable flag must come back as a real bool, not as a number or text, even though
    // the sealing tests store it as 1 or 0.
    EXPECT_EQ(attrs.value(kSecAttrSynchronizable).metaType().id(), QMetaType::Bool);
    EXPECT_EQ(attrs.value(kSecAttrSynchronizable).toBool(), sync());
    EXPECT_EQ(attrs.value(kSecAttrAccount).toString(), QStringLiteral("alice"));
    EXPECT_EQ(attrs.value(kSecAttrGeneric).toByteArray(), QByteArray("Orvane"));
    EXPECT_EQ(attrs.value(kSecAttrLabel).toString(), QStringLiteral("Example (alice)"));
    EXPECT_EQ(attrs.value(kSecAttrDescription).toString(), QStringLiteral("desc"));
    // A comment that is valid text comes back as a QString. CommentThatIsNotTextComesBackAsBytes
    // covers the other case.
    EXPECT_EQ(attrs.value(kSecAttrComment).metaType().id(), QMetaType::QString);
    EXPECT_EQ(attrs.value(kSecAttrComment).toString(), QStringLiteral("{\"id\" : \"x\"}"));
    EXPECT_EQ(attrs.value(kSecValueData).toByteArray(), secret);

    // Data alone comes back as bytes; attributes alone carry no data.
    QVariant data;
    // With no match limit and only data requested, the result is the bare QByteArray rather than a
    // map.
    ASSERT_EQ(SecItemCopyMatching(kc, with(item(QStringLiteral("alice"), sync()), {{kSecReturnData, true}}), &data),
              errSecSuccess);
    EXPECT_EQ(data.toByteArray(), secret);
    QVariant only;
    ASSERT_EQ(
        SecItemCopyMatching(kc, with(item(QStringLiteral("alice"), sync()), {{kSecReturnAttributes, true}}), &only),
        errSecSuccess);
    EXPECT_FALSE(only.toMap().contains(kSecValueData));
}

TEST_P(SecItemScopes, AbsentAttributesStayAbsentAndEmptyValueStaysPresent)
{
    // An explicitly empty value is stored, unlike the attributes left out of this add.
    ASSERT_EQ(SecItemAdd(kc, with(item(QStringLiteral("bare"), sync()), {{kSecValueData, QByteArray()}})),
              errSecSuccess);
    const auto [status, attrs] = read(kc, QStringLiteral("bare"), sync());
    ASSERT_EQ(status, errSecSuccess);
    // Attributes the add never set are left out of the map, not reported as empty strings.
    EXPECT_FALSE(attrs.contains(kSecAttrComment));
    EXPECT_FALSE(attrs.contains(kSecAttrLabel));
    EXPECT_FALSE(attrs.contains(kSecAttrGeneric));
    // The empty value still comes back under kSecValueData, so "present but empty" is distinct
    // from "absent".
    ASSERT_TRUE(attrs.contains(kSecValueData));
    EXPECT_TRUE(attrs.value(kSecValueData).toByteArray().isEmpty());
}

// Identity here is class, service, access group, synchronizable and account. The generic attribute
// only filters searches and never tells two items apart.
TEST_P(SecItemScopes, IdentityDecidesDuplicatesAndGenericOnlyFilters)
{
    const QString a = QStringLiteral("alice");
    // The add helper gives every item the label "<account> label" and no generic value. Later
    // checks rely on both facts.
    ASSERT_EQ(add(kc, a, sync(), "one"), errSecSuccess);
    EXPECT_EQ(add(kc, a, sync(), "two"), errSecDuplicateItem);
    // A different generic value is still the same item.
    EXPECT_EQ(SecItemAdd(kc, with(item(a, sync()), {{kSecAttrGeneric, QByteArray("other")}})), errSecDuplicateItem);
    // Any other identity attribute makes another item.
    EXPECT_EQ(SecItemAdd(kc, with(item(a, sync()), {{kSecAttrService, QStringLiteral("other.service")}})),
              errSecSuccess);
    EXPECT_EQ(SecItemAdd(kc, with(item(a, sync()), {{kSecAttrAccessGroup, QStringLiteral("other.group")}})),
              errSecSuccess);
    // The same account in the other keychain is a separate item, so this add does not collide.
    EXPECT_EQ(add(kc, a, !sync(), "other keychain"), errSecSuccess);
    // None of the adds that made other items touched the original, which still holds "one".
    EXPECT_EQ(read(kc, a, sync()).second.value(kSecValueData).toByteArray(), QByteArray("one"));

    // Generic narrows a search: items without it, or with another value, are not seen.
    QVariant result;
    // The stored item has no generic value, so asking for "Orvane" matches nothing.
    EXPECT_EQ(SecItemCopyMatching(kc, with(item(a, sync()), {{kSecAttrGeneric, QByteArray("Orvane")}}), &result),
              errSecItemNotFound);
}

// Items are added as c, a, b. Updating c must not move it to the end, so the listing order
// reflects when each item was first added.
TEST_P(SecItemScopes, ListingKeepsInsertionOrderThroughUpdates)
{
    for (const char* name : {"c", "a", "b"})
        ASSERT_EQ(add(kc, QString::fromLatin1(name), sync(), "v"), errSecSuccess);
    ASSERT_EQ(SecItemUpdate(kc, item(QStringLiteral("c"), sync()), {{kSecValueData, QByteArray("changed")}}),
              errSecSuccess);
    EXPECT_EQ(accounts(kc, sync()), (QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));
    // Every add went to the keychain under test, so the other keychain lists nothing.
    EXPECT_TRUE(accounts(kc, !sync()).isEmpty());

    QVariant result;
    // A listing that finds nothing returns errSecItemNotFound, not success with an empty list.
    EXPECT_EQ(SecItemCopyMatching(kc, with(item({}, !sync()), {{kSecMatchLimit, kSecMatchLimitAll}}), &result),
              errSecItemNotFound);
}

TEST_P(SecItemScopes, UpdateChangesOnlyWhatItNames)
{
    const QString a = QStringLiteral("alice");
    ASSERT_EQ(add(kc, a, sync(), "old", QStringLiteral("old comment")), errSecSuccess);
    // Only the data is named, so the comment and the helper's label must survive unchanged.
    ASSERT_EQ(SecItemUpdate(kc, item(a, sync()), {{kSecValueData, QByteArray("new")}}), errSecSuccess);
    auto attrs = read(kc, a, sync()).second;
    EXPECT_EQ(attrs.value(kSecValueData).toByteArray(), QByteArray("new"));
    EXPECT_EQ(attrs.value(kSecAttrComment).toString(), QStringLiteral("old comment"));
    EXPECT_EQ(attrs.value(kSecAttrLabel).toString(), QStringLiteral("alice label"));

    // An empty comment overwrites the old one with empty text. It is not ignored, and it does not
    // remove the value.
    ASSERT_EQ(SecItemUpdate(kc, item(a, sync()), {{kSecAttrComment, QStringLiteral("")}}), errSecSuccess);
    attrs = read(kc, a, sync()).second;
    EXPECT_EQ(attrs.value(kSecAttrComment).toString(), QString());
    EXPECT_EQ(attrs.value(kSecValueData).toByteArray(), QByteArray("new"));

    // Updating an identity that matches no item reports errSecItemNotFound and creates nothing.
    EXPECT_EQ(SecItemUpdate(kc, item(QStringLiteral("nobody"), sync()), {{kSecValueData, QByteArray("x")}}),
              errSecItemNotFound);
}

TEST_P(SecItemScopes, UpdateOntoAnotherItemsIdentityChangesNothing)
{
    ASSERT_EQ(add(kc, QStringLiteral("a"), sync(), "va"), errSecSuccess);
    ASSERT_EQ(add(kc, QStringLiteral("b"), sync(), "vb"), errSecSuccess);
    // Renaming a onto b's account collides with b. The data change bundled into the same update is
    // not applied either.
    EXPECT_EQ(SecItemUpdate(kc, item(QStringLiteral("a"), sync()),
                            {{kSecAttrAccount, QStringLiteral("b")}, {kSecValueData, QByteArray("lost?")}}),
              errSecDuplicateItem);
    EXPECT_EQ(read(kc, QStringLiteral("a"), sync()).second.value(kSecValueData).toByteArray(), QByteArray("va"));
    EXPECT_EQ(read(kc, QStringLiteral("b"), sync()).second.value(kSecValueData).toByteArray(), QByteArray("vb"));

    // Renaming re-seals the item under its new identity.
    ASSERT_EQ(SecItemUpdate(kc, item(QStringLiteral("a"), sync()), {{kSecAttrAccount, QStringLiteral("c")}}),
              errSecSuccess);
    EXPECT_EQ(read(kc, QStringLiteral("c"), sync()).second.value(kSecValueData).toByteArray(), QByteArray("va"));
}

// The tests' batch write, as another device's: over whatever the items hold, but all or none.
TEST_P(SecItemScopes, TheSetupsUpdateEachMakesAllOrNone)
{
    // Each item starts with the other's eventual comment, so the last batch below exchanges the
    // two comments.
    ASSERT_EQ(add(kc, QStringLiteral("a"), sync(), "va", QStringLiteral("row 0")), errSecSuccess);
    ASSERT_EQ(add(kc, QStringLiteral("b"), sync(), "vb", QStringLiteral("row 1")), errSecSuccess);
    const auto comment = [&](const char* account) {
        return read(kc, QString::fromLatin1(account), sync()).second.value(kSecAttrComment).toString();
    };
    // rewrite pairs one item's identity with a change to its comment, which is the shape
    // updateEach takes.
    const auto rewrite = [&](const char* account, const char* text) {
        return std::pair{item(QString::fromLatin1(account), sync()),
                         QVariantMap{{kSecAttrComment, QString::fromLatin1(text)}}};
    };

    // The second names no item, so the first is not kept either.
    EXPECT_EQ(keychainSetup::updateEach(kc, {rewrite("a", "row 1"), rewrite("nobody", "row 0")}), errSecItemNotFound);
    // a still reads "row 0". The first pair's write was undone once the second pair found no item.
    EXPECT_EQ(comment("a"), QStringLiteral("row 0"));
    // Moves and mixed keychains are refused before anything is written.
    EXPECT_EQ(keychainSetup::updateEach(kc, {rewrite("a", "row 1"),
                                             {item(QStringLiteral("b"), sync()), {{kSecAttrSynchronizable, !sync()}}}}),
              errSecParam);
    // A batch that would move b to the other keychain is rejected as a whole, so a's change is
    // also absent.
    EXPECT_EQ(comment("a"), QStringLiteral("row 0"));

    // Each pair is applied over what the items currently hold, so exchanging the two comments
    // works in one batch.
    EXPECT_EQ(keychainSetup::updateEach(kc, {rewrite("a", "row 1"), rewrite("b", "row 0")}), errSecSuccess);
    EXPECT_EQ(comment("a"), QStringLiteral("row 1"));
    EXPECT_EQ(comment("b"), QStringLiteral("row 0"));
}

TEST_P(SecItemScopes, DeleteRemovesMatchesAndReportsWhatIsMissing)
{
    for (const char* name : {"a", "b", "c"})
        ASSERT_EQ(add(kc, QString::fromLatin1(name), sync(), "v"), errSecSuccess);
    // Deleting an identity a second time finds nothing and returns errSecItemNotFound.
    EXPECT_EQ(SecItemDelete(kc, item(QStringLiteral("b"), sync())), errSecSuccess);
    EXPECT_EQ(SecItemDelete(kc, item(QStringLiteral("b"), sync())), errSecItemNotFound);
    // With no account and kSecMatchLimitOne, only one of the remaining a and c is removed. The
    // check that c remains shows it was a, the first in listing order.
    EXPECT_EQ(SecItemDelete(kc, with(item({}, sync()), {{kSecMatchLimit, kSecMatchLimitOne}})), errSecSuccess);
    EXPECT_EQ(accounts(kc, sync()), QStringList{QStringLiteral("c")});
    // With no limit, the delete removes every item that matches, here the last one, c.
    EXPECT_EQ(SecItemDelete(kc, item({}, sync())), errSecSuccess);
    EXPECT_TRUE(accounts(kc, sync()).isEmpty());
}

TEST_P(SecItemScopes, CommentThatIsNotTextComesBackAsBytes)
{
    // The explicit length 10 covers the two leading bytes plus " comment". Those leading bytes
    // keep the comment from being valid UTF-8.
    const QByteArray notUtf8("\xff\xfe comment", 10);
    ASSERT_EQ(SecItemAdd(kc, with(item(QStringLiteral("a"), sync()), {{kSecAttrComment, notUtf8}})), errSecSuccess);
    const auto attrs = read(kc, QStringLiteral("a"), sync()).second;
    // A comment that is not valid text comes back as QByteArray rather than a lossy QString.
    EXPECT_EQ(attrs.value(kSecAttrComment).metaType().id(), QMetaType::QByteArray);
    EXPECT_EQ(attrs.value(kSecAttrComment).toByteArray(), notUtf8);
}

// The scope keeps one snapshot. Reads inside it see the database as the scope first saw it until
// the keychain writes, and the scope's end drops the snapshot.
TEST_P(SecItemScopes, ReadScopeKeepsOneSnapshotUntilAWriteOrItsEnd)
{
    const QString alice = QStringLiteral("alice");
    const QString bob = QStringLiteral("bob");
    const QString carol = QStringLiteral("carol");
    ASSERT_EQ(add(kc, alice, sync(), "a"), errSecSuccess);
    ASSERT_EQ(add(kc, bob, sync(), "b"), errSecSuccess);
    const QString db = (sync() ? device.cloud() : device.home()) + QStringLiteral("/keychain.db");
    {
        const SecItemReadScope scope(kc);
        EXPECT_EQ(accounts(kc, sync()), (QStringList{alice, bob}));
        // This delete goes through a separate SQLite connection, so the keychain only sees it once
        // its snapshot ends.
        rawExec(db, "DELETE FROM items WHERE account = 'bob'");
        // The listing's items stay readable while the scope lives, even when another process removed one.
        EXPECT_EQ(read(kc, bob, sync()).second.value(kSecValueData).toByteArray(), QByteArray("b"));
        // A write of our own goes through and ends the snapshot.
        EXPECT_EQ(add(kc, carol, sync(), "c"), errSecSuccess);
        // Our own add ended the snapshot. The outside delete of bob now shows even before the
        // scope closes.
        EXPECT_EQ(read(kc, bob, sync()).first, errSecItemNotFound);
        EXPECT_EQ(accounts(kc, sync()), (QStringList{alice, carol}));
    }
    // Once the scope ends, others' changes show at once.
    rawExec(db, "DELETE FROM items WHERE account = 'alice'");
    // Outside any scope, each read sees the database as it stands now.
    EXPECT_EQ(read(kc, alice, sync()).first, errSecItemNotFound);
    EXPECT_EQ(accounts(kc, sync()), (QStringList{carol}));
}

TEST_P(SecItemScopes, ReadsAfterAListingInAScopeAnswerAsReadsWithoutOne)
{
    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    ASSERT_EQ(add(kc, a, sync(), "secret-a", QStringLiteral("{\"id\" : \"x\"}")), errSecSuccess);
    ASSERT_EQ(add(kc, b, sync(), "secret-b", QStringLiteral("comment b")), errSecSuccess);
    const QString db = (sync() ? device.cloud() : device.home()) + QStringLiteral("/keychain.db");
    // Only b's value seal is damaged, so queries on a keep their normal answers and the "tampered
    // item" query records b's failing status.
    flipByte(db, "value", 21, "b");

    auto query = [&](const QString& account, std::initializer_list<std::pair<QString, QVariant>> more) {
        return with(item(account, sync()), more);
    };
    // The queries vary what is returned, the filters, and the match limit. They also include a
    // damaged item and a missing account, so both failure and success statuses are compared.
    const std::vector<std::pair<const char*, QVariantMap>> queries = {
        {"whole item",
         query(a, {{kSecMatchLimit, kSecMatchLimitOne}, {kSecReturnAttributes, true}, {kSecReturnData, true}})},
        {"data only", query(a, {{kSecReturnData, true}})},
        {"attributes only", query(a, {{kSecReturnAttributes, true}})},
        {"nothing returned", query(a, {})},
        {"tampered item", query(b, {{kSecReturnAttributes, true}, {kSecReturnData, true}})},
        {"matching label", query(a, {{kSecAttrLabel, QStringLiteral("a label")}, {kSecReturnData, true}})},
        {"other label", query(a, {{kSecAttrLabel, QStringLiteral("other")}, {kSecReturnData, true}})},
        {"other generic", query(a, {{kSecAttrGeneric, QByteArray("x")}, {kSecReturnData, true}})},
        {"all of one account", query(a, {{kSecMatchLimit, kSecMatchLimitAll}, {kSecReturnAttributes, true}})},
        {"missing account", query(QStringLiteral("zzz"), {{kSecReturnData, true}})},
    };
    // Each call records both the status and the result, so a difference in either one is caught.
    auto answers = [&] {
        std::vector<std::pair<OSStatus, QVariant>> out;
        for (const auto& [name, q] : queries) {
            QVariant result;
            const OSStatus status = SecItemCopyMatching(kc, q, &result);
            out.emplace_back(status, result);
        }
        return out;
    };
    // The reference answers are taken with no scope open.
    const auto expected = answers();
    ASSERT_EQ(expected.front().first, errSecSuccess);
    {
        const SecItemReadScope scope(kc);
        // The listing inside the scope leaves out the damaged b. Its reads below must still answer
        // as unscoped reads do.
        ASSERT_EQ(accounts(kc, sync()), QStringList{a});
        const auto got = answers();
        for (size_t i = 0; i < queries.size(); ++i) {
            EXPECT_EQ(got[i].first, expected[i].first) << queries[i].first;
            EXPECT_EQ(got[i].second, expected[i].second) << queries[i].first;
        }
        // A write of our own is seen by the next read, not the value the listing opened.
        ASSERT_EQ(SecItemUpdate(kc, item(a, sync()), {{kSecValueData, QByteArray("changed")}}), errSecSuccess);
        // After our own update, the read returns the new value, not a value held over from the
        // listing.
        EXPECT_EQ(read(kc, a, sync()).second.value(kSecValueData).toByteArray(), QByteArray("changed"));
    }
}

// The typed KeychainItem listing must agree with the dictionary listing item for item and field by
// field, including its status.
TEST_P(SecItemScopes, ItemListingGivesWhatTheDictionaryListingGives)
{
    const QVariantMap all = with(
        item({}, sync()), {{kSecMatchLimit, kSecMatchLimitAll}, {kSecReturnAttributes, true}, {kSecReturnData, true}});
    // The ASSERTs here return only from the lambda. compare can then run again at each later stage
    // of the test.
    auto compare = [&](OSStatus expectedStatus) {
        QVariant dictionaries;
        std::vector<KeychainItem> items;
        const OSStatus status = SecItemCopyMatching(kc, all, &dictionaries);
        ASSERT_EQ(status, expectedStatus);
        // Both calls run the same query, so they must end with the same status.
        ASSERT_EQ(SecItemCopyMatchingItems(kc, all, items), status);
        if (status != errSecSuccess)
            return;
        const QVariantList list = dictionaries.toList();
        ASSERT_EQ(items.size(), size_t(list.size()));
        for (size_t i = 0; i < items.size(); ++i) {
            const QVariantMap d = list[qsizetype(i)].toMap();
            const KeychainItem& it = items[i];
            EXPECT_EQ(it.account, d.value(kSecAttrAccount).toString());
            // A missing label becomes an empty string on both sides. A present one must match
            // exactly.
            EXPECT_EQ(it.label.value_or(QString()), d.value(kSecAttrLabel).toString());
            EXPECT_EQ(it.synchronizable, d.value(kSecAttrSynchronizable).toBool());
            EXPECT_EQ(it.comment.has_value(), d.contains(kSecAttrComment));
            EXPECT_EQ(it.comment.value_or(QByteArray()), d.value(kSecAttrComment).toByteArray());
            // The typed value is an optional. Every item the listing returns here has its value
            // opened.
            EXPECT_EQ(it.value, std::optional(d.value(kSecValueData).toByteArray()));
        }
    };
    // An empty keychain gives errSecItemNotFound from both listings.
    compare(errSecItemNotFound);
    ASSERT_EQ(add(kc, QStringLiteral("a"), sync(), "secret-a", QStringLiteral("comment a")), errSecSuccess);
    ASSERT_EQ(add(kc, QStringLiteral("b"), sync(), "secret-b"), errSecSuccess);
    const QString db = (sync() ? device.cloud() : device.home()) + QStringLiteral("/keychain.db");
    // After b's value is damaged, both listings still succeed and leave b out, which is why their
    // sizes still agree.
    flipByte(db, "value", 21, "b");
    compare(errSecSuccess);
    // The one that does not open is named, with nothing of what is sealed.
    std::vector<KeychainItem> items;
    std::vector<KeychainItem> unreadable;
    // The optional output names items that failed to open, apart from those returned.
    ASSERT_EQ(SecItemCopyMatchingItems(kc, all, items, &unreadable), errSecSuccess);
    ASSERT_EQ(unreadable.size(), 1U);
    EXPECT_EQ(unreadable.front().account, QStringLiteral("b"));
    EXPECT_EQ(unreadable.front().synchronizable, sync());
    // An unreadable entry carries only its identity: no value and no comment.
    EXPECT_FALSE(unreadable.front().value || unreadable.front().comment);
    flipByte(db, "value", 21, "a");
    // With a damaged too, no item opens, and both listings report errSecDecode instead of an empty
    // success.
    compare(errSecDecode);
    // The typed listing accepts only listing queries, so kSecMatchLimitOne is refused with
    // errSecParam.
    EXPECT_EQ(SecItemCopyMatchingItems(kc, with(item({}, sync()), {{kSecMatchLimit, kSecMatchLimitOne}}), items),
              errSecParam);
}

TEST(SecItemMoves, FlippingSynchronizableMovesTheWholeItem)
{
    TempDevice device;
    Keychain& kc = device.keychain();
    const QString a = QStringLiteral("alice");
    // Every optional attribute is set, so the move below can be checked to carry all of them.
    ASSERT_EQ(SecItemAdd(kc, with(item(a, true), {{kSecValueData, QByteArray("secret")},
                                                  {kSecAttrGeneric, QByteArray("Orvane")},
                                                  {kSecAttrLabel, QStringLiteral("L")},
                                                  {kSecAttrDescription, QStringLiteral("D")},
                                                  {kSecAttrComment, QStringLiteral("C")}})),
              errSecSuccess);
    const QVariantMap before = read(kc, a, true).second;

    // The new attributes equal the old identity except for synchronizable, so this update moves
    // the item into the other keychain.
    ASSERT_EQ(SecItemUpdate(kc, item(a, true), item(a, false)), errSecSuccess);
    EXPECT_EQ(read(kc, a, true).first, errSecItemNotFound);
    QVariantMap after = read(kc, a, false).second;
    EXPECT_EQ(after.value(kSecAttrSynchronizable).toBool(), false);
    // Restoring the flag on the copy makes any other difference from before show up in the map
    // comparison.
    after.insert(kSecAttrSynchronizable, true);
    EXPECT_EQ(after, before);

    // And back again.
    ASSERT_EQ(SecItemUpdate(kc, item(a, false), item(a, true)), errSecSuccess);
    EXPECT_EQ(read(kc, a, true).second, before);
    // Moving back leaves nothing behind in the local keychain.
    EXPECT_TRUE(accounts(kc, false).isEmpty());
}

TEST(SecItemMoves, MoveOntoAnExistingItemOrOfAMissingOneChangesNothing)
{
    TempDevice device;
    Keychain& kc = device.keychain();
    const QString a = QStringLiteral("alice");
    ASSERT_EQ(add(kc, a, true, "cloud"), errSecSuccess);
    ASSERT_EQ(add(kc, a, false, "local"), errSecSuccess);
    // The local item already has that identity, so the move is refused, and both items keep their
    // values below.
    EXPECT_EQ(SecItemUpdate(kc, item(a, true), item(a, false)), errSecDuplicateItem);
    EXPECT_EQ(read(kc, a, true).second.value(kSecValueData).toByteArray(), QByteArray("cloud"));
    EXPECT_EQ(read(kc, a, false).second.value(kSecValueData).toByteArray(), QByteArray("local"));
    // Moving an identity with no item reports errSecItemNotFound and creates nothing in either
    // keychain.
    EXPECT_EQ(SecItemUpdate(kc, item(QStringLiteral("nobody"), true), item(QStringLiteral("nobody"), false)),
              errSecItemNotFound);
}

TEST(SecItemAccounts, EveryDeviceOfTheAccountSeesTheSynchronizableItems)
{
    TempDevice first;
    ASSERT_EQ(add(first.keychain(), QStringLiteral("shared"), true, "s"), errSecSuccess);
    ASSERT_EQ(add(first.keychain(), QStringLiteral("mine"), false, "m"), errSecSuccess);

    // The second device shares the first one's synchronizable keychain but not its local one, as
    // the reads below show.
    TempDevice second(first, 0);
    Keychain& kc = second.keychain();
    EXPECT_EQ(read(kc, QStringLiteral("shared"), true).second.value(kSecValueData).toByteArray(), QByteArray("s"));
    EXPECT_TRUE(accounts(kc, false).isEmpty());
    ASSERT_EQ(add(kc, QStringLiteral("from second"), true, "2"), errSecSuccess);

    // The first device lists the second's addition after its own, in the order the items were
    // added.
    EXPECT_EQ(accounts(first.keychain(), true), (QStringList{QStringLiteral("shared"), QStringLiteral("from second")}));
}

TEST(SecItemAccounts, WithoutACloudAccountSynchronizableItemsAreRefused)
{
    // A device built without a cloud account has no synchronizable keychain, so every
    // synchronizable call below fails with errSecNoSuchKeychain.
    TempDevice device(false);
    Keychain& kc = device.keychain();
    EXPECT_EQ(add(kc, QStringLiteral("a"), true, "v"), errSecNoSuchKeychain);
    EXPECT_EQ(read(kc, QStringLiteral("a"), true).first, errSecNoSuchKeychain);
    EXPECT_EQ(SecItemDelete(kc, item(QStringLiteral("a"), true)), errSecNoSuchKeychain);
    ASSERT_EQ(add(kc, QStringLiteral("a"), false, "v"), errSecSuccess);
    // Moving a local item into the missing keychain is refused, and the local item stays readable.
    EXPECT_EQ(SecItemUpdate(kc, item(QStringLiteral("a"), false), item(QStringLiteral("a"), true)),
              errSecNoSuchKeychain);
    EXPECT_EQ(read(kc, QStringLiteral("a"), false).second.value(kSecValueData).toByteArray(), QByteArray("v"));
    // A query that is not understood says so before the missing keychain is looked for.
    EXPECT_EQ(SecItemAdd(kc, with(item(QStringLiteral("b"), true), {{QStringLiteral("nope"), true}})), errSecParam);
    // Parameter checks run before the keychain is looked up, so a numeric account gives
    // errSecParam rather than errSecNoSuchKeychain.
    EXPECT_EQ(SecItemUpdate(kc, item(QStringLiteral("a"), true), {{kSecAttrAccount, 7}}), errSecParam);
    std::vector<KeychainItem> items;
    EXPECT_EQ(SecItemCopyMatchingItems(kc, with(item({}, true), {{kSecMatchLimit, kSecMatchLimitOne}}), items),
              errSecParam);
}

// Queries the stand-in cannot honour are refused with errSecParam, never guessed at.
enum class Op { add, search, update, remove };
// Each value names one way a query is malformed. The table below pairs each with the call that
// receives it.
enum class Bad {
    omitClass,
    otherClass,
    syncAsText,
    syncAsNumber,
    accountAsNumber,
    unknownKey,
    nearMissKey,
    commentInSearch,
    dataInSearch,
    limitOther,
    returnAsText,
    limitInAdd
};
struct ParamRow
{
    const char* name;
    ORVANE_ROW_NAME(ParamRow)
    Op op;
    Bad bad;
};
// The comment and the value data cannot be searched on. Including either in a search is refused
// rather than ignored.
constexpr ParamRow paramRows[] = {
    {"AddWithoutClass", Op::add, Bad::omitClass},
    {"SearchWithInternetPasswordClass", Op::search, Bad::otherClass},
    {"DeleteWithSynchronizableAny", Op::remove, Bad::syncAsText},
    {"SearchWithSynchronizableNumber", Op::search, Bad::syncAsNumber},
    {"UpdateWithNumericAccount", Op::update, Bad::accountAsNumber},
    {"AddWithUnknownKey", Op::add, Bad::unknownKey},
    {"SearchWithKeyOneLetterOffAKnownOne", Op::search, Bad::nearMissKey},
    {"SearchByComment", Op::search, Bad::commentInSearch},
    {"SearchByData", Op::search, Bad::dataInSearch},
    {"SearchWithNumericLimit", Op::search, Bad::limitOther},
    {"SearchReturnDataAsText", Op::search, Bad::returnAsText},
    {"AddWithMatchLimit", Op::add, Bad::limitInAdd},
};

class SecItemParams : public ::testing::TestWithParam<ParamRow>
{
protected:
    TempDevice device;
    Keychain& kc = device.keychain();
};

// The test starts from one stored local item, damages the query as the row says, and runs the
// row's call. It then checks the status and that the stored items are unchanged.
TEST_P(SecItemParams, AreRefusedAndChangeNothing)
{
    ASSERT_EQ(add(kc, QStringLiteral("a"), false, "v"), errSecSuccess);
    // Each case damages a correct identity, so the one listed change is the only thing wrong with
    // the query.
    QVariantMap q = item(QStringLiteral("a"), false);
    switch (GetParam().bad) {
    case Bad::omitClass:
        q.remove(kSecClass);
        break;
    case Bad::otherClass:
        q.insert(kSecClass, QStringLiteral("inet"));
        break;
    case Bad::syncAsText:
        // The text value for synchronizable is refused. Only a real bool is accepted.
        q.insert(kSecAttrSynchronizable, QStringLiteral("syna"));
        break;
    case Bad::syncAsNumber:
        q.insert(kSecAttrSynchronizable, 1);
        break;
    case Bad::accountAsNumber:
        q.insert(kSecAttrAccount, 7);
        break;
    case Bad::unknownKey:
        q.insert(QStringLiteral("nope"), true);
        break;
    case Bad::nearMissKey:
        // This key is close to a real attribute name. It must be refused, not treated as the
        // near-identical key.
        q.insert(QStringLiteral("acce"), QStringLiteral("a"));
        break;
    case Bad::commentInSearch:
        q.insert(kSecAttrComment, QStringLiteral("c"));
        break;
    case Bad::dataInSearch:
        q.insert(kSecValueData, QByteArray("v"));
        break;
    case Bad::limitOther:
        // The match limit takes only the named constants, never a count.
        q.insert(kSecMatchLimit, 5);
        break;
    case Bad::returnAsText:
        q.insert(kSecReturnData, QStringLiteral("yes"));
        break;
    case Bad::limitInAdd:
        // A match limit has no meaning for an add, so including one is refused.
        q.insert(kSecMatchLimit, kSecMatchLimitOne);
        break;
    }
    QVariant result;
    OSStatus status = errSecSuccess;
    switch (GetParam().op) {
    case Op::add:
        // The add uses the account "new", so an add that wrongly succeeded would show up in the
        // final listing.
        status = SecItemAdd(kc, with(q, {{kSecAttrAccount, QStringLiteral("new")}}));
        break;
    case Op::search:
        status = SecItemCopyMatching(kc, q, &result);
        break;
    case Op::update:
        // For an update, the damaged map is the set of changes applied to the good item a.
        status = SecItemUpdate(kc, item(QStringLiteral("a"), false), q);
        break;
    case Op::remove:
        status = SecItemDelete(kc, q);
        break;
    }
    EXPECT_EQ(status, errSecParam);
    // The final listing shows that no refused call added, removed or renamed anything.
    EXPECT_EQ(accounts(kc, false), QStringList{QStringLiteral("a")});
}

// Each instance is named after its row, for example SearchByComment.
INSTANTIATE_TEST_SUITE_P(Queries, SecItemParams, ::testing::ValuesIn(paramRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
