#include "core/token/TokenName.h"

#include "core/common/StringExt.h"
#include "core/token/TokenModel.h"

#include <QCoreApplication>

namespace {

// Every ")" closes a "(" before it, and every "(" is closed.
bool bracketsPaired(const QString& text)
{
    int open = 0;
    for (const QChar c : text) {
        if (c == u'(')
            ++open;
        else if (c == u')' && --open < 0)
            return false;
    }
    return open == 0;
}

} // namespace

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
    return labelFrame().arg(title, detail);
}

QString TokenName::labelFrame()
{
    return QCoreApplication::translate("TokenName", "%1 (%2)");
}

std::optional<TokenName> TokenName::fromLabel(const QString& label)
{
    const QString frame = labelFrame();
    const qsizetype detailAt = frame.indexOf(QStringLiteral("%2"));
    if (!frame.startsWith(QStringLiteral("%1")) || detailAt < 2)
        return std::nullopt;
    const QString between = frame.mid(2, detailAt - 2);
    const QString after = frame.mid(detailAt + 2);
    if (!label.endsWith(after))
        return std::nullopt;
    const QString body = label.chopped(after.size());
    // A title may hold the frame's own signs too ("Foo (EU) (dave)"): the detail is the last part that pairs up.
    for (qsizetype at = body.lastIndexOf(between); at > 0; at = body.lastIndexOf(between, at - 1)) {
        const QString detail = body.mid(at + between.size());
        if (!detail.isEmpty() && bracketsPaired(detail))
            return TokenName{body.left(at), detail};
    }
    return std::nullopt;
}
