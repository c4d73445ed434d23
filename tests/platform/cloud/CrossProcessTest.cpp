// Another process's commits reach this device through its once-a-second look at the database.
#include "platform/cloud/CKContainer.h"
#include "platform/cloud/CKNotification.h"
#include "platform/cloud/CloudKeyValueStore.h"
#include "platform/dispatch/Clock.h"
#include "tests/platform/cloud/CloudTestSupport.h"
#include "tests/support/WaitCeiling.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Its presence marks a process as the child writer; its value is the account folder the child must
// open.
const char* const kWriterFlag = "ORVANE_TEST_CLOUD_WRITER";

// Run as the second process: saves one record and one key-value entry into the account the parent names.
TEST(CrossProcessTest, Writer)
{
    // In an ordinary run this test is skipped; it does its work only when the reader test starts
    // it.
    if (!qEnvironmentVariableIsSet(kWriterFlag))
        GTEST_SKIP() << "runs only as the second process of CrossProcessTest.ReaderSeesAnotherProcess";
    CKContainer writer(qEnvironmentVariable(kWriterFlag), Clock::system());
    writer.registerForRemoteNotifications(QStringLiteral("writer"));
    CKRecord r(QStringLiteral("Messages"), CKRecordID{QStringLiteral("from-writer"), kZone});
    r.setValue(QStringLiteral("type"), QStringLiteral("new"));
    // An empty error means the save went through, so the record is in the shared database for the
    // reader's look.
    ASSERT_FALSE(writer.privateCloudDatabase().saveRecords({r}).error);
    writer.keyValueStore().set(QStringLiteral("1;2"), QStringLiteral("iOS"));
    // synchronize stores the key-value entry where the reader can pick it up; a false result fails
    // the child and so its exit code.
    ASSERT_TRUE(writer.keyValueStore().synchronize());
}

TEST(CrossProcessTest, ReaderSeesAnotherProcess)
{
    if (qEnvironmentVariableIsSet(kWriterFlag))
        GTEST_SKIP();
    QTemporaryDir dir;
    CKContainer reader(dir.path(), Clock::system());
    auto& db = reader.privateCloudDatabase();
    // The zone and the creation subscription must exist before the writer saves, so that its new
    // record produces a push for "reader".
    ASSERT_FALSE(db.saveRecordZones({CKRecordZone{kZone}}));
    ASSERT_FALSE(db.saveSubscriptions({CKQuerySubscription{
        QStringLiteral("Messages.subscription"), QStringLiteral("Messages"), CKPredicate::truePredicate(),
        CKQuerySubscriptionOptions::firesOnRecordCreation, kZone, true}}));
    QList<QVariantMap> pushes;
    reader.setRemoteNotificationHandler([&](const QVariantMap& info) { pushes << info; });
    reader.registerForRemoteNotifications(QStringLiteral("reader"));
    // The key is absent before the child runs, so the value checked at the end can only come from
    // the child.
    EXPECT_FALSE(reader.keyValueStore().object(QStringLiteral("iOS")).isValid());
    // The spy is attached before the child starts, so a change signal cannot come before it.
    QSignalSpy changed(&reader.keyValueStore(), &CloudKeyValueStore::didChangeExternally);

    QProcess writer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kWriterFlag), dir.path());
    writer.setProcessEnvironment(env);
    writer.setProcessChannelMode(QProcess::ForwardedChannels);
    // Starts this same test binary filtered to the Writer test, with the flag set in its
    // environment.
    writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CrossProcessTest.Writer")});
    ASSERT_TRUE(writer.waitForFinished(waitCeilingMs));
    ASSERT_EQ(writer.exitCode(), 0);

    // waitUntil runs the main event loop, which is where the reader's look delivers both the push
    // and the change signal.
    ASSERT_TRUE(waitUntil([&] { return !pushes.isEmpty() && !changed.isEmpty(); }));
    EXPECT_EQ(CKQueryNotification::fromRemoteNotificationDictionary(pushes.first())->recordID()->recordName,
              QStringLiteral("from-writer"));
    EXPECT_EQ(reader.keyValueStore().object(QStringLiteral("iOS")), QVariant(QStringLiteral("1;2")));
}

} // namespace
