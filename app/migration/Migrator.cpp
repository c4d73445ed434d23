/*
 * Converts tokens that the previous generation stored as generic-password keychain items into the
 * current token list. findTokens collects the account and service of each item whose service
 * starts with servicePrefix. migrateTokens then reads every collected item, repairs and checks its
 * Base32 secret, passes over those that collide with stored or just-saved tokens, saves the rest,
 * and deletes the old item of each token it saved or found already converted. The counters
 * skipped, duplicates and converted are reset on every run, while importError is not. Errors reach
 * the user through the alert part. A list-change message is sent when tokens were added while the
 * cloud is enabled.
 */
#include "app/migration/Migrator.h"

#include "app/migration/MigrationLog.h"
#include "app/migration/MigrationPageTexts.h"
#include "core/common/AppErrors.h"
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/common/StringExt.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/Base32.h"
#include "core/token/CoreOTP.h"
#include "platform/assembly/SharedInstance.h"
#include "platform/keychain/SecItem.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Labels a token the way the migration page and the import review do, for logs and the bad-secret
// list.
QString subject(const TokenModel& token)
{
    return MigrationPageTexts::tokenLabel(token.Issuer, token.Username);
}

QString text(const QVariant& value)
{
    // An attribute that is missing or not a string gives an empty string instead of a converted
    // value.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

Migrator::Migrator(Parts parts) : m_parts(std::move(parts)) {}

Migrator& Migrator::shared()
{
    return SharedInstance<Migrator>::get("Migrator");
}

void Migrator::install(Migrator* migrator)
{
    SharedInstance<Migrator>::install(migrator);
}

std::optional<std::pair<QString, QString>> Migrator::namesOf(const QString& account, const QString& service)
{
    // Only items under servicePrefix belong to the previous generation.
    if (!service.startsWith(servicePrefix))
        return std::nullopt;
    const QString names = service.mid(servicePrefix.size());
    // The service ends in ":" + the account, which is the user name whatever colons it holds.
    const QString userSuffix = u':' + account;
    // First tries the whole account as the user name: for a service of prefix + "Bank:me:x" with
    // account "me:x", this gives issuer "Bank" and user "me:x". The size check demands something
    // in front of the suffix, and an issuer that trims to empty falls through to the colon split.
    if (!account.isEmpty() && names.endsWith(userSuffix) && names.size() > userSuffix.size()) {
        const QString issuer = StringExt::trimmed(names.chopped(userSuffix.size()));
        if (!issuer.isEmpty())
            return std::pair{issuer, StringExt::trimmed(account)};
    }
    // Otherwise the first colon splits the names, so "Bank:me" gives "Bank" and "me". Names
    // without a colon, or with either side empty after trimming, give nothing.
    const qsizetype colon = names.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const QString issuer = StringExt::trimmed(names.left(colon));
    const QString user = StringExt::trimmed(names.mid(colon + 1));
    if (issuer.isEmpty() || user.isEmpty())
        return std::nullopt;
    return std::pair{issuer, user};
}

void Migrator::findTokens()
{
    // Clearing first means a failed search leaves an empty list rather than the previous run's
    // entries.
    tokensFound.clear();
    // Asks for the attributes of every generic password, without their data; each secret is read
    // later, one item at a time.
    const QVariantMap query{
        {kSecClass, kSecClassGenericPassword}, {kSecMatchLimit, kSecMatchLimitAll}, {kSecReturnAttributes, true}};
    QVariant result;
    const OSStatus status = SecItemCopyMatching(m_parts.keychain, query, &result);
    if (status != errSecSuccess || result.typeId() != QMetaType::QVariantList) {
        // A keychain without items of the previous generation is the usual case, not a failure.
        if (status == errSecItemNotFound)
            qCDebug(lcMigration).noquote()
                << "findTokens status:" << status << ":" << SecCopyErrorMessageString(status);
        else
            qCWarning(lcMigration).noquote()
                << "findTokens status:" << status << ":" << SecCopyErrorMessageString(status);
        return;
    }
    for (const QVariant& entry : result.toList()) {
        const QVariantMap attributes = entry.toMap();
        const QString service = text(attributes.value(kSecAttrService));
        const QString account = text(attributes.value(kSecAttrAccount));
        // Checks the raw attribute type because text() turns a missing account into an empty
        // string; items without a string account are left out.
        if (service.startsWith(servicePrefix) && attributes.value(kSecAttrAccount).typeId() == QMetaType::QString)
            tokensFound.append({account, service});
    }
}

TokenModelPtr Migrator::readToken(const QString& account, const QString& service)
{
    // Looks up exactly one item by service and account, this time asking for its data as well.
    const QVariantMap query{
        {kSecClass, kSecClassGenericPassword}, {kSecAttrService, service},   {kSecAttrAccount, account},
        {kSecMatchLimit, kSecMatchLimitOne},   {kSecReturnAttributes, true}, {kSecReturnData, true}};
    QVariant result;
    const OSStatus status = SecItemCopyMatching(m_parts.keychain, query, &result);
    // A failed read counts as an import error and keeps the keychain's message in lastError.
    if (status != errSecSuccess) {
        ++importError;
        lastError = SecCopyErrorMessageString(status);
        qCWarning(lcMigration).noquote() << "could not read the old item" << service << "status" << status;
        return nullptr;
    }
    const std::optional<QString> secret = StringExt::utf8Text(result.toMap().value(kSecValueData).toByteArray());
    const auto names = namesOf(account, service);
    // A secret that is not UTF-8 text, an empty secret, or a service without issuer and user
    // counts as skipped, not as an import error.
    if (!secret || secret->isEmpty() || !names) {
        ++skipped;
        qCWarning(lcMigration).noquote() << "passed over the old item" << service
                                         << (names ? "(its value is not text)" : "(no issuer and user name)");
        return nullptr;
    }
    // Built with the standard period, digits and algorithm; the last argument is 1 when the cloud
    // is enabled and 0 otherwise.
    return TokenModel::make(names->second, names->first, tokenPeriods::standard, tokenDigits::standard,
                            tokenAlgorithms::standard, 0, *secret, m_parts.root.iCloudEnabled ? 1 : 0);
}

bool Migrator::deleteLegacyItem(const QString& account, const QString& service)
{
    const OSStatus status = SecItemDelete(m_parts.keychain, {{kSecClass, kSecClassGenericPassword},
                                                             {kSecAttrService, service},
                                                             {kSecAttrAccount, account},
                                                             {kSecMatchLimit, kSecMatchLimitOne}});
    // An item that is already gone counts as deleted, so deleting it twice raises no warning.
    if (status != errSecSuccess && status != errSecItemNotFound)
        qCWarning(lcMigration).noquote() << "could not delete the old item" << service << "status" << status;
    return status == errSecSuccess || status == errSecItemNotFound;
}

Migrator::Collision Migrator::collision(const TokenModel& token, const QList<TokenModelPtr>& savedNow) const
{
    // A match on both secret and TokenID gives `same`, which overrides anything found before. A
    // match on only one gives `other`, but only while nothing has been found yet. For example, an
    // ID-only match followed by a full match ends as `same`.
    Collision found = Collision::none;
    const auto check = [&](const TokenModel& stored) {
        if (stored.Secret == token.Secret && stored.TokenID == token.TokenID)
            found = Collision::same;
        else if ((stored.Secret == token.Secret || stored.TokenID == token.TokenID) && found == Collision::none)
            found = Collision::other;
    };
    for (const TokenModelPtr& stored : m_parts.tokens.tokenList())
        check(*stored);
    // Tokens saved earlier in this run are checked too, so two old items sharing a secret or ID
    // are not both saved.
    for (const TokenModelPtr& stored : savedNow)
        check(*stored);
    return found;
}

void Migrator::migrateTokens()
{
    // importError is not reset here and keeps counting across runs.
    skipped = 0;
    duplicates = 0;
    converted = 0;
    // findTokens must have run first; with nothing found, no item is read.
    if (tokensFound.isEmpty())
        return;

    QList<std::pair<TokenModelPtr, migrationToken>> good;
    QStringList badSecrets;
    for (const migrationToken& entry : std::as_const(tokensFound)) {
        const TokenModelPtr token = readToken(entry.account, entry.service);
        if (!token)
            continue;
        // Trailing characters are repaired before the strict check. A secret that still fails is
        // listed for the user and is not saved, and its old item stays.
        token->setSecret(CoreOTP().correctTrailingCharacters(token->Secret));
        if (!Base32::decodesStrictly(token->Secret)) {
            qCWarning(lcMigration).noquote()
                << "Migrator ERROR: Base32 Decode of the secret for" << subject(*token) << "failed";
            badSecrets.append(QStringLiteral("- ") + subject(*token));
            continue;
        }
        good.append({token, entry});
    }

    if (!badSecrets.isEmpty()) {
        // Only ever worse within a run.
        if (m_parts.root.appStateError == appStateErrors::ok)
            m_parts.root.appStateError = appStateErrors::error;
        showBadSecrets(badSecrets);
        ++importError;
    }
    if (good.isEmpty())
        return;

    TokenUIModel& list = m_parts.tokens;
    // Loads the list when tokensLoaded() is below zero, so the row base and the collision checks
    // see the stored tokens.
    if (list.tokensLoaded() < 0)
        list.loadTokens();
    // New rows follow the existing ones: with 10 stored tokens, good entry i gets row 10 + i,
    // leaving gaps where entries are passed over.
    const qint64 base = list.tokenListIds().size();
    QList<TokenModelPtr> savedNow;
    for (qsizetype i = 0; i < good.size(); ++i) {
        const auto& [token, entry] = good.at(i);
        switch (collision(*token, savedNow)) {
        case Collision::same:
            // Converted before, and its old item was left behind: nothing is lost by removing it.
            ++duplicates;
            (void)deleteLegacyItem(entry.account, entry.service);
            continue;
        case Collision::other:
            // Never overwrite a stored token with an older secret or name: the item stays for the user to judge.
            ++duplicates;
            qCWarning(lcMigration).noquote()
                << "kept the old item of" << subject(*token) << ": a stored token has its secret or its name";
            continue;
        case Collision::none:
            break;
        }
        // The row index is set before saving, because saveToken receives this same token object.
        token->RowIndex = base + i;
        // A save that fails with OTPError is shown and counted, and its old item stays for a later
        // run.
        try {
            list.saveToken(token, false, true, true);
        } catch (const OTPError& error) {
            m_parts.alert.show(appErrorsFrom(error));
            ++importError;
            continue;
        }
        savedNow.append(token);
        ++converted;
        // With the attributes the search found, not ones rebuilt from the token (trimmed, or cut at a colon).
        (void)deleteLegacyItem(entry.account, entry.service);
    }

    // Rereads the list so the converted tokens show, then selects the first one.
    list.loadTokens();
    list.selectFirstToken();
    const Corekin& root = m_parts.root;
    // Sends only when something was converted, the cloud is enabled and a sender is set; the
    // message carries the count and the new list hash.
    if (converted > 0 && root.iCloudEnabled && m_parts.sender)
        m_parts.sender(ListChangeMessage{root.appUUID, root.deviceName, ListChangeMessage::added, QString(), converted,
                                         list.listHash()});
}

void Migrator::showBadSecrets(const QStringList& entries)
{
    // Two or more entries take the plural; these texts are assembled by hand and not passed
    // through tr().
    const bool plural = entries.size() >= 2;
    const QString s = plural ? QStringLiteral("s") : QString();
    const QString title = QStringLiteral("Error decoding Secret") + s;
    const QString text = QStringLiteral("Secret") + s + QStringLiteral(" for token") + s + QStringLiteral(":\n ") +
                         entries.join(u'\n') + QStringLiteral("\n ") +
                         (plural ? QStringLiteral("are") : QStringLiteral("is")) +
                         QStringLiteral(" not a valid base32 Uppercased String.");
    // Only tokens bound for the cloud keychain take part in sync.
    const QString syncHalted =
        m_parts.root.iCloudEnabled ? QStringLiteral("\n\nCloud synchronisation is halted.") : QString();
    // The keychain database is sealed: the only repair is a fresh secret from the issuer.
    const QString explain = QStringLiteral("The keychain database is sealed, so ") +
                            (plural ? QStringLiteral("these") : QStringLiteral("this")) + QStringLiteral(" token") + s +
                            QStringLiteral(" cannot be corrected by hand. Ask the issuer") + s +
                            QStringLiteral(" for a new secret and add ") +
                            (plural ? QStringLiteral("them") : QStringLiteral("it")) +
                            QStringLiteral(" with Add Token.") + syncHalted;
    // Neither button is given, so both button arguments are nullopt.
    m_parts.alert.showManual(title, text, explain, std::nullopt, std::nullopt);
}
