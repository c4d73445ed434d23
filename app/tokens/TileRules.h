#pragma once

// What a token tile shows and decides, apart from drawing: the colour role of its code for a countdown state, the
// seconds left of its code, the copy-protection window, the code text and the QR file name.
#include "core/storage/TokenTimer.h"
#include "core/token/TokenModel.h"

#include <QString>

namespace TileRules {

enum class CodeColour { primary, grace, red };

// Colour of the code at rest, and whether the code is in its last seconds (copy-protected).
struct TileLook
{
    CodeColour codeColour;
    bool protectedCopy;
};

[[nodiscard]] TileLook lookFor(TokenStates state);

// The countdown state of a code of `period` seconds in the whole second `second` (the one the countdown shows): a
// 60-second code is not in its last seconds when the shared 30-second cycle is.
[[nodiscard]] int secondsLeft(qint64 second, int period);
[[nodiscard]] TokenStates stateAt(qint64 second, int period);
// Copies are refused in the last seconds of the code's own period, decided from the second and not from a stored flag.
[[nodiscard]] bool inGrace(qint64 second, int period);

// The code of `second` as shown: grouped by the "tokenDisplayColumns" value and trimmed; "Error" without a token.
[[nodiscard]] QString codeText(TokenModel* token, int columns, qint64 second);

// The colour name of a selected tile for the "tokenSelectColor" value; a name the palette lacks (a stale or edited
// setting) gives the default selection colour.
[[nodiscard]] QString selectionColour(const QString& preference);

// The default name of a token's QR file: the issuer as stored, then "_Token.png"; "exportToken" stands in for no token.
[[nodiscard]] QString qrFileName(const TokenModel* token);

// The token as menus and buttons name it: the title of its TokenName.
[[nodiscard]] QString tokenName(const TokenModel* token);

} // namespace TileRules
