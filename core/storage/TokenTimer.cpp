#include "core/storage/TokenTimer.h"

#include "platform/events/NotificationCenter.h"
#include "platform/events/NotificationNames.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double cycle = 30.0;
// Updates land this long before the whole second they describe, so bars and tiles change just before the codes roll.
constexpr double lead = 0.01;
// A timer rounds its delays to whole milliseconds and may land that much early: the update still describes its second.
constexpr double slack = 0.002;
// An update landing up to this much earlier still describes the second it was scheduled for; landing earlier than
// that means the clock was set back since.
constexpr double early = 0.1;

double roundToMillis(double seconds)
{
    return std::nearbyint(seconds * 1000.0) / 1000.0; // the default rounding mode breaks ties to even
}

} // namespace

TokenTimer::TokenTimer(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

TokenTimer::~TokenTimer() = default;

double TokenTimer::shownTime(double now)
{
    return now + lead + slack;
}

qint64 TokenTimer::shownSecond(double now)
{
    return static_cast<qint64>(std::floor(shownTime(now)));
}

qint64 TokenTimer::shownSecond() const
{
    return m_second ? *m_second : shownSecond(m_clock.now());
}

void TokenTimer::start()
{
    if (m_isRunning)
        return;
    const double now = m_clock.now();
    m_timer = m_clock.createTimer([this] { fired(); });
    m_timer->start(now + 1.0, 1.0);
    m_isRunning = true;
    m_second = shownSecond(now);
    m_published = false;
}

void TokenTimer::stop()
{
    m_timer.reset();
    m_isRunning = false;
    m_second.reset();
    publishProgress(0.0);
}

void TokenTimer::fired()
{
    const double now = m_clock.now();
    // Between a fire and its update the clock is at the second shown, or (its last milliseconds) just before the next.
    // Anything else means it was set since: show its second now rather than at the next update.
    if (m_published && *m_second != shownSecond(now) && *m_second != static_cast<qint64>(std::floor(now + lead)))
        publishSecond(shownSecond(now));
    tick(now);
    // The update just scheduled has not run yet: this ping reports what the last update published.
    const int n = static_cast<int>(m_progress);
    if (std::find(timerPings.begin(), timerPings.end(), n) != timerPings.end())
        NotificationCenter::instance().post(Notification::tokenTimerPing, n);
}

void TokenTimer::tick(double fireDate)
{
    const double t = roundToMillis(fireDate);
    const double d = roundToMillis(1.0 - std::fmod(fireDate, 1.0));
    m_clock.after(d - lead, this, [this, t, d] { update(t, d); });
}

void TokenTimer::update(double t, double d)
{
    if (!m_isRunning)
        return;
    // t + d is a whole second only up to floating-point error; a hair below a multiple of 30 would read as
    // 0 seconds left and lose the 30-second ping, so settle on the whole second first.
    const auto due = static_cast<qint64>(std::llround(t + d));
    // The clock, set since the fire, may be at another second now: the update describes the clock's, never one that
    // was due before it was set.
    const double now = m_clock.now();
    publishSecond(now >= static_cast<double>(due) - lead - early ? std::max(due, shownSecond(now)) : shownSecond(now));
}

void TokenTimer::publishSecond(qint64 second)
{
    m_second = second;
    m_published = true;
    const auto length = static_cast<qint64>(cycle);
    // Also before 1970, the cycle's seconds count down from 30 to 1.
    publishProgress(cycle - static_cast<double>(((second % length) + length) % length));
    updateState();
}

void TokenTimer::updateState()
{
    const int n = static_cast<int>(m_progress);
    publishState(TokenStates::normal);
    if (n >= 29)
        publishState(TokenStates::isExpired);
    else if (n >= 9)
        return;
    else if (n >= 6)
        publishState(TokenStates::inGrace);
    else
        publishState(TokenStates::willExpire);
}

void TokenTimer::publishProgress(double progress)
{
    m_progress = progress;
    Q_EMIT progressChanged(progress);
}

void TokenTimer::publishState(TokenStates state)
{
    m_tokenState = state;
    Q_EMIT tokenStateChanged(state);
}
