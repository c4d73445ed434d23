/*
 * Builds a DeviceEnvironment from an environment snapshot and the program's folder. The device
 * folders come from ORVANE_HOME or the per-user standard locations, the cloud folder and keychain
 * policy from their own variables, and the login-item parts from XDG_CONFIG_HOME, HOME and PATH.
 * The no-argument overload uses the process's own environment; pamConfigDir and clock keep their
 * defaults here.
 */
#include "platform/folders/DeviceEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString under(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location) + QStringLiteral("/orvane");
}

QString configHome(const QProcessEnvironment& environment)
{
    const QString configured = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    // The base-directory rules ignore a relative path.
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    // HOME is used only when set; when unset, Qt's own home path is used.
    const QString home = environment.value(QStringLiteral("HOME"), QDir::homePath());
    return QDir::cleanPath(home + QStringLiteral("/.config"));
}

QString launcher(const QProcessEnvironment& environment, const QString& programDir)
{
    const QString name = QStringLiteral("orvane-launcher");
    const QString beside = QDir::cleanPath(QDir(programDir).absoluteFilePath(name));
    if (QFileInfo(beside).isExecutable())
        return beside;
    const QString path = environment.value(QStringLiteral("PATH"));
    // An empty PATH means no search at all, because findExecutable with an empty list would search
    // the process's PATH instead.
    const QString onPath =
        path.isEmpty() ? QString() : QStandardPaths::findExecutable(name, path.split(u':', Qt::SkipEmptyParts));
    // Found nowhere: the expected path beside the program, even though no file is there.
    return onPath.isEmpty() ? beside : QFileInfo(onPath).absoluteFilePath();
}

} // namespace

DeviceEnvironment DeviceEnvironment::fromEnvironment(const QProcessEnvironment& environment, const QString& programDir)
{
    DeviceEnvironment device;
    const QString home = environment.value(QStringLiteral("ORVANE_HOME"));
    device.configDir = home.isEmpty() ? under(QStandardPaths::GenericConfigLocation) : home;
    device.dataDir = home.isEmpty() ? under(QStandardPaths::GenericDataLocation) : home;
    const QString cloudKey = QStringLiteral("ORVANE_CLOUD_DIR");
    // contains() rather than value() tells an unset variable apart from one set empty, which means
    // no account.
    if (!environment.contains(cloudKey))
        device.cloudAccountDir = under(QStandardPaths::GenericDataLocation) + QStringLiteral("/cloud");
    else if (const QString cloud = environment.value(cloudKey); !cloud.isEmpty() && cloud != QLatin1String("none"))
        device.cloudAccountDir = cloud;
    device.keyStore = KeychainKey::policyFrom(environment.value(QStringLiteral("ORVANE_KEYCHAIN_KEYSTORE")));
    device.documentsDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    device.homeDir = environment.value(QStringLiteral("HOME"), QDir::homePath());

    device.autostartHome = configHome(environment);
    device.launcherProgram = launcher(environment, programDir);
    // Only variables that are actually set are passed on, so the started program falls back to the
    // same defaults this one did.
    for (const QString& name : {QStringLiteral("ORVANE_HOME"), cloudKey, QStringLiteral("ORVANE_KEYCHAIN_KEYSTORE")}) {
        if (!environment.contains(name))
            continue;
        QString value = environment.value(name);
        // A relative folder would be read against whatever folder the session starts the launcher in.
        if (name != QLatin1String("ORVANE_KEYCHAIN_KEYSTORE") && !value.isEmpty() && value != QLatin1String("none"))
            value = QFileInfo(value).absoluteFilePath();
        device.deviceVariables.append(name + u'=' + value);
    }
    return device;
}

DeviceEnvironment DeviceEnvironment::fromEnvironment()
{
    return fromEnvironment(QProcessEnvironment::systemEnvironment(), QCoreApplication::applicationDirPath());
}
