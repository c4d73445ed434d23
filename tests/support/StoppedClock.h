#pragma once

// A clock whose time stands still at a chosen moment while its timers run in real time, so a program started over
// it shows that moment's state (a countdown's last seconds, say) for as long as a test looks, until the test moves it.
#include "platform/dispatch/Clock.h"

class StoppedClock final : public Clock
{
public:
    explicit StoppedClock(double at) : m_at(at) {}

    double now() const override { return m_at; }
    // Time still passes, as for the timers.
    double elapsed() const override { return Clock::system().elapsed(); }
    void moveTo(double at) { m_at = at; }
    std::unique_ptr<Timer> createTimer(std::function<void()> action) override
    {
        return std::make_unique<Delegated>(Clock::system().createTimer(std::move(action)), m_at);
    }
    void after(double seconds, QObject* context, std::function<void()> action) override
    {
        Clock::system().after(seconds, context, std::move(action));
    }

private:
    // Fire times are read against the stopped time, as the timer's owner computed them.
    class Delegated final : public Timer
    {
    public:
        Delegated(std::unique_ptr<Timer> real, double at) : m_real(std::move(real)), m_at(at) {}
        void start(double firstFire, double interval) override
        {
            m_real->start(Clock::system().now() + (firstFire - m_at), interval);
        }
        void stop() override { m_real->stop(); }
        [[nodiscard]] bool isActive() const override { return m_real->isActive(); }

    private:
        std::unique_ptr<Timer> m_real;
        double m_at;
    };

    double m_at;
};
