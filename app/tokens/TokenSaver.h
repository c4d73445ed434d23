#pragma once

// Stores what the add and edit forms describe. A new token never silently replaces a stored one; an edit keeps
// the stored secret, never leaves the keychain without the token and writes only over the token it was loaded from.
#include "core/common/AppErrors.h"
#include "core/token/TokenModel.h"

#include <QUuid>
#include <optional>

class EmptyTokenModel;
class TokenUIModel;

class TokenSaver
{
public:
    enum class Result { saved, needsReplaceConfirmation, failed };
    struct Outcome
    {
        Result result;
        std::optional<OTPError> error;
        TokenModelPtr token; // saved: the stored token; needsReplaceConfirmation: the one it would replace
        // failed: the token was meant for the cloud keychain, and this device has no cloud account.
        bool noCloudAccount = false;
        // failed: the user was already told why (the keychain does not open).
        bool told = false;
        // failed: another device changed or deleted the token since it was listed; the list is read again.
        // needsReplaceConfirmation: another device changed the token the user agreed to replace; nothing was written.
        bool overtaken = false;
        // needsReplaceConfirmation: another device stored a token under this name since the list was read; nothing
        // was written.
        bool addedElsewhere = false;

        // What the user is told of a failure.
        [[nodiscard]] AppErrors alert() const;
    };

    explicit TokenSaver(TokenUIModel& list) : m_list(list) {}

    // A token with the form's issuer and account already stored is replaced only when the user agreed to replace
    // it as stored now: `replacing` is the token the question named.
    Outcome add(EmptyTokenModel& form, bool synchronizable, const TokenModelPtr& replacing = nullptr);
    // The form's names and options over the loaded token (form.originalModel()), its secret, id and place kept;
    // overtaken when the stored token is no longer the loaded one.
    Outcome update(const EmptyTokenModel& form);

private:
    [[nodiscard]] TokenModelPtr listedWithTokenID(const QString& tokenID, const QUuid& except) const;
    [[nodiscard]] TokenModelPtr listedWithSecret(const QString& secret) const;
    void finish(const TokenModelPtr& token);
    // A write of `token`'s keychain that failed with `error`, with its cause where one can be told.
    [[nodiscard]] Outcome writeFailed(const TokenModel& token, OTPError error);

    TokenUIModel& m_list;
};
