// A process killed between the two writes of a move between the keychains (the copy committed, the original not yet
// removed) leaves the item in both; the next open finishes the move, unless the two hold different values.
#include "KeychainQueries.h"
#include "platform/keychain/SecItem.h"
#include "tests/support/TempDevice.h"
#include "tests/support/WaitCeiling.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

using namespace kq;
using namespace Qt::Literals::StringLiterals;

namespace {

const char* const moverFlag = "ORVANE_KEYCHAIN_INTERRUPTED_MOVER";

// The child: opens both keychains, says so, and on "go" renames the local item "old" into the cloud keychain as
// "new" with `value`. The parent kills it while the removal of the original waits for the lock it holds.
[[noreturn]] void runMover()
{
    const QStringList args = qEnvironmentVariable(moverFlag).split(u'\n');
    Keychain kc(args.value(0), args.value(1), KeychainKey::Policy::fileOnly);
    (void)read(kc, QStringLiteral("old"), false);
    (void)accounts(kc, true);
    std::printf("ready\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        std::_Exit(2);
    const OSStatus status = SecItemUpdate(kc, item(QStringLiteral("old"), false),
                                          {{kSecAttrAccount, QStringLiteral("new")},
                                           {kSecAttrSynchronizable, true},
                                           {kSecValueData, args.value(2).toUtf8()}});
    std::printf("returned %d\n", int(status));
    std::fflush(stdout);
    std::_Exit(0);
}

int rawCount(const QString& db, const char* account)
{
    sqlite3* h = nullptr;
    int count = -1;
    if (sqlite3_open(QFile::encodeName(db).constData(), &h) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT count(*) FROM items WHERE account = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, account, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW)
                count = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return count;
}

struct MoveRow
{
    const char* name;
    const char* newValue;
    bool finished;
    ORVANE_ROW_NAME(MoveRow)
};
constexpr MoveRow moveRows[] = {
    {"SameValueFinishesTheMove", "secret", true},
    {"DifferentValueKeepsBoth", "another secret", false},
};

class KeychainInterruptedMove : public ::testing::TestWithParam<MoveRow>
{
};

TEST_P(KeychainInterruptedMove, IsSettledAtTheNextOpen)
{
    if (qEnvironmentVariableIsSet(moverFlag))
        runMover();

    TempDevice device;
    {
        Keychain first(device.home(), device.cloud(), KeychainKey::Policy::fileOnly);
        ASSERT_EQ(add(first, QStringLiteral("old"), false, "secret"), errSecSuccess);
        ASSERT_EQ(add(first, QStringLiteral("other"), true, "kept"), errSecSuccess);
    }
    const QString localDb = device.home() + QStringLiteral("/keychain.db");
    const QString cloudDb = device.cloud() + QStringLiteral("/keychain.db");

    QProcess mover;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(moverFlag),
               device.home() + u'\n' + device.cloud() + u'\n' + QString::fromUtf8(GetParam().newValue));
    mover.setProcessEnvironment(env);
    mover.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    mover.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(info->test_suite_name()), QString::fromLatin1(info->name()))});
    ASSERT_TRUE(mover.waitForStarted());
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            mover.waitForReadyRead(100);
            said += mover.readAll();
            return said.contains("ready\n");
        },
        waitCeilingMs));

    // The original's keychain is locked, so the mover commits its copy and then waits to remove the original.
    sqlite3* lock = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(localDb).constData(), &lock), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    mover.write("go\n");
    const bool copied = QTest::qWaitFor([&] { return rawCount(cloudDb, "new") == 1; }, waitCeilingMs);
    mover.kill();
    mover.waitForFinished();
    sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(lock);
    said += mover.readAll();
    ASSERT_TRUE(copied) << "the copy was not committed";
    ASSERT_FALSE(said.contains("returned")) << "the move ended before it was killed";
    ASSERT_EQ(rawCount(localDb, "old"), 1) << "killed between the two writes: the item is in both keychains";

    // The next start: the device keychain opens first, as the token list reads it, then the account's.
    Keychain next(device.home(), device.cloud(), KeychainKey::Policy::fileOnly);
    EXPECT_EQ(read(next, QStringLiteral("old"), false).first, errSecSuccess)
        << "nothing to settle while one keychain is closed";
    EXPECT_EQ(read(next, QStringLiteral("new"), true).second.value(kSecValueData).toByteArray(),
              QByteArray(GetParam().newValue));
    EXPECT_EQ(accounts(next, true), (QStringList{u"other"_s, u"new"_s}));
    if (GetParam().finished) {
        EXPECT_EQ(read(next, QStringLiteral("old"), false).first, errSecItemNotFound) << "the move is finished";
    } else {
        EXPECT_EQ(read(next, QStringLiteral("old"), false).second.value(kSecValueData).toByteArray(),
                  QByteArray("secret"))
            << "two secrets: both stay";
    }
    // Settled for good: a later start finds the same.
    Keychain later(device.home(), device.cloud(), KeychainKey::Policy::fileOnly);
    EXPECT_EQ(accounts(later, false), GetParam().finished ? QStringList{} : QStringList{u"old"_s});
    EXPECT_EQ(accounts(later, true), (QStringList{u"other"_s, u"new"_s}));
}

INSTANTIATE_TEST_SUITE_P(Moves, KeychainInterruptedMove, ::testing::ValuesIn(moveRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
