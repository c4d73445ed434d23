// The cloud start-up chain with fake cloud services and a fake clock.
#include "app/shell/iCloudConnector.h"
#include "tests/support/FakeClock.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The flags answer the connector's queries, and each action appends its name to calls, so tests
// can compare which steps ran and in what order.
struct FakeCloud
{
    bool cloudOn = true;
    bool answered = true;
    bool usable = true;
    bool registered = true;
    bool setUpWorks = true;
    QStringList calls;

    // The lambdas are matched to the fields of iCloudConnector::Services by position, so this
    // order must follow that struct. They capture this, so the FakeCloud must outlive any
    // connector that holds them.
    iCloudConnector::Services services()
    {
        // The name is a string literal, so the pointer captured in the inner lambda stays valid
        // for the whole program.
        auto log = [this](const char* name) { return [this, name] { calls << QString::fromLatin1(name); }; };
        return {[this] { return cloudOn; },
                [this] { return answered; },
                log("refresh"),
                [this] { return usable; },
                log("startKV"),
                log("publishVersion"),
                [this] { return registered; },
                [this] {
                    // The call is recorded before the result is returned, so a failed set-up still
                    // shows in calls; the retry test counts it.
                    calls << QStringLiteral("setUpNotifications");
                    return setUpWorks;
                },
                log("resetThrottle"),
                log("handleStateMessage"),
                log("checkCompanion"),
                log("startNoInteraction")};
    }
};

class CloudStartup : public ::testing::Test
{
protected:
    FakeClock clock;
    FakeCloud cloud;
    // Built after clock and cloud because members are built in declaration order, and it needs
    // cloud's services and the clock.
    iCloudConnector connector{cloud.services(), clock};
};

TEST_F(CloudStartup, FirstRunTakesTheFullPathAndCompletesLater)
{
    connector.startSetup();
    EXPECT_EQ(cloud.calls, QStringList({u"resetThrottle"_s, u"startKV"_s, u"publishVersion"_s, u"setUpNotifications"_s,
                                        u"handleStateMessage"_s, u"checkCompanion"_s, u"startNoInteraction"_s}));
    EXPECT_FALSE(connector.setupComplete());
    clock.advance(0.29);
    EXPECT_FALSE(connector.setupComplete());
    clock.advance(0.02);
    EXPECT_TRUE(connector.setupComplete());
}

// Clearing setupComplete lets startSetup run again. The later run swaps startKV, publishVersion
// and setUpNotifications for a single refresh, and it skips checkCompanion.
TEST_F(CloudStartup, ASecondRunOnlyRefreshesAndCatchesUp)
{
    connector.startSetup();
    clock.advance(1);
    connector.setSetupComplete(false);
    cloud.calls.clear();
    connector.startSetup();
    EXPECT_EQ(cloud.calls,
              QStringList({u"resetThrottle"_s, u"refresh"_s, u"handleStateMessage"_s, u"startNoInteraction"_s}));
    clock.advance(0.3);
    EXPECT_TRUE(connector.setupComplete());
}

// With no answer, the run is still waiting at 5 s. After a further accountWaitTimeout,
// accountWaitTimedOut fires once. Because usable is false, startKV is never called, and completion
// follows 0.3 s later.
TEST_F(CloudStartup, WaitsForTheFirstAnswerThenGoesOnWithoutOneAfterTheTimeout)
{
    cloud.answered = false;
    cloud.usable = false;
    QSignalSpy timedOut(&connector, &iCloudConnector::accountWaitTimedOut);
    connector.startSetup();
    clock.advance(5);
    EXPECT_TRUE(connector.isRunning()) << "still waiting";
    EXPECT_FALSE(cloud.calls.contains(u"startNoInteraction"_s));
    clock.advance(iCloudConnector::accountWaitTimeout);
    EXPECT_EQ(timedOut.count(), 1);
    EXPECT_FALSE(connector.isRunning());
    EXPECT_FALSE(cloud.calls.contains(u"startKV"_s)) << "no account: nothing written";
    clock.advance(0.3);
    EXPECT_TRUE(connector.setupComplete()) << "the start-up page goes on";
}

// The clock set either way while the first start waits for the account: the wait still lasts its own length.
struct ClockSetRow
{
    const char* name;
    ORVANE_ROW_NAME(ClockSetRow)
    double set;
};

class CloudStartupClockSet : public CloudStartup, public ::testing::WithParamInterface<ClockSetRow>
{
};

// Trace: 1 s passes, then the clock jumps ±3600 s, then timeout − 1.05 s more, so timeout − 0.05 s
// has elapsed and the run still waits. After another 0.1 s, timeout + 0.05 s has elapsed and the
// wait has timed out. The wait is counted in elapsed time, not in clock readings.
TEST_P(CloudStartupClockSet, NeitherEndsTheAccountWaitEarlyNorDrawsItOut)
{
    cloud.answered = false;
    QSignalSpy timedOut(&connector, &iCloudConnector::accountWaitTimedOut);
    connector.startSetup();
    clock.advance(1);
    clock.step(GetParam().set);
    clock.advance(iCloudConnector::accountWaitTimeout - 1 - 0.05);
    EXPECT_TRUE(connector.isRunning()) << "the wait ended early";
    clock.advance(0.1);
    EXPECT_EQ(timedOut.count(), 1) << "the wait went on past its length";
    EXPECT_FALSE(connector.isRunning());
}

