/*
 * Implements Clock with std::chrono and Qt timers: now() reads a wall-time function and elapsed()
 * reads the steady clock. A SystemTimer turns its wall-clock first fire into a steady-clock target
 * once, in start(), then re-arms a single-shot QTimer for each fire, so later settings of the wall
 * clock move nothing. system() returns one shared clock over the system time; overWallTime() makes
 * a new clock over the given reading.
 */
#include "platform/dispatch/Clock.h"

#include <QTimer>
#include <chrono>
#include <cmath>

namespace {

double systemWallTime()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double elapsedTime()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int millisFrom(double seconds)
{
    // Rounds to the nearest millisecond and clamps targets already passed to 0, so a late timer
    // fires at the next turn: 1.2345 s gives 1235, -0.5 s gives 0.
    return std::max(0, static_cast<int>(std::lround(seconds * 1000.0)));
}

// Re-arms a single-shot QTimer at each fire against targets in elapsed time: a repeating timer neither drifts nor
// waits for a clock set back to come round again.
class SystemTimer final : public Timer
{
public:
    SystemTimer(std::function<double()> wallTime, std::function<void()> action)
        : m_wallTime(std::move(wallTime)), m_action(std::move(action))
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { fire(); });
    }

    void start(double firstFire, double interval) override
    {
        // E.g. wall time 1000, firstFire 1005, steady time 50: the target is 55, and no later
        // change of the wall clock moves it.
        m_target = elapsedTime() + (firstFire - m_wallTime());
        m_interval = interval;
        arm();
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    void arm() { m_timer.start(millisFrom(m_target - elapsedTime())); }

    void fire()
    {
        if (m_interval > 0) {
            // Fires missed while the loop was held are skipped, not bunched.
            const double now = elapsedTime();
            do
                m_target += m_interval;
            while (m_target <= now);
            arm();
        }
        m_action(); // last: the action may stop or re-arm this timer
    }

    std::function<double()> m_wallTime;
    std::function<void()> m_action;
    QTimer m_timer;
    double m_target = 0;
    double m_interval = 0;
};

class SystemClock final : public Clock
{
public:
    explicit SystemClock(std::function<double()> wallTime) : m_wallTime(std::move(wallTime)) {}

    double now() const override { return m_wallTime(); }
    double elapsed() const override { return elapsedTime(); }
    std::unique_ptr<Timer> createTimer(std::function<void()> action) override
    {
        return std::make_unique<SystemTimer>(m_wallTime, std::move(action));
    }
    void after(double seconds, QObject* context, std::function<void()> action) override
    {
        QTimer::singleShot(millisFrom(seconds), Qt::PreciseTimer, context, std::move(action));
    }

private:
    std::function<double()> m_wallTime;
};

} // namespace

Clock& Clock::system()
{
    static SystemClock clock(systemWallTime);
    return clock;
}

std::unique_ptr<Clock> Clock::overWallTime(std::function<double()> wallTime)
{
    return std::make_unique<SystemClock>(std::move(wallTime));
}
