#include "core/token/TokenName.h"

#include "core/common/StringExt.h"
#include "core/token/TokenModel.h"

#include <QCoreApplication>

TokenName TokenName::of(const QString& issuer, const QString& account)
{
    // Names come from imports and other devices as they were typed; blanks alone are no name.
    const QString trimmedIssuer = StringExt::trimmed(issuer);
    const QString trimmedAccount = StringExt::trimmed(account);
    if (!trimmedIssuer.isEmpty())
        return {trimmedIssuer, trimmedAccount};
    if (!trimmedAccount.isEmpty())
        return {trimmedAccount, {}};
    return {placeholder(), {}};
}

TokenName TokenName::of(const TokenModel& token)
{
    return of(token.Issuer, token.Username);
}

QString TokenName::placeholder()
{
    return QCoreApplication::translate("TokenName", "Unnamed token");
}

QString TokenName::label() const
{
    if (detail.isEmpty())
        return title;
    return QCoreApplication::translate("TokenName", "%1 (%2)").arg(title, detail);
}
