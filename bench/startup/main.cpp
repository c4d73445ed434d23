// Start-up of Orvane itself on a profile of 200 tokens against a bare Qt window of 200 labelled tiles: time from
// process start to the first painted list, and peak memory. The two are run alternately; medians are reported.
#include "bench/support/BenchDevice.h"
#include "bench/support/BenchProfile.h"
#include "bench/support/ChildRun.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchProfile profile;
    if (!profile.fill(200))
        return 1;
    const QString ours = QStringLiteral(ORVANE_PROGRAM);
    const QString ref = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_startup_bare");
    const QList<QByteArray> ourArguments{"--profile", profile.path().toLocal8Bit(), "--quit-after-first-paint"};
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<double> oursTime, refTime, oursRss, refRss;
    for (int i = 0; i < runs; ++i) {
        const ChildCost a = runChild(ours, ourArguments);
        const ChildCost b = runChild(ref, {});
        if (!a.ok || !b.ok) {
            std::fprintf(stderr, "bench_startup: %s failed\n", a.ok ? "the reference" : "orvane");
            return 1;
        }
        oursTime.push_back(a.wallSeconds * 1000);
        refTime.push_back(b.wallSeconds * 1000);
        oursRss.push_back(a.peakRssMiB);
        refRss.push_back(b.peakRssMiB);
    }
    printMeasure("first paint, 200 tokens", median(oursTime), median(refTime), "ms");
    printMeasure("peak RSS, 200 tokens", median(oursRss), median(refRss), "MiB");
    return 0;
}
