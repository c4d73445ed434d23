#include "app/device/StartOptions.h"

DeviceEnvironment StartOptions::environment() const
{
    if (!profile)
        return DeviceEnvironment::fromEnvironment();
    DeviceEnvironment device;
    device.configDir = *profile;
    device.dataDir = *profile;
    device.cloudAccountDir = std::nullopt;
    // A throw-away profile must not leave a key in the user's desktop keyring.
    device.keyStore = KeychainKey::Policy::fileOnly;
    // Nor touch the user's login item.
    device.autostartHome = std::nullopt;
    // Exports are the user's files: their dialogs open in the user's folders, not the profile.
    const DeviceEnvironment user = DeviceEnvironment::fromEnvironment();
    device.documentsDir = user.documentsDir;
    device.homeDir = user.homeDir;
    return device;
}

QString StartOptions::socketPath(const QString& userSocket) const
{
    return profile ? *profile + QStringLiteral("/orvane.socket") : userSocket;
}
