#include "app/tokens/TokenSaver.h"

#include "core/storage/ListChangeMessage.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/EmptyTokenModel.h"

TokenSaver::Outcome TokenSaver::add(EmptyTokenModel& form, bool synchronizable, const TokenModelPtr& replacing)
{
    form.setSynchronizable(synchronizable ? 1 : 0);
    const TokenModelPtr token = form.makeTokenModel(true, m_list.tokenListIds().size());
    if (listedWithSecret(token->Secret))
        return {Result::failed, OTPError::DuplicateToken, nullptr};
    const TokenModelPtr sameName = listedWithTokenID(token->TokenID, QUuid());
    if (sameName && !replacing)
        return {Result::needsReplaceConfirmation, std::nullopt, sameName};
    try {
        m_list.saveToken(token, sameName != nullptr, false, false, replacing.get());
    } catch (OTPError error) {
        if (replacing && error == OTPError::TokenNotFound) {
            // Another device changed or removed the token the user agreed to replace: the question comes again about
            // the token stored now, or the new one is simply added when that name is free.
            if (const TokenModelPtr now = listedWithTokenID(token->TokenID, QUuid()))
                return {Result::needsReplaceConfirmation, std::nullopt, now, false, false, true};
            return add(form, synchronizable, nullptr);
        }
        if (!sameName && error == OTPError::DuplicateToken) {
            // The name was free in the list, but another device took it meanwhile; the list shows that token now.
            // Only a token with this very secret is a duplicate; any other is the user's to replace or keep.
            const TokenModelPtr now = listedWithTokenID(token->TokenID, QUuid());
            if (now && now->Secret != token->Secret)
                return {Result::needsReplaceConfirmation, std::nullopt, now, false, false, false, true};
            // One this device cannot read, which the list now reports: replacing it is adding this one again.
            if (!now && m_list.reportedUnreadable(token->TokenID))
                return {Result::needsReplaceConfirmation, std::nullopt, token, false, false, false, true};
        }
        const bool noAccount = synchronizable && !m_list.tokenKeychain().hasKeychain(true);
        if (!noAccount && error == OTPError::TokenCreateFailed && m_list.reportClosedKeychain(synchronizable))
            return {Result::failed, error, nullptr, false, true};
        return {Result::failed, error, nullptr, noAccount};
    }
    m_list.repairSelection();
    return {Result::saved, std::nullopt, token};
}

AppErrors TokenSaver::Outcome::alert() const
{
    // "Something unknown went wrong" would hide the one thing the user can act on.
    if (noCloudAccount)
        return AppErrors::noiCloudAccount;
    return appErrorsFrom(error.value_or(OTPError::TokenCreateFailed));
}

TokenSaver::Outcome TokenSaver::update(const EmptyTokenModel& form)
{
    const TokenModelPtr old = form.originalModel();
    if (!old)
        return {Result::failed, OTPError::TokenNotFound, nullptr};
    // A reload since the page was opened no longer lists it: another device deleted it. A keychain found closed lists
    // nothing, so there the write itself finds out whether it is open again.
    if (!m_list.tokenList().contains(old->id) && !m_list.closedKeychain())
        return {Result::failed, OTPError::TokenNotFound, nullptr, false, false, true};

    // The secret cannot be edited here: whatever the field holds (nothing after Escape), the stored one is kept.
    TokenModelPtr edited =
        TokenModel::make(form.Username().trimmed(), form.Issuer().trimmed(), form.Period(), form.Digits(),
                         form.Algorithm(), old->RowIndex, old->Secret, old->Synchronizable);
    edited->id = old->id;
    if (edited->TokenID != old->TokenID && listedWithTokenID(edited->TokenID, old->id))
        return {Result::failed, OTPError::DuplicateToken, nullptr};

    // One rewrite of the item the form was loaded from, under its new name too, so the token is never absent; and
    // only while it is still stored as the form was loaded, so the edit never undoes another device's change.
    switch (m_list.tokenKeychain().rewrite(*old, *edited)) {
    case TokenKeychain::Write::written:
        break;
    case TokenKeychain::Write::changed:
    case TokenKeychain::Write::gone:
        m_list.loadTokens();
        return {Result::failed, OTPError::TokenUpdateFailed, nullptr, false, false, true};
    case TokenKeychain::Write::duplicate:
        return {Result::failed, OTPError::DuplicateToken, nullptr};
    case TokenKeychain::Write::failed:
        return writeFailed(*old,
                           edited->TokenID == old->TokenID ? OTPError::TokenUpdateFailed : OTPError::TokenCreateFailed);
    }
    finish(edited);
    return {Result::saved, std::nullopt, edited};
}

TokenSaver::Outcome TokenSaver::writeFailed(const TokenModel& token, OTPError error)
{
    if (m_list.reportClosedKeychain(token.Synchronizable == 1))
        return {Result::failed, error, nullptr, false, true};
    // Every retry would fail the same way against an item that is no longer there; the list shows what is.
    if (!m_list.tokenKeychain().holdsItemOf(token)) {
        m_list.loadTokens();
        return {Result::failed, error, nullptr, false, false, true};
    }
    return {Result::failed, error, nullptr};
}

void TokenSaver::finish(const TokenModelPtr& token)
{
    m_list.loadTokens();
    m_list.announce(ListChangeMessage::edited, token, m_list.listHash());
    m_list.selectToken(token->id);
}

TokenModelPtr TokenSaver::listedWithTokenID(const QString& tokenID, const QUuid& except) const
{
    for (const TokenModelPtr& listed : m_list.tokenList())
        if (listed && listed->id != except && listed->TokenID == tokenID)
            return listed;
    return nullptr;
}

TokenModelPtr TokenSaver::listedWithSecret(const QString& secret) const
{
    for (const TokenModelPtr& listed : m_list.tokenList())
        if (listed && listed->Secret == secret)
            return listed;
    return nullptr;
}
