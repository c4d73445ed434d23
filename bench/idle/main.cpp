// CPU time of the token views left alone against bare Qt programs doing the least they could: hidden (no code on
// screen, so nothing may tick) against a program with only a tray icon; and 20 tiles counting down with the bar
// animated against a window repainting one bar at 16 Hz.
#include "bench/support/BenchProfile.h"
#include "bench/support/ChildRun.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray seconds = QByteArray::number(argc > 1 ? std::max(1, std::atoi(argv[1])) : 30);
    BenchProfile profile;
    if (!profile.fill(20))
        return 1;
    const QByteArray path = profile.path().toLocal8Bit();
    const QString dir = QCoreApplication::applicationDirPath();
    const unsigned limit = seconds.toUInt() + 120;
    const ChildCost hidden = runChild(dir + QStringLiteral("/bench_idle_views"), {"hidden", seconds, path}, limit);
    const ChildCost tray = runChild(dir + QStringLiteral("/bench_idle_bare"), {"tray", seconds}, limit);
    const ChildCost counting = runChild(dir + QStringLiteral("/bench_idle_views"), {"counting", seconds, path}, limit);
    const ChildCost bar = runChild(dir + QStringLiteral("/bench_idle_bare"), {"bar", seconds}, limit);
    if (!hidden.ok || !tray.ok || !counting.ok || !bar.ok) {
        std::fprintf(stderr, "bench_idle: a child failed\n");
        return 1;
    }
    // Start-up costs the same in every child; the figures are CPU seconds per minute of the whole run.
    const double perMinute = 60.0 / seconds.toDouble();
    printMeasure("CPU hidden, no code on screen", hidden.cpuSeconds * perMinute, tray.cpuSeconds * perMinute,
                 "s per minute");
    printMeasure("CPU 20 tiles counting, bar animated", counting.cpuSeconds * perMinute, bar.cpuSeconds * perMinute,
                 "s per minute");
    return 0;
}
