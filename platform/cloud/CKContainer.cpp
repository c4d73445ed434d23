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
    m_worker->async([this, completion = std::move(completion)] {
        const CKAccountStatus status = probeStatus();
        noteStatus(status);
        completion(status, std::nullopt);
    });
}

CKAccountStatus CKContainer::probeStatus()
{
    if (!m_store)
        return CKAccountStatus::noAccount;
    if (!m_store->ensureOpen())
        return CKAccountStatus::temporarilyUnavailable;
    try {
        m_store->accountID();
        return CKAccountStatus::available;
    } catch (const CloudStore::Failure&) {
        return CKAccountStatus::temporarilyUnavailable;
    }
}

void CKContainer::noteStatus(CKAccountStatus status)
{
    const int previous = m_lastStatus.exchange(static_cast<int>(status));
    if (previous >= 0 && previous != static_cast<int>(status)) {
        qCInfo(lcPlatformCloud) << "cloud account status" << previous << "->" << static_cast<int>(status);
        Q_EMIT accountChanged();
    }
}

std::optional<QString> CKContainer::ubiquityIdentityToken()
{
    if (!m_store || !m_store->ensureOpen())
        return std::nullopt;
    try {
        return m_store->accountID();
    } catch (const CloudStore::Failure&) {
        return std::nullopt;
    }
}

void CKContainer::registerForRemoteNotifications(const QString& installationID)
{
    m_deviceID = installationID;
    m_database->setDeviceID(installationID);
    if (m_store) {
        try {
            m_store->registerDevice(installationID);
            m_registered = true;
            qCInfo(lcPlatformCloud) << "device registered for pushes:" << installationID;
        } catch (const CloudStore::Failure& f) {
            qCWarning(lcPlatformCloud) << "device not registered for pushes:" << f.what();
        }
    }
    startWatching();
}

bool CKContainer::isRegisteredForRemoteNotifications() const
{
    return m_registered;
}

void CKContainer::setRemoteNotificationHandler(RemoteNotificationHandler handler)
{
    m_handler = std::move(handler);
    m_seenVersion.reset(); // pushes that waited for a handler go out at the next poll
}

void CKContainer::startWatching()
{
    if (!m_store)
        return;
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this] { startWatching(); }, Qt::QueuedConnection);
        return;
    }
    if (m_pollTimer)
        return;
    m_pollTimer = m_clock.createTimer([this] { pollChanges(); });
    m_pollTimer->start(m_clock.now() + pollInterval, pollInterval);
}

void CKContainer::pollChanges()
{
    if (!m_store)
        return;
    if (!m_store->ensureOpen()) {
        noteStatus(CKAccountStatus::temporarilyUnavailable);
        return;
    }
    qint64 version = -1;
    if (!m_store->tryDataVersion(version))
        return; // an operation holds the connection; look again at the next poll
    if (version < 0) {
        noteStatus(CKAccountStatus::temporarilyUnavailable);
        return;
    }
    noteStatus(CKAccountStatus::available);
    if (m_seenVersion == version)
        return;
    m_seenVersion = version;
    deliverPushes();
    m_keyValues->refresh();
}

void CKContainer::deliverPushes()
{
    if (!m_registered || !m_handler)
        return;
    QList<QVariantMap> pushes;
    try {
        pushes = m_store->takePushes(m_deviceID);
    } catch (const CloudStore::Failure& f) {
        qCWarning(lcPlatformCloud) << "pushes not read:" << f.what();
        return;
    }
    for (const auto& userInfo : std::as_const(pushes))
        m_handler(userInfo);
}
