#include "core/storage/TokenUIModel.h"

#include "core/common/AppErrors.h"
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/common/StringExt.h"
#include "core/storage/KeychainWrapper.h"
#include "core/storage/StorageLog.h"
#include "core/token/Base32.h"
#include "core/token/CoreOTP.h"
#include "core/token/TokenName.h"
#include "platform/assembly/SharedInstance.h"
#include "platform/pasteboard/Pasteboard.h"

#include <QScopedValueRollback>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString errorText = QStringLiteral("ERROR");
const QString forbiddenText = QStringLiteral("forbidden");

QString subject(const TokenModel& token)
{
    return TokenName::of(token).label();
}

// The repair only ever drops a last character that adds no byte: padding, or one beyond a whole byte. A secret the
// strict decoder takes without padding has neither, so the load can skip the repair's two extra decodes.
bool decodesAsIs(const QString& secret)
{
    return !secret.endsWith(u'=') && Base32::decodesStrictly(secret);
}

// A keychain that does not open is damage to report, never an empty list; one the device lacks is not.
bool isClosed(const KeychainWrapper::Listing& listing)
{
    return listing.status != errSecSuccess && listing.status != errSecItemNotFound && listing.unreadable.isEmpty() &&
           listing.status != errSecNoSuchKeychain;
}

} // namespace

TokenUIModel::TokenUIModel(Parts parts, QObject* parent)
    : QObject(parent), m_store(std::move(parts.store)), m_tokenKeychain(m_store), m_root(parts.root),
      m_alert(parts.alert), m_clock(parts.clock), m_pasteboard(parts.pasteboard)
{
}

TokenUIModel::~TokenUIModel() = default;

TokenUIModel& TokenUIModel::shared()
{
    return SharedInstance<TokenUIModel>::get("TokenUIModel");
}

void TokenUIModel::install(TokenUIModel* list)
{
    SharedInstance<TokenUIModel>::install(list);
}

void TokenUIModel::showLoadAlert(const QStringList& failures, int unreadable, bool cloud)
{
    // Appended piece by piece: one long QStringBuilder chain of ternaries trips GCC's overflow check at -O2.
    const bool plural = failures.size() + unreadable > 1;
    QString title;
    QString text;
    if (!failures.isEmpty()) {
        const bool several = failures.size() > 1;
        title = plural ? u"Error decoding Secrets"_s : u"Error decoding Secret"_s;
        text = several ? u"Secrets for tokens:\n "_s : u"Secret for token:\n "_s;
        text.append(failures.join(u'\n'));
        text.append(several ? u"\n are not a valid base32 Uppercased String."_s
                            : u"\n is not a valid base32 Uppercased String."_s);
    }
    if (unreadable > 0) {
        if (title.isEmpty())
            title = plural ? u"Unreadable tokens"_s : u"Unreadable token"_s;
        else
            text.append(u"\n\n"_s);
        text.append(unreadable == 1 ? u"1 token"_s : QStringLiteral("%1 tokens").arg(unreadable));
        text.append(u" in the keychain database ("_s);
        text.append(keychainLocation(cloud));
        text.append(unreadable == 1 ? u") cannot be read: it was"_s : u") cannot be read: they were"_s);
        text.append(u" changed outside Orvane or sealed with another key."_s);
    }
    // The database is sealed, so the one repair open to the user is the one Orvane offers itself.
    QString explain = plural ? u"Add these tokens again with their secrets (from the service's set-up page or a "
                               u"backup): the new tokens replace the unreadable ones."_s
                             : u"Add this token again with its secret (from the service's set-up page or a backup): "
                               u"the new token replaces the unreadable one."_s;
    // Only a list read from the cloud keychain takes part in sync; a local one has no sync to halt.
    if (cloud)
        explain.append(u"\n\nCloud synchronisation is halted until no unreadable token is left."_s);
    m_alert.showManual(title, text, explain, std::nullopt, std::nullopt);
}

