#pragma once

// Runs its action once, `delay` seconds after the last of a burst of triggers, so the last change is never lost.
#include "platform/dispatch/Clock.h"

#include <functional>
#include <memory>

class TrailingDebounce
{
public:
    TrailingDebounce(Clock& clock, double delay, std::function<void()> action);

    void trigger();
    void cancel();
    [[nodiscard]] bool isPending() const { return m_timer->isActive(); }

private:
    Clock& m_clock;
    double m_delay;
    std::unique_ptr<Timer> m_timer;
};
