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
    const double width = secondsLeft * (trackWidth - minimumWidth) / TokenTimer::defaultExpiry;
    return std::max(minimumWidth, width);
}

double smoothSecondsLeft(double now)
{
    return TokenTimer::defaultExpiry - std::fmod(TokenTimer::shownTime(now), TokenTimer::defaultExpiry);
}

bool animates(bool useProgressAnimation, bool countdownRunning, bool onScreen)
{
    return useProgressAnimation && countdownRunning && onScreen;
}

} // namespace CountdownBarRules
