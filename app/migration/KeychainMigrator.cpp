#include "app/migration/KeychainMigrator.h"

#include "app/migration/MigrationLog.h"
#include "app/migration/MigrationPageTexts.h"
#include "core/common/Corekin.h"
#include "core/common/CountedText.h"
#include "core/common/NativeAlert.h"
#include "core/common/StringExt.h"
#include "core/storage/TokenKeychain.h"
#include "framework/AssignChanged.h"
#include "platform/assembly/SharedInstance.h"
#include "platform/keychain/SecItem.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <algorithm>

namespace {

QString subject(const TokenModel& token)
{
    return MigrationPageTexts::tokenLabel(token.Issuer, token.Username);
}

bool sameTokens(const QList<TokenModelPtr>& a, const QList<TokenModelPtr>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TokenModelPtr& x, const TokenModelPtr& y) {
        return x->id == y->id && x->Secret == y->Secret && x->contentHash(true) == y->contentHash(true);
    });
}

bool sameSide(const KeychainMigrator::Side& a, const KeychainMigrator::Side& b)
{
    return a.tokensSelect == b.tokensSelect && a.duplicates == b.duplicates &&
           sameTokens(a.tokensMigration, b.tokensMigration);
}

TokenModelPtr decodeItem(const KeychainItemModel& item)
{
    try {
        TokenModelPtr token = TokenModel::decode(item.comment);
        token->setSecret(item.password);
        token->Synchronizable = item.synchronizable;
        return token;
    } catch (const TokenModel::DecodingError&) {
        return nullptr;
    }
}

} // namespace

KeychainMigrator::KeychainMigrator(Parts parts, QObject* parent) : QObject(parent), m_parts(std::move(parts))
{
    QCoreApplication* const app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread() && !parent) {
        moveToThread(app->thread());
        QMetaObject::invokeMethod(this, &KeychainMigrator::reload, Qt::QueuedConnection);
        return;
    }
    reload();
}

KeychainMigrator::~KeychainMigrator() = default;

KeychainMigrator& KeychainMigrator::shared()
{
    return SharedInstance<KeychainMigrator>::get("KeychainMigrator");
}

void KeychainMigrator::install(KeychainMigrator* migrator)
{
    SharedInstance<KeychainMigrator>::install(migrator);
}

bool KeychainMigrator::isInstalled()
{
    return SharedInstance<KeychainMigrator>::isInstalled();
}

// ---- Selection

void KeychainMigrator::setShowDeleteAlert(bool show)
{
    if (assignChanged(m_showDeleteAlert, show))
        Q_EMIT showDeleteAlertChanged(show);
}

void KeychainMigrator::setSelected(keychains chain, const QUuid& id, bool selected)
{
    Side& s = sideOf(chain);
    if (selected && s.duplicates.contains(id))
        return;
    if (s.tokensSelect.value(id, false) == selected && s.tokensSelect.contains(id))
        return;
    s.tokensSelect.insert(id, selected);
    userTicked(chain) = true;
    Q_EMIT selectionChanged(chain);
}

bool KeychainMigrator::isSelected(keychains chain, const QUuid& id) const
{
    return side(chain).tokensSelect.value(id, false);
}

int KeychainMigrator::selectedCount(keychains chain) const
{
    const auto& map = side(chain).tokensSelect;
    return int(std::count(map.cbegin(), map.cend(), true));
}

void KeychainMigrator::setAllSelected(bool selected, keychains chain)
{
    Side& s = sideOf(chain);
    // The user's choice even when every tick already was so: "all" chooses the tokens on screen, not those to come.
    userTicked(chain) = true;
    bool changed = false;
    for (auto it = s.tokensSelect.begin(); it != s.tokensSelect.end(); ++it) {
        if (s.duplicates.contains(it.key()) || it.value() == selected)
            continue;
        it.value() = selected;
        changed = true;
    }
    if (changed)
        Q_EMIT selectionChanged(chain);
}

// ---- Loading

