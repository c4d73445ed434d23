#include "app/device/Device.h"

#include "app/AppLog.h"
#include "core/cloud/NetworkMonitor.h"
#include "core/cloud/StateMessageCheck.h"
#include "core/cloud/VersionEntry.h"
#include "core/cloud/iCloudConnection.h"
#include "core/cloud/iCloudKVStore.h"
#include "core/cloud/iCloudNotifications.h"
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/storage/TokenTimer.h"
#include "core/storage/TokenUIModel.h"
#include "platform/cloud/CKContainer.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"

namespace {

StateMessageCheck& stateMessageCheck()
{
    static StateMessageCheck check(
        NetworkMonitor::shared(), [] { return Corekin::shared().iCloudEnabled.load(); },
        [] { iCloudNotifications::shared().getLastMessage(); }, Clock::system());
    return check;
}

} // namespace

Device::Device()
{
    TokenUIModel::shared().setPasteboard(&m_pasteboard);
}

Clock& Device::clock()
{
    return Clock::system();
}

UserDefaults& Device::defaults()
{
    return UserDefaults::standard();
}

TokenUIModel& Device::tokens()
{
    return TokenUIModel::shared();
}

TokenTimer& Device::timer()
{
    return TokenTimer::shared();
}

void Device::configure(const QString& appUUID, const QString& deviceName, bool iCloudEnabled)
{
    Corekin::shared().configure(appUUID, deviceName, iCloudEnabled);
}

void Device::startNetworkMonitor()
{
    NetworkMonitor::shared();
}

bool Device::accountAnswered()
{
    return iCloudConnection::shared().accountStatus().has_value();
}

bool Device::isAccountUsable()
{
    return iCloudConnection::shared().isAccountUsable();
}

void Device::refreshAccountStatus()
{
    iCloudConnection::shared().refreshAccountStatus();
}

void Device::startKeyValueStore()
{
    iCloudKVStore::shared().startObserving();
}

void Device::publishVersion(const QString& shortVersion)
{
    VersionEntry::publish(iCloudKVStore::shared(), Corekin::osName, shortVersion, clock());
}

void Device::checkiOSVersion(qint64 minVersion, const QString& minVersionText)
{
    if (!iCloudConnection::shared().isAccountUsable())
        return;
    const auto reading = VersionEntry::check(iCloudKVStore::shared(), QStringLiteral("iOS"), minVersion, clock());
    switch (reading.verdict) {
    case VersionEntry::Verdict::noKey:
        qCInfo(lcApp) << "no key for iOS";
        break;
    case VersionEntry::Verdict::stale:
        break;
    case VersionEntry::Verdict::current:
        qCInfo(lcApp).noquote() << "iOS version Check: OK" << minVersionText;
        break;
    case VersionEntry::Verdict::outdated:
        qCInfo(lcApp).noquote() << "current iOS version:" << reading.version << "< required:" << minVersion;
        NativeAlert::shared().showManual(
            QObject::tr("iOS Version Outdated"),
            QObject::tr("In order for Orvane to function properly across devices, your iOS version needs to be "
                        "updated."),
            QObject::tr("Update Orvane for iOS to version %1 or higher as soon as possible").arg(minVersionText),
            std::nullopt);
        break;
    }
}

void Device::registerForRemoteNotifications(const QString& installationID)
{
    auto& container = CKContainer::defaultContainer();
    if (!container.hasAccount())
        return;
    iCloudNotifications::shared().registerForRemoteNotifications(container, installationID);
    m_registered = true;
    qCInfo(lcApp) << "registered ok for remote notifications";
}

bool Device::setUpNotifications()
{
    iCloudNotifications::shared().setUp();
    return defaults().boolValue(iCloudNotifications::zoneFlagKey) &&
           defaults().boolValue(iCloudNotifications::subscriptionFlagKey);
}

void Device::handleStateMessage()
{
    stateMessageCheck().handleStateMessage();
}

void Device::resetStateMessageThrottle()
{
    stateMessageCheck().lastMessageChecked = 0;
}
