// Two processes sending change messages into one account at the same time: every message is stored, every push
// reaches every other device once, and the database stays whole.
#include "core/cloud/CKMessage.h"
#include "core/cloud/iCloudConnection.h"
#include "core/cloud/iCloudMessageQueue.h"
#include "core/cloud/iCloudNotifications.h"
#include "core/common/Corekin.h"
#include "platform/cloud/CKContainer.h"
#include "platform/cloud/CKNotification.h"
#include "platform/cloud/CloudStore.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "tests/platform/cloud/CloudTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <iostream>
#include <sqlite3.h>
#include <string>

namespace {

// Set only in the child processes. Its presence decides which of the two tests runs.
const char* const kSenderFlag = "ORVANE_TEST_SENDER"; // "<account folder>;<device name>"
// 500 per sender, 1000 in the account.
constexpr int kMessagesPerSender = 500;
// A 90-second limit for each wait.
constexpr int kDeadlineMs = 90000;

// Takes the record name from a push. The optionals are dereferenced without a check, so every push
// here must be a query notification carrying a record ID.
QString pushedRecord(const QVariantMap& info)
{
    return CKQueryNotification::fromRemoteNotificationDictionary(info)->recordID()->recordName;
}

// Run as one of the two senders: registers, waits for the parent's go, sends its messages, then waits until it
// has heard every message of the other sender.
TEST(ConcurrentSendersTest, Sender)
{
    if (!qEnvironmentVariableIsSet(kSenderFlag))
        GTEST_SKIP() << "runs only as a child of ConcurrentSendersTest.TwoProcessesLoseNothing";
    const QStringList args = qEnvironmentVariable(kSenderFlag).split(u';');
    const QString account = args.at(0);
    const QString name = args.at(1);
    QTemporaryDir home;
    Corekin root;
    CKContainer container(account, Clock::system());
    // Each sender keeps its defaults in its own temporary home, so the two processes share only
    // the account folder.
    UserDefaults defaults(home.filePath(QStringLiteral("defaults.json")));
    iCloudConnection connection(container);
    // Sending starts only after the account answers as usable.
    ASSERT_TRUE(waitUntil([&] { return connection.isAccountUsable(); }));
    iCloudMessageQueue queue({}, root, Clock::system());
    iCloudNotifications transport(container.privateCloudDatabase(), defaults, connection, queue, Clock::system());
    QSet<QString> heard;
    // A set, so a record pushed twice counts once here; the parent keeps a list to catch
    // duplicates.
    container.setRemoteNotificationHandler([&](const QVariantMap& info) { heard << pushedRecord(info); });
    container.registerForRemoteNotifications(name);
    ASSERT_TRUE(container.isRegisteredForRemoteNotifications());

    // std::endl flushes the line, so the parent can read READY while the child blocks on stdin.
    std::cout << "READY" << std::endl;
    std::string go;
    // Blocks until the parent writes "GO", which makes both senders start together.
    std::getline(std::cin, go);
    for (int i = 0; i < kMessagesPerSender; ++i)
        transport.send(CKMessage(name, name, messageTypes::new_, QStringLiteral("%1 #%2").arg(name).arg(i), 1,
                                 QStringLiteral("H"), Clock::system()));
    transport.waitUntilAllOperationsAreFinished();
    // It must hear exactly 500 distinct records, the other sender's count, so its own messages
    // must not be pushed back to it.
    EXPECT_TRUE(waitUntil([&] { return heard.size() >= kMessagesPerSender; }, kDeadlineMs));
    settleLooks({&container});
    EXPECT_EQ(heard.size(), kMessagesPerSender);
}

TEST(ConcurrentSendersTest, TwoProcessesLoseNothing)
{
    if (qEnvironmentVariableIsSet(kSenderFlag))
        GTEST_SKIP();
    QTemporaryDir account;
    CKContainer listener(account.path(), Clock::system());
    CKDatabase& db = listener.privateCloudDatabase();
    // The zone and the creation subscription exist before either sender starts.
    ASSERT_FALSE(db.saveRecordZones({CKRecordZone{messageZoneID}}));
    ASSERT_FALSE(db.saveSubscriptions(
        {CKQuerySubscription{QStringLiteral("Messages.subscription"), messageRecordType, CKPredicate::truePredicate(),
                             CKQuerySubscriptionOptions::firesOnRecordCreation, messageZoneID, true}}));
    // A list, not a set, so a duplicate push raises the size above 1000.
    QStringList heard;
    listener.setRemoteNotificationHandler([&](const QVariantMap& info) { heard << pushedRecord(info); });
    listener.registerForRemoteNotifications(QStringLiteral("listener"));

    const std::array<QString, 2> names{QStringLiteral("sender-1"), QStringLiteral("sender-2")};
    std::array<QProcess, 2> senders;
    for (size_t i = 0; i < senders.size(); ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kSenderFlag), account.path() + u';' + names[i]);
        senders[i].setProcessEnvironment(env);
        senders[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Each child reruns this test binary with the filter set to Sender alone.
        senders[i].start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--gtest_filter=ConcurrentSendersTest.Sender")});
    }
    for (auto& sender : senders)
        ASSERT_TRUE(waitUntil(
            [&] {
                // readAll consumes what has arrived so far. A sender that exits also ends the
                // wait, and its exit code is checked later.
                sender.waitForReadyRead(10);
                return sender.readAll().contains("READY") || sender.state() == QProcess::NotRunning;
            },
            kDeadlineMs));
    // GO is written only after both senders are ready.
    for (auto& sender : senders)
        sender.write("GO\n");
    // The listener keeps taking its pushes while both send.
    ASSERT_TRUE(waitUntil(
        [&] { return senders[0].state() == QProcess::NotRunning && senders[1].state() == QProcess::NotRunning; },
        kDeadlineMs));
    for (auto& sender : senders) {
        EXPECT_EQ(sender.exitStatus(), QProcess::NormalExit);
        // A failed expectation in the child makes gtest exit with a nonzero code.
        EXPECT_EQ(sender.exitCode(), 0) << "a sender lost a message or a push";
    }

    const auto stored = db.perform(CKQuery{messageRecordType, CKPredicate::truePredicate(), {}}, messageZoneID, 0);
    ASSERT_FALSE(stored.error);
    QSet<QString> storedNames;
    std::map<QString, int> perSender;
    for (const CKRecord& record : stored.records) {
        storedNames << record.recordID().recordName;
        const auto message = CKMessage::fromRecord(record, Clock::system());
        ASSERT_TRUE(message);
        // Every stored record must parse; the totals are then checked per sender.
        ++perSender[message->senderID()];
    }
    EXPECT_EQ(storedNames.size(), 2 * kMessagesPerSender);
    EXPECT_EQ(perSender[names[0]], kMessagesPerSender);
    EXPECT_EQ(perSender[names[1]], kMessagesPerSender);

    ASSERT_TRUE(waitUntil([&] { return heard.size() >= 2 * kMessagesPerSender; }, kDeadlineMs));
    settleLooks({&listener});
    EXPECT_EQ(heard.size(), 2 * kMessagesPerSender) << "each push once";
    // Equal size plus set equality means each stored record was pushed exactly once.
    EXPECT_EQ(QSet<QString>(heard.begin(), heard.end()), storedNames);

    sqlite3* raw = nullptr;
    // Opens the account's store file directly, so the integrity check runs on the file both
    // senders wrote.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(account.filePath(CloudStore::fileName())).constData(), &raw), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    // The first row of integrity_check is "ok" only when the database is whole.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(raw);
}

} // namespace
