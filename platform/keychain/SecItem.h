#pragma once

// The keychain item services: generic-password items addressed by query dictionaries, answered with status codes.
// Non-synchronizable items live in the device's keychain.db, synchronizable ones in the cloud account's keychain.db,
// which every device of the account reads. Values and comments are sealed at rest.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

using OSStatus = int32_t;
class Keychain;

inline constexpr OSStatus errSecSuccess = 0;
inline constexpr OSStatus errSecIO = -36;                // a read or write failed part-way; nothing was changed
inline constexpr OSStatus errSecParam = -50;             // a query key, value or type that is not understood
inline constexpr OSStatus errSecNotAvailable = -25291;   // the keychain database or its key cannot be opened
inline constexpr OSStatus errSecNoSuchKeychain = -25294; // a synchronizable item, but no cloud account
inline constexpr OSStatus errSecDuplicateItem = -25299;
inline constexpr OSStatus errSecItemNotFound = -25300;
inline constexpr OSStatus errSecDecode = -26275; // the item's sealed parts do not open: tampered or foreign
// A conditional write found the item other than the one it was based on, and changed nothing.
inline constexpr OSStatus errSecItemChanged = -25330;

// Query keys and values.
inline const QString kSecClass = QStringLiteral("class");
inline const QString kSecClassGenericPassword = QStringLiteral("genp");
inline const QString kSecAttrService = QStringLiteral("svce");
inline const QString kSecAttrAccessGroup = QStringLiteral("agrp");
inline const QString kSecAttrSynchronizable = QStringLiteral("sync"); // bool; left out means false
inline const QString kSecAttrAccount = QStringLiteral("acct");
inline const QString kSecAttrGeneric = QStringLiteral("gena"); // bytes
inline const QString kSecAttrLabel = QStringLiteral("labl");
inline const QString kSecAttrDescription = QStringLiteral("desc");
inline const QString kSecAttrComment = QStringLiteral("icmt"); // text (bytes accepted); sealed at rest
inline const QString kSecValueData = QStringLiteral("v_Data"); // bytes; sealed at rest
inline const QString kSecMatchLimit = QStringLiteral("m_Limit");
inline const QString kSecMatchLimitOne = QStringLiteral("m_LimitOne");
inline const QString kSecMatchLimitAll = QStringLiteral("m_LimitAll");
inline const QString kSecReturnAttributes = QStringLiteral("r_Attributes"); // bool
inline const QString kSecReturnData = QStringLiteral("r_Data");             // bool

// Adds one item. Its identity is (class, service, access group, synchronizable, account); another item with the
// same identity gives errSecDuplicateItem.
OSStatus SecItemAdd(Keychain& keychain, const QVariantMap& attributes);
// Adds one item as SecItemAdd does, or writes it over the stored item of its identity while `mayReplace` accepts that
// one as stored at that moment (null: it does not open), in the add's own transaction; errSecDuplicateItem when it
// declines. For the repair of an item read earlier.
OSStatus SecItemAddOver(Keychain& keychain, const QVariantMap& attributes,
                        const std::function<bool(const QVariantMap* stored)>& mayReplace);
// Changes every item the query matches. A change of kSecAttrSynchronizable moves the items between the device's and
// the cloud account's keychain, keeping value, label, description and comment.
OSStatus SecItemUpdate(Keychain& keychain, const QVariantMap& query, const QVariantMap& attributesToUpdate);
// Deletes the matching items (only the first with kSecMatchLimitOne).
OSStatus SecItemDelete(Keychain& keychain, const QVariantMap& query);

// The conditional writes, for a change based on an item read earlier. Each reads the item its query names
// (kSecAttrAccount required) and decides on it inside the write's own transaction, so no other writer of the
// keychain, in this process or another, comes between what is judged and what is written. The judge sees the item
// as a read with kSecReturnAttributes and kSecReturnData gives it.
//
// What to write over the item as stored now; none leaves it as it is.
using SecItemRewrite = std::function<std::optional<QVariantMap>(const QVariantMap& stored)>;
// Writes what `rewrite` makes of the item: errSecItemChanged when it declines, errSecItemNotFound when there is no
// item. A change of kSecAttrSynchronizable moves the item; its original goes only while it is still what
// `rewrite` saw, else the copy goes again and the answer is errSecItemChanged.
OSStatus SecItemUpdateIf(Keychain& keychain, const QVariantMap& query, const SecItemRewrite& rewrite);
// Several rewrites in one transaction of one keychain, none of them a move. An item that is not there, does not open
// or is declined is left as it is.
OSStatus SecItemUpdateEachIf(Keychain& keychain, const QList<std::pair<QVariantMap, SecItemRewrite>>& rewrites);
// Deletes the item when `isExpected` accepts it; errSecItemChanged when it does not (or the item no longer opens).
OSStatus SecItemDeleteIf(Keychain& keychain, const QVariantMap& query,
                         const std::function<bool(const QVariantMap& stored)>& isExpected);
// Reads matching items. kSecMatchLimitOne (the default) gives a QVariantMap of attributes, or the data as
// QByteArray when only data is asked for; kSecMatchLimitAll gives a QVariantList of those. An unreadable item
// makes a single read fail with errSecDecode and is left out of a list.
OSStatus SecItemCopyMatching(Keychain& keychain, const QVariantMap& query, QVariant* result);
// The listing of a kSecMatchLimitAll search with its status, as SecItemCopyMatching gives it, but as the items
// themselves (value included) instead of a dictionary each, and with the items left out as unreadable (without
// value and comment, which do not open). Other searches: errSecParam.
struct KeychainItem;
OSStatus SecItemCopyMatchingItems(Keychain& keychain, const QVariantMap& query, std::vector<KeychainItem>& items,
                                  std::vector<KeychainItem>* unreadable = nullptr);

// While one lives, the calls of its thread on its keychain read each keychain from one snapshot, so a listing and the
// reads of its items see one state and take the file locks once instead of per call. A write ends the snapshot; calls
// from other threads wait until the scope ends, so keep it short.
class SecItemReadScope
{
public:
    explicit SecItemReadScope(Keychain& keychain);
    ~SecItemReadScope();
    SecItemReadScope(const SecItemReadScope&) = delete;
    SecItemReadScope& operator=(const SecItemReadScope&) = delete;

private:
    Keychain& m_keychain;
    std::unique_lock<std::recursive_mutex> m_lock;
};

// A short English text for a status, for diagnostics.
QString SecCopyErrorMessageString(OSStatus status);
