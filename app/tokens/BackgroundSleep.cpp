/*
 * Stops the countdown while inactive if the preference wants it, and restarts it on waking only if
 * sleeping stopped it.
 */
#include "app/tokens/BackgroundSleep.h"

#include "core/storage/TokenTimer.h"

#include <utility>

BackgroundSleep::BackgroundSleep(TokenTimer& timer, std::function<bool()> sleepWanted, QObject* parent)
    : QObject(parent), m_timer(timer), m_sleepWanted(std::move(sleepWanted))
{
}

void BackgroundSleep::setApplicationActive(bool active)
{
    const bool asleep = !active && m_sleepWanted && m_sleepWanted();
    // A call with an unchanged outcome does nothing and emits nothing.
    if (asleep == m_asleep)
        return;
    m_asleep = asleep;
    if (asleep) {
        m_stoppedCountdown = m_timer.isRunning();
        m_timer.stop();
    } else if (std::exchange(m_stoppedCountdown, false)) {
        m_timer.start();
    }
    Q_EMIT asleepChanged(asleep);
}
