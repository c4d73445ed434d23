// Loading the token list (keychain read, decode, secret check, sort, list hash) against a bare SQLite read of the
// same keychain rows, in the same run.
#include "bench/support/BenchDevice.h"
#include "core/common/Corekin.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/Base32.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int tokenCount = 1000;
constexpr int rounds = 15;

// Every column of every item, copied out as the keychain itself would before opening the sealed parts.
qint64 rawRead(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT class, service, access_group, sync, account, generic, label, description, comment, "
                       "value FROM items ORDER BY id",
                       -1, &st, nullptr);
    qint64 bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int column = 0; column < 10; ++column) {
            const QByteArray data(static_cast<const char*>(sqlite3_column_blob(st, column)),
                                  sqlite3_column_bytes(st, column));
            bytes += data.size();
        }
    }
    sqlite3_finalize(st);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    BenchDevice device;
    Corekin::shared().configure(QStringLiteral("BENCH"), QStringLiteral("bench"), true);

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
        if (!token->addToKeychain(rows[i])) {
            std::fprintf(stderr, "bench_list: could not store token %d\n", i);
            return 1;
        }
    }

    sqlite3* db = nullptr;
    const QByteArray file = (device.path() + QStringLiteral("/cloud/keychain.db")).toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench_list: cannot open %s\n", file.constData());
        return 1;
    }

    TokenUIModel list;
    std::vector<double> ours;
    std::vector<double> ref;
    QString hash;
    qint64 bytes = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        list.loadTokens();
        hash = list.listHash();
        ours.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        bytes += rawRead(db);
        ref.push_back(timer.nsecsElapsed() / 1e6);
    }
    sqlite3_close(db);

    if (list.tokensLoaded() != tokenCount || hash.size() != 40 || bytes == 0) {
        std::fprintf(stderr, "bench_list: loaded %lld of %d tokens\n", static_cast<long long>(list.tokensLoaded()),
                     tokenCount);
        return 1;
    }
    const double o = median(ours);
    const double r = median(ref);
    std::printf("load %d tokens: ours=%.2f ref=%.2f ratio=%.2f (ms, lower is better)\n", tokenCount, o, r, o / r);
    return 0;
}
