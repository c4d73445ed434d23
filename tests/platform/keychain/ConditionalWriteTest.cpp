// Writes based on an item read earlier judge the item as it is stored at the moment they write: a change another
// device of the account made in between is never overwritten, deleted or moved away, and nothing is written then.
#include "KeychainQueries.h"
#include "platform/keychain/SecItem.h"
#include "tests/support/TempDevice.h"
#include "tests/support/WaitCeiling.h"

#include <QTest>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>

using namespace kq;

namespace {

const QString account = QStringLiteral("tok");

// What a test does each time a judge looks at the item, before it answers.
std::function<void()> whileJudging;

void judging()
{
    if (whileJudging)
        whileJudging();
}

// A judge that writes `changes` only over the item still holding `seen`.
SecItemRewrite onlyOver(const QByteArray& seen, const QVariantMap& changes)
{
    return [seen, changes](const QVariantMap& stored) -> std::optional<QVariantMap> {
        judging();
        if (stored.value(kSecValueData).toByteArray() != seen)
            return std::nullopt;
        return changes;
    };
}

struct WriteCase
{
    ORVANE_ROW_NAME(WriteCase)
    const char* name;
    OSStatus (*write)(Keychain& keychain, const QByteArray& seen);
    // Where the item is after the write went through: its account and keychain (none: deleted), and its label.
    const char* account;
    bool cloud;
    const char* label;
};

OSStatus update(Keychain& keychain, const QByteArray& seen)
{
    return SecItemUpdateIf(keychain, item(account, true), onlyOver(seen, {{kSecAttrLabel, QStringLiteral("new")}}));
}

OSStatus rename(Keychain& keychain, const QByteArray& seen)
{
    return SecItemUpdateIf(keychain, item(account, true),
                           onlyOver(seen, {{kSecAttrAccount, QStringLiteral("renamed")}}));
}

OSStatus moveToLocal(Keychain& keychain, const QByteArray& seen)
{
    return SecItemUpdateIf(keychain, item(account, true), onlyOver(seen, {{kSecAttrSynchronizable, false}}));
}

OSStatus remove(Keychain& keychain, const QByteArray& seen)
{
    return SecItemDeleteIf(keychain, item(account, true), [seen](const QVariantMap& stored) {
        judging();
        return stored.value(kSecValueData) == seen;
    });
}

class ConditionalWrite : public ::testing::TestWithParam<WriteCase>
{
protected:
    ConditionalWrite() { EXPECT_EQ(add(desk.keychain(), account, true, "seen", QStringLiteral("comment")), 0); }

