#include "app/tokens/TileRules.h"

#include "core/common/StringExt.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace TileRules {

namespace {
constexpr double cycle = TokenTimer::defaultExpiry;
// The countdown publishes each whole second this much before it begins.
constexpr double lead = 0.01;
} // namespace

TileLook lookFor(TokenStates state)
{
    switch (state) {
    case TokenStates::willExpire:
        return {CodeColour::red, true};
    case TokenStates::inGrace:
        return {CodeColour::grace, false};
    case TokenStates::normal:
    case TokenStates::isExpired:
        break;
    }
    return {CodeColour::primary, false};
}

int secondsLeft(double now)
{
    // During [S - lead, S + 1 - lead) the countdown describes the whole second S.
    const auto second = static_cast<long long>(std::floor(now + lead));
    return static_cast<int>(cycle) - static_cast<int>(second % static_cast<long long>(cycle));
}

TokenStates stateAt(double now)
{
    const int s = secondsLeft(now);
    if (s >= 29)
        return TokenStates::isExpired;
    if (s >= 9)
        return TokenStates::normal;
    if (s >= 6)
        return TokenStates::inGrace;
    return TokenStates::willExpire;
}

bool inGrace(double now)
{
    return lookFor(stateAt(now)).protectedCopy;
}

double refreshDelay(double now)
{
    return 1.0 - std::fmod(now, 1.0) + 0.001;
}

QString codeText(TokenModel* token, int columns, const Clock& clock)
{
    if (!token)
        return QStringLiteral("Error");
    return StringExt::trimmed(token->formattedCode(columns, clock));
}

QString qrFileName(const TokenModel* token)
{
    QStringList words;
    if (token) {
        for (const QString& word : token->Issuer.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (const QString safe = StringExt::sanitized(word); !safe.isEmpty())
                words.append(safe);
    }
    QString base = words.join(u' ');
    // Leading dots would hide the file, or name the folder itself or its parent.
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    if (base.isEmpty())
        base = QStringLiteral("exportToken");
    return base + QStringLiteral("_Token.png");
}

QString tokenName(const TokenModel* token)
{
    return token ? StringExt::trimmed(token->Issuer) : QStringLiteral("Token");
}

} // namespace TileRules
