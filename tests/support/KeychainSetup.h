#pragma once

// The writes a test sets devices up with, or changes a keychain with behind a device's back as another device would:
// none of them looks at what it writes over. The program has no such write: each of its writes judges the item as
// stored at that moment.
#include "core/storage/KeychainWrapper.h"
#include "core/storage/TokenKeychain.h"

namespace keychainSetup {

// A row index above 0 replaces RowIndex first. An item already stored under the TokenID is left as it is.
bool addToKeychain(const TokenKeychain& tokens, TokenModel& token, qint64 rowIndex);
bool updateInKeychain(const TokenKeychain& tokens, const TokenModel& token);
// True also when there was no item; `found`, when given, tells whether there was one. A token without TokenID
// deletes nothing.
bool deleteFromKeychain(const TokenKeychain& tokens, const TokenModel& token, bool* found = nullptr);

// Items of the store's configured scope. An empty account is refused: it would name every item at once. An empty
// label or comment keeps the stored one.
bool updateItem(const KeychainWrapper& store, const QString& value, const QString& account, const QString& label,
                const QString& comment);
// Writes an empty comment too.
bool updateComment(const KeychainWrapper& store, const QString& account, const QString& comment);
// True also when the item is already gone; `found`, when given, tells whether there was one to delete.
bool deleteItem(const KeychainWrapper& store, const QString& account, bool* found = nullptr);
// False when there is nothing to move or the other keychain already holds the account.
bool moveToLocal(const KeychainWrapper& store, const QString& account);
bool moveToICloud(const KeychainWrapper& store, const QString& account);

} // namespace keychainSetup
