/*
 * Turns query dictionaries into filters and changes for the keychain's database, and turns stored
 * items back into dictionaries. Each public call first parses its dictionaries with parse, then
 * takes the keychain's lock and opens the device's or the cloud account's database according to
 * the query's synchronizable flag, so a query that is not understood fails before anything opens.
 * Plain writes hand the parsed filter to the database. The conditional writes pass callbacks that
 * convert each stored item with attributesOf, ask the caller's judge, and parse its answer inside
 * the database's transaction. A change of the synchronizable flag is carried across the two files
 * by move or moveIf, and reads honour a live SecItemReadScope through the keychain's readScopes
 * counter.
 */
#include "platform/keychain/SecItem.h"

#include "platform/keychain/Keychain.h"
#include "platform/keychain/KeychainDatabase.h"

#include <QLoggingCategory>
#include <QStringDecoder>
#include <functional>
#include <map>
#include <mutex>

// Declared only; the warnings of a half-finished move between the two keychains go to it.
Q_DECLARE_LOGGING_CATEGORY(lcKeychainDb)

namespace {

// What a query is for; `list` is a search that must name kSecMatchLimitAll.
enum class Use { add, search, list, update, remove, changes };

// The outcome of one dictionary parsed for one use; the Given flags tell a key that was left out
// from one set to its default, which matters where absence has its own meaning.
struct Parsed
{
    // False unless kSecAttrSynchronizable is given, so a query without it addresses the device's
    // keychain.
    bool synchronizable = false;
    // Set only when the key is present: an update's changes move items only if they name the flag,
    // so a false that is given differs from one left out.
    bool synchronizableGiven = false;
    bool classGiven = false;
    // The filter of a query, or what an add or update writes.
    ItemChanges attributes;
    // False by default, so a search without kSecMatchLimit reads one item.
    bool matchAll = false;
    // SecItemDelete removes a single item only when kSecMatchLimitOne is named explicitly; without
    // any limit it removes every match.
    bool matchLimitGiven = false;
    // With neither return flag set, SecItemCopyMatching leaves its result untouched.
    bool returnAttributes = false;
    bool returnData = false;
};

// Exact type test: a QByteArray or a number holding the same text does not count, so such a value
// gives errSecParam.
bool isText(const QVariant& v)
{
    return v.metaType().id() == QMetaType::QString;
}

bool isBool(const QVariant& v)
{
    return v.metaType().id() == QMetaType::Bool;
}

// Accepts bytes as they are and text as UTF-8; any other type gives none, which parse turns into
// errSecParam.
std::optional<QByteArray> bytesOf(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QByteArray)
        return v.toByteArray();
    if (isText(v))
        return v.toString().toUtf8();
    return std::nullopt;
}

using TextAttribute = std::optional<QString> ItemAttributes::*;

// The attribute a text key names; null for every other key.
TextAttribute textAttribute(const QString& key)
{
    if (key == kSecAttrService)
        return &ItemAttributes::service;
    if (key == kSecAttrAccessGroup)
        return &ItemAttributes::accessGroup;
    if (key == kSecAttrAccount)
        return &ItemAttributes::account;
    if (key == kSecAttrLabel)
        return &ItemAttributes::label;
    if (key == kSecAttrDescription)
        return &ItemAttributes::description;
    return nullptr;
}

