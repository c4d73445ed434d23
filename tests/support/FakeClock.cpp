/*
 * Runs the test clock's timers. Timers and one-shots become entries in one map keyed by a rising
 * id, and runUntil fires the due ones earliest first while moving elapsed time forward. FakeTimer
 * turns a start given as a clock reading into an elapsed-time due by taking off the step offset,
 * and re-arms itself from each fire when it repeats. stop() and destruction cancel the pending
 * entry by id. An entry scheduled during a fire can still fall due within the same run.
 */
#include "FakeClock.h"

#include <QObject>
#include <QPointer>
#include <cmath>
#include <limits>

class FakeTimer final : public Timer
{
public:
    FakeTimer(FakeClock& clock, std::function<void()> action) : m_clock(clock), m_action(std::move(action)) {}
    ~FakeTimer() override { stop(); }

    void start(double firstFire, double interval) override
    {
        stop();
        m_interval = interval;
        // firstFire is a clock reading. With the clock stepped +60 s, a fire at now()+5 becomes
        // due at elapsed+5.
        arm(firstFire - m_clock.m_set);
    }
    void stop() override
    {
        if (m_id) {
            m_clock.cancel(m_id);
            m_id = 0;
        }
    }
    bool isActive() const override { return m_id != 0; }

private:
    void arm(double due)
    {
        // The entry is already erased when this runs, so the id is cleared first. The timer
        // re-arms from the scheduled due rather than the current time, which keeps a repeating
        // timer on its grid when advance overshoots. Re-arming before the action lets the action
        // stop() the new entry.
        m_id = m_clock.schedule(due, [this, due] {
            m_id = 0;
            if (m_interval > 0)
                arm(due + m_interval);
            m_action();
        });
    }

    FakeClock& m_clock;
    std::function<void()> m_action;
    double m_interval = 0;
    uint64_t m_id = 0;
};

FakeClock::~FakeClock() = default;

std::unique_ptr<Timer> FakeClock::createTimer(std::function<void()> action)
{
    return std::make_unique<FakeTimer>(*this, std::move(action));
}

void FakeClock::after(double seconds, QObject* context, std::function<void()> action)
{
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    // The QPointer skips the action if the context object is destroyed before it fires; a null
    // context fires unguarded.
    schedule(m_elapsed + seconds, [guard, hasContext, action = std::move(action)] {
        if (!hasContext || guard)
            action();
    });
}

uint64_t FakeClock::schedule(double due, std::function<void()> fire)
{
    const uint64_t id = m_nextId++;
    m_entries.emplace(id, Entry{due, std::move(fire)});
    return id;
}

void FakeClock::cancel(uint64_t id)
{
    m_entries.erase(id);
}

void FakeClock::advance(double seconds)
{
    runUntil(m_elapsed + seconds);
}

void FakeClock::advanceTo(double time)
{
    // Taking m_set off the clock reading gives the elapsed-time target.
    runUntil(time - m_set);
}

void FakeClock::step(double seconds)
{
    m_set += seconds;
}

void FakeClock::runUntil(double elapsed)
{
    for (;;) {
        // Earliest due first; equal due times in the order they were scheduled.
        auto next = m_entries.end();
        // Strict < keeps the first of equal dues, and the map runs in id order, which is
        // scheduling order.
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->second.due <= elapsed && (next == m_entries.end() || it->second.due < next->second.due))
                next = it;
        if (next == m_entries.end())
            break;
        // max keeps elapsed time from going back when an entry was due earlier than now.
        m_elapsed = std::max(m_elapsed, next->second.due);
        // The fire is moved out and its entry erased before it runs, so it can schedule or cancel
        // entries without disturbing an iterator in use.
        auto fire = std::move(next->second.fire);
        m_entries.erase(next);
        fire();
    }
    m_elapsed = std::max(m_elapsed, elapsed);
}

void FakeClock::advanceToBeforeDue(double time)
{
    // Fires only what is due strictly before `time`, then sets elapsed to `time` without firing
    // entries due exactly then.
    advanceTo(std::nextafter(time, -std::numeric_limits<double>::infinity()));
    m_elapsed = std::max(m_elapsed, time - m_set);
}

size_t FakeClock::pending() const
{
    return m_entries.size();
}

std::optional<double> FakeClock::nextDue() const
{
    std::optional<double> earliest;
    for (const auto& [id, entry] : m_entries)
        if (!earliest || entry.due < *earliest)
            earliest = entry.due;
    if (earliest)
        *earliest += m_set;
    return earliest;
}