void KeychainMigrator::clearLists()
{
    const bool hadAny = !m_cloud.tokensSelect.isEmpty() || !m_cloud.tokensMigration.isEmpty() ||
                        !m_local.tokensSelect.isEmpty() || !m_local.tokensMigration.isEmpty();
    m_cloud = {};
    m_local = {};
    m_cloudTicked = false;
    m_localTicked = false;
    setTokensLoaded(false);
    if (hadAny)
        Q_EMIT listsChanged();
}

void KeychainMigrator::loadTokens(keychains chain)
{
    const QList<KeychainItemModel> items = m_parts.store.scoped(isSynchronizable(chain)).listItems();
    QList<TokenModelPtr> tokens;
    tokens.reserve(items.size());
    Side& s = sideOf(chain);
    for (const KeychainItemModel& item : items) {
        TokenModelPtr token = decodeItem(item);
        if (!token)
            continue;
        s.tokensSelect.insert(token->id, true);
        tokens.append(std::move(token));
    }
    std::stable_sort(tokens.begin(), tokens.end(),
                     [](const TokenModelPtr& a, const TokenModelPtr& b) { return a->RowIndex < b->RowIndex; });
    s.tokensMigration = std::move(tokens);
}

void KeychainMigrator::findDuplicates()
{
    // A secret held by the same token (same id) on both sides is one move a crash cut short, not a duplicate:
    // moving it again finishes that move. The same token with another secret on each side is one the user settles
    // by deleting a copy, like a duplicate.
    const auto mark = [](Side& own, const Side& other) {
        QHash<QString, QSet<QUuid>> otherIds;
        QHash<QUuid, QSet<QString>> otherSecrets;
        for (const TokenModelPtr& token : other.tokensMigration) {
            otherIds[token->Secret].insert(token->id);
            otherSecrets[token->id].insert(token->Secret);
        }
        for (const TokenModelPtr& token : own.tokensMigration) {
            const auto found = otherIds.constFind(token->Secret);
            const bool sharesSecret = found != otherIds.cend() && *found != QSet<QUuid>{token->id};
            const auto secrets = otherSecrets.constFind(token->id);
            const bool splitToken = secrets != otherSecrets.cend() && !secrets->contains(token->Secret);
            if (!sharesSecret && !splitToken)
                continue;
            own.duplicates.append(token->id);
            own.duplicateModels.append(token);
            own.tokensSelect.insert(token->id, false);
        }
    };
    mark(m_cloud, m_local);
    mark(m_local, m_cloud);
}

void KeychainMigrator::reload()
{
    const Side oldCloud = m_cloud;
    const Side oldLocal = m_local;
    m_cloud = {};
    m_local = {};
    m_cloudTicked = false;
    m_localTicked = false;
    loadTokens(keychains::cloud);
    loadTokens(keychains::local);
    findDuplicates();
    setTokensLoaded(true);
    if (!sameSide(oldCloud, m_cloud) || !sameSide(oldLocal, m_local))
        Q_EMIT listsChanged();
    reportSplitTokens();
}

void KeychainMigrator::reportSplitTokens()
{
    QHash<QUuid, QSet<QString>> cloudSecrets;
    for (const TokenModelPtr& token : std::as_const(m_cloud.tokensMigration))
        cloudSecrets[token->id].insert(token->Secret);
    QSet<QUuid> split;
    QStringList names;
    for (const TokenModelPtr& token : std::as_const(m_local.tokensMigration)) {
        const auto secrets = cloudSecrets.constFind(token->id);
        if (secrets == cloudSecrets.cend() || secrets->contains(token->Secret) || split.contains(token->id))
            continue;
        split.insert(token->id);
        names.append(QStringLiteral("- ") + subject(*token));
    }
    // Once per token and run: every reload would otherwise say it again.
    const bool known = m_reportedSplit.contains(split);
    m_reportedSplit = split;
    if (split.isEmpty() || known)
        return;
    for (const QString& name : std::as_const(names))
        qCWarning(lcMigration).noquote() << "a token is in both keychains with different secrets:" << name.mid(2);
    const qsizetype count = split.size();
    m_parts.alert.showManual(
        CountedText::agreeing(count, tr("Token in Both Keychains"), tr("Tokens in Both Keychains")),
        CountedText::agreeing(count,
                              tr("A move between the Cloud and the Local Keychain was cut short, and each keychain "
                                 "kept its own secret for this token:"),
                              tr("A move between the Cloud and the Local Keychain was cut short, and each keychain "
                                 "kept its own secret for these tokens:")) +
            QStringLiteral("\n") + names.join(u'\n'),
        tr("Both copies were kept. On the Move Tokens page, keep the copy whose codes the service accepts and delete "
           "the other."),
        std::nullopt, std::nullopt);
}

