#pragma once

// The countdown bar's width, colour and whether it animates.
#include <QtGlobal>

namespace CountdownBarRules {

enum class BarColour { progress, accent, red };

inline constexpr double minimumWidth = 8.0;
inline constexpr double framesPerSecond = 16.0;

// By the whole seconds left in the cycle.
[[nodiscard]] BarColour colourFor(int secondsLeft);

// The bar's width in a track `trackWidth` wide; a full cycle fills all but the minimum, never less than it.
[[nodiscard]] double barWidth(double secondsLeft, double trackWidth);

// Seconds left at `now`, continuously, for the animated bar (the jumping bar uses the countdown's whole seconds):
// those of the whole second the countdown shows, less the part of it gone by. Full at the countdown's update for a
// new period, as the codes change; while the clock is off that second (set since the update), the bar waits for
// the countdown with the codes.
[[nodiscard]] double smoothSecondsLeft(qint64 shownSecond, double now);

// The animation runs only with the setting on, the countdown running and the bar on screen: nothing ticks for a
// hidden window.
[[nodiscard]] bool animates(bool useProgressAnimation, bool countdownRunning, bool onScreen);

} // namespace CountdownBarRules
