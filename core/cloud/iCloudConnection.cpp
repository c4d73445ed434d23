/*
 * Keeps the cloud account's status where any thread can read it, and posts an account-changed
 * notification on the main thread after each answer. Answers write into a shared State rather than
 * into the connection. The destructor clears State's context under its mutex, so a late answer
 * still updates State but posts nothing.
 */
#include "core/cloud/iCloudConnection.h"

#include "core/cloud/CloudSyncLog.h"
#include "platform/assembly/SharedInstance.h"
#include "platform/events/NotificationCenter.h"

#include <QCoreApplication>

iCloudConnection::iCloudConnection(CKContainer& container) : m_container(container)
{
    if (auto* app = QCoreApplication::instance())
        m_context.moveToThread(app->thread());
    m_state->mainContext = &m_context;
    // With m_context as the receiver, the handler runs on the main thread, where the context was
    // moved.
    QObject::connect(&container, &CKContainer::accountChanged, &m_context, [this] { accountDidChange(); });
    refreshAccountStatus();
}

iCloudConnection::~iCloudConnection()
{
    // Holding the mutex means a concurrent postChanged either queues its post before the context
    // is cleared or sees null.
    std::lock_guard lock(m_state->mutex);
    m_state->mainContext = nullptr;
}

void iCloudConnection::postChanged(State& state)
{
    std::lock_guard lock(state.mutex);
    if (state.mainContext)
        QMetaObject::invokeMethod(
            state.mainContext, [] { NotificationCenter::instance().post(accountChangedNotification); },
            Qt::QueuedConnection);
}

iCloudConnection& iCloudConnection::shared()
{
    return SharedInstance<iCloudConnection>::get("iCloudConnection");
}

void iCloudConnection::install(iCloudConnection* connection)
{
    SharedInstance<iCloudConnection>::install(connection);
}

bool iCloudConnection::usable(int status)
{
    return status == static_cast<int>(CKAccountStatus::available) ||
           status == static_cast<int>(CKAccountStatus::restricted);
}

void iCloudConnection::refreshAccountStatus()
{
    m_container.accountStatus([state = m_state](CKAccountStatus status, std::optional<CKError> error) {
        if (error) {
            qCInfo(lcCloud).noquote() << error->description;
            // A failed query is recorded as couldNotDetermine, which is not usable.
            status = CKAccountStatus::couldNotDetermine;
        }
        state->status = static_cast<int>(status);
        state->hasActiveAccount = usable(state->status);
        qCDebug(lcCloud).noquote() << "accountStatus = " << static_cast<int>(status);
        postChanged(*state);
    });
}

bool iCloudConnection::isAccountUsable() const
{
    return usable(m_state->status);
}

std::optional<CKAccountStatus> iCloudConnection::accountStatus() const
{
    const int status = m_state->status;
    // -1 is the value held before any answer.
    if (status < 0)
        return std::nullopt;
    return static_cast<CKAccountStatus>(status);
}

bool iCloudConnection::hasActiveAccount() const
{
    return m_state->hasActiveAccount;
}

void iCloudConnection::accountDidChange()
{
    // A change posts twice: once right away, and again when the refreshed status answers.
    QMetaObject::invokeMethod(
        &m_context,
        [this] {
            refreshAccountStatus();
            NotificationCenter::instance().post(accountChangedNotification);
        },
        Qt::QueuedConnection);
}