void KeychainMigrator::reloadKeepingTicks()
{
    // Only the user's own ticks: a duplicate is unticked by the load, and once its twin is gone it is a token like
    // any other.
    const auto ticksOf = [](const Side& s) {
        QHash<QUuid, bool> ticks = s.tokensSelect;
        for (const QUuid& id : s.duplicates)
            ticks.remove(id);
        return ticks;
    };
    const QHash<QUuid, bool> cloudTicks = ticksOf(m_cloud);
    const QHash<QUuid, bool> localTicks = ticksOf(m_local);
    const bool cloudTicked = m_cloudTicked;
    const bool localTicked = m_localTicked;
    reload();
    m_cloudTicked = cloudTicked;
    m_localTicked = localTicked;
    for (const auto& [chain, ticks] :
         {std::pair{keychains::cloud, cloudTicks}, std::pair{keychains::local, localTicks}}) {
        Side& s = sideOf(chain);
        // Once the user has set the ticks, a token they have not seen ticked is not theirs to move: one click on
        // Move would take along a token another device, an import or a move just brought.
        const bool newcomersTicked = !userTicked(chain);
        bool changed = false;
        for (auto it = s.tokensSelect.begin(); it != s.tokensSelect.end(); ++it) {
            if (s.duplicates.contains(it.key()))
                continue;
            const bool tick = ticks.value(it.key(), newcomersTicked);
            if (it.value() != tick) {
                it.value() = tick;
                changed = true;
            }
        }
        if (changed)
            Q_EMIT selectionChanged(chain);
    }
}

void KeychainMigrator::setTokensLoaded(bool loaded)
{
    if (assignChanged(m_tokensLoaded, loaded))
        Q_EMIT tokensLoadedChanged(loaded);
}

void KeychainMigrator::ensureLoaded()
{
    if (!m_tokensLoaded)
        reload();
}

bool KeychainMigrator::hasCloudTokens()
{
    return cloudTokenCount() > 0;
}

bool KeychainMigrator::hasLocalTokens()
{
    return localTokenCount() > 0;
}

int KeychainMigrator::cloudTokenCount()
{
    ensureLoaded();
    return int(m_cloud.tokensMigration.size());
}

int KeychainMigrator::localTokenCount()
{
    ensureLoaded();
    return int(m_local.tokensMigration.size());
}

// ---- Moving

KeychainMigrator::MoveResult KeychainMigrator::moveSelectedToLocal()
{
    return moveSelected(keychains::cloud);
}

KeychainMigrator::MoveResult KeychainMigrator::moveSelectedToCloud()
{
    return moveSelected(keychains::local);
}

KeychainMigrator::MoveResult KeychainMigrator::moveSelected(keychains from)
{
    const Side& source = side(from);
    QSet<QUuid> ticked;
    for (auto it = source.tokensSelect.cbegin(); it != source.tokensSelect.cend(); ++it)
        if (it.value())
            ticked.insert(it.key());
    MoveResult result;
    if (ticked.isEmpty()) {
        m_parts.alert.show(AppErrors::exportNoTokens);
        return result;
    }
    if (!targetOpens(otherKeychain(from)))
        return result;

    // After the target's last row, so the moved tokens follow its own instead of clashing with them.
    qint64 nextRow = 0;
    for (const TokenModelPtr& token : side(otherKeychain(from)).tokensMigration)
        nextRow = std::max(nextRow, token->RowIndex + 1);

    // In list order, so the moved tokens keep their order in the target.
    const QList<TokenModelPtr> listed = source.tokensMigration;
    const QList<QUuid> duplicates = source.duplicates;
    QSet<QUuid> found;
    for (const TokenModelPtr& token : listed) {
        if (!ticked.contains(token->id))
            continue;
        found.insert(token->id);
        if (duplicates.contains(token->id))
            continue; // its secret is in the target already; the user deletes one copy instead
        switch (moveOne(*token, from, nextRow)) {
        case Outcome::moved:
            ++result.moved;
            ++nextRow;
            break;
        case Outcome::changed:
            result.changed.append(subject(*token));
            break;
        case Outcome::refused:
            result.refused.append(subject(*token));
            break;
        }
    }
    result.missing = int(ticked.size() - found.size());

    refresh(result.moved > 0);
    report(result);
    return result;
}

