/*
 * Turns token writes into keychain store calls whose judge decodes the stored item back into a
 * token, and folds the store's status into a Write outcome. Rewrites and deletes go through only
 * while the stored token still equals the listed one, rows aside. Row writes patch RowIndex into
 * item comments, and the repair write-back rewrites a value only while the stored secret decodes
 * to the repaired bytes.
 */
#include "core/storage/TokenKeychain.h"

#include "core/common/StringExt.h"
#include "core/token/Base32.h"

namespace {

// Any status not named here, such as errSecParam, becomes failed.
TokenKeychain::Write writeOf(OSStatus status)
{
    switch (status) {
    case errSecSuccess:
        return TokenKeychain::Write::written;
    case errSecItemChanged:
        return TokenKeychain::Write::changed;
    case errSecItemNotFound:
        return TokenKeychain::Write::gone;
    case errSecDuplicateItem:
        return TokenKeychain::Write::duplicate;
    default:
        return TokenKeychain::Write::failed;
    }
}

// The item comment of `token` placed at `row`.
QString commentAt(const TokenModel& token, qint64 row)
{
    // At the token's own row the record is written as is; otherwise only the RowIndex member of
    // the encoded record is replaced, and a failed JSON write leaves an empty comment.
    if (row == token.RowIndex)
        return token.jsonText(false);
    JsonText::Object record = token.encode();
    for (auto& [key, value] : record.members)
        if (key == QStringLiteral("RowIndex"))
            value = row;
    return QString::fromUtf8(
        JsonText::write(QVariant::fromValue(record), JsonText::Style::pretty).value_or(QByteArray()));
}

} // namespace

KeychainWrapper TokenKeychain::storeFor(const TokenModel& token) const
{
    // Only a Synchronizable of exactly 1 selects the synced keychain; any other value selects the
    // local one.
    return m_store.scoped(token.Synchronizable == 1);
}

QString TokenKeychain::keychainLabel(const TokenModel& token)
{
    return StringExt::trimmed(token.Issuer) + QStringLiteral(" (") + StringExt::trimmed(token.Username) +
           QLatin1Char(')');
}

bool TokenKeychain::hasKeychain(bool synchronizable) const
{
    return m_store.keychain().folder(synchronizable).has_value();
}

TokenKeychain::Write TokenKeychain::add(const TokenModel& token) const
{
    // Starts as errSecParam, so a status that addItem leaves unset reads as failed rather than
    // written.
    OSStatus status = errSecParam;
    (void)storeFor(token).addItem(token.Secret, token.TokenID, keychainLabel(token), token.jsonText(false), QString(),
                                  &status);
    return writeOf(status);
}

TokenKeychain::Write TokenKeychain::repair(const TokenModel& token, const std::optional<KeychainItemModel>& read) const
{
    // An empty TokenID would name every item of the scope, so it is refused before any keychain
    // call.
    if (token.TokenID.isEmpty())
        return Write::failed;
    return writeOf(storeFor(token).addOver(token.Secret, token.TokenID, keychainLabel(token), token.jsonText(false),
                                           [&](const std::optional<KeychainItemModel>& stored) {
                                               // Opens only when the stored state matches the read:
                                               // both missing, or both present and equal in names,
                                               // keychain, comment and password.
                                               return stored.has_value() == read.has_value() &&
                                                      (!stored || sameItem(*stored, *read));
                                           }));
}

bool TokenKeychain::holdsItemOf(const TokenModel& token) const
{
    OSStatus status = errSecSuccess;
    (void)storeFor(token).readItem(token.TokenID, &status);
    return status != errSecItemNotFound;
}

TokenModelPtr TokenKeychain::storedToken(const KeychainItemModel& item)
{
    // Bad or non-JSON comments yield null instead of throwing; the secret and keychain are taken
    // from the item, not from the comment.
    if (!StringExt::isJSON(item.comment))
        return nullptr;
    try {
        TokenModelPtr token = TokenModel::decode(item.comment);
        token->Secret = TokenModel::normalizedSecret(item.password);
        token->Synchronizable = item.synchronizable;
        return token;
    } catch (const TokenModel::DecodingError&) {
        return nullptr;
    }
}

bool TokenKeychain::sameToken(const TokenModel& a, const TokenModel& b)
{
    // RowIndex is not compared, so a row moved elsewhere does not decline a rewrite or delete;
    // secrets compare after normalization.
    return a.id == b.id && a.TokenID == b.TokenID && a.Username == b.Username && a.Issuer == b.Issuer &&
           a.Period == b.Period && a.Digits == b.Digits && a.Algorithm == b.Algorithm &&
           a.Synchronizable == b.Synchronizable &&
           TokenModel::normalizedSecret(a.Secret) == TokenModel::normalizedSecret(b.Secret);
}

