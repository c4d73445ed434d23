#include "app/tokens/TileRules.h"

#include "core/common/StringExt.h"
#include "core/token/TokenName.h"
#include "framework/ui/Palette.h"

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
    static const QString suffix = QStringLiteral("_Token.png");
    // The issuer as the user stored it, but for what no file name can hold: the folder separator, the NUL character
    // and more than 255 bytes, cut whole characters off the issuer's end.
    QString base = token ? token->Issuer : QStringLiteral("exportToken");
    base.replace(u'/', u'-').replace(QChar(u'\0'), u'-');
    const qsizetype room = 255 - suffix.toUtf8().size();
    while (base.toUtf8().size() > room)
        base.chop(base.size() > 1 && base.back().isLowSurrogate() ? 2 : 1);
    return base + suffix;
}

QString tokenName(const TokenModel* token)
{
    return token ? TokenName::of(*token).title : QStringLiteral("Token");
}

} // namespace TileRules
