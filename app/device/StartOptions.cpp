#include "app/device/StartOptions.h"

#include <QDir>

StartOptions StartOptions::parse(const QStringList& arguments)
{
    StartOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == u"--quit-after-first-paint")
            options.quitAfterFirstPaint = true;
        else if (argument == u"--profile" && i + 1 < arguments.size() && !arguments.at(i + 1).isEmpty())
            options.profile = QDir(arguments.at(++i)).absolutePath();
        else if (argument.startsWith(u"--profile=") && argument.size() > 10)
            options.profile = QDir(argument.mid(10)).absolutePath();
    }
    return options;
}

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
    return device;
}

QString StartOptions::socketPath(const QString& userSocket) const
{
    return profile ? *profile + QStringLiteral("/orvane.socket") : userSocket;
}
