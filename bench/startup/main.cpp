// Start-up of the main window with 200 tokens against a bare Qt window of 200 labelled tiles: time from process
// start to the first paint, and peak memory. The children are run alternately; medians are reported.
#include "bench/support/BenchDevice.h"
#include "bench/support/ChildRun.h"
#include "core/common/Corekin.h"
#include "core/token/TokenModel.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchDevice device;
    Corekin::shared().configure(QStringLiteral("6F1C2A4E-0000-4000-8000-00000000B3C1"), QStringLiteral("Bench"), true);
    for (int i = 0; i < 200; ++i) {
        static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
        const QString secret = QStringLiteral("JBSWY3DPEHPK3P") + alphabet.at(i / 32) + alphabet.at(i % 32);
        auto token =
            TokenModel::make(QStringLiteral("user%1@example.com").arg(i), QStringLiteral("Issuer %1").arg(i),
                             tokenPeriods::standard, tokenDigits::standard, tokenAlgorithms::standard, i, secret, 1);
        if (!token->addToKeychain(i)) {
            std::fprintf(stderr, "bench_startup: could not store token %d\n", i);
            return 1;
        }
    }
    const QString dir = QCoreApplication::applicationDirPath();
    const QString ours = dir + QStringLiteral("/bench_startup_views");
    const QString ref = dir + QStringLiteral("/bench_startup_bare");
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<double> oursTime, refTime, oursRss, refRss;
    for (int i = 0; i < runs; ++i) {
        const ChildCost a = runChild(ours, {});
        const ChildCost b = runChild(ref, {});
        if (!a.ok || !b.ok) {
            std::fprintf(stderr, "bench_startup: a child failed\n");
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