// Fills `out` from `query` and stops at the first key it rejects. QVariantMap iterates in key
// order, so with several bad keys the status is that of the first one in that order, and `out` may
// be left partly filled.
OSStatus parse(const QVariantMap& query, Use use, Parsed& out)
{
    // Changes come from an update's second dictionary or from a rewrite's answer; only adds and
    // changes may carry a value or a comment.
    const bool writes = use == Use::add || use == Use::changes;
    const bool reads = use == Use::search || use == Use::list;
    for (auto it = query.constBegin(); it != query.constEnd(); ++it) {
        const QString& key = it.key();
        const QVariant& v = it.value();
        // A key not allowed for this use falls through to the last branch, so kSecValueData in a
        // search or kSecMatchLimit in an update gives errSecParam rather than being ignored.
        if (key == kSecClass) {
            if (!isText(v) || v.toString() != kSecClassGenericPassword)
                return errSecParam;
            out.classGiven = true;
        } else if (key == kSecAttrSynchronizable) {
            // Only true or false: every query names one of the two keychains.
            if (!isBool(v))
                return errSecParam;
            out.synchronizable = v.toBool();
            out.synchronizableGiven = true;
        } else if (const auto field = textAttribute(key)) {
            if (!isText(v))
                return errSecParam;
            // Writes through the member pointer; for example kSecAttrAccount set to "a" lands in
            // attributes.account.
            out.attributes.*field = v.toString();
        } else if (key == kSecAttrGeneric) {
            const auto bytes = bytesOf(v);
            if (!bytes)
                return errSecParam;
            out.attributes.generic = bytes;
        } else if (key == kSecAttrComment && writes) {
            // Sealed at rest, so it can be written but not searched for.
            const auto bytes = bytesOf(v);
            if (!bytes)
                return errSecParam;
            out.attributes.comment = bytes;
        } else if (key == kSecValueData && writes) {
            const auto bytes = bytesOf(v);
            if (!bytes)
                return errSecParam;
            out.attributes.value = bytes;
        } else if (key == kSecMatchLimit && (reads || use == Use::remove)) {
            if (!isText(v) || (v.toString() != kSecMatchLimitOne && v.toString() != kSecMatchLimitAll))
                return errSecParam;
            out.matchAll = v.toString() == kSecMatchLimitAll;
            out.matchLimitGiven = true;
        } else if ((key == kSecReturnAttributes || key == kSecReturnData) && (reads || use == Use::add)) {
            if (!isBool(v))
                return errSecParam;
            (key == kSecReturnAttributes ? out.returnAttributes : out.returnData) = v.toBool();
        } else {
            return errSecParam;
        }
    }
    // A change set needs no kSecClass; every other dictionary must name the generic-password
    // class.
    if (!out.classGiven && use != Use::changes)
        return errSecParam;
    // A listing without kSecMatchLimitAll is refused, because the single-item default would not
    // fit it.
    if (use == Use::list && !out.matchAll)
        return errSecParam;
    return errSecSuccess;
}

// Gives the comment as text when its bytes are valid UTF-8 and as the raw bytes otherwise; for
// example, a lone 0xFF byte comes back as a one-byte QByteArray.
QVariant commentValue(const QByteArray& bytes)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError())
        return bytes;
    return text;
}

// Built in key order, so every insert lands at the end without a search.
QVariantMap attributesOf(const KeychainItem& item, const std::optional<QByteArray>& data)
{
    // The puts below follow ascending key order (acct, agrp, class, desc, gena, icmt, labl, svce,
    // sync, v_Data); a put out of that order would still land in the right place, only after a
    // search.
    std::map<QString, QVariant> map;
    auto put = [&map](const QString& key, QVariant value) { map.emplace_hint(map.end(), key, std::move(value)); };
    put(kSecAttrAccount, item.account);
    put(kSecAttrAccessGroup, item.accessGroup);
    // Class, account, access group, service and the flag are always present; the optional parts
    // appear only when set.
    put(kSecClass, kSecClassGenericPassword);
    if (item.description)
        put(kSecAttrDescription, *item.description);
    if (item.generic)
        put(kSecAttrGeneric, *item.generic);
    if (item.comment)
        put(kSecAttrComment, commentValue(*item.comment));
    if (item.label)
        put(kSecAttrLabel, *item.label);
    put(kSecAttrService, item.service);
    put(kSecAttrSynchronizable, item.synchronizable);
    // The value appears only when the caller passes it, so a listing without kSecReturnData
    // carries no secret.
    if (data)
        put(kSecValueData, *data);
    return QVariantMap(std::move(map));
}

// Without kSecReturnAttributes the result is the value alone, or an empty QByteArray when the item
// has none; with it, the result is a dictionary that holds the value only if kSecReturnData is
// also set.
QVariant resultOf(const KeychainItem& item, const Parsed& q)
{
    if (!q.returnAttributes)
        return item.value.value_or(QByteArray());
    return attributesOf(item, q.returnData ? item.value : std::nullopt);
}

