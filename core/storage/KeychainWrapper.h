#pragma once

// The keychain store for token items: adds, reads and lists generic-password items of this application, rewrites,
// moves and deletes them only as they are stored at the moment of the write, and keeps the application-password item.
// Every result is a value (bool, optional, list); nothing throws.
#include "core/storage/KeychainItemModel.h"
#include "platform/keychain/Keychain.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

// Which keychain a query names: cloud = synchronizable, local = not, configured = the store's syncKeychainItems.
enum class KeychainScope : quint8 { cloud = 0, local = 1, configured = 2 };

class KeychainWrapper
{
public:
    static inline const QString defaultService = QStringLiteral("org.orvane.Orvane");
    static inline const QString defaultAccessGroup = QStringLiteral("ORVANETEAM.org.orvane.Orvane");

    // Items of `keychain`. A non-empty argument replaces localPWDAccount.
    explicit KeychainWrapper(Keychain& keychain, const QString& localPWDAccount = QString());
    // Each non-empty argument replaces KeyChainSecAttrService, AccessGroup and itemDescription.
    KeychainWrapper(Keychain& keychain, const QString& service, const QString& accessGroup,
                    const QString& itemDescription);
    virtual ~KeychainWrapper() = default;
    KeychainWrapper(const KeychainWrapper&) = default;
    KeychainWrapper& operator=(const KeychainWrapper&) = default;

    // The application's store with default settings, for the moves between the two keychains; installed by the
    // assembler.
    static KeychainWrapper& shared();
    static void install(KeychainWrapper* store);

    // A copy of this store naming the synced (true) or the local keychain.
    [[nodiscard]] KeychainWrapper scoped(bool synchronizable) const;
    [[nodiscard]] Keychain& keychain() const { return *m_keychain; }

    QString serviceName; // kept for callers; no query uses it
    QString itemDescription = QStringLiteral("Orvane 2 Secret");
    QString KeyChainSecAttrService = defaultService;
    QString AccessGroup = defaultAccessGroup;
    bool syncKeychainItems = true;
    QString localPWDAccount = QStringLiteral("OrvaneAuthenticationPassword");

    // The application-password item (always local, never listed).
    [[nodiscard]] virtual QVariantMap passwordQuery() const;
    virtual bool addAppPassword(const QString& password, const QString& label, const QString& description);
    // Empty text when there is no such item or its data is not text; none on any other failure.
    [[nodiscard]] virtual std::optional<QString> readAppPassword() const;
    virtual bool updateAppPassword(const QString& password);
    virtual bool deleteAppPassword();

    // Token items, in the configured scope. An empty account is refused: it would name every item at once.
    // An add only adds: an item already stored under the account is left as it is (errSecDuplicateItem in `status`).
    virtual bool addItem(const QString& value, const QString& account, const QString& label, const QString& comment,
                         const QString& description, OSStatus* status = nullptr);
    // The repair of an item read earlier: adds the item, or writes it over the one stored under the account while
    // `isAsRead` takes that one for what was read (none: it does not open), in one write. errSecDuplicateItem when it
    // does not.
    virtual OSStatus addOver(const QString& value, const QString& account, const QString& label, const QString& comment,
                             const std::function<bool(const std::optional<KeychainItemModel>&)>& isAsRead);

    // The writes based on an item read earlier (see SecItemUpdateIf): each judges the item of `account` as it is
    // stored at the moment of the write, in the write's own transaction. errSecItemChanged when the judge declines,
    // errSecItemNotFound when there is no item; nothing is written then. A rewrite to another account or keychain
    // turns the item into the new one without a moment in which neither exists; one already holding that account is
    // left alone (errSecDuplicateItem).
    struct ItemRewrite
    {
        QString account;
        bool synchronizable = true;   // the other keychain than this store's moves the item there
        std::optional<QString> value; // none keeps the stored one
        QString label;
        QString comment;
    };
    virtual OSStatus rewriteItem(const QString& account,
                                 const std::function<std::optional<ItemRewrite>(const KeychainItemModel&)>& rewrite);
    // Only the value, when the judge answers one.
    virtual OSStatus rewriteValue(const QString& account,
                                  const std::function<std::optional<QString>(const KeychainItemModel&)>& rewrite);
    // The comments of several items (account, judge) in one write; an item missing or declined is left as it is.
    virtual OSStatus rewriteComments(
        const QList<std::pair<QString, std::function<std::optional<QString>(const KeychainItemModel&)>>>& rewrites);
    virtual OSStatus deleteItemIf(const QString& account,
                                  const std::function<bool(const KeychainItemModel&)>& isExpected);
    // None also when the item does not open; `status` tells the two apart.
    [[nodiscard]] virtual std::optional<KeychainItemModel> readItem(const QString& account,
                                                                    OSStatus* status = nullptr) const;
    // Every item of the configured scope but the application password, in keychain order; empty on failure.
    [[nodiscard]] virtual QList<KeychainItemModel> listItems() const;

    // A listing and what went wrong with it: the listing's own status (errSecItemNotFound: nothing there; any other
    // failure with no unreadable item: the keychain cannot be read at all) and the items that did not open, as far as
    // they read: names and keychain, without comment and password.
    struct Listing
    {
        QList<KeychainItemModel> items;
        OSStatus status = errSecSuccess;
        QList<KeychainItemModel> unreadable;
    };
    [[nodiscard]] virtual Listing listing() const;

    // Class, service, access group, synchronizable by scope and the generic attribute; the account when not empty.
    [[nodiscard]] virtual QVariantMap baseQuery(const QString& account, KeychainScope scope) const;

private:
    Keychain* m_keychain;
    // The attributes of a new item of the configured scope.
    [[nodiscard]] QVariantMap newItem(const QString& value, const QString& account, const QString& label,
                                      const QString& comment, const QString& description) const;
};
