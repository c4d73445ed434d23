#pragma once

// Runs a program to its end and reports what it cost: wall time, CPU time and peak resident memory. A child that
// hangs is ended after `limitSeconds` and counts as failed, so a broken start fails the benchmark instead of
// blocking it.
#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct ChildCost
{
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double peakRssMiB = 0;
    bool ok = false;
};

inline ChildCost runChild(const QString& program, const QList<QByteArray>& arguments, unsigned limitSeconds = 120)
{
    std::vector<QByteArray> owned{program.toLocal8Bit()};
    owned.insert(owned.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (QByteArray& arg : owned)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    ChildCost cost;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return cost;
    if (pid == 0) {
        alarm(limitSeconds); // survives the exec; its default action ends the child
        execv(argv[0], argv.data());
        std::perror("execv");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return cost;
    cost.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cost.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    cost.peakRssMiB = double(usage.ru_maxrss) / 1024.0;
    cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return cost;
}

inline void printMeasure(const char* measure, double ours, double ref, const char* unit)
{
    std::printf("%s: ours=%.4f ref=%.4f ratio=%.3f (%s, lower is better)\n", measure, ours, ref,
                ref > 0 ? ours / ref : 0.0, unit);
}