// Moves the matching items of `from` to the other keychain, which `changes` names.
OSStatus move(Keychain& keychain, KeychainDatabase& from, const Parsed& q, const Parsed& changes)
{
    // database() sets `status` only through its out parameter; it is read only when no database
    // comes back.
    OSStatus status;
    KeychainDatabase* to = keychain.database(changes.synchronizable, status);
    if (!to)
        return status;
    std::vector<KeychainDatabase::Found> found;
    // The flag that search passes when one item is asked for is false here, so all the filter's
    // matches are gathered.
    status = from.find(q.attributes, false, found);
    if (status != errSecSuccess)
        return status;
    if (found.empty())
        return errSecItemNotFound;
    std::vector<KeychainItem> originals;
    std::vector<KeychainItem> moved;
    // Any match that does not open aborts the whole move with that item's status, before anything
    // is written.
    for (const auto& f : found) {
        if (f.status != errSecSuccess)
            return f.status;
        originals.push_back(f.item);
        // The copy takes the changes and the target flag, while the original stays as stored so
        // that removeItems can find it.
        KeychainItem item = f.item;
        changes.attributes.applyTo(item);
        item.synchronizable = changes.synchronizable;
        moved.push_back(std::move(item));
    }
    // Two files cannot share one transaction, so the copy is committed before the original goes: a crash in
    // between leaves the item in both keychains, never in neither, and the copy's record of its original lets the
    // next open finish the move.
    status = to->insert(moved, &originals);
    if (status != errSecSuccess)
        return status;
    // If the original cannot go, the copy is taken back so the item stays only where it was; if
    // that also fails, the failure is logged and the item is left in both.
    status = from.removeItems(originals);
    if (status != errSecSuccess) {
        if (to->removeItems(moved) != errSecSuccess)
            qCWarning(lcKeychainDb) << "keychain move half done; the item is in both keychains";
        return status;
    }
    // A record left by a failure here names an original that is gone; the next open drops it.
    if (to->forgetMoves(moved) != errSecSuccess)
        qCWarning(lcKeychainDb) << "keychain move done, its record stays until the next open";
    return errSecSuccess;
}

using Work = std::function<OSStatus(KeychainDatabase&)>;

// Runs `work` on the keychain of the flag under the keychain's lock; the status of opening it when that fails.
OSStatus onDatabase(Keychain& keychain, bool synchronizable, const Work& work)
{
    // The keychain's mutex is recursive, so a thread that holds a SecItemReadScope takes it again
    // here instead of blocking.
    std::lock_guard guard(keychain.mutex());
    OSStatus status;
    KeychainDatabase* db = keychain.database(synchronizable, status);
    if (!db)
        return status;
    return work(*db);
}

// Parses `query` into `q`, then runs `work` on the keychain it names. A query not understood fails before any
// keychain is opened.
OSStatus onKeychain(Keychain& keychain, const QVariantMap& query, Use use, Parsed& q, const Work& work)
{
    // `q` is filled before `work` runs, which is why the callers' lambdas can read it by
    // reference.
    if (const OSStatus status = parse(query, use, q); status != errSecSuccess)
        return status;
    return onDatabase(keychain, q.synchronizable, work);
}

// The search behind both readers; under a read scope it runs in the scope's snapshot.
OSStatus search(Keychain& keychain, const QVariantMap& query, Use use, Parsed& q,
                std::vector<KeychainDatabase::Found>& found)
{
    // Under a read scope, beginRead is called on every search; the scope's destructor calls
    // endReads once the keychain's last scope ends.
    return onKeychain(keychain, query, use, q, [&](KeychainDatabase& db) {
        if (keychain.readScopes > 0)
            db.beginRead();
        // Passes true unless the query named kSecMatchLimitAll; moveIf sets the same flag for its
        // one item.
        return db.find(q.attributes, !q.matchAll, found);
    });
}

// The items of a listing that open, and those that do not (their attributes in the clear). errSecItemNotFound when it
// found nothing, an unreadable item's status when nothing it found opens.
OSStatus readable(std::vector<KeychainDatabase::Found>&& found, std::vector<KeychainItem>& items,
                  std::vector<KeychainItem>& unreadable)
{
    // Example: three found items, two that open and one failing with errSecDecode, give two items,
    // one unreadable item and errSecSuccess; if all three fail, the status is that of the last
    // one.
    if (found.empty())
        return errSecItemNotFound;
    // `items` is cleared, but `unreadable` is only appended to; SecItemCopyMatchingItems passes a
    // fresh vector.
    items.clear();
    items.reserve(found.size());
    OSStatus skipped = errSecSuccess;
    for (auto& f : found) {
        if (f.status == errSecSuccess) {
            items.push_back(std::move(f.item));
        } else {
            skipped = f.status;
            unreadable.push_back(std::move(f.item));
        }
    }
    return items.empty() ? skipped : errSecSuccess;
}

// A conditional write's query: one item, named by its account.
OSStatus parseOne(const QVariantMap& query, Use use, Parsed& q)
{
    if (const OSStatus status = parse(query, use, q); status != errSecSuccess)
        return status;
    // The account is required because the conditional writes address a single item.
    return q.attributes.account ? errSecSuccess : errSecParam;
}

