#pragma once

// Helpers for tests of the cloud account: waiting for work handed to the main thread, and a fresh account folder.
#include "platform/cloud/CKContainer.h"
#include "platform/cloud/CKDatabase.h"
#include "platform/cloud/CloudStore.h"
#include "tests/support/WaitCeiling.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>

// An account database's operations, as failed comparisons show them.
ORVANE_ENUM_NAMES(CKDatabase::Operation, saveZones, fetchZones, saveSubscriptions, fetchSubscriptions, saveRecords,
                  fetchRecords, query)

// The zone the messages live in, and a message record in it named and worded `name`.
inline const CKRecordZoneID kZone{QStringLiteral("AppMessages")};

inline CKRecord message(const QString& name)
{
    CKRecord r(QStringLiteral("Messages"), CKRecordID{name, kZone});
    r.setValue(QStringLiteral("text"), name);
    return r;
}

// Runs the main thread's event loop until `done` holds or `timeoutMs` passes; true when it held.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = waitCeilingMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Hands the main thread what is already queued for it.
inline void drainMainQueue()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Lets each container finish the looks asked for so far, then hands their pushes to the main thread.
inline void settleLooks(std::initializer_list<CKContainer*> containers)
{
    for (CKContainer* c : containers)
        c->waitUntilIdle();
    drainMainQueue();
}

// Fills the account folder's database file with bytes SQLite cannot open; returns its path.
inline QString writeUnreadableCloudDatabase(const QTemporaryDir& account)
{
    const QString path = account.filePath(CloudStore::fileName());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(4096, 'x'));
    return path;
}
