// Saving a changed setting against a single QSaveFile write of the same defaults file, in one run.
#include "framework/preferences/PreferenceKey.h"
#include "framework/preferences/PreferenceWrapper.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "platform/defaults/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int rounds = 200;

// The best of many rounds, in milliseconds: the least disturbed run is the one that measures the code.
double bestOf(const std::function<void(int)>& run)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        run(i);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return *std::min_element(times.begin(), times.end());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/defaults.json");
    UserDefaults defaults(path);
    PreferenceWrapper store(defaults, PreferencesUIModel::defaultsTable(), PreferenceKey::OTPPrefsVersion);

    // What a keystroke in the device-name field costs: one changed entry, then a save.
    const double ours = bestOf([&](int i) {
        store.set(PreferenceKey::displayName, QStringLiteral("Desk %1").arg(i));
        if (!store.save()) {
            std::fprintf(stderr, "bench_prefs: save failed\n");
            std::exit(1);
        }
    });

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_prefs: cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray content = file.readAll();
    const QString refPath = dir.path() + QStringLiteral("/reference.json");
    const double ref = bestOf([&](int) {
        QSaveFile out(refPath);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit()) {
            std::fprintf(stderr, "bench_prefs: reference write failed\n");
            std::exit(1);
        }
    });

    std::printf("settings save: ours=%.3f ref=%.3f ratio=%.2f (ms, lower is better)\n", ours, ref, ours / ref);
    return 0;
}
