// The path monitor over the system's reachability report.
#include "platform/network/NetworkPathMonitor.h"

#include <gtest/gtest.h>

namespace {

// One table row: the reachability passed to isSatisfied and the answer it must give, with a name
// for the generated test.
struct ReachabilityCase
{
    ORVANE_ROW_NAME(ReachabilityCase)
    const char* name;
    QNetworkInformation::Reachability reachability;
    bool satisfied;
};

class ReachabilityTest : public ::testing::TestWithParam<ReachabilityCase>
{
};

TEST_P(ReachabilityTest, OnlyADisconnectedPathIsUnsatisfied)
{
    EXPECT_EQ(NetworkPathMonitor::isSatisfied(GetParam().reachability), GetParam().satisfied);
}

// Every value here counts as satisfied except Disconnected, so Unknown is treated as a usable path
// rather than as no path.
constexpr ReachabilityCase kCases[] = {
    {"Unknown", QNetworkInformation::Reachability::Unknown, true},
    {"Disconnected", QNetworkInformation::Reachability::Disconnected, false},
    {"Local", QNetworkInformation::Reachability::Local, true},
    {"Site", QNetworkInformation::Reachability::Site, true},
    {"Online", QNetworkInformation::Reachability::Online, true},
};
// The lambda names each generated test after its row's name instead of its index in the table.
INSTANTIATE_TEST_SUITE_P(Reachability, ReachabilityTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NetworkPathMonitorTest, StartReportsTheCurrentPathAtOnce)
{
    NetworkPathMonitor monitor;
    int reports = 0;
    // start has to call back with the current state before it returns, since no event loop runs
    // between it and the check.
    monitor.start([&](bool) { ++reports; });
    EXPECT_EQ(reports, 1);
    // Cancelled before `reports`, which the callback captures by reference, leaves scope.
    monitor.cancel();
}

} // namespace
