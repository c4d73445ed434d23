#pragma once

// A token's own keychain item: written, rewritten and deleted through the store, in the keychain the token's
// Synchronizable names. Also the write-back of a secret the code generator repaired.
#include "core/storage/KeychainWrapper.h"
#include "core/token/TokenModel.h"

#include <functional>
#include <optional>

class TokenKeychain
{
public:
    explicit TokenKeychain(KeychainWrapper store) : m_store(std::move(store)) {}

    // The writes that start from a token as it was listed (an edit, a delete, a move, a replacement). Each is one
    // compare-and-swap: it writes only while the stored item is still that token in all but its row (secret,
    // options, names, id, keychain), so a change another device made since is never undone.
    enum class Write { written, changed, gone, duplicate, failed };
    // Stores `token` in place of `listed`: names, options and keychain; the secret only when `token` brings another;
    // the row only when `token` moves it, else the stored one stays.
    Write rewrite(const TokenModel& listed, const TokenModel& token) const;
    Write remove(const TokenModel& listed) const;
    // A new token's item: `duplicate` when its TokenID is taken, whose item is left as it is.
    Write add(const TokenModel& token) const;
    // The repair of the item stored under the token's TokenID, read as `read` (none: it did not open) and found to
    // hold no usable token: the token is written over it only while it is still stored so, and added when it is gone;
    // `duplicate` when the item changed since it was read.
    Write repair(const TokenModel& token, const std::optional<KeychainItemModel>& read) const;
    // Writes each (token, row) into its stored item, whatever else changed there since; one write for all. A token
    // no longer stored under its id and name is left out: it is another device's now. How many rows were written;
    // none when the write failed, and then none was.
    std::optional<qsizetype> writeRows(bool synchronizable, const QList<std::pair<TokenModelPtr, qint64>>& rows) const;

    // The token an item holds, read as the list reads it; none when its comment is no token record.
    [[nodiscard]] static TokenModelPtr storedToken(const KeychainItemModel& item);
    // Whether two tokens are the same stored token, rows aside.
    [[nodiscard]] static bool sameToken(const TokenModel& a, const TokenModel& b);
    // Whether two reads found the same stored item: names, keychain, comment and password.
    [[nodiscard]] static bool sameItem(const KeychainItemModel& a, const KeychainItemModel& b);

    // What a token this store listed does when its secret was repaired: its item's value is written again, while it
    // still holds that secret.
    [[nodiscard]] std::function<void(TokenModel&)> repairWriteBack() const;

    // False only when the keychain answers that the token's item is not there (another device may have renamed or
    // deleted it); a keychain that cannot be read counts as holding it.
    [[nodiscard]] bool holdsItemOf(const TokenModel& token) const;

    [[nodiscard]] static QString keychainLabel(const TokenModel& token);
    // Whether this device has the keychain of synchronizable or of device items; the former needs a cloud account.
    [[nodiscard]] bool hasKeychain(bool synchronizable) const;
    // The store it writes through, in the keychain it was given.
    [[nodiscard]] const KeychainWrapper& store() const { return m_store; }

private:
    [[nodiscard]] KeychainWrapper storeFor(const TokenModel& token) const;

    KeychainWrapper m_store;
};
