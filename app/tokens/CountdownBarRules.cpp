/*
 * Pure functions that turn seconds left into the bar's width, colour and animated time, and decide
 * whether it animates.
 */
#include "app/tokens/CountdownBarRules.h"

#include "core/storage/TokenTimer.h"

#include <algorithm>
#include <cmath>

namespace CountdownBarRules {

BarColour colourFor(int secondsLeft)
{
    if (secondsLeft > 7)
        return BarColour::progress;
    if (secondsLeft >= 6)
        return BarColour::accent;
    return BarColour::red;
}

double barWidth(double secondsLeft, double trackWidth)
{
    // A full cycle left gives trackWidth − minimumWidth, and half a cycle gives half that; at 0
    // the max keeps minimumWidth.
    const double width = secondsLeft * (trackWidth - minimumWidth) / TokenTimer::defaultExpiry;
    return std::max(minimumWidth, width);
}

double smoothSecondsLeft(qint64 shownSecond, double now)
{
    const auto cycle = static_cast<qint64>(TokenTimer::defaultExpiry);
    const double gone = std::clamp(TokenTimer::shownTime(now) - static_cast<double>(shownSecond), 0.0, 1.0);
    // The double modulo keeps a negative shownSecond in [0, cycle); gone is clamped, so at most
    // one second is taken off.
    return static_cast<double>(cycle - ((shownSecond % cycle) + cycle) % cycle) - gone;
}

bool animates(bool useProgressAnimation, bool countdownRunning, bool onScreen)
{
    return useProgressAnimation && countdownRunning && onScreen;
}

} // namespace CountdownBarRules
