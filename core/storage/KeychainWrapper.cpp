/*
 * Stores and reads generic-password items through a `Keychain` with the SecItem calls. Every query
 * built here starts from `baseQuery`, which carries the service, the access group, the sync flag
 * of the chosen scope and a fixed generic mark. The app's own login password lives under
 * `localPWDAccount` in the local scope. Token items use the configured scope, which `scoped`
 * changes on a copy. Conditional adds, rewrites and deletes hand the caller a `KeychainItemModel`
 * of the stored item so the caller can decide. `listing` reads the items and their values under
 * one read scope.
 */
#include "core/storage/KeychainWrapper.h"

#include "core/common/StringExt.h"
#include "platform/assembly/SharedInstance.h"
#include "platform/keychain/KeychainDatabase.h"
#include "platform/keychain/SecItem.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStringList>

Q_LOGGING_CATEGORY(lcKeychainStore, "orvane.core.storage")

namespace {

// Written into every query, so items stored with another generic value are left out of lists and
// matches built here.
const QByteArray genericMark = QByteArrayLiteral("Orvane");

// The application's reverse-domain identifier when it has one, the way a bundle would carry it.
QString bundleIdentifier()
{
    const QString domain = QCoreApplication::organizationDomain();
    if (domain.isEmpty())
        return QStringLiteral("Orvane-Version2");
    QStringList labels = domain.split(QLatin1Char('.'));
    std::reverse(labels.begin(), labels.end());
    return labels.join(QLatin1Char('.')) + QLatin1Char('.') + QCoreApplication::applicationName();
}

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

// Returns true only for success. A missing item is logged at debug level and still returns false,
// so callers that accept "not found" test for it before calling.
bool logged(OSStatus status, const char* operation, const QString& account)
{
    // A missing item is an answer the caller weighs, not a failure.
    if (status == errSecItemNotFound)
        qCDebug(lcKeychainStore) << operation << account << "no such item";
    else if (status != errSecSuccess)
        qCWarning(lcKeychainStore).noquote() << operation << account << SecCopyErrorMessageString(status);
    return status == errSecSuccess;
}

} // namespace

// An empty account name leaves the member's default in place, so the app password never ends up
// under an empty account.
KeychainWrapper::KeychainWrapper(Keychain& keychain, const QString& localPWDAccount)
    : serviceName(bundleIdentifier()), m_keychain(&keychain)
{
    if (!localPWDAccount.isEmpty())
        this->localPWDAccount = localPWDAccount;
}

// Each empty argument keeps the corresponding default. The service and access group set here end
// up in every query through `baseQuery`.
KeychainWrapper::KeychainWrapper(Keychain& keychain, const QString& service, const QString& accessGroup,
                                 const QString& itemDescription)
    : serviceName(bundleIdentifier()), m_keychain(&keychain)
{
    if (!service.isEmpty())
        KeyChainSecAttrService = service;
    if (!accessGroup.isEmpty())
        AccessGroup = accessGroup;
    if (!itemDescription.isEmpty())
        this->itemDescription = itemDescription;
}

KeychainWrapper& KeychainWrapper::shared()
{
    return SharedInstance<KeychainWrapper>::get("KeychainWrapper");
}

void KeychainWrapper::install(KeychainWrapper* store)
{
    SharedInstance<KeychainWrapper>::install(store);
}

// The copy shares the same `Keychain` and differs only in the sync flag. The configured scope of
// the copy then reads and writes the other side.
KeychainWrapper KeychainWrapper::scoped(bool synchronizable) const
{
    KeychainWrapper store = *this;
    store.syncKeychainItems = synchronizable;
    return store;
}

// The scope decides the sync flag: `cloud` sets it true, `local` sets it false, and `configured`
// follows `syncKeychainItems`. An empty account leaves the account attribute out, so the query
// covers every account; `listing` relies on that.
QVariantMap KeychainWrapper::baseQuery(const QString& account, KeychainScope scope) const
{
    const bool synchronizable =
        scope == KeychainScope::cloud || (scope == KeychainScope::configured && syncKeychainItems);
    QVariantMap query{{kSecClass, kSecClassGenericPassword},
                      {kSecAttrService, KeyChainSecAttrService},
                      {kSecAttrAccessGroup, AccessGroup},
                      {kSecAttrSynchronizable, synchronizable},
                      {kSecAttrGeneric, genericMark}};
    if (!account.isEmpty())
        query.insert(kSecAttrAccount, account);
    return query;
}