KeychainMigrator::Outcome KeychainMigrator::moveOne(TokenModel& token, keychains from, qint64 rowIndex)
{
    const keychains to = otherKeychain(from);
    const TokenKeychain store(m_parts.store);
    TokenModelPtr moved;
    try {
        moved = TokenModel::decode(token.jsonText(false));
    } catch (const TokenModel::DecodingError&) {
        return Outcome::refused;
    }
    moved->Secret = token.Secret;
    moved->RowIndex = rowIndex;
    moved->Synchronizable = isSynchronizable(to) ? 1 : 0;
    // Across with its new row in one write, and only while the item is still the token the list showed: a token
    // another device changed meanwhile stays where it is, as it is now.
    switch (store.rewrite(token, *moved)) {
    case TokenKeychain::Write::written:
        break;
    case TokenKeychain::Write::gone:
        if (finishesInterruptedMove(token, from))
            break; // across already, nothing left behind
        return Outcome::changed;
    case TokenKeychain::Write::changed:
        return Outcome::changed;
    case TokenKeychain::Write::duplicate:
    case TokenKeychain::Write::failed:
        if (!finishesInterruptedMove(token, from))
            return Outcome::refused;
        if (store.remove(token) != TokenKeychain::Write::written) {
            qCWarning(lcMigration).noquote() << "could not remove the source copy of" << subject(token);
            return Outcome::refused;
        }
        qCInfo(lcMigration).noquote() << "finished an interrupted move of" << subject(token);
        break;
    }
    token.RowIndex = rowIndex;
    token.Synchronizable = moved->Synchronizable;
    return Outcome::moved;
}

bool KeychainMigrator::finishesInterruptedMove(const TokenModel& token, keychains from) const
{
    const auto existing = m_parts.store.scoped(isSynchronizable(otherKeychain(from))).readItem(token.TokenID);
    if (!existing)
        return false;
    const TokenModelPtr there = decodeItem(*existing);
    return there && there->id == token.id && there->Secret == token.Secret;
}

bool KeychainMigrator::targetOpens(keychains to)
{
    const KeychainWrapper target = m_parts.store.scoped(isSynchronizable(to));
    const OSStatus status = target.listing().status;
    if (status == errSecSuccess || status == errSecItemNotFound)
        return true;
    // Each token would be refused in turn, and the reason would read like a clash of accounts.
    const QString folder = target.keychain().folder(isSynchronizable(to)).value_or(QString());
    qCWarning(lcMigration).noquote() << "the" << (isSynchronizable(to) ? "Cloud" : "Local")
                                     << "keychain to move into does not open:" << SecCopyErrorMessageString(status)
                                     << (folder.isEmpty() ? QString() : QStringLiteral("(%1)").arg(folder));
    if (status == errSecNoSuchKeychain)
        m_parts.alert.showManual(tr("No Cloud Account"),
                                 tr("This computer has no cloud account, so there is no Cloud Keychain to move "
                                    "tokens into. Nothing was moved."),
                                 tr("Start Orvane with a cloud account folder (ORVANE_CLOUD_DIR, or leave it unset "
                                    "for the default one) to use the Cloud Keychain."),
                                 std::nullopt, std::nullopt);
    else
        m_parts.alert.showManual(tr("Keychain cannot be opened"),
                                 (QFileInfo(folder).exists() && !QFileInfo(folder).isDir()
                                      ? tr("The keychain to move into cannot be opened: %1 is a file, not a folder.")
                                      : tr("The keychain to move into (%1) cannot be opened."))
                                         .arg(folder) +
                                     u' ' + tr("Nothing was moved."),
                                 tr("Once that keychain opens, move the tokens again."), std::nullopt, std::nullopt);
    return false;
}

