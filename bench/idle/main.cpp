// CPU time of the token views left alone against bare Qt programs doing the least they could: hidden (no code on
// screen, so nothing may tick) against a program with only a tray icon; and 20 tiles counting down with the bar
// animated against a window repainting one bar at 16 Hz.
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
    const QByteArray seconds = QByteArray::number(argc > 1 ? std::max(1, std::atoi(argv[1])) : 30);
    BenchDevice device;
    Corekin::shared().configure(QStringLiteral("6F1C2A4E-0000-4000-8000-00000000B3C1"), QStringLiteral("Bench"), true);
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
    for (int i = 0; i < 20; ++i) {
        auto token = TokenModel::make(QStringLiteral("user%1").arg(i), QStringLiteral("Issuer %1").arg(i),
                                      tokenPeriods::standard, tokenDigits::standard, tokenAlgorithms::standard, i,
                                      QStringLiteral("JBSWY3DPEHPK3PA") + alphabet.at(i), 1);
        if (!token->addToKeychain(i)) {
            std::fprintf(stderr, "bench_idle: could not store token %d\n", i);
            return 1;
        }
    }
    const QString dir = QCoreApplication::applicationDirPath();
    const ChildCost hidden = runChild(dir + QStringLiteral("/bench_idle_views"), {"hidden", seconds});
    const ChildCost tray = runChild(dir + QStringLiteral("/bench_idle_bare"), {"tray", seconds});
    const ChildCost counting = runChild(dir + QStringLiteral("/bench_idle_views"), {"counting", seconds});
    const ChildCost bar = runChild(dir + QStringLiteral("/bench_idle_bare"), {"bar", seconds});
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
