#pragma once

// Another device's changes as this device meets them: pushed live (or missed), found by catch-ups (older, equal or
// newer than the last push), and reaching the token list early, late or never. Times are seconds from the start.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

struct ScheduledChange
{
    double createdAt;
    // When this device's token list first holds the change (its list hash); `never` when it never does.
    double listAt;
    static constexpr double never = std::numeric_limits<double>::infinity();
};

enum class Arrival { live, catchUp, reconnect };

struct ScheduledArrival
{
    double at;
    Arrival kind;
    // The change a live push or catch-up carries; for a reconnect, the change whose list hash the sender reports.
    int change;
};

struct QueueSchedule
{
    uint64_t seed = 0; // 0: written by hand
    // Change 0 was made before the run and the list already holds it; later ones are in creation order.
    std::vector<ScheduledChange> changes;
    // In time order.
    std::vector<ScheduledArrival> arrivals;
};

// The same seed gives the same schedule on every run and machine.
QueueSchedule randomQueueSchedule(uint64_t seed);
std::string describe(const QueueSchedule& schedule);
