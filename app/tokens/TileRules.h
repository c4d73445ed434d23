#pragma once

// What a token tile shows and decides, apart from drawing: the colour role of its code for a countdown state, the
// seconds left in the shared cycle, the copy-protection window, the code text and the QR file name.
#include "core/storage/TokenTimer.h"
#include "core/token/TokenModel.h"

#include <QString>

class Clock;

namespace TileRules {

enum class CodeColour { primary, grace, red };

// Colour of the code at rest, and whether the code is in its last seconds (copy-protected).
struct TileLook
{
    CodeColour codeColour;
    bool protectedCopy;
};

[[nodiscard]] TileLook lookFor(TokenStates state);

// The countdown state a moment `now` belongs to, as the shared countdown publishes it just before each second.
[[nodiscard]] int secondsLeft(double now);
[[nodiscard]] TokenStates stateAt(double now);
// Copies are refused in the last seconds of the cycle, decided from the clock and not from a stored flag.
[[nodiscard]] bool inGrace(double now);

// Delay from `now` to 1 ms past the next whole second.
[[nodiscard]] double refreshDelay(double now);

// The code as shown: grouped by the "tokenDisplayColumns" value and trimmed; "Error" without a token.
[[nodiscard]] QString codeText(TokenModel* token, int columns, const Clock& clock);

// The default name of a token's QR file: the issuer made safe as one file name, then "_Token.png".
[[nodiscard]] QString qrFileName(const TokenModel* token);

// The issuer as menus and buttons name it.
[[nodiscard]] QString tokenName(const TokenModel* token);

} // namespace TileRules
