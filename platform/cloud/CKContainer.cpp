/*
 * Ties a CloudStore to the device. With an account folder the container owns the store and hands
 * it to a CKDatabase and a CloudKeyValueStore; with none, the account status is noAccount and
 * nothing is watched. Status probes, registration retries and change looks run on one serial
 * worker queue, while the poll timer and push delivery belong to the object's thread.
 * registerForRemoteNotifications stores the device ID and starts the timer. Each tick queues at
 * most one look, which notes the account status, retries registration and, when the data version
 * moved or a look was requested, delivers this device's pushes and refreshes the key values.
 */
#include "platform/cloud/CKContainer.h"

#include "platform/assembly/SharedInstance.h"
#include "platform/cloud/CloudKeyValueStore.h"
#include "platform/cloud/CloudLog.h"
#include "platform/cloud/CloudStore.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/SerialQueue.h"

#include <QCoreApplication>
#include <QThread>

CKContainer::CKContainer(std::optional<QString> accountFolder, Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock)
{
    // Without an account folder m_store stays null, and the database and key-value store are given
    // a null store.
    if (accountFolder)
        m_store = std::make_unique<CloudStore>(*accountFolder, clock);
    m_database = std::make_unique<CKDatabase>(m_store.get());
    m_keyValues = new CloudKeyValueStore(m_store.get(), this);
    m_worker = std::make_unique<SerialQueue>("CloudKit");
    // Polls and pushes belong to the main thread, whichever thread made the container.
    if (auto* app = QCoreApplication::instance(); app && !parent)
        moveToThread(app->thread());
}

CKContainer::~CKContainer()
{
    // Stopping the timer first keeps a tick from queuing a look while the worker winds down.
    m_pollTimer.reset();
    m_worker.reset(); // finishes status answers still queued before the store goes
}

CKContainer& CKContainer::defaultContainer()
{
    return SharedInstance<CKContainer>::get("CKContainer");
}

void CKContainer::installDefault(CKContainer* container)
{
    SharedInstance<CKContainer>::install(container);
}

void CKContainer::accountStatus(std::function<void(CKAccountStatus, std::optional<CKError>)> completion)
{
    // The completion is called on the worker thread and never with an error.
    m_worker->async([this, completion = std::move(completion)] {
        const CKAccountStatus status = probeStatus();
        noteStatus(status);
        completion(status, std::nullopt);
    });
}

CKAccountStatus CKContainer::probeStatus()
{
    // No store means no account; a store that cannot open, or whose account ID throws, is only
    // temporarily unavailable.
    if (!m_store)
        return CKAccountStatus::noAccount;
    if (!m_store->ensureOpen())
        return CKAccountStatus::temporarilyUnavailable;
    try {
        m_store->accountID();
        return CKAccountStatus::available;
    } catch (const CloudStore::Failure& f) {
        qCWarning(lcPlatformCloud) << "cloud account unreadable:" << f.what();
        return CKAccountStatus::temporarilyUnavailable;
    }
}

void CKContainer::noteStatus(CKAccountStatus status)
{
    // exchange lets exactly one caller see each change. A negative previous value emits nothing;
    // e.g. available followed by temporarilyUnavailable emits accountChanged once.
    const int previous = m_lastStatus.exchange(static_cast<int>(status));
    if (previous >= 0 && previous != static_cast<int>(status)) {
        qCInfo(lcPlatformCloud) << "cloud account status" << previous << "->" << static_cast<int>(status);
        // Emitted on whichever thread called noteStatus, usually the worker.
        Q_EMIT accountChanged();
    }
}

// Answers on the calling thread, unlike accountStatus; gives none when there is no store, it
// cannot open, or the ID is unreadable.
std::optional<QString> CKContainer::ubiquityIdentityToken()
{
    if (!m_store || !m_store->ensureOpen())
        return std::nullopt;
    try {
        return m_store->accountID();
    } catch (const CloudStore::Failure& f) {
        qCWarning(lcPlatformCloud) << "cloud account identity unreadable:" << f.what();
        return std::nullopt;
    }
}

void CKContainer::registerForRemoteNotifications(const QString& installationID)
{
    {
        std::lock_guard lock(m_deviceMutex);
        m_deviceID = installationID;
    }
    m_database->setDeviceID(installationID);
    // If registration fails here, each look retries it until it succeeds.
    if (m_store)
        tryRegister();
    startWatching();
}

