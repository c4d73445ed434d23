/*
 * Test helpers that write a keychain straight through the SecItem calls. Token-level helpers
 * choose the store from the token's Synchronizable flag and hand over to the item-level ones.
 * Those address an item by account in the store's configured scope, or in an explicit scope for
 * moves. updateEach reads every item first and only then submits one batch whose rewrites all
 * apply, so a missing item stops it before any write.
 */
#include "tests/support/KeychainSetup.h"

#include "platform/keychain/SecItem.h"

namespace keychainSetup {

namespace {

KeychainWrapper storeFor(const TokenKeychain& tokens, const TokenModel& token)
{
    // Whether Synchronizable equals 1 is what scoped() receives, so the token's own flag chooses
    // the store.
    return tokens.store().scoped(token.Synchronizable == 1);
}

bool move(const KeychainWrapper& store, const QString& account, KeychainScope from, KeychainScope to)
{
    if (account.isEmpty())
        return false;
    // The destination query doubles as the attribute changes, which rewrites the item's scope from
    // `from` to `to`.
    return SecItemUpdate(store.keychain(), store.baseQuery(account, from), store.baseQuery(account, to)) ==
           errSecSuccess;
}

} // namespace

bool addToKeychain(const TokenKeychain& tokens, TokenModel& token, qint64 rowIndex)
{
    // A rowIndex of 0 or below leaves the token's own RowIndex in place.
    if (rowIndex > 0)
        token.RowIndex = rowIndex;
    // Only a fresh write counts; every other Write result gives false.
    return tokens.add(token) == TokenKeychain::Write::written;
}

bool updateInKeychain(const TokenKeychain& tokens, const TokenModel& token)
{
    return updateItem(storeFor(tokens, token), token.Secret, token.TokenID, TokenKeychain::keychainLabel(token),
                      token.jsonText(false));
}

bool deleteFromKeychain(const TokenKeychain& tokens, const TokenModel& token, bool* found)
{
    if (found)
        *found = false;
    if (token.TokenID.isEmpty())
        return false;
    return deleteItem(storeFor(tokens, token), token.TokenID, found);
}

bool updateItem(const KeychainWrapper& store, const QString& value, const QString& account, const QString& label,
                const QString& comment)
{
    if (account.isEmpty())
        return false;
    // The value and the store's description are always written. Label and comment go in only when
    // non-empty, so empty ones leave the stored values.
    QVariantMap changes{{kSecValueData, value.toUtf8()}, {kSecAttrDescription, store.itemDescription}};
    if (!label.isEmpty())
        changes.insert(kSecAttrLabel, label);
    if (!comment.isEmpty())
        changes.insert(kSecAttrComment, comment);
    return SecItemUpdate(store.keychain(), store.baseQuery(account, KeychainScope::configured), changes) ==
           errSecSuccess;
}

bool updateComment(const KeychainWrapper& store, const QString& account, const QString& comment)
{
    if (account.isEmpty())
        return false;
    return SecItemUpdate(store.keychain(), store.baseQuery(account, KeychainScope::configured),
                         {{kSecAttrComment, comment}}) == errSecSuccess;
}

bool deleteItem(const KeychainWrapper& store, const QString& account, bool* found)
{
    if (found)
        *found = false;
    if (account.isEmpty())
        return false;
    const OSStatus status = SecItemDelete(store.keychain(), store.baseQuery(account, KeychainScope::configured));
    if (found)
        *found = status == errSecSuccess;
    // Any status other than success or not-found is a failure.
    return status == errSecSuccess || status == errSecItemNotFound;
}

bool moveToLocal(const KeychainWrapper& store, const QString& account)
{
    return move(store, account, KeychainScope::cloud, KeychainScope::local);
}

bool moveToICloud(const KeychainWrapper& store, const QString& account)
{
    return move(store, account, KeychainScope::local, KeychainScope::cloud);
}

OSStatus updateEach(Keychain& keychain, const QList<std::pair<QVariantMap, QVariantMap>>& updates)
{
    QList<std::pair<QVariantMap, SecItemRewrite>> rewrites;
    for (const auto& [query, attributes] : updates) {
        const QVariant synchronizable = attributes.value(kSecAttrSynchronizable);
        // Attributes whose kSecAttrSynchronizable differs from the query's would move the item, so
        // the whole batch is refused before anything is read.
        if (synchronizable.isValid() && synchronizable.toBool() != query.value(kSecAttrSynchronizable).toBool())
            return errSecParam;
        // The conditional batch leaves out an item that is not there; this one writes all or none.
        QVariant stored;
        QVariantMap read = query;
        read.insert(kSecReturnAttributes, true);
        // Reads each item with its attributes. The first status that is not success,
        // errSecItemNotFound included, returns before any write.
        if (const OSStatus status = SecItemCopyMatching(keychain, read, &stored); status != errSecSuccess)
            return status;
        // Each rewrite ignores what is stored and always returns the given attributes.
        rewrites.append({query, [attributes](const QVariantMap&) { return std::optional(attributes); }});
    }
    return SecItemUpdateEachIf(keychain, rewrites);
}

} // namespace keychainSetup
