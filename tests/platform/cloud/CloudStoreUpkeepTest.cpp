// The account database's own upkeep: owner-only files, and old records and pushes forgotten when it opens.
#include "platform/cloud/CKNotification.h"
#include "platform/cloud/CloudStore.h"
#include "tests/platform/cloud/CloudTestSupport.h"
#include "tests/support/FakeClock.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Returns the permission bits of `path` (owner, group and others, plus setuid, setgid and sticky),
// or -1 when stat fails. A missing file therefore fails a 0600 comparison rather than passing it.
// Masking with 07777 drops the file-type bits that st_mode also carries.
int modeOf(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// Writes the messages zone and a subscription that fires on record creation. The prune test below
// reads pushes for records saved after this, and the file test needs the database written to.
void layOut(CloudStore& store)
{
    store.saveZone(kZone);
    store.saveSubscription({QStringLiteral("Messages.subscription"), QStringLiteral("Messages"),
                            CKPredicate::truePredicate(), CKQuerySubscriptionOptions::firesOnRecordCreation, kZone,
                            true});
}

// The database and its -wal and -shm, each as it stands while a connection is open.
void expectPrivate(const QTemporaryDir& dir)
{
    // The empty suffix names the database file itself. A file that does not exist gives -1 from
    // modeOf and fails as well.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString file = dir.filePath(CloudStore::fileName() + QString::fromLatin1(suffix));
        EXPECT_EQ(modeOf(file), 0600) << file.toStdString();
    }
}

// layOut runs before the check so that the store has written, and all three files exist while
// `store` still holds its connection.
TEST(CloudStoreFilesTest, AFreshDatabaseAndItsJournalsAreOwnerOnly)
{
    QTemporaryDir dir;
    FakeClock clock;
    CloudStore store(dir.path(), clock);
    layOut(store);
    expectPrivate(dir);
}

TEST(CloudStoreFilesTest, FilesLeftReadableByOthersAreTightened)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(CloudStore::fileName());
    // Another connection keeps the -wal and -shm in place, all three readable by everyone.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    // WAL mode plus one committed write makes SQLite create both the -wal and the -shm file beside
    // the database.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    for (const char* suffix : {"", "-wal", "-shm"})
        ASSERT_EQ(::chmod(QByteArray(QFile::encodeName(path) + suffix).constData(), 0644), 0) << suffix;

    FakeClock clock;
    CloudStore store(dir.path(), clock);
    // ensureOpen writes no record, so the modes must be tightened when the database is opened, not
    // on a later write.
    ASSERT_TRUE(store.ensureOpen());
    expectPrivate(dir);
    // `other` is closed only after the check, so the -wal and -shm it keeps in place are still
    // there when expectPrivate looks.
    sqlite3_close(other);
}

TEST(CloudStorePruneTest, OpeningForgetsRecordsAndPushesOlderThanThirtyDays)
{
    QTemporaryDir dir;
    FakeClock clock;
    {
        CloudStore store(dir.path(), clock);
        layOut(store);
        // Registers "peer" so that pushes for created records collect until it takes them below.
        store.registerDevice(QStringLiteral("peer"));
        store.saveRecord(message(QStringLiteral("old")), QStringLiteral("me"));
        store.saveRecord(message(QStringLiteral("old-but-updated")), QStringLiteral("me"));
        // With start time t0: "old" is saved at t0; "old-but-updated" at t0 and again at
        // t0+retention-60; "recent" at t0+retention-60. After the extra 120 seconds below, "old"
        // is retention+60 old, while the other two were last saved 120 seconds ago.
        clock.advance(CloudStore::retention - 60);
        store.saveRecord(message(QStringLiteral("old-but-updated")), QStringLiteral("me"));
        store.saveRecord(message(QStringLiteral("recent")), QStringLiteral("me"));
    }
    clock.advance(120); // "old" and its push are now past the limit; the rest are not

    // Constructing the store on the same folder is the open that prunes, with no other call
    // needed.
    CloudStore reopened(dir.path(), clock);
    EXPECT_FALSE(reopened.fetchRecord(CKRecordID{QStringLiteral("old"), kZone}));
    EXPECT_TRUE(reopened.fetchRecord(CKRecordID{QStringLiteral("old-but-updated"), kZone}));
    EXPECT_TRUE(reopened.fetchRecord(CKRecordID{QStringLiteral("recent"), kZone}));
    QStringList pushed;
    for (const QVariantMap& info : reopened.takePushes(QStringLiteral("peer")))
        pushed << CKQueryNotification::fromRemoteNotificationDictionary(info)->recordID()->recordName;
    // The second save of "old-but-updated" fires nothing because the subscription fires only on
    // creation. Its creation push from t0 and the push for "old" are both past the limit.
    EXPECT_EQ(pushed, QStringList{QStringLiteral("recent")});
}

} // namespace
