#pragma once

// A clock that only moves when a test says so; due timers fire in time order as it advances. Like the system's, its
// timers count elapsed time: a clock set either way with step() neither holds them back nor hurries them.
#include "platform/dispatch/Clock.h"

#include <map>
#include <optional>
#include <vector>

class FakeClock final : public Clock
{
public:
    explicit FakeClock(double start = 1'700'000'000.0) : m_elapsed(start) {}
    ~FakeClock() override;

    double now() const override { return m_elapsed + m_set; }
    double elapsed() const override { return m_elapsed; }
    std::unique_ptr<Timer> createTimer(std::function<void()> action) override;
    void after(double seconds, QObject* context, std::function<void()> action) override;

    // Lets `seconds` pass, firing everything that falls due on the way (now() is each one's due time).
    void advance(double seconds);
    // Lets time pass until the clock reads `time`.
    void advanceTo(double time);
    // Moves time to `time` firing only what falls due before it: what is due at `time` itself waits for the next
    // advance, so a test can put something else first at that instant.
    void advanceToBeforeDue(double time);
    // Sets the clock `seconds` forward (or back, when negative) in no time, as a user or the network does.
    void step(double seconds);
    // How many timers and one-shots are waiting.
    [[nodiscard]] size_t pending() const;
    // What the clock will read when the earliest waiting timer or one-shot falls due; none when nothing waits.
    [[nodiscard]] std::optional<double> nextDue() const;

private:
    friend class FakeTimer;
    struct Entry
    {
        double due; // in elapsed time
        std::function<void()> fire;
    };
    uint64_t schedule(double due, std::function<void()> fire);
    void cancel(uint64_t id);
    void runUntil(double elapsed);

    double m_elapsed;
    double m_set = 0; // how far the clock was set away from the elapsed time
    uint64_t m_nextId = 1;
    std::map<uint64_t, Entry> m_entries;
};
