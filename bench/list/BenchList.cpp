// Loading the token list (keychain read, decode, secret check, sort) and hashing it, as a reload after every cloud
// message does, for a short and a long list, against the budget of one frame at 60 Hz.
#include "bench/support/BenchDevice.h"
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/Base32.h"
#include "platform/dispatch/Clock.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double frameBudgetMs = 16.0;
constexpr int rounds = 15;

// The median time of one load and hash of `tokenCount` tokens, in milliseconds; negative when the list is wrong.
double loadAndHash(int tokenCount)
{
    BenchDevice device;
    Corekin root;
    root.configure(QStringLiteral("BENCH"), QStringLiteral("bench"), true);
    NativeAlert alert;
    TokenUIModel list({KeychainWrapper(device.keychain()), root, alert, Clock::system()});

    QRandomGenerator random(42);
    std::vector<int> rows(tokenCount);
    for (int i = 0; i < tokenCount; ++i)
        rows[i] = i;
    std::shuffle(rows.begin(), rows.end(), random);
    for (int i = 0; i < tokenCount; ++i) {
        QByteArray key(20, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32*>(key.data()), key.size() / 4);
        auto token = TokenModel::make(QStringLiteral("user%1").arg(i), QStringLiteral("Issuer %1").arg(i),
                                      tokenPeriods::standard, tokenDigits::standard, tokenAlgorithms::standard, rows[i],
                                      Base32::encode(key), 1);
        if (list.tokenKeychain().add(*token) != TokenKeychain::Write::written)
            return -1;
    }

    std::vector<double> times;
    QString hash;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        list.loadTokens();
        hash = list.listHash();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    if (list.tokensLoaded() != tokenCount || hash.size() != 40)
        return -1;
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const int count : {50, 1000}) {
        const double ours = loadAndHash(count);
        if (ours < 0) {
            std::fprintf(stderr, "bench_list: the list of %d tokens did not load whole\n", count);
            return 1;
        }
        std::printf("load and hash %d tokens: ours=%.2f ref=%.2f ratio=%.2f (ms against one frame, lower is better)\n",
                    count, ours, frameBudgetMs, ours / frameBudgetMs);
    }
    return 0;
}