bool TokenKeychain::sameItem(const KeychainItemModel& a, const KeychainItemModel& b)
{
    return a.account == b.account && a.name == b.name && a.kind == b.kind && a.comment == b.comment &&
           a.password == b.password && a.synchronizable == b.synchronizable;
}

TokenKeychain::Write TokenKeychain::rewrite(const TokenModel& listed, const TokenModel& token) const
{
    if (listed.TokenID.isEmpty() || token.TokenID.isEmpty())
        return Write::failed;
    // Worked out from the two given tokens: an unchanged secret leaves the stored value alone.
    const bool newSecret = TokenModel::normalizedSecret(token.Secret) != TokenModel::normalizedSecret(listed.Secret);
    return writeOf(storeFor(listed).rewriteItem(
        listed.TokenID, [&](const KeychainItemModel& item) -> std::optional<KeychainWrapper::ItemRewrite> {
            const TokenModelPtr stored = storedToken(item);
            // A missing record or any difference but the row declines, which comes back as
            // changed.
            if (!stored || !sameToken(*stored, listed))
                return std::nullopt;
            // For example, listed row 3, token row 3 and stored row 5 keep 5, while token row 7
            // writes 7.
            const qint64 row = token.RowIndex != listed.RowIndex ? token.RowIndex : stored->RowIndex;
            return KeychainWrapper::ItemRewrite{token.TokenID, token.Synchronizable == 1,
                                                newSecret ? std::optional(token.Secret) : std::nullopt,
                                                keychainLabel(token), commentAt(token, row)};
        }));
}

TokenKeychain::Write TokenKeychain::remove(const TokenModel& listed) const
{
    if (listed.TokenID.isEmpty())
        return Write::failed;
    return writeOf(storeFor(listed).deleteItemIf(listed.TokenID, [&](const KeychainItemModel& item) {
        const TokenModelPtr stored = storedToken(item);
        return stored && sameToken(*stored, listed);
    }));
}

std::optional<qsizetype> TokenKeychain::writeRows(bool synchronizable,
                                                  const QList<std::pair<TokenModelPtr, qint64>>& rows) const
{
    QList<std::pair<QString, std::function<std::optional<QString>(const KeychainItemModel&)>>> rewrites;
    qsizetype taken = 0;
    for (const auto& [token, row] : rows) {
        if (!token || token->TokenID.isEmpty())
            continue;
        // Each judge checks only the decoded id; taken counts the judges that accepted and is read
        // once rewriteComments has returned.
        rewrites.append({token->TokenID,
                         [id = token->id, row = row, &taken](const KeychainItemModel& item) -> std::optional<QString> {
                             const TokenModelPtr stored = storedToken(item);
                             if (!stored || stored->id != id)
                                 return std::nullopt;
                             ++taken;
                             return commentAt(*stored, row);
                         }});
    }
    // With no usable token there is no keychain call, and zero rows are reported.
    if (rewrites.isEmpty())
        return 0;
    if (m_store.scoped(synchronizable).rewriteComments(rewrites) != errSecSuccess)
        return std::nullopt;
    return taken;
}

std::function<void(TokenModel&)> TokenKeychain::repairWriteBack() const
{
    // Captures a copy of this TokenKeychain, so the function stays usable after this object is
    // gone.
    return [keychain = *this](TokenModel& token) {
        // The repaired secret decodes to the bytes of the one it came from: any other stored secret is a newer one.
        const auto bytes = [](const QString& secret) -> std::optional<QByteArray> {
            try {
                return Base32::lenientDecode(secret);
            } catch (Base32::Error) {
                return std::nullopt;
            }
        };
        const std::optional<QByteArray> repaired = bytes(token.Secret);
        const QString secret = token.Secret;
        (void)keychain.storeFor(token).rewriteValue(
            token.TokenID, [&](const KeychainItemModel& item) -> std::optional<QString> {
                const TokenModelPtr stored = storedToken(item);
                // Declines when the repaired secret does not decode, the item holds no token, the
                // id differs or the stored bytes differ; the declined status is discarded.
                if (!repaired || !stored || stored->id != token.id || bytes(stored->Secret) != repaired)
                    return std::nullopt;
                return secret;
            });
    };
}
