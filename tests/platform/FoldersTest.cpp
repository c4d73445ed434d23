/*
 * Checks that Folders reads the device and account folders from the live process environment that
 * TempDevice sets up, and falls back to XDG folders named orvane when ORVANE_HOME and
 * ORVANE_CLOUD_DIR are unset.
 */
#include "platform/folders/Folders.h"

#include "tests/support/TempDevice.h"

#include <gtest/gtest.h>

namespace {

TEST(FoldersTest, EnvironmentNamesTheDeviceAndTheAccount)
{
    TempDevice device;
    EXPECT_EQ(Folders::deviceConfigDir(), device.home());
    EXPECT_EQ(Folders::deviceDataDir(), device.home());
    EXPECT_EQ(Folders::cloudAccountDir(), std::optional<QString>(device.cloud()));

    // Folders reads the environment again on each call, since changing it between calls changes
    // the result.
    for (const char* off : {"", "none"}) {
        qputenv("ORVANE_CLOUD_DIR", off);
        EXPECT_EQ(Folders::cloudAccountDir(), std::nullopt) << off;
    }
}

TEST(FoldersTest, WithoutEnvironmentTheXdgFoldersHoldOrvane)
{
    TempDevice device; // restores the environment afterwards
    qunsetenv("ORVANE_HOME");
    qunsetenv("ORVANE_CLOUD_DIR");
    EXPECT_TRUE(Folders::deviceConfigDir().endsWith(QStringLiteral("/orvane")));
    EXPECT_TRUE(Folders::deviceDataDir().endsWith(QStringLiteral("/orvane")));
    EXPECT_TRUE(Folders::cloudAccountDir()->endsWith(QStringLiteral("/orvane/cloud")));
}

} // namespace
