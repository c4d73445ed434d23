#include "core/cloud/iCloudConnection.h"

#include "core/cloud/CloudSyncLog.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/events/NotificationCenter.h"

iCloudConnection::iCloudConnection(CKContainer& container) : m_container(container)
{
    refreshAccountStatus();
    QObject::connect(&container, &CKContainer::accountChanged, &m_context, [this] { accountDidChange(); });
}

iCloudConnection::~iCloudConnection() = default;

iCloudConnection& iCloudConnection::shared()
{
    static iCloudConnection* const connection = new iCloudConnection(CKContainer::defaultContainer());
    return *connection;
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
            status = CKAccountStatus::couldNotDetermine;
        }
        state->status = static_cast<int>(status);
        state->hasActiveAccount = usable(state->status);
        qCInfo(lcCloud).noquote() << "accountStatus = " << static_cast<int>(status);
        MainQueue::async([] { NotificationCenter::instance().post(accountChangedNotification); });
    });
}

bool iCloudConnection::isAccountUsable() const
{
    return usable(m_state->status);
}

std::optional<CKAccountStatus> iCloudConnection::accountStatus() const
{
    const int status = m_state->status;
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
    MainQueue::async([this] {
        refreshAccountStatus();
        NotificationCenter::instance().post(accountChangedNotification);
    });
}
