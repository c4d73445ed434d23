#include "platform/folders/DeviceEnvironment.h"

#include <QStandardPaths>

namespace {

QString under(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location) + QStringLiteral("/orvane");
}

} // namespace

DeviceEnvironment DeviceEnvironment::fromEnvironment(const QProcessEnvironment& environment)
{
    DeviceEnvironment device;
    const QString home = environment.value(QStringLiteral("ORVANE_HOME"));
    device.configDir = home.isEmpty() ? under(QStandardPaths::GenericConfigLocation) : home;
    device.dataDir = home.isEmpty() ? under(QStandardPaths::GenericDataLocation) : home;
    const QString cloudKey = QStringLiteral("ORVANE_CLOUD_DIR");
    if (!environment.contains(cloudKey))
        device.cloudAccountDir = under(QStandardPaths::GenericDataLocation) + QStringLiteral("/cloud");
    else if (const QString cloud = environment.value(cloudKey); !cloud.isEmpty() && cloud != QLatin1String("none"))
        device.cloudAccountDir = cloud;
    device.keyStore = KeychainKey::policyFrom(environment.value(QStringLiteral("ORVANE_KEYCHAIN_KEYSTORE")));
    return device;
}
