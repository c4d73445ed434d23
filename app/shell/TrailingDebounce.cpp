/*
 * Each trigger restarts the single timer at now plus the delay, so only a burst's last trigger
 * fires.
 */
#include "app/shell/TrailingDebounce.h"

TrailingDebounce::TrailingDebounce(Clock& clock, double delay, std::function<void()> action)
    : m_clock(clock), m_delay(delay), m_timer(clock.createTimer(std::move(action)))
{
}

void TrailingDebounce::trigger()
{
    m_timer->start(m_clock.now() + m_delay, 0);
}

void TrailingDebounce::cancel()
{
    m_timer->stop();
}
