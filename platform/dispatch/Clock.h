#pragma once

// Time and timers behind one seam, so tests can move time by hand instead of sleeping.
#include <QPointer>
#include <functional>
#include <memory>

class QObject;

// A timer that fires its action on the thread of the clock that made it.
class Timer
{
public:
    virtual ~Timer() = default;
    // Fires first at `firstFire` (seconds since 1970), then every `interval` seconds; an interval of 0 fires once.
    // The clock is read only here: from then on the timer counts elapsed time, so setting the clock neither holds
    // it back nor hurries it. Starting an active timer re-arms it.
    virtual void start(double firstFire, double interval) = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;
};

class Clock
{
public:
    virtual ~Clock() = default;

    // Seconds since 1970, with sub-second precision. The user or the network may set it either way at any moment.
    [[nodiscard]] virtual double now() const = 0;
    // Seconds from an arbitrary start that no setting of the clock moves: only the difference of two readings means
    // anything. How long something has lasted is measured with this, never with now().
    [[nodiscard]] virtual double elapsed() const = 0;
    [[nodiscard]] virtual std::unique_ptr<Timer> createTimer(std::function<void()> action) = 0;
    // Runs `action` once, `seconds` of elapsed time from now, unless `context` is gone by then.
    virtual void after(double seconds, QObject* context, std::function<void()> action) = 0;

    // The wall clock over the Qt event loop of the calling thread.
    static Clock& system();
    // The same timers over another reading of the wall clock (seconds since 1970): a clock that can be set by hand.
    [[nodiscard]] static std::unique_ptr<Clock> overWallTime(std::function<double()> wallTime);
};
