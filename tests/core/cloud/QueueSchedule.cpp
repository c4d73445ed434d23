#include "QueueSchedule.h"

#include <algorithm>
#include <initializer_list>
#include <random>
#include <sstream>

namespace {

// Draws from the raw engine output, which the standard fixes, so a seed replays the same schedule anywhere.
class Draw
{
public:
    explicit Draw(uint64_t seed) : m_engine(seed) {}
    bool chance(int percent) { return int(m_engine() % 100) < percent; }
    int upTo(int last) { return int(m_engine() % uint64_t(last + 1)); }
    double oneOf(std::initializer_list<double> values) { return *(values.begin() + upTo(int(values.size()) - 1)); }
    // A time on the half-second grid in [0, last].
    double timeUpTo(double last) { return upTo(int(last * 2)) / 2.0; }

private:
    std::mt19937_64 m_engine;
};

// The newest list change the zone held at `time`: what a catch-up's query finds, and what a reconnecting sender's
// list hashes to.
int newestAt(const std::vector<ScheduledChange>& changes, double time)
{
    int found = 0;
    for (int k = 1; k < int(changes.size()); ++k)
        if (changes[k].createdAt <= time && changesTheList(changes[k].type))
            found = k;
    return found;
}

} // namespace

bool changesTheList(messageTypes type)
{
    switch (type) {
    case messageTypes::drop:
    case messageTypes::new_:
    case messageTypes::delete_:
    case messageTypes::edit:
        return true;
    default:
        return false;
    }
}

