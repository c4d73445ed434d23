// Listing 1000 sealed token items from each keychain against a plain SQLite read of the same rows, in one run.
#include "bench/support/BenchDevice.h"
#include "core/storage/KeychainWrapper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {

// Items written to each of the two keychains, and the row count every read must return.
constexpr int itemCount = 1000;
// Rounds per measure; only the fastest of them is kept.
constexpr int rounds = 30;

// The best of several rounds, in milliseconds: the least disturbed run is the one that measures the code.
double bestOf(const std::function<qsizetype()>& run, qsizetype expected)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        const qsizetype n = run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        // The count is checked after the time is taken. A read that returns the wrong number of
        // rows ends the run rather than counting as fast.
        if (n != expected) {
            std::fprintf(stderr, "bench_keychain: read %lld rows, expected %lld\n", qint64(n), qint64(expected));
            std::exit(1);
        }
    }
    return *std::min_element(times.begin(), times.end());
}

// What a listing has to hand out, read straight from the table without opening the seals: the reference.
qsizetype rawRead(const QString& file)
{
    // The connection and its file are kept across calls and reopened only when the path changes.
    // Only the first round pays for opening, and best-of drops that round.
    static sqlite3* db = nullptr;
    static QString openFile;
    if (openFile != file) {
        if (db)
            sqlite3_close(db);
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        openFile = file;
    }
    sqlite3_stmt* st = nullptr;
    // The query filters on the same class, service, access group and generic value the wrapper's
    // items carry, in insertion order.
    sqlite3_prepare_v2(db,
                       "SELECT account, label, description, comment, value, sync FROM items "
                       "WHERE class = 'genp' AND service = ?1 AND access_group = ?2 AND generic = ?3 ORDER BY id",
                       -1, &st, nullptr);
    const QByteArray service = KeychainWrapper::defaultService.toUtf8();
    const QByteArray group = KeychainWrapper::defaultAccessGroup.toUtf8();
    // SQLITE_STATIC suits here because `service`, `group` and the literal outlive every step of
    // the statement.
    sqlite3_bind_text(st, 1, service.constData(), int(service.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, group.constData(), int(group.size()), SQLITE_STATIC);
    sqlite3_bind_blob(st, 3, "Orvane", 6, SQLITE_STATIC);
    struct Row
    {
        QString account, label, description;
        QByteArray comment, value;
        int sync;
    };
    std::vector<Row> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Each column is copied into Qt types, so the reference pays the same copying a listing
        // hands out.
        auto text = [&](int i) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                     sqlite3_column_bytes(st, i));
        };
        auto blob = [&](int i) {
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
        };
        rows.push_back({text(0), text(1), text(2), blob(3), blob(4), sqlite3_column_int(st, 5)});
    }
    sqlite3_finalize(st);
    return qsizetype(rows.size());
}

// The local listing's own pattern done raw: the list, then one point read per item.
qsizetype rawReadEach(const QString& file)
{
    // The full list comes first, then one point read per item, as the local listing does.
    rawRead(file);
    // This is a connection separate from rawRead's. It is opened on the first call and kept for
    // the later rounds.
    static sqlite3* db = nullptr;
    if (!db)
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT value FROM items WHERE class = 'genp' AND service = ?1 AND access_group = ?2 "
                       "AND sync = 0 AND account = ?4 AND generic = ?3 LIMIT 1",
                       -1, &st, nullptr);
    const QByteArray service = KeychainWrapper::defaultService.toUtf8();
    const QByteArray group = KeychainWrapper::defaultAccessGroup.toUtf8();
    qsizetype n = 0;
    for (int i = 0; i < itemCount; ++i) {
        // The account is built with the same pattern main fills with, so each lookup finds exactly
        // one item.
        const QByteArray account = QStringLiteral("Orvane:user%1@example.com_Issuer %1").arg(i).toUtf8();
        sqlite3_bind_text(st, 1, service.constData(), int(service.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, group.constData(), int(group.size()), SQLITE_STATIC);
        sqlite3_bind_blob(st, 3, "Orvane", 6, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, account.constData(), int(account.size()), SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) {
            const QByteArray value(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
            // Only a non-empty value counts toward the 1000 expected.
            n += value.isEmpty() ? 0 : 1;
        }
        // The reset lets the statement run again; the parameters are bound afresh at the top of
        // each loop.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return n;
}

void report(const char* measure, double ours, double ref)
{
    std::printf("%s: ours=%.3f ref=%.3f ratio=%.2f (ms, lower is better)\n", measure, ours, ref, ours / ref);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    BenchDevice device;

    // The same 1000 accounts are written twice: once with synchronisation on and once with it off.
    // This fills the cloud and device databases that the raw reads open later.
    for (bool synced : {true, false}) {
        KeychainWrapper store(device.keychain());
        store.syncKeychainItems = synced;
        for (int i = 0; i < itemCount; ++i) {
            const QString account = QStringLiteral("Orvane:user%1@example.com_Issuer %1").arg(i);
            // A comment of the size a token's item-comment record has.
            const QString comment =
                QStringLiteral("{\n  \"id\" : \"%1\",\n  \"warningLine\" : \"PLEASE DO NOT CHANGE ANYTHING, THIS IS "
                               "THE TOKEN CONFIGURATION\",\n  \"RowIndex\" : %2,\n  \"Username\" : "
                               "\"user%2@example.com\",\n  \"Issuer\" : \"Issuer %2\",\n  \"TokenID\" : \"%3\",\n  "
                               "\"Period\" : 30,\n  \"Digits\" : 6,\n  \"Algorithm\" : \"HMAC-SHA1\"\n}")
                    .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
                    .arg(i)
                    .arg(account);
            // Every item shares one secret; the account, label and comment carry the index, which
            // keeps the items distinct.
            if (!store.addItem(QStringLiteral("JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP"), account,
                               QStringLiteral("Issuer %1 (user%1@example.com)").arg(i), comment, QString())) {
                std::fprintf(stderr, "bench_keychain: cannot fill the keychain\n");
                return 1;
            }
        }
    }

    const QString cloudDb = device.path() + QStringLiteral("/cloud/keychain.db");
    const QString deviceDb = device.path() + QStringLiteral("/device/keychain.db");
    for (bool synced : {true, false}) {
        KeychainWrapper store(device.keychain());
        store.syncKeychainItems = synced;
        // Our side counts whatever listItems returns, and the reference reads the matching
        // database for the same `synced` value.
        const double ours = bestOf([&] { return store.listItems().size(); }, itemCount);
        const double ref = bestOf([&] { return rawRead(synced ? cloudDb : deviceDb); }, itemCount);
        report(synced ? "list 1000 synchronizable items" : "list 1000 local items", ours, ref);
        if (!synced) {
            // The local listing reads each value with a query of its own, so it is also set against that pattern.
            const double each = bestOf([&] { return rawReadEach(deviceDb); }, itemCount);
            report("list 1000 local items vs raw list plus per-item reads", ours, each);
        }
    }
    return 0;
}