ClosedKeychain TokenUIModel::diagnose(bool cloud, OSStatus status) const
{
    return ClosedKeychain::of(cloud, m_store.keychain().folder(cloud).value_or(QString()), status);
}

void TokenUIModel::showKeychainAlert(const ClosedKeychain& closed)
{
    const ClosedKeychain::Alert alert = closed.alert();
    m_alert.showManual(alert.title, alert.text, alert.explain, std::nullopt, std::nullopt);
}

bool TokenUIModel::reportClosedKeychain(std::optional<bool> cloud)
{
    const bool which = cloud.value_or(m_root.iCloudEnabled);
    const KeychainWrapper::Listing listing = storeFor(which).listing();
    if (!isClosed(listing))
        return false;
    m_root.appStateError = appStateErrors::fatal;
    const ClosedKeychain closed = diagnose(which, listing.status);
    showKeychainAlert(closed);
    // The list is of the keychain in use: found closed, it lists nothing rather than what it held before.
    if (which == m_root.iCloudEnabled)
        publishClosed(closed);
    return true;
}

void TokenUIModel::publishClosed(const ClosedKeychain& closed)
{
    m_highestRowIndex.reset();
    // Before the empty list, so that the page it brings up says why instead of welcoming.
    setClosedKeychain(closed);
    publishEmpty();
}

void TokenUIModel::publishEmpty()
{
    setTokenList({});
    setTokenListIds({});
    setTokensLoaded(0);
}

void TokenUIModel::reopenClosedKeychain()
{
    if (!m_closed)
        return;
    const QScopedValueRollback newCauseOnly(m_alertNewCauseOnly, true);
    loadTokens();
}

void TokenUIModel::setClosedKeychain(const std::optional<ClosedKeychain>& closed)
{
    if (m_closed == closed)
        return;
    m_closed = closed;
    Q_EMIT closedKeychainChanged();
}

QString TokenUIModel::keychainLocation(bool cloud) const
{
    return m_store.keychain().folder(cloud).value_or(QString()) + QStringLiteral("/keychain.db");
}

// ---- Loading

void TokenUIModel::loadTokens()
{
    m_highestRowIndex.reset();
    m_reported.clear();
    // The list is published once, when read: an empty list in between would swap the welcome page in and rebuild
    // every tile at each save and each cloud poll.
    Corekin& root = m_root;
    const bool cloud = root.iCloudEnabled;
    const KeychainWrapper::Listing listing = storeFor(cloud).listing();
    const QList<KeychainItemModel>& items = listing.items;
    if (isClosed(listing)) {
        root.appStateError = appStateErrors::fatal;
        const ClosedKeychain closed = diagnose(cloud, listing.status);
        if (!(m_alertNewCauseOnly && m_closed == closed))
            showKeychainAlert(closed);
        publishClosed(closed);
        return;
    }
    setClosedKeychain(std::nullopt);
    if (items.isEmpty() && listing.unreadable.isEmpty()) {
        recovered();
        publishEmpty();
        return;
    }

    QList<TokenModelPtr> accepted;
    QSet<QUuid> acceptedIds;
    QStringList failures;
    for (const KeychainItemModel& item : items) {
        const TokenModelPtr token = TokenKeychain::storedToken(item);
        if (!token)
            continue;
        token->repairWriteBack = m_tokenKeychain.repairWriteBack();

        if (!decodesAsIs(token->Secret)) {
            CoreOTP otp(token, m_clock);
            if (!Base32::decodesStrictly(otp.correctTrailingCharacters(token->Secret))) {
                qCWarning(lcStorage).noquote()
                    << "TOKEN ERROR: Base32 Decode of the secret for" << subject(*token) << "failed";
                failures.append(QStringLiteral("- ") + subject(*token));
                m_reported.insert(item.account, Reported{item.synchronizable, item});
                continue;
            }
        }
        if (acceptedIds.contains(token->id))
            continue; // the first item listed with an id wins
        acceptedIds.insert(token->id);
        accepted.append(token);
    }

    for (const KeychainItemModel& item : listing.unreadable)
        m_reported.insert(item.account, Reported{item.synchronizable, std::nullopt});
    const bool damaged = !failures.isEmpty() || !listing.unreadable.isEmpty();
    if (damaged) {
        root.appStateError = accepted.isEmpty() ? appStateErrors::fatal : appStateErrors::error;
        showLoadAlert(failures, int(listing.unreadable.size()), cloud);
    } else {
        recovered();
    }

    if (accepted.isEmpty()) {
        publishEmpty();
        return;
    }
    std::stable_sort(accepted.begin(), accepted.end(),
                     [](const TokenModelPtr& a, const TokenModelPtr& b) { return a->RowIndex < b->RowIndex; });
    publishTokens(accepted);
}

