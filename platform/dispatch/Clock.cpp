#include "platform/dispatch/Clock.h"

#include <QTimer>
#include <chrono>
#include <cmath>

namespace {

double wallNow()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int millisUntil(double target)
{
    return std::max(0, static_cast<int>(std::lround((target - wallNow()) * 1000.0)));
}

// Re-arms a single-shot QTimer at each fire against absolute targets, so a repeating timer does not drift.
class SystemTimer final : public Timer
{
public:
    explicit SystemTimer(std::function<void()> action) : m_action(std::move(action))
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { fire(); });
    }

    void start(double firstFire, double interval) override
    {
        m_target = firstFire;
        m_interval = interval;
        m_timer.start(millisUntil(m_target));
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    void fire()
    {
        if (m_interval > 0) {
            const double now = wallNow();
            do
                m_target += m_interval;
            while (m_target <= now);
            m_timer.start(millisUntil(m_target));
        }
        m_action(); // last: the action may stop or re-arm this timer
    }

    std::function<void()> m_action;
    QTimer m_timer;
    double m_target = 0;
    double m_interval = 0;
};

class SystemClock final : public Clock
{
public:
    double now() const override { return wallNow(); }
    std::unique_ptr<Timer> createTimer(std::function<void()> action) override
    {
        return std::make_unique<SystemTimer>(std::move(action));
    }
    void after(double seconds, QObject* context, std::function<void()> action) override
    {
        QTimer::singleShot(std::max(0, static_cast<int>(std::lround(seconds * 1000.0))), Qt::PreciseTimer, context,
                           std::move(action));
    }
};

} // namespace

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}
