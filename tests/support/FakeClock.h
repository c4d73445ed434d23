#pragma once

// A clock that only moves when a test says so; due timers fire in time order as it advances.
#include "platform/dispatch/Clock.h"

#include <map>
#include <optional>
#include <vector>

class FakeClock final : public Clock
{
public:
    explicit FakeClock(double start = 1'700'000'000.0) : m_now(start) {}
    ~FakeClock() override;

    double now() const override { return m_now; }
    std::unique_ptr<Timer> createTimer(std::function<void()> action) override;
    void after(double seconds, QObject* context, std::function<void()> action) override;

    // Moves time forward by `seconds`, firing everything that falls due on the way (now() is each one's due time).
    void advance(double seconds);
    void advanceTo(double time);
    // Moves time to `time` firing only what falls due before it: what is due at `time` itself waits for the next
    // advance, so a test can put something else first at that instant.
    void advanceToBeforeDue(double time);
    // How many timers and one-shots are waiting.
    [[nodiscard]] size_t pending() const;
    // When the earliest waiting timer or one-shot falls due; none when nothing waits.
    [[nodiscard]] std::optional<double> nextDue() const;

private:
    friend class FakeTimer;
    struct Entry
    {
        double due;
        std::function<void()> fire;
    };
    uint64_t schedule(double due, std::function<void()> fire);
    void cancel(uint64_t id);

    double m_now;
    uint64_t m_nextId = 1;
    std::map<uint64_t, Entry> m_entries;
};