INSTANTIATE_TEST_SUITE_P(Clock, CloudStartupClockSet,
                         ::testing::Values(ClockSetRow{"SetBackAnHour", -3600}, ClockSetRow{"SetForwardAnHour", 3600}),
                         [](const auto& info) { return std::string(info.param.name); });

// The answer comes at 0.5 s and is noticed within the next 0.02 s. The run then goes on through
// publishVersion.
TEST_F(CloudStartup, AnAnswerWithinTheWaitEndsItEarly)
{
    cloud.answered = false;
    connector.startSetup();
    clock.advance(0.5);
    cloud.answered = true;
    clock.advance(0.02);
    EXPECT_FALSE(connector.isRunning());
    EXPECT_TRUE(cloud.calls.contains(u"publishVersion"_s));
}

// With cloud off, only the throttle reset, the companion check and startNoInteraction run, and
// setupComplete stays false even after 1 s.
TEST_F(CloudStartup, CloudOffWritesNothingAndNeverCompletes)
{
    cloud.cloudOn = false;
    connector.startSetup();
    clock.advance(1);
    EXPECT_EQ(cloud.calls, QStringList({u"resetThrottle"_s, u"checkCompanion"_s, u"startNoInteraction"_s}));
    EXPECT_FALSE(connector.setupComplete());
}

// These are the same three calls as with cloud off, but here completion still arrives after 0.3 s.
TEST_F(CloudStartup, NoAccountSkipsTheStoreButCompletes)
{
    cloud.usable = false;
    connector.startSetup();
    clock.advance(0.3);
    EXPECT_EQ(cloud.calls, QStringList({u"resetThrottle"_s, u"checkCompanion"_s, u"startNoInteraction"_s}));
    EXPECT_TRUE(connector.setupComplete());
}

// A failed set-up leaves setupNotifications() false. It also blocks handleStateMessage, both
// within the run and later through handleStateMessageIfReady.
TEST_F(CloudStartup, AFailedNotificationSetUpIsRetriedNextRun)
{
    cloud.setUpWorks = false;
    connector.startSetup();
    EXPECT_FALSE(connector.setupNotifications());
    EXPECT_FALSE(cloud.calls.contains(u"handleStateMessage"_s));
    clock.advance(1);
    connector.handleStateMessageIfReady();
    EXPECT_FALSE(cloud.calls.contains(u"handleStateMessage"_s)) << "nothing to catch up from without a subscription";

    cloud.setUpWorks = true;
    cloud.calls.clear();
    // The next run tries the set-up exactly once more. Because calls was cleared, a publishVersion
    // count of zero shows that this run did not publish again.
    connector.startSetup();
    EXPECT_EQ(cloud.calls.count(u"setUpNotifications"_s), 1);
    EXPECT_TRUE(connector.setupNotifications());
    EXPECT_EQ(cloud.calls.count(u"publishVersion"_s), 0) << "the version entry is published once";
}

// When not registered, the notification set-up is skipped, and with it every handleStateMessage,
// including the one from handleStateMessageIfReady.
TEST_F(CloudStartup, NotRegisteredLeavesNotificationsAndCatchUpOut)
{
    cloud.registered = false;
    connector.startSetup();
    clock.advance(0.3);
    EXPECT_FALSE(cloud.calls.contains(u"setUpNotifications"_s));
    EXPECT_FALSE(cloud.calls.contains(u"handleStateMessage"_s));
    connector.handleStateMessageIfReady();
    EXPECT_FALSE(cloud.calls.contains(u"handleStateMessage"_s));
}

// A second startSetup during a wait is queued, not started: resetThrottle stays at 1 until the
// answer arrives. startKV and checkCompanion each appear once, from the first run only.
TEST_F(CloudStartup, RunsNeverOverlap)
{
    cloud.answered = false;
    connector.startSetup();
    connector.startSetup(); // the page shown again while the first run waits
    EXPECT_EQ(cloud.calls.count(u"resetThrottle"_s), 1);
    cloud.answered = true;
    clock.advance(0.02);
    // The queued run follows the first one and takes the later-run path.
    EXPECT_EQ(cloud.calls.count(u"resetThrottle"_s), 2);
    EXPECT_EQ(cloud.calls.count(u"refresh"_s), 1);
    EXPECT_EQ(cloud.calls.count(u"startKV"_s), 1);
    EXPECT_EQ(cloud.calls.count(u"checkCompanion"_s), 1);
    EXPECT_FALSE(connector.isRunning());
}

// Before any setup has run, nothing is called. After completion, the method makes exactly one
// call, handleStateMessage.
TEST_F(CloudStartup, HandleStateMessageIfReadyWaitsForCompletion)
{
    connector.handleStateMessageIfReady();
    EXPECT_TRUE(cloud.calls.isEmpty());
    connector.startSetup();
    clock.advance(0.3);
    cloud.calls.clear();
    connector.handleStateMessageIfReady();
    EXPECT_EQ(cloud.calls, QStringList{u"handleStateMessage"_s});
}

} // namespace
