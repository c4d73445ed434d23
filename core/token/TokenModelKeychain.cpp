// The token's keychain operations, kept beside the keychain store they build on.
#include "core/common/StringExt.h"
#include "core/storage/KeychainWrapper.h"
#include "core/token/TokenModel.h"
#include "platform/keychain/SecItem.h"

namespace {

KeychainWrapper storeFor(const TokenModel& token)
{
    KeychainWrapper store;
    store.syncKeychainItems = token.Synchronizable == 1;
    return store;
}

QString keychainLabel(const TokenModel& token)
{
    // Built from the trimmed names: issuer " Acme " and account "dave " give "Acme (dave)".
    return StringExt::trimmed(token.Issuer) + QStringLiteral(" (") + StringExt::trimmed(token.Username) +
           QLatin1Char(')');
}

} // namespace

bool TokenModel::addToKeychain(qint64 rowIndex)
{
    // Only a positive index replaces RowIndex; 0 or a negative value keeps the one already set.
    if (rowIndex > 0)
        RowIndex = rowIndex;
    return storeFor(*this).addItem(Secret, TokenID, keychainLabel(*this), jsonText(false), QString());
}

bool TokenModel::updateInKeychain()
{
    return storeFor(*this).updateItem(Secret, TokenID, keychainLabel(*this), jsonText(false));
}

bool TokenModel::deleteFromKeychain()
{
    // A token without an id is refused before any keychain call.
    if (TokenID.isEmpty())
        return false;
    const OSStatus status = SecItemDelete(storeFor(*this).baseQuery(TokenID, KeychainScope::configured));
    // An item already gone counts as deleted, so a second delete of the same token still returns
    // true.
    return status == errSecSuccess || status == errSecItemNotFound;
}