// The changes a rewrite answers for `stored`: none when it declines; errSecParam in `status` when they are not
// understood or move the item although `mayMove` is false.
std::optional<Parsed> rewritten(const SecItemRewrite& rewrite, const KeychainItem& stored, bool fromSynchronizable,
                                bool mayMove, OSStatus& status)
{
    status = errSecSuccess;
    // The judge sees the item with its value, as a read asking for both attributes and data would.
    const std::optional<QVariantMap> answer = rewrite(attributesOf(stored, stored.value));
    if (!answer)
        return std::nullopt;
    Parsed changes;
    status = parse(*answer, Use::changes, changes);
    // The parsed changes come back even with errSecParam, so callers test `status` before using
    // them.
    if (status == errSecSuccess && !mayMove && changes.synchronizableGiven &&
        changes.synchronizable != fromSynchronizable)
        status = errSecParam;
    return changes;
}

// A rewrite that moves the item to the other keychain. Two files share no transaction, so the item is judged when
// read, copied, and its original removed only while it is still that item; a change in between takes the copy back.
OSStatus moveIf(Keychain& keychain, KeychainDatabase& from, const Parsed& q, const SecItemRewrite& rewrite,
                const Parsed& changes)
{
    OSStatus status;
    // The target opens before anything is read, so a keychain that cannot open fails the move
    // first.
    KeychainDatabase* to = keychain.database(changes.synchronizable, status);
    if (!to)
        return status;
    std::vector<KeychainDatabase::Found> found;
    // The item is read afresh under this call's lock instead of trusting the item the first
    // judgement saw.
    if (status = from.find(q.attributes, true, found); status != errSecSuccess)
        return status;
    if (found.empty())
        return errSecItemNotFound;
    // An item that no longer opens cannot be judged again, so it counts as changed.
    if (found.front().status != errSecSuccess)
        return errSecItemChanged;
    const KeychainItem original = found.front().item;
    // Judged again on this read: the one the caller's first look saw may be older.
    const std::optional<Parsed> now = rewritten(rewrite, original, q.synchronizable, true, status);
    if (status != errSecSuccess)
        return status;
    // A second answer that declines, or that no longer changes the flag, means the item has moved
    // on since the first look; nothing has been written yet.
    if (!now || !now->synchronizableGiven || now->synchronizable == q.synchronizable)
        return errSecItemChanged;
    KeychainItem moved = original;
    now->attributes.applyTo(moved);
    moved.synchronizable = now->synchronizable;
    const std::vector<KeychainItem> originals{original};
    // As in move, the copy records its original, so a crash after this commit leaves a record that
    // the next open finishes from.
    if (status = to->insert({moved}, &originals); status != errSecSuccess)
        return status;
    // Unlike move, the removal passes true, and when it fails the copy is removed again below and
    // the removal's status is returned.
    status = from.removeItems(originals, true);
    if (status != errSecSuccess) {
        if (to->removeItems({moved}) != errSecSuccess)
            qCWarning(lcKeychainDb) << "keychain move half done; the item is in both keychains";
        return status;
    }
    if (to->forgetMoves({moved}) != errSecSuccess)
        qCWarning(lcKeychainDb) << "keychain move done, its record stays until the next open";
    return errSecSuccess;
}

} // namespace

// The item is built only from the parsed attributes and the flag; parse has already refused any
// dictionary without kSecClass.
OSStatus SecItemAdd(Keychain& keychain, const QVariantMap& attributes)
{
    Parsed q;
    return onKeychain(keychain, attributes, Use::add, q, [&](KeychainDatabase& db) {
        KeychainItem item;
        q.attributes.applyTo(item);
        item.synchronizable = q.synchronizable;
        return db.insert({item});
    });
}

OSStatus SecItemAddOver(Keychain& keychain, const QVariantMap& attributes,
                        const std::function<bool(const QVariantMap* stored)>& mayReplace)
{
    Parsed q;
    return onKeychain(keychain, attributes, Use::add, q, [&](KeychainDatabase& db) {
        KeychainItem item;
        q.attributes.applyTo(item);
        item.synchronizable = q.synchronizable;
        // Unlike the other conditional calls, which check through parseOne, this is checked after
        // the database is opened and locked; without an account nothing is written and the call
        // gives errSecParam.
        if (!q.attributes.account)
            return errSecParam;
        // The judge receives null for a stored item that does not open, and otherwise its
        // attributes with the value.
        return db.insertOver(item, [&](const KeychainItem* stored) {
            if (!stored)
                return mayReplace(nullptr);
            const QVariantMap seen = attributesOf(*stored, stored->value);
            return mayReplace(&seen);
        });
    });
}

