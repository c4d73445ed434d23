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

// The newest change the zone held at `time`: what a catch-up's query finds.
int newestAt(const std::vector<ScheduledChange>& changes, double time)
{
    int found = 0;
    for (int k = 1; k < int(changes.size()); ++k)
        if (changes[k].createdAt <= time)
            found = k;
    return found;
}

} // namespace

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
        const int when = draw.upTo(99);
        double listAt = ScheduledChange::never;
        if (when < 15)
            listAt = t + draw.oneOf({0, 0.5}); // before its push
        else if (when < 55)
            listAt = t + draw.oneOf({1, 2, 3, 5, 7.5, 10, 12});
        else if (when < 82)
            listAt = t + draw.oneOf({15, 16, 20, 25, 40, 60, 75, 80, 89.5, 90, 90.5, 100});
        s.changes.push_back({t, listAt});

        if (draw.chance(12))
            continue; // push lost
        const double pushed = t + draw.oneOf({0, 0, 0, 0.5, 1, 3});
        s.arrivals.push_back({pushed, Arrival::live, k});
        if (draw.chance(6))
            s.arrivals.push_back({pushed + draw.oneOf({0.5, 5, 15, 30, 100}), Arrival::live, k});
    }
    const double last = t;

    if (draw.chance(5)) {
        const double at = draw.timeUpTo(last + 30);
        s.arrivals.push_back({at, Arrival::reconnect, newestAt(s.changes, at)});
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
    for (const double at : catchUps)
        s.arrivals.push_back({at, Arrival::catchUp, newestAt(s.changes, at - draw.oneOf({0, 0, 0, 0.5, 1, 3, 8}))});

    std::stable_sort(s.arrivals.begin(), s.arrivals.end(),
                     [](const ScheduledArrival& a, const ScheduledArrival& b) { return a.at < b.at; });
    return s;
}

std::string describe(const QueueSchedule& s)
{
    std::ostringstream out;
    out << "schedule seed " << s.seed << "\n";
    for (size_t k = 1; k < s.changes.size(); ++k) {
        out << "  change " << k << ": made at " << s.changes[k].createdAt << ", list holds it ";
        if (s.changes[k].listAt == ScheduledChange::never)
            out << "never\n";
        else
            out << "at " << s.changes[k].listAt << "\n";
    }
    for (const auto& a : s.arrivals) {
        static constexpr const char* kinds[] = {"live push of change", "catch-up finds change",
                                                "reconnect reporting change"};
        out << "  at " << a.at << ": " << kinds[int(a.kind)] << " " << a.change << "\n";
    }
    return out.str();
}
