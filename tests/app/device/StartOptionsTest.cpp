// The start options that put Orvane on a throw-away profile.
#include "app/device/StartOptions.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct OptionsRow
{
    const char* name;
    QStringList arguments;
    std::optional<QString> profile;
    bool quit;
};

class StartOptionsParse : public ::testing::TestWithParam<OptionsRow>
{
};

TEST_P(StartOptionsParse, ReadsTheProfileAndTheQuitSwitch)
{
    const OptionsRow& row = GetParam();
    const StartOptions options = StartOptions::parse(row.arguments);
    EXPECT_EQ(options.profile, row.profile);
    EXPECT_EQ(options.quitAfterFirstPaint, row.quit);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, StartOptionsParse,
    ::testing::Values(
        OptionsRow{"None", {}, std::nullopt, false},
        OptionsRow{"UrlsAndToggleOnly", {u"--toggle"_s, u"otpauth://totp/A?secret=GEZDGNBV"_s}, std::nullopt, false},
        OptionsRow{"ProfileAndQuit", {u"--profile"_s, u"/tmp/p"_s, u"--quit-after-first-paint"_s}, u"/tmp/p"_s, true},
        OptionsRow{"ProfileWithEquals", {u"--profile=/tmp/q"_s}, u"/tmp/q"_s, false},
        OptionsRow{"RelativeProfileMadeAbsolute", {u"--profile"_s, u"p"_s}, QDir(u"p"_s).absolutePath(), false},
        OptionsRow{"ProfileWithoutFolder", {u"--profile"_s}, std::nullopt, false},
        OptionsRow{"EmptyProfile", {u"--profile"_s, QString()}, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartOptionsProfile, KeepsEverythingInTheProfileAndOffTheDesktop)
{
    const StartOptions options = StartOptions::parse({u"--profile"_s, u"/tmp/p"_s});
    const DeviceEnvironment device = options.environment();
    EXPECT_EQ(device.configDir, u"/tmp/p"_s);
    EXPECT_EQ(device.dataDir, u"/tmp/p"_s);
    EXPECT_FALSE(device.cloudAccountDir.has_value());
    EXPECT_EQ(device.keyStore, KeychainKey::Policy::fileOnly) << "a throw-away profile left a key in the keyring";
    EXPECT_EQ(options.socketPath(u"/run/user/1/orvane.socket"_s), u"/tmp/p/orvane.socket"_s);
    EXPECT_EQ(StartOptions{}.socketPath(u"/run/user/1/orvane.socket"_s), u"/run/user/1/orvane.socket"_s);
}

} // namespace