OSStatus SecItemUpdate(Keychain& keychain, const QVariantMap& query, const QVariantMap& attributesToUpdate)
{
    // The changes are parsed before the query, so a bad change set fails without opening a
    // keychain.
    Parsed changes;
    if (const OSStatus status = parse(attributesToUpdate, Use::changes, changes); status != errSecSuccess)
        return status;
    Parsed q;
    return onKeychain(keychain, query, Use::update, q, [&](KeychainDatabase& db) {
        // Naming the same flag as the query, or leaving it out, updates in place; only a differing
        // flag moves the items.
        if (changes.synchronizableGiven && changes.synchronizable != q.synchronizable)
            return move(keychain, db, q, changes);
        return db.update(q.attributes, changes.attributes);
    });
}

OSStatus SecItemDelete(Keychain& keychain, const QVariantMap& query)
{
    Parsed q;
    return onKeychain(keychain, query, Use::remove, q,
                      [&](KeychainDatabase& db) { return db.remove(q.attributes, q.matchLimitGiven && !q.matchAll); });
}

OSStatus SecItemUpdateIf(Keychain& keychain, const QVariantMap& query, const SecItemRewrite& rewrite)
{
    Parsed q;
    // parseOne runs before the lock is taken, so a query without an account fails before any
    // keychain opens.
    if (const OSStatus status = parseOne(query, Use::update, q); status != errSecSuccess)
        return status;
    return onDatabase(keychain, q.synchronizable, [&](KeychainDatabase& db) {
        OSStatus status = errSecSuccess;
        // Set by the callback when the answer moves the item; rewriteEach then writes nothing for
        // that item, and the move follows while the lock is still held.
        std::optional<Parsed> moving;
        // In the one transaction, unless the answer moves the item: that is done across the two files instead.
        const OSStatus written =
            db.rewriteEach({{q.attributes,
                             [&](const KeychainItem& stored) -> std::optional<ItemChanges> {
                                 const std::optional<Parsed> changes =
                                     rewritten(rewrite, stored, q.synchronizable, true, status);
                                 // A declined answer or a rejected one writes nothing; a rejection
                                 // reaches the caller through `status`.
                                 if (!changes || status != errSecSuccess)
                                     return std::nullopt;
                                 if (changes->synchronizableGiven && changes->synchronizable != q.synchronizable) {
                                     moving = changes;
                                     return std::nullopt;
                                 }
                                 return changes->attributes;
                             }}},
                           false);
        // A status from the judge's answer takes precedence over the transaction's own outcome.
        if (status != errSecSuccess)
            return status;
        if (moving)
            return moveIf(keychain, db, q, rewrite, *moving);
        return written;
    });
}

OSStatus SecItemUpdateEachIf(Keychain& keychain, const QList<std::pair<QVariantMap, SecItemRewrite>>& rewrites)
{
    // An empty batch succeeds without opening any keychain.
    if (rewrites.isEmpty())
        return errSecSuccess;
    std::vector<std::pair<ItemFilter, KeychainDatabase::Rewrite>> parsed;
    std::optional<bool> synchronizable;
    OSStatus refused = errSecSuccess;
    for (const auto& entry : rewrites) {
        const QVariantMap& query = entry.first;
        const SecItemRewrite& rewrite = entry.second;
        Parsed q;
        if (const OSStatus status = parseOne(query, Use::update, q); status != errSecSuccess)
            return status;
        // All queries must address one keychain, since the batch runs in a single transaction of
        // one file; for example, one entry with sync true and one without the key give
        // errSecParam.
        if (synchronizable && *synchronizable != q.synchronizable)
            return errSecParam;
        synchronizable = q.synchronizable;
        parsed.emplace_back(
            q.attributes,
            [&refused, &rewrite, from = q.synchronizable](const KeychainItem& stored) -> std::optional<ItemChanges> {
                OSStatus status = errSecSuccess;
                // mayMove is false, so an answer that changes the flag gives errSecParam and
                // leaves that item as it is.
                const std::optional<Parsed> changes = rewritten(rewrite, stored, from, false, status);
                if (status != errSecSuccess)
                    refused = status;
                if (!changes || status != errSecSuccess)
                    return std::nullopt;
                return changes->attributes;
            });
    }
    return onDatabase(keychain, *synchronizable, [&](KeychainDatabase& db) {
        const OSStatus status = db.rewriteEach(parsed, true);
        // A successful transaction still reports the last rejected answer, if any; a failed
        // transaction's own status comes first.
        return status == errSecSuccess ? refused : status;
    });
}

