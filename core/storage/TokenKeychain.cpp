#include "core/storage/TokenKeychain.h"

#include "core/common/StringExt.h"

KeychainWrapper TokenKeychain::storeFor(const TokenModel& token) const
{
    return m_store.scoped(token.Synchronizable == 1);
}

QString TokenKeychain::keychainLabel(const TokenModel& token)
{
    return StringExt::trimmed(token.Issuer) + QStringLiteral(" (") + StringExt::trimmed(token.Username) +
           QLatin1Char(')');
}

bool TokenKeychain::hasKeychain(bool synchronizable) const
{
    return m_store.keychain().folder(synchronizable).has_value();
}

bool TokenKeychain::addToKeychain(TokenModel& token, qint64 rowIndex) const
{
    if (rowIndex > 0)
        token.RowIndex = rowIndex;
    return storeFor(token).addItem(token.Secret, token.TokenID, keychainLabel(token), token.jsonText(false), QString());
}

bool TokenKeychain::updateInKeychain(const TokenModel& token) const
{
    return storeFor(token).updateItem(token.Secret, token.TokenID, keychainLabel(token), token.jsonText(false));
}

bool TokenKeychain::replaceInKeychain(const TokenModel& old, const TokenModel& token) const
{
    if (old.TokenID.isEmpty())
        return false;
    return storeFor(old).replaceItem(old.TokenID, token.Secret, token.TokenID, token.Synchronizable == 1,
                                     keychainLabel(token), token.jsonText(false));
}

bool TokenKeychain::holdsItemOf(const TokenModel& token) const
{
    OSStatus status = errSecSuccess;
    (void)storeFor(token).readItem(token.TokenID, &status);
    return status != errSecItemNotFound;
}

bool TokenKeychain::deleteFromKeychain(const TokenModel& token, bool* found) const
{
    if (found)
        *found = false;
    if (token.TokenID.isEmpty())
        return false;
    return storeFor(token).deleteItem(token.TokenID, found);
}

std::function<void(TokenModel&)> TokenKeychain::repairWriteBack() const
{
    return [keychain = *this](TokenModel& token) { (void)keychain.addToKeychain(token, 0); };
}
