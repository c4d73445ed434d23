#include "app/tokens/TileRules.h"

#include "core/common/StringExt.h"
#include "core/token/TokenName.h"
#include "framework/ui/Palette.h"

#include <QRegularExpression>
#include <QStringList>

namespace TileRules {

namespace {
long long validPeriod(int period)
{
    return period > 0 ? period : static_cast<long long>(TokenTimer::defaultExpiry);
}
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

int secondsLeft(qint64 second, int period)
{
    const long long length = validPeriod(period);
    return static_cast<int>(length - ((second % length) + length) % length);
}

TokenStates stateAt(qint64 second, int period)
{
    const int s = secondsLeft(second, period);
    // The first two seconds of a code are the new code's, whatever the period.
    if (s >= validPeriod(period) - 1)
        return TokenStates::isExpired;
    if (s >= 9)
        return TokenStates::normal;
    if (s >= 6)
        return TokenStates::inGrace;
    return TokenStates::willExpire;
}

bool inGrace(qint64 second, int period)
{
    return lookFor(stateAt(second, period)).protectedCopy;
}

QString codeText(TokenModel* token, int columns, qint64 second)
{
    if (!token)
        return QStringLiteral("Error");
    return StringExt::trimmed(TokenModel::groupedCode(token->refreshCode(second), columns));
}

QString selectionColour(const QString& preference)
{
    static const QString fallback = QStringLiteral("token.selected.default");
    return preference.startsWith(QLatin1String("token.selected.")) && Palette::has(preference) &&
                   Palette::has(QString(preference + QStringLiteral(".label")))
               ? preference
               : fallback;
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
    return token ? TokenName::of(*token).title : QStringLiteral("Token");
}

} // namespace TileRules