OSStatus SecItemDeleteIf(Keychain& keychain, const QVariantMap& query,
                         const std::function<bool(const QVariantMap& stored)>& isExpected)
{
    Parsed q;
    if (const OSStatus status = parseOne(query, Use::remove, q); status != errSecSuccess)
        return status;
    return onDatabase(keychain, q.synchronizable, [&](KeychainDatabase& db) {
        // The judge sees the attributes and the value; the database decides on the removal inside
        // its transaction.
        return db.removeIf(q.attributes,
                           [&](const KeychainItem& stored) { return isExpected(attributesOf(stored, stored.value)); });
    });
}

OSStatus SecItemCopyMatching(Keychain& keychain, const QVariantMap& query, QVariant* result)
{
    Parsed q;
    std::vector<KeychainDatabase::Found> found;
    if (const OSStatus status = search(keychain, query, Use::search, q, found); status != errSecSuccess)
        return status;
    // With a null `result`, or a query asking for neither attributes nor data, the search still
    // runs and reports its status, but `result` is left untouched.
    const bool wantsResult = result && (q.returnAttributes || q.returnData);
    // A single read fails outright on an item that does not open, while a listing below skips such
    // items.
    if (!q.matchAll) {
        if (found.empty())
            return errSecItemNotFound;
        if (found.front().status != errSecSuccess)
            return found.front().status;
        if (wantsResult)
            *result = resultOf(found.front().item, q);
        return errSecSuccess;
    }
    std::vector<KeychainItem> items;
    std::vector<KeychainItem> unreadable;
    if (const OSStatus status = readable(std::move(found), items, unreadable); status != errSecSuccess)
        return status;
    if (wantsResult) {
        QVariantList list;
        // Only readable items appear in the list; the unreadable ones are dropped here.
        list.reserve(qsizetype(items.size()));
        for (const KeychainItem& item : items)
            list.append(resultOf(item, q));
        *result = list;
    }
    return errSecSuccess;
}

OSStatus SecItemCopyMatchingItems(Keychain& keychain, const QVariantMap& query, std::vector<KeychainItem>& items,
                                  std::vector<KeychainItem>* unreadable)
{
    // Cleared first, so the caller never sees an earlier call's items even when the search fails.
    if (unreadable)
        unreadable->clear();
    Parsed q;
    std::vector<KeychainDatabase::Found> found;
    // Use::list makes parse refuse any query without kSecMatchLimitAll.
    if (const OSStatus status = search(keychain, query, Use::list, q, found); status != errSecSuccess)
        return status;
    std::vector<KeychainItem> skipped;
    const OSStatus status = readable(std::move(found), items, skipped);
    if (unreadable)
        *unreadable = std::move(skipped);
    return status;
}

// Members are initialised in declaration order, so the lock is held before the counter goes up.
SecItemReadScope::SecItemReadScope(Keychain& keychain) : m_keychain(keychain), m_lock(keychain.mutex())
{
    ++m_keychain.readScopes;
}

SecItemReadScope::~SecItemReadScope()
{
    // The counter drops while the lock is still held, because members are destroyed after this
    // body runs; only the keychain's last scope ends the reads.
    if (--m_keychain.readScopes == 0)
        m_keychain.endReads();
}

QString SecCopyErrorMessageString(OSStatus status)
{
    static const std::map<OSStatus, const char*> messages = {
        {errSecSuccess, "No error."},
        {errSecIO, "A keychain read or write failed."},
        {errSecParam, "One or more parameters passed to a function were not valid."},
        {errSecNotAvailable, "The keychain database or its key cannot be opened."},
        {errSecNoSuchKeychain, "There is no cloud account for synchronizable items."},
        {errSecDuplicateItem, "The specified item already exists in the keychain."},
        {errSecItemNotFound, "The specified item could not be found in the keychain."},
        {errSecDecode, "The keychain item cannot be read: it was changed outside the keychain."},
        {errSecItemChanged, "The keychain item is no longer the one the change was based on."},
    };
    const auto it = messages.find(status);
    // A status missing from the table, for example -1, gives "Keychain error -1.".
    if (it == messages.end())
        return QStringLiteral("Keychain error %1.").arg(status);
    return QString::fromLatin1(it->second);
}
