// The start options that put Orvane on a throw-away profile.
#include "app/device/StartOptions.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// With a profile set, config and data both land in that one folder, with no cloud folder,
// file-only keys and no autostart home.
TEST(StartOptionsProfile, KeepsEverythingInTheProfileAndOffTheDesktop)
{
    StartOptions options;
    options.profile = u"/tmp/p"_s;
    const DeviceEnvironment device = options.environment();
    EXPECT_EQ(device.configDir, u"/tmp/p"_s);
    EXPECT_EQ(device.dataDir, u"/tmp/p"_s);
    EXPECT_FALSE(device.cloudAccountDir.has_value());
    EXPECT_EQ(device.keyStore, KeychainKey::Policy::fileOnly) << "a throw-away profile left a key in the keyring";
    EXPECT_FALSE(device.autostartHome.has_value()) << "a throw-away profile may touch the user's login item";
    // The socket's file name moves from the runtime folder into the profile folder:
    // /run/user/1/orvane.socket becomes /tmp/p/orvane.socket.
    EXPECT_EQ(options.socketPath(u"/run/user/1/orvane.socket"_s), u"/tmp/p/orvane.socket"_s);
    // Without a profile, the path passed in comes back as is.
    EXPECT_EQ(StartOptions{}.socketPath(u"/run/user/1/orvane.socket"_s), u"/run/user/1/orvane.socket"_s);
}

} // namespace
