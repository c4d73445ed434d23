#pragma once

// A token's own keychain item: written, rewritten and deleted through the store, in the keychain the token's
// Synchronizable names. Also the write-back of a secret the code generator repaired.
#include "core/storage/KeychainWrapper.h"
#include "core/token/TokenModel.h"

#include <functional>

class TokenKeychain
{
public:
    explicit TokenKeychain(KeychainWrapper store) : m_store(std::move(store)) {}

    // A row index above 0 replaces RowIndex first; an existing item of the account is rewritten.
    bool addToKeychain(TokenModel& token, qint64 rowIndex) const;
    bool updateInKeychain(const TokenModel& token) const;
    // Turns the item of `old` into the item of `token` (new name, secret or keychain) without a moment in which
    // neither exists.
    bool replaceInKeychain(const TokenModel& old, const TokenModel& token) const;
    // True also when there was no item; `found`, when given, tells whether there was one. A token without TokenID
    // deletes nothing: its query would name every item.
    bool deleteFromKeychain(const TokenModel& token, bool* found = nullptr) const;

    // What a token this store listed does when its secret was repaired: its item is written again.
    [[nodiscard]] std::function<void(TokenModel&)> repairWriteBack() const;

    // False only when the keychain answers that the token's item is not there (another device may have renamed or
    // deleted it); a keychain that cannot be read counts as holding it.
    [[nodiscard]] bool holdsItemOf(const TokenModel& token) const;

    [[nodiscard]] static QString keychainLabel(const TokenModel& token);
    // Whether this device has the keychain of synchronizable or of device items; the former needs a cloud account.
    [[nodiscard]] bool hasKeychain(bool synchronizable) const;

private:
    [[nodiscard]] KeychainWrapper storeFor(const TokenModel& token) const;

    KeychainWrapper m_store;
};