void TokenUIModel::recovered()
{
    // Once every item reads again (the user added the broken ones anew), sync may resume.
    if (m_root.appStateError.exchange(appStateErrors::ok) != appStateErrors::ok)
        qCInfo(lcStorage) << "every token of the keychain reads again";
}

void TokenUIModel::publishTokens(const QList<TokenModelPtr>& tokens)
{
    QList<QUuid> ids;
    QHash<QUuid, TokenModelPtr> byId;
    ids.reserve(tokens.size());
    byId.reserve(tokens.size());
    for (const TokenModelPtr& token : tokens) {
        ids.append(token->id);
        byId.insert(token->id, token);
        m_highestRowIndex = std::max(m_highestRowIndex.value_or(token->RowIndex), token->RowIndex);
    }
    setTokenListIds(ids);
    setTokenList(byId);
    setTokensLoaded(byId.size());
    // Reloads come often (every cloud hash poll); moving the selection would make Return copy another token.
    if (!isListed(m_selectedToken))
        selectFirstToken();
}

// ---- Selection

bool TokenUIModel::isListed(const std::optional<QUuid>& id) const
{
    return id && m_tokenListIds.contains(*id);
}

void TokenUIModel::selectToken(const QUuid& id)
{
    if (isListed(id))
        setSelectedToken(id);
}

void TokenUIModel::selectFirstToken()
{
    if (!m_tokenListIds.isEmpty())
        setSelectedToken(m_tokenListIds.first());
}

void TokenUIModel::selectLastToken()
{
    if (!m_tokenListIds.isEmpty())
        setSelectedToken(m_tokenListIds.last());
}

void TokenUIModel::selectNextToken()
{
    if (m_tokenListIds.isEmpty())
        return;
    // A selection that is not listed counts as none, so the move starts from the first token.
    const qsizetype p = isListed(m_selectedToken) ? m_tokenListIds.indexOf(*m_selectedToken) : 0;
    setSelectedToken(m_tokenListIds.at(p + 1 < m_tokenListIds.size() ? p + 1 : 0));
}

void TokenUIModel::selectPreviousToken()
{
    if (m_tokenListIds.isEmpty())
        return;
    const qsizetype p = isListed(m_selectedToken) ? m_tokenListIds.indexOf(*m_selectedToken) : 0;
    setSelectedToken(m_tokenListIds.at(p > 0 ? p - 1 : m_tokenListIds.size() - 1));
}

void TokenUIModel::repairSelection()
{
    if (m_tokenListIds.isEmpty())
        return;
    if (isListed(m_lastInsertID)) {
        setSelectedToken(m_lastInsertID);
        setLastInsertID(std::nullopt);
        return;
    }
    if (isListed(m_selectedToken))
        return;
    selectFirstToken();
}

// ---- Copy