    TempDevice desk;
    TempDevice laptop{desk, 0};
};

TEST_P(ConditionalWrite, WritesOverTheItemAsReadOnly)
{
    const WriteCase row = GetParam();
    ASSERT_EQ(row.write(desk.keychain(), "seen"), errSecSuccess);
    const QStringList expected = row.account ? QStringList{QString::fromLatin1(row.account)} : QStringList{};
    EXPECT_EQ(accounts(desk.keychain(), true), row.cloud ? expected : QStringList{});
    EXPECT_EQ(accounts(desk.keychain(), false), row.cloud ? QStringList{} : expected);
    if (row.account) {
        const auto [status, stored] = read(desk.keychain(), QString::fromLatin1(row.account), row.cloud);
        EXPECT_EQ(stored.value(kSecValueData).toByteArray(), "seen") << "a value the write did not name was kept";
        EXPECT_EQ(stored.value(kSecAttrComment).toString(), QStringLiteral("comment"));
    }
}

TEST_P(ConditionalWrite, LeavesAnItemChangedElsewhereAsItIs)
{
    ASSERT_EQ(SecItemUpdate(laptop.keychain(), item(account, true), {{kSecValueData, QByteArray("theirs")}}), 0);
    EXPECT_EQ(GetParam().write(desk.keychain(), "seen"), errSecItemChanged);
    EXPECT_EQ(accounts(desk.keychain(), true), QStringList{account});
    EXPECT_EQ(accounts(desk.keychain(), false), QStringList{});
    const auto [status, stored] = read(laptop.keychain(), account, true);
    EXPECT_EQ(stored.value(kSecValueData).toByteArray(), "theirs");
    EXPECT_EQ(stored.value(kSecAttrLabel).toString(), account + QStringLiteral(" label"));
}

TEST_P(ConditionalWrite, FindsNothingOnceDeletedElsewhere)
{
    ASSERT_EQ(SecItemDelete(laptop.keychain(), item(account, true)), 0);
    EXPECT_EQ(GetParam().write(desk.keychain(), "seen"), errSecItemNotFound);
    EXPECT_TRUE(accounts(desk.keychain(), false).isEmpty()) << "nothing was made out of nothing";
}

// Whether a writer could take the keychain file's write lock at once, as another device's write would.
bool writableNow(const QString& db)
{
    sqlite3* h = nullptr;
    bool free = false;
    if (sqlite3_open(QFile::encodeName(db).constData(), &h) == SQLITE_OK) {
        free = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (free)
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(h);
    return free;
}

// The laptop stores its own value under the account while the desk judges the item: at once when nothing holds the
// keychain's write lock then, as a judgement outside the write's own transaction would allow, else as soon as the desk
// lets go of it. A write that let the laptop in between its judgement and itself declines, keeping the laptop's value;
// one that did not lands first, the laptop's write lands after it, and each keeps what the other wrote.
TEST_P(ConditionalWrite, NoOtherWriteComesBetweenTheJudgementAndTheWrite)
{
    const WriteCase row = GetParam();
    const QString cloudDb = desk.cloud() + QStringLiteral("/keychain.db");
    // Over the item still stored under the account, or anew once the desk's write took it away from there.
    const auto laptopWrites = [this] {
        const OSStatus updated =
            SecItemUpdate(laptop.keychain(), item(account, true), {{kSecValueData, QByteArray("theirs")}});
        return updated == errSecItemNotFound ? add(laptop.keychain(), account, true, "theirs") : updated;
    };
    std::future<OSStatus> laptopWrote;
    bool between = false;
    int judged = 0;
    whileJudging = [&] {
        ++judged;
        if (between)
            return;
        if (!laptopWrote.valid()) {
            if (writableNow(cloudDb)) {
                between = true;
                laptopWrote = std::async(std::launch::deferred, laptopWrites);
                laptopWrote.wait();
            } else {
                laptopWrote = std::async(std::launch::async, laptopWrites);
            }
            return;
        }
        // A later judgement: the laptop, waiting for the lock since the first, gets in whenever the desk does not
        // hold the lock now.
        const auto done = [&] { return laptopWrote.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
        between = QTest::qWaitFor([&] { return done() || writableNow(cloudDb); }, waitCeilingMs);
        EXPECT_TRUE(!between || QTest::qWaitFor(done, waitCeilingMs));
    };
    const OSStatus status = row.write(desk.keychain(), "seen");
    whileJudging = nullptr;
    ASSERT_GT(judged, 0);
    ASSERT_TRUE(laptopWrote.valid());
    ASSERT_EQ(laptopWrote.wait_for(std::chrono::milliseconds(waitCeilingMs)), std::future_status::ready);
    ASSERT_EQ(laptopWrote.get(), errSecSuccess) << "the laptop's write was lost";
    const auto [found, theirs] = read(laptop.keychain(), account, true);
    ASSERT_EQ(found, errSecSuccess);
    EXPECT_EQ(theirs.value(kSecValueData).toByteArray(), "theirs");
    if (between) {
        EXPECT_EQ(status, errSecItemChanged) << "written over a change the judgement did not see";
        EXPECT_EQ(accounts(desk.keychain(), true), QStringList{account});
        EXPECT_EQ(accounts(desk.keychain(), false), QStringList{});
        EXPECT_EQ(theirs.value(kSecAttrLabel).toString(), account + QStringLiteral(" label"));
        return;
    }
    // The laptop's update found the item as the desk left it, or nothing left to update; had it come first, the
    // judgement would have declined.
    EXPECT_EQ(status, errSecSuccess);
    QStringList cloud{account};
    QStringList local;
    if (row.account && QString::fromLatin1(row.account) != account)
        cloud.append(QString::fromLatin1(row.account));
    if (row.account && !row.cloud)
        local.append(QString::fromLatin1(row.account));
    QStringList listed = accounts(desk.keychain(), true);
    listed.sort();
    cloud.sort();
    EXPECT_EQ(listed, cloud);
    EXPECT_EQ(accounts(desk.keychain(), false), local);
    if (row.account) {
        const QString at = QString::fromLatin1(row.account);
        const auto [deskFound, desks] = read(desk.keychain(), at, row.cloud);
        ASSERT_EQ(deskFound, errSecSuccess);
        EXPECT_EQ(desks.value(kSecAttrLabel).toString(), QString::fromLatin1(row.label)) << "the desk's write was lost";
        if (at != account || !row.cloud) {
            EXPECT_EQ(desks.value(kSecValueData).toByteArray(), "seen");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Keychain, ConditionalWrite,
                         ::testing::Values(WriteCase{"Update", update, "tok", true, "new"},
                                           WriteCase{"Rename", rename, "renamed", true, "tok label"},
                                           WriteCase{"MoveToLocal", moveToLocal, "tok", false, "tok label"},
                                           WriteCase{"Delete", remove, nullptr, true, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two files share no transaction, so a move judges the item, copies it and removes the original in steps. Another
// device changing the original between the copy's judgement and the removal takes the copy back.
TEST(KeychainConditionalMove, TakesItsCopyBackWhenTheOriginalChangesMeanwhile)
{
    TempDevice desk;
    TempDevice laptop{desk, 0};
    ASSERT_EQ(add(desk.keychain(), account, true, "seen"), 0);
    int judged = 0;
    const OSStatus status = SecItemUpdateIf(
        desk.keychain(), item(account, true), [&](const QVariantMap& stored) -> std::optional<QVariantMap> {
            // The last judgement comes before the copy is written; the laptop's change lands right after it.
            if (++judged == 2) {
                EXPECT_EQ(
                    SecItemUpdate(laptop.keychain(), item(account, true), {{kSecValueData, QByteArray("theirs")}}), 0);
            }
            if (stored.value(kSecValueData).toByteArray() != "seen")
                return std::nullopt;
            return QVariantMap{{kSecAttrSynchronizable, false}};
        });
    EXPECT_EQ(judged, 2);
    EXPECT_EQ(status, errSecItemChanged);
    EXPECT_EQ(accounts(desk.keychain(), false), QStringList{}) << "the copy was taken back";
    const auto [found, stored] = read(desk.keychain(), account, true);
    EXPECT_EQ(stored.value(kSecValueData).toByteArray(), "theirs");
}

} // namespace
