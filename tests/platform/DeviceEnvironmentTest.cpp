#include "platform/folders/DeviceEnvironment.h"

#include <gtest/gtest.h>

namespace {

QProcessEnvironment environment(std::initializer_list<std::pair<const char*, const char*>> variables)
{
    QProcessEnvironment env;
    for (const auto& [name, value] : variables)
        env.insert(QLatin1String(name), QLatin1String(value));
    return env;
}

TEST(DeviceEnvironmentTest, VariablesNameTheDeviceTheAccountAndTheKeyStore)
{
    const auto device = DeviceEnvironment::fromEnvironment(environment(
        {{"ORVANE_HOME", "/h"}, {"ORVANE_CLOUD_DIR", "/c"}, {"ORVANE_KEYCHAIN_KEYSTORE", "secret-service"}}));
    EXPECT_EQ(device.configDir, QStringLiteral("/h"));
    EXPECT_EQ(device.dataDir, QStringLiteral("/h"));
    EXPECT_EQ(device.cloudAccountDir, std::optional<QString>(QStringLiteral("/c")));
    EXPECT_EQ(device.keyStore, KeychainKey::Policy::secretService);

    for (const char* off : {"", "none"})
        EXPECT_EQ(DeviceEnvironment::fromEnvironment(environment({{"ORVANE_CLOUD_DIR", off}})).cloudAccountDir,
                  std::nullopt)
            << off;
    EXPECT_EQ(DeviceEnvironment::fromEnvironment(environment({{"ORVANE_KEYCHAIN_KEYSTORE", "file"}})).keyStore,
              KeychainKey::Policy::fileOnly);
}

TEST(DeviceEnvironmentTest, WithoutVariablesTheXdgFoldersHoldOrvane)
{
    const auto device = DeviceEnvironment::fromEnvironment(QProcessEnvironment());
    EXPECT_TRUE(device.configDir.endsWith(QStringLiteral("/orvane")));
    EXPECT_TRUE(device.dataDir.endsWith(QStringLiteral("/orvane")));
    ASSERT_TRUE(device.cloudAccountDir);
    EXPECT_TRUE(device.cloudAccountDir->endsWith(QStringLiteral("/orvane/cloud")));
    EXPECT_EQ(device.keyStore, KeychainKey::Policy::automatic);
}

} // namespace