void CKContainer::tryRegister()
{
    QString device;
    std::optional<double> missedSince;
    {
        std::lock_guard lock(m_deviceMutex);
        device = m_deviceID;
        missedSince = m_missedSince;
    }
    try {
        m_store->registerDevice(device, missedSince);
        m_registered = true;
        m_lookAgain = true; // our own write leaves the data version as it was
        qCInfo(lcPlatformCloud) << "device registered for pushes:" << device;
    } catch (const CloudStore::Failure& f) {
        // Only the first failure is logged and stamped with the clock's time; later attempts pass
        // that first time to registerDevice.
        if (missedSince)
            return; // said once; the next look tries again
        qCWarning(lcPlatformCloud) << "device not registered for pushes yet:" << f.what();
        std::lock_guard lock(m_deviceMutex);
        m_missedSince = m_clock.now();
    }
}

bool CKContainer::isRegisteredForRemoteNotifications() const
{
    return m_registered;
}

void CKContainer::setRemoteNotificationHandler(RemoteNotificationHandler handler)
{
    m_handler = std::move(handler);
    m_hasHandler = static_cast<bool>(m_handler);
    m_lookAgain = true; // pushes that waited for a handler go out at the next look
}

void CKContainer::startWatching()
{
    if (!m_store)
        return;
    // Called from another thread, it reposts itself to the object's thread, where the timer is
    // made.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this] { startWatching(); }, Qt::QueuedConnection);
        return;
    }
    // A second registration keeps the running timer.
    if (m_pollTimer)
        return;
    m_pollTimer = m_clock.createTimer([this] { pollChanges(); });
    // The first tick comes one interval from now, then one every interval.
    m_pollTimer->start(m_clock.now() + pollInterval, pollInterval);
}

void CKContainer::pollChanges()
{
    // m_lookQueued collapses ticks: while a look waits in the queue, further ticks add nothing.
    if (!m_store || m_lookQueued.exchange(true))
        return;
    m_worker->async([this] {
        m_lookQueued = false; // commits made during this look get a look of their own
        look();
    });
}

void CKContainer::waitUntilIdle()
{
    // Returns once every task queued before it, looks included, has run.
    m_worker->sync([] {});
}

void CKContainer::look()
{
    if (!m_store->ensureOpen()) {
        noteStatus(CKAccountStatus::temporarilyUnavailable);
        return;
    }
    qint64 version = 0;
    try {
        version = m_store->dataVersion();
    } catch (const CloudStore::Failure& f) {
        qCWarning(lcPlatformCloud) << "cloud database unreadable:" << f.what();
        noteStatus(CKAccountStatus::temporarilyUnavailable);
        return;
    }
    noteStatus(CKAccountStatus::available);
    bool wantsRegistration = false;
    {
        std::lock_guard lock(m_deviceMutex);
        wantsRegistration = !m_deviceID.isEmpty();
    }
    // Registration is retried before deciding on delivery, and a success sets m_lookAgain, so the
    // look that registers also delivers.
    if (wantsRegistration && !m_registered)
        tryRegister();
    // exchange clears the request even when the version changed too, so one request yields one
    // delivery.
    const bool again = m_lookAgain.exchange(false);
    // An unchanged version and no request skip delivery; e.g. version 7 seen twice with nothing
    // requested returns here.
    if (m_seenVersion == version && !again)
        return;
    m_seenVersion = version;
    deliverPushes();
    m_keyValues->refresh();
}

void CKContainer::deliverPushes()
{
    // Pushes stay in the store until the device is registered and a handler is set; setting a
    // handler asks for another look.
    if (!m_registered || !m_hasHandler)
        return;
    QString device;
    {
        std::lock_guard lock(m_deviceMutex);
        device = m_deviceID;
    }
    QList<QVariantMap> pushes;
    try {
        // A failed read asks for another look, so the pushes are tried again at the next tick.
        pushes = m_store->takePushes(device);
    } catch (const CloudStore::Failure& f) {
        qCWarning(lcPlatformCloud) << "pushes not read:" << f.what();
        m_lookAgain = true;
        return;
    }
    if (pushes.isEmpty())
        return;
    // The handler runs queued on the object's thread and is tested again there, since it may have
    // been cleared meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this, pushes] {
            for (const auto& userInfo : pushes)
                if (m_handler)
                    m_handler(userInfo);
        },
        Qt::QueuedConnection);
}