bool TokenUIModel::copyToken(const std::optional<QUuid>& id, bool checkGrace, qint64 second)
{
    if (m_tokenListIds.isEmpty())
        return false;
    if (m_pasteboard)
        m_pasteboard->clearContents();
    if (checkGrace && m_tokenInGrace) {
        setCopiedTokenIssuer(forbiddenText);
        return false;
    }

    const QUuid chosen = id ? *id : m_selectedToken.value_or(m_tokenListIds.first());
    const TokenModelPtr token = m_tokenList.value(chosen);
    if (!token) {
        qCWarning(lcStorage) << "copy: no listed token" << chosen;
        setCopiedTokenIssuer(errorText);
        return false;
    }
    // A failure leaves the clipboard empty and says so; a placeholder pasted as a code would look like success.
    const std::optional<QString> code = token->refreshCode(second);
    if (!code || code->isEmpty()) {
        qCWarning(lcStorage).noquote() << "copy: no code for" << subject(*token);
        setCopiedTokenIssuer(errorText);
        return false;
    }
    if (!m_pasteboard || !m_pasteboard->setSecretString(*code)) {
        qCWarning(lcStorage) << "copy: the clipboard is not available";
        setCopiedTokenIssuer(errorText);
        return false;
    }
    setCopiedTokenIssuer(TokenName::of(*token).title);
    return true;
}

bool TokenUIModel::copySelectedToken(bool checkGrace, qint64 second)
{
    return copyToken(std::nullopt, checkGrace, second);
}

// ---- Hash

QString TokenUIModel::listHash() const
{
    QStringList hashes;
    hashes.reserve(m_tokenList.size());
    for (const TokenModelPtr& token : m_tokenList)
        hashes.append(token->contentHash(true));
    hashes.sort();
    return StringExt::sha1Hex(hashes.join(QString()));
}

// ---- Changes

void TokenUIModel::saveToken(const TokenModelPtr& token, bool replaceDuplicate, bool skipReload, bool silent,
                             const TokenModel* shown)
{
    if (m_tokensLoaded < 0)
        loadTokens();

    TokenModelPtr sameSecret;
    TokenModelPtr sameTokenID;
    for (const QUuid& id : std::as_const(m_tokenListIds)) {
        const TokenModelPtr listed = m_tokenList.value(id);
        if (!listed)
            continue; // the views may have put an id there that no load listed
        if (listed->Secret == token->Secret) {
            sameSecret = listed;
            break;
        }
        if (listed->TokenID == token->TokenID) {
            sameTokenID = listed;
            break;
        }
    }
    // A token with the same account name would overwrite that token's secret: only an edit may do so.
    if ((sameSecret || sameTokenID) && !replaceDuplicate)
        throw OTPError::DuplicateToken;

    if (sameSecret) {
        // Adding under the TokenID of another item would silently rewrite that other token.
        const bool movesOntoAnotherItem =
            token->TokenID != sameSecret->TokenID || token->Synchronizable != sameSecret->Synchronizable;
        if (movesOntoAnotherItem && storeFor(token->Synchronizable == 1).readItem(token->TokenID))
            throw OTPError::DuplicateToken;
        replace(*sameSecret, token, OTPError::TokenCreateFailed);
        reloadAndAnnounce(ListChangeMessage::edited, sameSecret, skipReload, silent);
        return;
    }
    // The token the user agreed to replace goes over what it was shown, listed now or not: another device may have
    // taken it away and brought it back since a reload, and a reload since the user was asked may list another
    // device's change under this name, which is not what the user agreed to replace.
    if (sameTokenID || (replaceDuplicate && shown && shown->TokenID == token->TokenID)) {
        const TokenModel& replaced = shown ? *shown : *sameTokenID;
        token->id = replaced.id;
        replace(replaced, token, OTPError::TokenUpdateFailed);
        reloadAndAnnounce(ListChangeMessage::edited, token, skipReload, silent);
        return;
    }
    add(token, skipReload, silent);
}

