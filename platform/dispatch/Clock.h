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
    // Starting an active timer re-arms it.
    virtual void start(double firstFire, double interval) = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;
};

class Clock
{
public:
    virtual ~Clock() = default;

    // Seconds since 1970, with sub-second precision.
    [[nodiscard]] virtual double now() const = 0;
    [[nodiscard]] virtual std::unique_ptr<Timer> createTimer(std::function<void()> action) = 0;
    // Runs `action` once, `seconds` from now, unless `context` is gone by then.
    virtual void after(double seconds, QObject* context, std::function<void()> action) = 0;

    // The wall clock over the Qt event loop of the calling thread.
    static Clock& system();
};
