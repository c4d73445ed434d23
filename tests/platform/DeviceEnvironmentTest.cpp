/*
 * Checks how DeviceEnvironment::fromEnvironment turns a process environment and the program's
 * folder into the device's config and data folders, the cloud account folder, the key store
 * policy, and what a login needs to start the app: the launcher, the autostart folder and the
 * variables passed on. Each test builds its environment by hand, so no variable of the test
 * process itself reaches the result. The tests cover overrides by variables, the XDG fallbacks,
 * names that must have no effect, and the order in which the launcher is looked for.
 */
#include "platform/folders/DeviceEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds an environment holding only the given pairs, as plain Latin-1 text; a repeated name keeps
// the last value because insert replaces.
QProcessEnvironment environment(std::initializer_list<std::pair<const char*, const char*>> variables)
{
    QProcessEnvironment env;
    for (const auto& [name, value] : variables)
        env.insert(QLatin1String(name), QLatin1String(value));
    return env;
}

TEST(DeviceEnvironmentTest, VariablesNameTheDeviceTheAccountAndTheKeyStore)
{
    // ORVANE_HOME alone sets both the config and the data folder, as the two checks below show.
    const auto device = DeviceEnvironment::fromEnvironment(
        environment(
            {{"ORVANE_HOME", "/h"}, {"ORVANE_CLOUD_DIR", "/c"}, {"ORVANE_KEYCHAIN_KEYSTORE", "secret-service"}}),
        QString());
    EXPECT_EQ(device.configDir, QStringLiteral("/h"));
    EXPECT_EQ(device.dataDir, QStringLiteral("/h"));
    EXPECT_EQ(device.cloudAccountDir, std::optional<QString>(QStringLiteral("/c")));
    EXPECT_EQ(device.keyStore, KeychainKey::Policy::secretService);

    // An empty value and "none" both turn the cloud account folder off, giving nullopt rather than
    // an empty path.
    for (const char* off : {"", "none"})
        EXPECT_EQ(
            DeviceEnvironment::fromEnvironment(environment({{"ORVANE_CLOUD_DIR", off}}), QString()).cloudAccountDir,
            std::nullopt)
            << off;
    // "file" selects the file-only key store.
    EXPECT_EQ(
        DeviceEnvironment::fromEnvironment(environment({{"ORVANE_KEYCHAIN_KEYSTORE", "file"}}), QString()).keyStore,
        KeychainKey::Policy::fileOnly);
}

// Whoever sits at an unlocked session must not open the app or export lock by naming a stack that always agrees.
TEST(DeviceEnvironmentTest, NoVariableReplacesTheSystemsLoginCheck)
{
    // Each name, even set to a folder that exists, leaves pamConfigDir empty.
    for (const char* name : {"ORVANE_PAM_CONFIG_DIR", "ORVANE_PAM_DIR", "PAM_CONFDIR"})
        EXPECT_TRUE(
            DeviceEnvironment::fromEnvironment(environment({{name, "/tmp/agrees"}}), QString()).pamConfigDir.isEmpty())
            << name;
}

TEST(DeviceEnvironmentTest, WithoutVariablesTheXdgFoldersHoldOrvane)
{
    // An empty environment and no program folder: each folder falls back to an XDG location ending
    // in /orvane, the cloud folder to orvane/cloud, and the key store to automatic.
    const auto device = DeviceEnvironment::fromEnvironment(QProcessEnvironment(), QString());
    EXPECT_TRUE(device.configDir.endsWith(QStringLiteral("/orvane")));
    EXPECT_TRUE(device.dataDir.endsWith(QStringLiteral("/orvane")));
    ASSERT_TRUE(device.cloudAccountDir);
    EXPECT_TRUE(device.cloudAccountDir->endsWith(QStringLiteral("/orvane/cloud")));
    EXPECT_EQ(device.keyStore, KeychainKey::Policy::automatic);
}

// A login starts the launcher beside the program (else the one on the PATH) with the variables that name this
// device, made absolute since the session starts it from another folder.
TEST(DeviceEnvironmentTest, TheLoginItemStartsThisDeviceWithAnExistingLauncher)
{
    // Launchers are made on demand in "bin", which stands for the program's folder, and in "path",
    // the only PATH entry.
    QTemporaryDir dir;
    const QString programDir = dir.filePath(QStringLiteral("bin"));
    const QString onPath = dir.filePath(QStringLiteral("path"));
    // Creates an empty orvane-launcher in folder, making any parents, readable and executable by
    // its owner only, and returns its path.
    auto launcherIn = [](const QString& folder) {
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/orvane-launcher"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        return file.fileName();
    };
    // A relative XDG_CONFIG_HOME is not used, so autostartHome falls back to HOME plus /.config;
    // the relative ORVANE_HOME is made absolute against the current folder.
    QProcessEnvironment env = environment({{"HOME", "/home/jo"},
                                           {"XDG_CONFIG_HOME", "relative/ignored"},
                                           {"ORVANE_HOME", "profile"},
                                           {"ORVANE_CLOUD_DIR", "none"}});
    env.insert(QStringLiteral("PATH"), onPath);

    // No launcher exists anywhere yet, yet the result still names the one beside the program.
    const auto missing = DeviceEnvironment::fromEnvironment(env, programDir);
    EXPECT_EQ(missing.launcherProgram, programDir + QStringLiteral("/orvane-launcher")) << "named where it belongs";
    EXPECT_EQ(missing.autostartHome, std::optional<QString>(QStringLiteral("/home/jo/.config")));
    // Only the device variables that are set appear; "none" passes through unchanged because it is
    // not a path.
    EXPECT_EQ(missing.deviceVariables,
              (QStringList{QStringLiteral("ORVANE_HOME=") + QDir::current().absoluteFilePath(QStringLiteral("profile")),
                           QStringLiteral("ORVANE_CLOUD_DIR=none")}));

    // With a launcher only on PATH, that one is chosen; once another sits beside the program, the
    // one beside it wins.
    const QString pathLauncher = launcherIn(onPath);
    EXPECT_EQ(DeviceEnvironment::fromEnvironment(env, programDir).launcherProgram, pathLauncher);
    const QString besideLauncher = launcherIn(programDir);
    EXPECT_EQ(DeviceEnvironment::fromEnvironment(env, programDir).launcherProgram, besideLauncher);

    // An absolute XDG_CONFIG_HOME is used as given.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/cfg"));
    EXPECT_EQ(DeviceEnvironment::fromEnvironment(env, programDir).autostartHome,
              std::optional<QString>(QStringLiteral("/cfg")));
}

} // namespace
