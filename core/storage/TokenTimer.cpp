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

void TokenTimer::start()
{
    if (m_isRunning)
        return;
    m_timer = m_clock.createTimer([this] { fired(); });
    m_timer->start(m_clock.now() + 1.0, 1.0);
    m_isRunning = true;
}

void TokenTimer::stop()
{
    m_timer.reset();
    m_isRunning = false;
    publishProgress(0.0);
}

void TokenTimer::fired()
{
    tick(m_clock.now());
    // The update just scheduled has not run yet: this ping reports what the previous fire's update published.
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
    const auto second = static_cast<long long>(std::llround(t + d));
    publishProgress(cycle - static_cast<double>(second % static_cast<long long>(cycle)));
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
