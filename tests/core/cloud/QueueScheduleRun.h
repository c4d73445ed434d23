#pragma once

// Plays a schedule into a real message queue on a fake clock, and the same schedule into the model of what it must
// do (QueueModel.h). After every arrival and timer the queue must have announced, reloaded, run the catch-up actions,
// held and armed its timer exactly as the model says. Apart from the model, every banner must keep these rules:
// - it tells of a change (never nothing, never a reconnect), one that arrived live or through a catch-up, and only
//   while a live push of a change newer than the last banner is unpaid: a catch-up alone shows none;
// - a change is announced at most once, and never one older than a change already announced;
// - a message that waits for the list hash is announced right after a reload, and while the list does not hold it
//   only after the whole wait (16 reloads, 75 s).
#include "QueueSchedule.h"

#include <map>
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
    // How often the run met each situation the rules are about, so a change to the generator cannot quietly stop
    // testing one.
    std::map<std::string, int> met;
};

QueueRunResult runQueueSchedule(const QueueSchedule& schedule);