// Always the local scope: the login password stays out of sync whatever the wrapper is configured
// for.
QVariantMap KeychainWrapper::passwordQuery() const
{
    return baseQuery(localPWDAccount, KeychainScope::local);
}

// If the item already exists, only its value is replaced. The label and description of the
// existing item stay as they were.
bool KeychainWrapper::addAppPassword(const QString& password, const QString& label, const QString& description)
{
    QVariantMap query = passwordQuery();
    query.insert(kSecValueData, utf8(password));
    query.insert(kSecAttrLabel, label.isEmpty() ? QStringLiteral("Orvane 2 AppLogin") : label);
    query.insert(kSecAttrDescription, description.isEmpty() ? QStringLiteral("OTP Login Password") : description);
    const OSStatus status = SecItemAdd(*m_keychain, query);
    if (status == errSecDuplicateItem)
        return updateAppPassword(password);
    return logged(status, "add app password", localPWDAccount);
}

// The results differ on purpose. No stored password gives empty text, a keychain failure gives
// none, and a value that is not UTF-8 also gives empty text.
std::optional<QString> KeychainWrapper::readAppPassword() const
{
    QVariantMap query = passwordQuery();
    query.insert(kSecMatchLimit, kSecMatchLimitOne);
    query.insert(kSecReturnAttributes, true);
    query.insert(kSecReturnData, true);
    QVariant result;
    const OSStatus status = SecItemCopyMatching(*m_keychain, query, &result);
    if (status == errSecItemNotFound)
        return QString();
    if (!logged(status, "read app password", localPWDAccount))
        return std::nullopt;
    return StringExt::utf8Text(result.toMap().value(kSecValueData).toByteArray()).value_or(QString());
}

bool KeychainWrapper::updateAppPassword(const QString& password)
{
    return logged(SecItemUpdate(*m_keychain, passwordQuery(), {{kSecValueData, utf8(password)}}), "update app password",
                  localPWDAccount);
}

// A missing item counts as deleted, so deleting twice still reports success.
bool KeychainWrapper::deleteAppPassword()
{
    const OSStatus status = SecItemDelete(*m_keychain, passwordQuery());
    return status == errSecItemNotFound || logged(status, "delete app password", localPWDAccount);
}

// The label defaults to the account and the description to `itemDescription`. An empty comment
// leaves out the attribute rather than storing empty text.
QVariantMap KeychainWrapper::newItem(const QString& value, const QString& account, const QString& label,
                                     const QString& comment, const QString& description) const
{
    QVariantMap query = baseQuery(account, KeychainScope::configured);
    query.insert(kSecValueData, utf8(value));
    query.insert(kSecAttrLabel, label.isEmpty() ? account : label);
    query.insert(kSecAttrDescription, description.isEmpty() ? itemDescription : description);
    if (!comment.isEmpty())
        query.insert(kSecAttrComment, comment);
    return query;
}

// The status is set to `errSecParam` first, so a caller that gets false for an empty account still
// finds a reason in it.
bool KeychainWrapper::addItem(const QString& value, const QString& account, const QString& label,
                              const QString& comment, const QString& description, OSStatus* status)
{
    if (status)
        *status = errSecParam;
    if (account.isEmpty())
        return false;
    const OSStatus added = SecItemAdd(*m_keychain, newItem(value, account, label, comment, description));
    if (status)
        *status = added;
    // A taken account is the caller's answer to weigh (whose token is there now?), not a keychain failure.
    if (added == errSecDuplicateItem) {
        qCDebug(lcKeychainStore) << "add item" << account << "already stored";
        return false;
    }
    return logged(added, "add item", account);
}

// The callback receives the stored item as a model, or none when the lookup found nothing. A
// duplicate is logged as no failure, yet the raw status is returned for the caller to weigh. The
// empty description lets `newItem` use `itemDescription`.
OSStatus KeychainWrapper::addOver(const QString& value, const QString& account, const QString& label,
                                  const QString& comment,
                                  const std::function<bool(const std::optional<KeychainItemModel>&)>& isAsRead)
{
    if (account.isEmpty())
        return errSecParam;
    const OSStatus status =
        SecItemAddOver(*m_keychain, newItem(value, account, label, comment, QString()), [&](const QVariantMap* stored) {
            return isAsRead(stored ? std::optional(KeychainItemModel::fromAttributes(*stored)) : std::nullopt);
        });
    (void)logged(status == errSecDuplicateItem ? errSecSuccess : status, "repair item", account);
    return status;
}

