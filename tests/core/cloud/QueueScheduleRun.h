#pragma once

// Plays a schedule into a real message queue on a fake clock and judges every banner it asks for:
// - a change is announced at most once, and never one older than a change already announced;
// - an announcement waits for the list to hold the change, unless the whole hash wait ran out;
// - a live push owes an announcement of that change, or of a newer one a catch-up found before it was paid, no later
//   than the last push's merge plus the whole hash wait (a reconnect, which replaces what is pending, cancels it).
#include "QueueSchedule.h"

#include <ostream>
#include <string>
#include <vector>

struct QueueAnnouncement
{
    double at;
    int change;
    bool operator==(const QueueAnnouncement&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const QueueAnnouncement& a)
    {
        return os << "change " << a.change << " at " << a.at;
    }
};

struct QueueRunResult
{
    std::vector<QueueAnnouncement> announced;
    std::vector<std::string> faults;
    // What happened, line by line, for a failing schedule's report.
    std::string log;
};

QueueRunResult runQueueSchedule(const QueueSchedule& schedule);
