// Launch requests, URL routing, the lock decision, the title and the become-main machine.
#include "app/shell/ShellRules.h"

#include "app/shell/LaunchRequest.h"
#include "app/shell/MainActivation.h"

#include <gtest/gtest.h>

namespace {

// Round-trips a request with the toggle set and two URLs, and a default empty request, through
// encode and decode; each must come back equal.
TEST(LaunchRequest, SurvivesTheSocket)
{
    const LaunchRequest request{true,
                                {QStringLiteral("otpauth://totp/A:b?secret=X"), QStringLiteral("orvane://viewer")}};
    EXPECT_EQ(LaunchRequest::decode(request.encode()), request);
    EXPECT_EQ(LaunchRequest::decode(LaunchRequest{}.encode()), LaunchRequest{});
}

TEST(LaunchRequest, RefusesWhatIsNotARequest)
{
    // Text that is not JSON, a JSON array, a toggle given as a number, a URL given as a number,
    // and 300 KiB of spaces must all decode to false; the first 40 bytes identify a failing case.
    for (const QByteArray& junk : {QByteArray("hello"), QByteArray("[1,2]"), QByteArray(R"({"toggle":1,"urls":[]})"),
                                   QByteArray(R"({"toggle":true,"urls":[3]})"), QByteArray(300 * 1024, ' ')})
        EXPECT_FALSE(LaunchRequest::decode(junk)) << junk.left(40).constData();
}

// One row of the routing table; name becomes the test's suffix through the instantiation's name
// generator.
struct RouteRow
{
    const char* name;
    ORVANE_ROW_NAME(RouteRow)
    const char* url;
    OpenedUrl::Route route;
};

class UrlRouting : public ::testing::TestWithParam<RouteRow>
{
};

TEST_P(UrlRouting, Routes)
{
    EXPECT_EQ(OpenedUrl::route(QString::fromUtf8(GetParam().url)), GetParam().route);
}

using R = OpenedUrl::Route;
// The otpauth scheme matches regardless of case, hotp links still route to import, and the viewer
// host shows the window with or without a trailing slash; any other orvane host or web link is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, UrlRouting,
    ::testing::Values(RouteRow{"TokenUri", "otpauth://totp/ACME:jo?secret=JBSWY3DP", R::importToken},
                      RouteRow{"TokenUriUpperScheme", "OTPAUTH://totp/ACME:jo?secret=JBSWY3DP", R::importToken},
                      RouteRow{"HotpIsListedAsRefused", "otpauth://hotp/ACME:jo?secret=JBSWY3DP", R::importToken},
                      RouteRow{"Migration", "otpauth-migration://offline?data=CjEKCkhlbGxv", R::importMigration},
                      RouteRow{"Viewer", "orvane://viewer", R::showMainWindow},
                      RouteRow{"ViewerSlash", "orvane://viewer/", R::showMainWindow},
                      RouteRow{"OtherOrvaneHost", "orvane://settings", R::ignore},
                      RouteRow{"Web", "https://example.com", R::ignore}),
    [](const auto& info) { return std::string(info.param.name); });

// Locked only when the first argument is true and the second false; the title's single flag picks
// Cloud for true and Local for false.
TEST(ShellRules, LockAndTitle)
{
    EXPECT_FALSE(ShellRules::isLocked(false, false));
    EXPECT_FALSE(ShellRules::isLocked(false, true));
    EXPECT_TRUE(ShellRules::isLocked(true, false));
    EXPECT_FALSE(ShellRules::isLocked(true, true));
    EXPECT_EQ(ShellRules::mainWindowTitle(true), QStringLiteral("Orvane - Cloud"));
    EXPECT_EQ(ShellRules::mainWindowTitle(false), QStringLiteral("Orvane - Local"));
}

// Constructed with true: the first become-main activates without the state message or a restart, a
// second one without a resign between does nothing, and after a resign isInit is false and
// become-main both activates and handles the state message.
TEST(MainActivation, ActivatesOncePerActivationAndCatchesUpAfterTheFirst)
{
    MainActivation machine(true);
    auto first = machine.windowDidBecomeMain();
    EXPECT_TRUE(first.appDidBecomeActive);
    EXPECT_FALSE(first.handleStateMessageIfReady) << "the cloud set-up catches up itself at launch";
    EXPECT_FALSE(first.restartCloudSetup);

    auto again = machine.windowDidBecomeMain();
    EXPECT_FALSE(again.appDidBecomeActive) << "no resign in between";

    EXPECT_TRUE(machine.windowDidResignMain().appDidEnterBackground);
    EXPECT_FALSE(machine.isInit());
    auto later = machine.windowDidBecomeMain();
    EXPECT_TRUE(later.appDidBecomeActive);
    EXPECT_TRUE(later.handleStateMessageIfReady);
}

// Constructed with false: launches go from 0 to 1 on the first become-main, which asks for the
// cloud set-up restart; after a resign the next become-main does not restart it.
TEST(MainActivation, AToolbarOnlyLaunchRestartsTheCloudSetUpForItsFirstMainWindow)
{
    MainActivation machine(false);
    EXPECT_EQ(machine.mainWindowLaunches(), 0);
    EXPECT_TRUE(machine.windowDidBecomeMain().restartCloudSetup);
    EXPECT_EQ(machine.mainWindowLaunches(), 1);
    machine.windowDidResignMain();
    EXPECT_FALSE(machine.windowDidBecomeMain().restartCloudSetup);
}

} // namespace