// A rewrite that returns none, or names an empty account, leaves the item untouched. Otherwise the
// description, account, sync flag and comment are always written, while the value and label change
// only when given. For example, an empty `next->label` keeps the stored label.
OSStatus
KeychainWrapper::rewriteItem(const QString& account,
                             const std::function<std::optional<ItemRewrite>(const KeychainItemModel&)>& rewrite)
{
    if (account.isEmpty())
        return errSecParam;
    const OSStatus status = SecItemUpdateIf(*m_keychain, baseQuery(account, KeychainScope::configured),
                                            [&](const QVariantMap& stored) -> std::optional<QVariantMap> {
                                                const std::optional<ItemRewrite> next =
                                                    rewrite(KeychainItemModel::fromAttributes(stored));
                                                if (!next || next->account.isEmpty())
                                                    return std::nullopt;
                                                QVariantMap changes{{kSecAttrDescription, itemDescription},
                                                                    {kSecAttrAccount, next->account},
                                                                    {kSecAttrSynchronizable, next->synchronizable},
                                                                    {kSecAttrComment, next->comment}};
                                                if (next->value)
                                                    changes.insert(kSecValueData, utf8(*next->value));
                                                if (!next->label.isEmpty())
                                                    changes.insert(kSecAttrLabel, next->label);
                                                return changes;
                                            });
    (void)logged(status == errSecItemChanged ? errSecSuccess : status, "rewrite item", account);
    return status;
}

// Changes the value alone; the callback returning none leaves the item as it is.
OSStatus KeychainWrapper::rewriteValue(const QString& account,
                                       const std::function<std::optional<QString>(const KeychainItemModel&)>& rewrite)
{
    if (account.isEmpty())
        return errSecParam;
    const OSStatus status = SecItemUpdateIf(*m_keychain, baseQuery(account, KeychainScope::configured),
                                            [&](const QVariantMap& stored) -> std::optional<QVariantMap> {
                                                const std::optional<QString> value =
                                                    rewrite(KeychainItemModel::fromAttributes(stored));
                                                if (!value)
                                                    return std::nullopt;
                                                return QVariantMap{{kSecValueData, utf8(*value)}};
                                            });
    (void)logged(status == errSecItemChanged ? errSecSuccess : status, "rewrite value", account);
    return status;
}

// All queries are built before any update starts, so an empty account anywhere returns
// `errSecParam` with nothing changed. Each lambda holds a reference into `rewrites`, which lives
// for the whole call.
OSStatus KeychainWrapper::rewriteComments(
    const QList<std::pair<QString, std::function<std::optional<QString>(const KeychainItemModel&)>>>& rewrites)
{
    QList<std::pair<QVariantMap, SecItemRewrite>> each;
    for (const auto& entry : rewrites) {
        const QString& account = entry.first;
        const auto& rewrite = entry.second;
        if (account.isEmpty())
            return errSecParam;
        each.append({baseQuery(account, KeychainScope::configured),
                     [&rewrite](const QVariantMap& stored) -> std::optional<QVariantMap> {
                         const std::optional<QString> comment = rewrite(KeychainItemModel::fromAttributes(stored));
                         if (!comment)
                             return std::nullopt;
                         return QVariantMap{{kSecAttrComment, *comment}};
                     }});
    }
    // All the rewrites go to the keychain in one call, and the single status is logged without an
    // account.
    const OSStatus status = SecItemUpdateEachIf(*m_keychain, each);
    (void)logged(status, "rewrite comments", QString());
    return status;
}

// The item is deleted only when `isExpected` approves the stored version. Like the rewrites,
// `errSecItemChanged` is logged as no failure while its status is still returned.
OSStatus KeychainWrapper::deleteItemIf(const QString& account,
                                       const std::function<bool(const KeychainItemModel&)>& isExpected)
{
    if (account.isEmpty())
        return errSecParam;
    const OSStatus status =
        SecItemDeleteIf(*m_keychain, baseQuery(account, KeychainScope::configured), [&](const QVariantMap& stored) {
            return isExpected(KeychainItemModel::fromAttributes(stored));
        });
    (void)logged(status == errSecItemChanged ? errSecSuccess : status, "delete item", account);
    return status;
}

