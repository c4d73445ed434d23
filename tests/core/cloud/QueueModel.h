#pragma once

// What the receiving queue must do, step by step, written from its rules rather than its code: the schedule runs play
// every arrival and timer into it beside the real queue and hold the queue to each banner, reload, action and held
// message it predicts, at the instant it predicts them.
// - A live message restarts a 15 s quiet spell and takes the place of what is held, unless a catch-up holds a newer
//   change; a change already announced, or older than one that was, is ignored.
// - When the spell is over, a list-changing kind with a hash waits for the list hash (a reload at once, then every
//   5 s, the 16th reload the last), then is announced; any other message is announced at once.
// - A reconnect takes the place of what is held and is never announced; with a hash it waits for the list at once.
// - A catch-up while a banner is due only makes that banner tell of a newer change. Otherwise it waits for its hash
//   without a banner, unless a catch-up already waits for a change at least as new; then its action runs (the held
//   message is left to it), or without an action nothing is held.
// - A catch-up's action runs once: when its wait ends or is overtaken, or at once when it has nothing to wait for.
// - A reload that fails stops the wait: the message is held, announced never, until something takes its place.
#include "core/cloud/CKMessage.h"

#include <QString>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

class QueueModel
{
public:
    struct Message
    {
        double createdAt;
        messageTypes type;
        std::optional<QString> hash;
    };
    struct Event
    {
        double at;
        int what; // the message announced, or the catch-up whose action ran
        bool operator==(const Event&) const = default;
        friend std::ostream& operator<<(std::ostream& os, const Event& e) { return os << e.what << " at " << e.at; }
    };
    enum class Phase { idle, merging, polling, held };

    // `listHash` and `listLoads` answer for the moment they are asked.
    QueueModel(std::vector<Message> messages, std::function<QString()> listHash, std::function<bool()> listLoads);

    // Fires what falls due up to `time`, and at `time` itself unless `beforeDue`.
    void advanceTo(double time, bool beforeDue = false);
    [[nodiscard]] std::optional<double> nextDue() const { return m_due; }

    void live(int message);
    // `action`: the number of the catch-up whose action to run, if it has one.
    void catchUp(int message, std::optional<int> action);

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] std::optional<int> held() const { return m_message; }
    // A catch-up (or a reconnect) waits for its hash, no banner due.
    [[nodiscard]] bool catchingUp() const { return m_phase == Phase::polling && !m_banner; }
    [[nodiscard]] bool bannerWaits() const { return m_phase == Phase::polling && m_banner; }
    std::vector<Event> announced;
    std::vector<Event> actions;
    std::vector<double> reloads;

private:
    [[nodiscard]] const Message& of(int m) const { return m_messages[size_t(m)]; }
    [[nodiscard]] bool isReconnect(int m) const { return of(m).type == messageTypes::reconnect; }
    [[nodiscard]] bool hasHash(int m) const { return of(m).hash && !of(m).hash->isEmpty(); }
    [[nodiscard]] bool waitsForHash(int m) const;
    [[nodiscard]] bool isNewer(int m, int than) const { return m != than && of(m).createdAt > of(than).createdAt; }
    [[nodiscard]] bool alreadyTold(int m) const;

    void become(Phase phase, std::optional<int> message);
    void reconnect(int message);
    void quietSpellOver();
    void reload();
    void waitEnds();
    void overtakeCatchUp();
    void announce(int message);
    void runAction(std::optional<int> action);

    std::vector<Message> m_messages;
    std::function<QString()> m_listHash;
    std::function<bool()> m_listLoads;
    double m_now = 0;

    Phase m_phase = Phase::idle;
    std::optional<int> m_message;
    std::optional<double> m_due; // the quiet spell's end, or the next reload
    int m_reloadsLeft = 0;
    bool m_banner = false; // a wait that ends in the banner
    std::optional<int> m_action;
    std::optional<int> m_told;
};