void TokenUIModel::replace(const TokenModel& replaced, const TokenModelPtr& token, OTPError failure)
{
    // In its place on every device: the rewrite keeps the row stored with the replaced token, whatever row the new
    // one came with (an import's, the end of the form's list).
    token->RowIndex = replaced.RowIndex;
    // One rewrite of the old item instead of a delete and an add, so a crash between them cannot lose it.
    replaceListed(replaced, *token, failure);
    setLastInsertID(token->id);
}

void TokenUIModel::add(const TokenModelPtr& token, bool skipReload, bool silent)
{
    // After every index in use, including those of tokens added since the last load (an import of several adds
    // them all before it reloads); the list's count could name an index a token already holds.
    if (m_highestRowIndex)
        token->RowIndex = *m_highestRowIndex + 1;
    switch (addOrRepair(*token)) {
    case TokenKeychain::Write::written:
        break;
    case TokenKeychain::Write::duplicate:
        throw takenElsewhere();
    case TokenKeychain::Write::changed:
    case TokenKeychain::Write::gone:
    case TokenKeychain::Write::failed:
        throw OTPError::TokenCreateFailed;
    }
    m_highestRowIndex = std::max(m_highestRowIndex.value_or(token->RowIndex), token->RowIndex);
    setLastInsertID(token->id);
    reloadAndAnnounce(ListChangeMessage::added, token, skipReload, silent);
}

TokenKeychain::Write TokenUIModel::addOrRepair(const TokenModel& token)
{
    OSStatus status = errSecItemNotFound;
    const std::optional<KeychainItemModel> stored =
        storeFor(token.Synchronizable == 1).readItem(token.TokenID, &status);
    if (status == errSecItemNotFound)
        return m_tokenKeychain.add(token);
    if (status != errSecSuccess && status != errSecDecode)
        return TokenKeychain::Write::failed;
    // Adding the token again with its secret is how the user repairs an item the last load reported unreadable, and
    // only that one, as it was reported. Anything else under the name is another device's since that load, whether
    // this device can open it or not.
    if (!isReportedUnreadable(token, stored))
        return TokenKeychain::Write::duplicate;
    const TokenKeychain::Write write = m_tokenKeychain.repair(token, stored);
    if (write == TokenKeychain::Write::written)
        m_reported.remove(token.TokenID);
    return write;
}

bool TokenUIModel::isReportedUnreadable(const TokenModel& token, const std::optional<KeychainItemModel>& stored) const
{
    const auto reported = m_reported.constFind(token.TokenID);
    if (reported == m_reported.cend() || reported->synchronizable != token.Synchronizable)
        return false;
    // Reported as not opening, it must still not open; reported with an unusable secret, it must still be that item.
    if (!reported->read || !stored)
        return !reported->read && !stored;
    return TokenKeychain::sameItem(*reported->read, *stored);
}

OTPError TokenUIModel::takenElsewhere()
{
    // The caller asks about the token as it is stored now, which the list then shows.
    loadTokens();
    return OTPError::DuplicateToken;
}

void TokenUIModel::replaceListed(const TokenModel& listed, const TokenModel& token, OTPError failure)
{
    switch (m_tokenKeychain.rewrite(listed, token)) {
    case TokenKeychain::Write::written:
        return;
    case TokenKeychain::Write::changed:
    case TokenKeychain::Write::gone:
        // What it would replace is another device's change now: the user sees that and decides again.
        loadTokens();
        throw OTPError::TokenNotFound;
    case TokenKeychain::Write::duplicate:
        throw OTPError::DuplicateToken;
    case TokenKeychain::Write::failed:
        break;
    }
    throw failure;
}

bool TokenUIModel::deleteToken(const QUuid& id, bool skipReload, bool silent)
{
    const TokenModelPtr token = m_tokenList.value(id);
    if (!token)
        throw OTPError::TokenNotFound;
    return deleteToken(*token, skipReload, silent);
}