void KeychainMigrator::report(const MoveResult& result)
{
    for (const QString& name : result.refused)
        qCWarning(lcMigration).noquote() << "the keychain refused to move" << name;
    const qsizetype named = result.changed.size() + result.refused.size();
    if (named == 0) {
        if (result.missing > 0)
            m_parts.alert.show(AppErrors::TokenNotFound);
        return;
    }
    // One alert for the whole batch, each token under its own reason: a second alert would hide the first.
    QStringList text;
    QStringList advice;
    if (!result.changed.isEmpty()) {
        text.append(MigrationPageTexts::changedElsewhere(result.changed));
        advice.append(MigrationPageTexts::changedAdvice(result.changed.size()));
    }
    if (!result.refused.isEmpty()) {
        text.append(MigrationPageTexts::keptByKeychain(result.refused));
        advice.append(MigrationPageTexts::keptAdvice());
    }
    if (result.missing > 0)
        text.append(MigrationPageTexts::noLongerThere(result.missing));
    m_parts.alert.showManual(MigrationPageTexts::notMovedTitle(named + result.missing), text.join(u"\n\n"),
                             advice.join(u' '), std::nullopt, std::nullopt);
}

// ---- Deleting and refreshing

bool KeychainMigrator::deleteDuplicate(const TokenModelPtr& token, keychains chain)
{
    // Only the copy as listed: one another device changed since is no longer the duplicate the user chose.
    const TokenKeychain::Write write = token->Synchronizable == (isSynchronizable(chain) ? 1 : 0)
                                           ? TokenKeychain(m_parts.store).remove(*token)
                                           : TokenKeychain::Write::failed;
    switch (write) {
    case TokenKeychain::Write::written:
        refresh(true);
        return true;
    case TokenKeychain::Write::gone:
        // A copy another device removed first is gone as asked, but nothing changed here to tell the others of.
        refresh(false);
        return true;
    case TokenKeychain::Write::changed:
        m_parts.alert.showManual(
            tr("Token not deleted"),
            tr("%1 was changed on another device, so it was not deleted.").arg(subject(*token)),
            tr("The lists now show it as it is stored; delete it again if you still want it gone."), std::nullopt,
            std::nullopt);
        refresh(false);
        return false;
    case TokenKeychain::Write::duplicate:
    case TokenKeychain::Write::failed:
        break;
    }
    qCWarning(lcMigration).noquote() << "could not delete the duplicate" << subject(*token);
    m_parts.alert.show(AppErrors::TokenDeleteFailed);
    refresh(false);
    return false;
}

void KeychainMigrator::refresh(bool changed)
{
    // A tick the user left off stays off: with every token ticked again, the next click on Move would take along
    // tokens nobody chose. The ticks of tokens a move refused stay on, ready for the retry the alert suggests.
    reloadKeepingTicks();
    if (m_parts.reloadTokenList)
        m_parts.reloadTokenList();
    // Whatever this device's own setting: the account's other devices may show the Cloud Keychain, and without the
    // message they would not see the change before their next start. Without a usable account the sender drops it.
    const Corekin& root = m_parts.root;
    if (!changed || !m_parts.sender)
        return;
    m_parts.sender(ListChangeMessage{root.appUUID, root.deviceName, ListChangeMessage::reordered, QString(),
                                     m_cloud.tokensMigration.size(), cloudListHash()});
}

QString KeychainMigrator::cloudListHash() const
{
    QStringList hashes;
    hashes.reserve(m_cloud.tokensMigration.size());
    for (const TokenModelPtr& token : m_cloud.tokensMigration)
        hashes.append(token->contentHash(true));
    hashes.sort();
    return StringExt::sha1Hex(hashes.join(QString()));
}
