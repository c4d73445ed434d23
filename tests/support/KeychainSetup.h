#pragma once

// The writes a test sets devices up with, or changes a keychain with behind a device's back as another device would.
// The add only adds, as the program's does, and a move refuses a name the other keychain holds. Otherwise each write
// here goes over whatever the item holds now; the program has no such write, each of its changes judges the item as
// stored at that moment.
#include "core/storage/KeychainWrapper.h"
#include "core/storage/TokenKeychain.h"
#include "platform/keychain/SecItem.h"

#include <QList>
#include <QVariantMap>
#include <utility>

class Keychain;

namespace keychainSetup {

// The program's add: a row index above 0 replaces RowIndex first; false when the TokenID is taken, whose item is left
// as it is.
bool addToKeychain(const TokenKeychain& tokens, TokenModel& token, qint64 rowIndex);
// The token's names, secret and comment over its item under its TokenID, whatever that holds.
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

// Every (query, attributes) update in one transaction, whatever each item holds. Refused before anything is written:
// a query that names no item (errSecItemNotFound), a move, and queries of both keychains (errSecParam).
OSStatus updateEach(Keychain& keychain, const QList<std::pair<QVariantMap, QVariantMap>>& updates);

} // namespace keychainSetup