bool TokenUIModel::deleteToken(const TokenModel& listed, bool skipReload, bool silent)
{
    const TokenKeychain::Write write = m_tokenKeychain.remove(listed);
    if (write == TokenKeychain::Write::failed || write == TokenKeychain::Write::duplicate)
        throw OTPError::TokenDeleteFailed;
    if (write != TokenKeychain::Write::written) {
        // Announcing a delete that did not happen would have the other devices report it as done.
        if (!skipReload)
            loadTokens();
        return false;
    }
    // Before the reload, which tells the pages the token is gone.
    m_deletedHere.insert(listed.id);
    reloadAndAnnounce(ListChangeMessage::deleted, std::const_pointer_cast<TokenModel>(listed.shared_from_this()),
                      skipReload, silent);
    return true;
}

void TokenUIModel::saveOrder()
{
    if (m_tokenListIds.isEmpty())
        return;
    QList<std::pair<TokenModelPtr, qint64>> moved;
    for (qsizetype i = 0; i < m_tokenListIds.size(); ++i) {
        const TokenModelPtr token = m_tokenList.value(m_tokenListIds.at(i));
        if (!token || token->RowIndex == i)
            continue;
        moved.append({token, i});
    }
    // All rows in one write: a part of a new order could give two tokens one index. Only the rows are written,
    // into each item as stored now, so a stale list never takes back another device's edit. A failure shows in the
    // reload below, which reads back the order the keychain holds.
    const std::optional<qsizetype> written = m_tokenKeychain.writeRows(m_root.iCloudEnabled, moved);
    if (!written)
        qCWarning(lcStorage) << "the new order of the list was not saved";
    // The other devices would tell their users of a new order that no keychain holds.
    if (written.value_or(0) == 0) {
        loadTokens();
        return;
    }
    reloadAndAnnounce(ListChangeMessage::reordered, nullptr);
}

void TokenUIModel::reloadAndAnnounce(const QString& type, const TokenModelPtr& token, bool skipReload, bool silent)
{
    if (!skipReload)
        loadTokens();
    if (!silent)
        announce(type, token, skipReload ? QString() : hashToAnnounce());
}

QString TokenUIModel::hashToAnnounce() const
{
    // Hashing every token is the dearest part of a change; skip it when nothing will be sent.
    return m_root.iCloudEnabled && m_sender ? listHash() : QString();
}

void TokenUIModel::announce(const QString& type, const TokenModelPtr& token, const QString& hashCheck)
{
    const Corekin& root = m_root;
    if (!root.iCloudEnabled)
        return;
    if (!m_sender) {
        qCDebug(lcStorage) << "not announced, no cloud sender:" << type;
        return;
    }
    m_sender(ListChangeMessage{root.appUUID, root.deviceName, type, token ? subject(*token) : QString(), 1, hashCheck});
}

// ---- Publication

void TokenUIModel::setTokenList(const QHash<QUuid, TokenModelPtr>& tokens)
{
    m_tokenList = tokens;
    Q_EMIT tokenListChanged();
}

void TokenUIModel::setTokenListIds(const QList<QUuid>& ids)
{
    m_tokenListIds = ids;
    Q_EMIT tokenListIdsChanged();
}

void TokenUIModel::setTokensLoaded(qint64 count)
{
    m_tokensLoaded = count;
    Q_EMIT tokensLoadedChanged();
}

void TokenUIModel::setSelectedToken(const std::optional<QUuid>& id)
{
    m_selectedToken = id;
    Q_EMIT SelectedTokenChanged();
}

void TokenUIModel::setLastInsertID(const std::optional<QUuid>& id)
{
    m_lastInsertID = id;
    Q_EMIT lastInsertIDChanged();
}

void TokenUIModel::setCopiedTokenIssuer(const QString& issuer)
{
    m_copiedTokenIssuer = issuer;
    Q_EMIT copiedTokenIssuerChanged();
}

void TokenUIModel::setTokenInGrace(bool inGrace)
{
    m_tokenInGrace = inGrace;
    Q_EMIT tokenInGraceChanged();
}
