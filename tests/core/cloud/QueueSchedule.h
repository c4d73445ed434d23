#pragma once

// Another device's messages as this device meets them: pushed live (or missed), found by catch-ups (older, equal or
// newer than the last push), reaching the token list early, late or never, while the list sometimes fails to load.
// Times are seconds from the start.
#include "core/cloud/CKMessage.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// What a message tells of the sender's list: its hash, nothing, or a present but empty text.
enum class SentHash { listHash, none, empty };

struct ScheduledChange
{
    double createdAt;
    // When this device's token list first holds the change (its list hash); `never` when it never does, and always
    // for the kinds that change no list (test, startup).
    double listAt;
    messageTypes type = messageTypes::edit;
    SentHash hash = SentHash::listHash;
    static constexpr double never = std::numeric_limits<double>::infinity();
};

enum class Arrival { live, catchUp, reconnect };

struct ScheduledArrival
{
    double at;
    Arrival kind;
    // The change a live push or catch-up carries; for a reconnect, the change whose list hash the sender reports.
    int change;
    // A catch-up handed an action; a reconnect that reports its hash.
    bool withExtra = false;
    // At the instant a timer falls due: this comes before the timer fires (else after it).
    bool beforeTimers = false;
};

// The token list fails to load from `from` until `to`.
struct LoadFailure
{
    double from;
    double to;
};

struct QueueSchedule
{
    uint64_t seed = 0; // 0: written by hand
    // Change 0 was made before the run and the list already holds it; later ones are in creation order.
    std::vector<ScheduledChange> changes;
    // In time order.
    std::vector<ScheduledArrival> arrivals;
    std::vector<LoadFailure> loadFailures;
};

// The same seed gives the same schedule on every run and machine.
QueueSchedule randomQueueSchedule(uint64_t seed);
std::string describe(const QueueSchedule& schedule);
// The kinds a list change is sent as; the others change no list and no catch-up finds them.
bool changesTheList(messageTypes type);