// Succeeds only when the read works and returns a dictionary; any other result type gives none
// with the read's status.
std::optional<KeychainItemModel> KeychainWrapper::readItem(const QString& account, OSStatus* status) const
{
    if (status)
        *status = errSecParam;
    if (account.isEmpty())
        return std::nullopt;
    QVariantMap query = baseQuery(account, KeychainScope::configured);
    query.insert(kSecMatchLimit, kSecMatchLimitOne);
    query.insert(kSecReturnAttributes, true);
    query.insert(kSecReturnData, true);
    QVariant result;
    const OSStatus read = SecItemCopyMatching(*m_keychain, query, &result);
    if (status)
        *status = read;
    if (!logged(read, "read item", account) || result.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    return KeychainItemModel::fromAttributes(result.toMap());
}

QList<KeychainItemModel> KeychainWrapper::listItems() const
{
    return listing().items;
}

// For synchronizable items the listing returns the values too. For local items each value is read
// afterwards with its own query inside the same snapshot.
KeychainWrapper::Listing KeychainWrapper::listing() const
{
    QVariantMap query = baseQuery(QString(), KeychainScope::configured);
    query.insert(kSecMatchLimit, kSecMatchLimitAll);
    query.insert(kSecReturnAttributes, true);
    if (syncKeychainItems)
        query.insert(kSecReturnData, true);
    // The list and the reads of its values see one state of the keychain.
    const SecItemReadScope snapshot(*m_keychain);
    // The listed items as they are, not as a dictionary each: the model is what the dictionary would give.
    std::vector<KeychainItem> listed;
    std::vector<KeychainItem> unopened;
    Listing result;
    // Items that do not open are reported apart in `unreadable`, with their label, description,
    // account and sync flag, but no comment or password.
    result.status = SecItemCopyMatchingItems(*m_keychain, query, listed, &unopened);
    for (const KeychainItem& entry : unopened) {
        KeychainItemModel item;
        item.name = entry.label.value_or(QString());
        item.kind = entry.description.value_or(QString());
        item.account = entry.account;
        item.synchronizable = entry.synchronizable ? 1 : 0;
        result.unreadable.append(std::move(item));
    }
    if (!result.unreadable.isEmpty())
        qCWarning(lcKeychainStore) << "keychain items that do not open:" << result.unreadable.size();
    // On failure the listing returns no items but keeps `unreadable`. A missing cloud keychain is
    // logged at debug, not-found is not logged, and a warning is written only when no unreadable
    // items already explain the failure.
    if (result.status != errSecSuccess) {
        // Without a cloud account there is no keychain for synchronizable items: nothing to list, nothing wrong.
        if (result.status == errSecNoSuchKeychain)
            qCDebug(lcKeychainStore) << "keychain listing:" << SecCopyErrorMessageString(result.status);
        else if (result.status != errSecItemNotFound && result.unreadable.isEmpty())
            qCWarning(lcKeychainStore) << "keychain listing failed:" << SecCopyErrorMessageString(result.status);
        return result;
    }
    QList<KeychainItemModel>& items = result.items;
    items.reserve(qsizetype(listed.size()));
    // Each local value is read on its own; one query serves them all, only its account changes.
    QVariantMap one = query;
    // The per-item query inherits the match-all limit and the attribute request; here it is
    // narrowed to one match that returns data.
    if (!syncKeychainItems) {
        one.insert(kSecMatchLimit, kSecMatchLimitOne);
        one.insert(kSecReturnData, true);
    }
    for (const KeychainItem& entry : listed) {
        // The app's login password is not a token, so it is kept out of the list.
        if (entry.account == localPWDAccount)
            continue;
        KeychainItemModel item;
        item.name = entry.label.value_or(QString());
        item.kind = entry.description.value_or(QString());
        item.account = entry.account;
        if (entry.comment)
            item.comment = StringExt::utf8Text(*entry.comment).value_or(QString());
        if (syncKeychainItems && entry.value)
            item.password = StringExt::utf8Text(*entry.value).value_or(KeychainItemModel::notUtf8Password);
        item.synchronizable = entry.synchronizable ? 1 : 0;
        if (!syncKeychainItems) {
            // One that fails or is not text leaves the password empty.
            one.insert(kSecAttrAccount, item.account);
            QVariant single;
            // The value is cleared before the read, so a failed read or a value that is not UTF-8
            // leaves it empty rather than holding the marker text.
            item.password.clear();
            if (SecItemCopyMatching(*m_keychain, one, &single) == errSecSuccess)
                item.password =
                    StringExt::utf8Text(single.toMap().value(kSecValueData).toByteArray()).value_or(QString());
        }
        items.append(std::move(item));
    }
    return result;
}