QueueSchedule randomQueueSchedule(uint64_t seed)
{
    Draw draw(seed);
    QueueSchedule s;
    s.seed = seed;
    s.changes.push_back({-100, -100});

    // Bursts of quick edits, and gaps that land on the merge and hash-wait edges.
    double t = draw.oneOf({0, 0.5, 3, 10});
    const int count = 1 + draw.upTo(5);
    for (int k = 1; k <= count; ++k) {
        if (k > 1)
            t += draw.oneOf({0.5, 1, 2, 3, 5, 10, 14.5, 15, 15.5, 18, 20, 30, 60, 75, 90, 100});
        static constexpr messageTypes kinds[] = {
            messageTypes::edit, messageTypes::edit,    messageTypes::edit, messageTypes::edit,    messageTypes::new_,
            messageTypes::drop, messageTypes::delete_, messageTypes::test, messageTypes::startup, messageTypes::none};
        const messageTypes type = kinds[draw.upTo(9)];
        const int sent = draw.upTo(99);
        const SentHash hash = sent < 10 ? SentHash::none : sent < 18 ? SentHash::empty : SentHash::listHash;
        const int when = draw.upTo(99);
        const double listAt = [&] {
            if (!changesTheList(type) || when >= 82)
                return ScheduledChange::never;
            if (when < 15)
                return t + draw.oneOf({0, 0.5}); // before its push
            if (when < 55)
                return t + draw.oneOf({1, 2, 3, 5, 7.5, 10, 12});
            return t + draw.oneOf({15, 16, 20, 25, 40, 60, 75, 80, 89.5, 90, 90.5, 100});
        }();
        s.changes.push_back({t, listAt, type, hash});

        if (draw.chance(12))
            continue; // push lost
        const double pushed = t + draw.oneOf({0, 0, 0, 0.5, 1, 3});
        s.arrivals.push_back({pushed, Arrival::live, k});
        if (draw.chance(6))
            s.arrivals.push_back({pushed + draw.oneOf({0.5, 5, 15, 30, 100}), Arrival::live, k});
    }
    // A newer change found by a catch-up while the last one waits for its hash (its own push lost): the banner that
    // is due takes it over, and the hash it carries.
    if (draw.chance(15)) {
        t += draw.oneOf({16, 18, 20, 30, 45});
        const SentHash hash = draw.chance(50) ? SentHash::empty : draw.chance(50) ? SentHash::none : SentHash::listHash;
        const double listAt = draw.chance(50) ? ScheduledChange::never : t + draw.oneOf({1, 10, 40});
        s.changes.push_back({t, listAt, draw.chance(50) ? messageTypes::edit : messageTypes::new_, hash});
        s.arrivals.push_back(
            {t + draw.oneOf({0, 0.5, 1}), Arrival::catchUp, int(s.changes.size()) - 1, draw.chance(30)});
    }
    const double last = t;

    // A device that comes back tells its list hash (or nothing) at once.
    for (int n = draw.chance(25) ? 1 + draw.upTo(1) : 0; n > 0; --n) {
        const double at = draw.timeUpTo(last + 60);
        s.arrivals.push_back({at, Arrival::reconnect, newestAt(s.changes, at), draw.chance(75)});
    }

    // Network loss: pushes in the gap are lost; its return runs a catch-up.
    double downFrom = -1;
    double downTo = -1;
    if (draw.chance(30)) {
        downFrom = draw.timeUpTo(last + 30);
        downTo = downFrom + draw.oneOf({3, 10, 20, 45, 120});
        std::erase_if(s.arrivals, [&](const ScheduledArrival& a) { return a.at >= downFrom && a.at <= downTo; });
    }
    std::vector<double> catchUps;
    if (downTo >= 0)
        catchUps.push_back(downTo + draw.oneOf({0, 0.5, 2}));
    for (int n = draw.upTo(3); n > 0; --n) { // window activations
        const double at = draw.timeUpTo(last + 100);
        if (at < downFrom || at > downTo)
            catchUps.push_back(at);
    }
    // A query can run before the newest record was saved, so its answer may be older than the last push.
    // Two queries soon after each other (a window activated as the network returns) can answer out of order.
    for (const double at : catchUps)
        s.arrivals.push_back(
            {at, Arrival::catchUp, newestAt(s.changes, at - draw.oneOf({0, 0, 0, 0.5, 1, 3, 8})), draw.chance(30)});
    // A change whose push was lost, found by two queries soon after it, the second answering older.
    if (draw.chance(15)) {
        const int k = 1 + draw.upTo(count - 1);
        std::erase_if(s.arrivals, [k](const ScheduledArrival& a) { return a.kind == Arrival::live && a.change == k; });
        const double at = s.changes[k].createdAt + draw.oneOf({0.5, 1, 3});
        s.arrivals.push_back({at, Arrival::catchUp, newestAt(s.changes, at), draw.chance(30)});
        s.arrivals.push_back({at + draw.oneOf({0, 0.5, 2, 5}), Arrival::catchUp,
                              newestAt(s.changes, s.changes[k].createdAt - 0.5), draw.chance(30)});
    }

    // The keychain refuses to load for a while: a hash wait that meets it holds its message.
    if (draw.chance(20)) {
        const double from = draw.timeUpTo(last + 60);
        s.loadFailures.push_back({from, from + draw.oneOf({0.5, 5, 20, 60, 1000})});
    }

    // Half of what arrives at the instant a timer falls due comes before it.
    for (auto& a : s.arrivals)
        a.beforeTimers = draw.chance(50);

    std::stable_sort(s.arrivals.begin(), s.arrivals.end(),
                     [](const ScheduledArrival& a, const ScheduledArrival& b) { return a.at < b.at; });
    return s;
}

std::string describe(const QueueSchedule& s)
{
    std::ostringstream out;
    out << "schedule seed " << s.seed << "\n";
    for (size_t k = 1; k < s.changes.size(); ++k) {
        static constexpr const char* hashes[] = {"its list hash", "no hash", "an empty hash"};
        out << "  change " << k << ": " << rawValue(s.changes[k].type).toStdString() << " with "
            << hashes[int(s.changes[k].hash)] << ", made at " << s.changes[k].createdAt << ", list holds it ";
        if (s.changes[k].listAt == ScheduledChange::never)
            out << "never\n";
        else
            out << "at " << s.changes[k].listAt << "\n";
    }
    for (const auto& a : s.arrivals) {
        static constexpr const char* kinds[] = {"live push of change", "catch-up finds change",
                                                "reconnect reporting change"};
        static constexpr const char* extras[] = {"", " with an action", " with its hash"};
        out << "  at " << a.at << (a.beforeTimers ? " (before timers)" : "") << ": " << kinds[int(a.kind)] << " "
            << a.change << (a.withExtra ? extras[int(a.kind)] : "") << "\n";
    }
    for (const auto& f : s.loadFailures)
        out << "  the list fails to load from " << f.from << " to " << f.to << "\n";
    return out.str();
}
