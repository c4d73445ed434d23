// First run, migration offer, the no-interaction timer, the installation id and the launch counter.
#include "app/shell/Globals.h"

#include "platform/defaults/UserDefaults.h"
#include "tests/support/FakeClock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each field stands behind one injected service, so a test sets the fields before building Globals
// and reads the counters afterwards.
class GlobalsTest : public ::testing::Test
{
protected:
    // Each call builds a fresh Services whose hooks capture this, so a second Globals in the same
    // test sees any fields changed in between.
    Globals::Services services()
    {
        Globals::Services s;
        s.defaults = &defaults;
        s.tokensLoaded = [this] { return tokensLoaded; };
        // A load copies tokensInKeychain into tokensLoaded, which stays -1 until some load runs.
        s.loadTokens = [this] {
            ++loads;
            tokensLoaded = tokensInKeychain;
        };
        s.legacyTokensFound = [this] {
            ++legacySearches;
            return legacyFound;
        };
        s.stopCountdown = [this] { ++countdownStops; };
        s.mainWindowShown = [this] { return mainWindowShown; };
        return s;
    }

    QTemporaryDir dir;
    // dir is declared before defaults so it exists first; each test therefore starts from an empty
    // defaults file.
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    FakeClock clock;
    qint64 tokensLoaded = -1;
    qint64 tokensInKeychain = 0;
    bool legacyFound = false;
    bool mainWindowShown = false;
    int loads = 0, legacySearches = 0, countdownStops = 0;
};

TEST_F(GlobalsTest, FirstStartWithAnEmptyKeychainOffersTheChoiceAndStoresNothing)
{
    Globals globals(services(), clock);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(globals.isFirstRun());
    EXPECT_FALSE(defaults.contains(QStringLiteral("isFirstRun")));
}

TEST_F(GlobalsTest, AnInstallationWithTokensNeverSeesTheFirstRunSheet)
{
    tokensInKeychain = 3;
    Globals globals(services(), clock);
    EXPECT_FALSE(globals.isFirstRun());
    EXPECT_EQ(defaults.integer(QStringLiteral("isFirstRun")), 1);
    // Emptying the keychain shows the stored isFirstRun wins over a fresh count.
    tokensInKeychain = 0;
    Globals later(services(), clock);
    EXPECT_FALSE(later.isFirstRun()) << "once stored, the check does nothing";
}

TEST_F(GlobalsTest, MigrationIsOfferedWhileLegacyItemsExistAndSearchedOnceOtherwise)
{
    legacyFound = true;
    EXPECT_TRUE(Globals(services(), clock).needsMigration());
    EXPECT_FALSE(defaults.contains(QStringLiteral("isMigrated")));
    legacyFound = false;
    EXPECT_FALSE(Globals(services(), clock).needsMigration());
    EXPECT_TRUE(defaults.boolValue(QStringLiteral("isMigrated")));
    // With isMigrated stored, this third construction searches no more, so the count stays at the
    // two earlier searches.
    Globals(services(), clock);
    EXPECT_EQ(legacySearches, 2);
}

TEST_F(GlobalsTest, NoInteractionTimerRestartsAndStopsTheCountdownOnce)
{
    Globals globals(services(), clock);
    globals.setToolbarShowProgress(true);
    globals.startNoInteractionTimer();
    // Trace: the restart at 3 drops the first timer, no stop by 6, one stop by 8, so the delay is
    // over 3 and at most 5 seconds.
    clock.advance(3);
    globals.startNoInteractionTimer();
    clock.advance(3);
    EXPECT_EQ(countdownStops, 0) << "only the second timer remains";
    clock.advance(2);
    EXPECT_EQ(countdownStops, 1);
    EXPECT_FALSE(globals.toolbarShowProgress());

    // Opening the drop-down in time keeps the countdown running.
    globals.startNoInteractionTimer();
    // Stopping before the delay runs out cancels it, so ten seconds later nothing more is stopped.
    globals.stopNoInteractionTimer();
    clock.advance(10);
    EXPECT_EQ(countdownStops, 1);

    // Once the main window has been shown, the timer is not armed at all.
    mainWindowShown = true;
    globals.startNoInteractionTimer();
    EXPECT_FALSE(globals.noInteractionTimerPending());
}

TEST_F(GlobalsTest, FlagsAnnounceOnlyRealChanges)
{
    Globals globals(services(), clock);
    QSignalSpy spy(&globals, &Globals::mainWindowShowProgressChanged);
    globals.setMainWindowShowProgress(true);
    // The repeated true emits nothing; true then false give the two signals.
    globals.setMainWindowShowProgress(true);
    globals.setMainWindowShowProgress(false);
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(GlobalsTest, InstallationIdIsMadeOnceAndLaunchesAreCounted)
{
    const QString id = Globals::appUUID(defaults);
    // 36 characters is the hyphenated UUID text form, and the second call returns the stored id
    // instead of a new one.
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, id.toUpper());
    EXPECT_EQ(Globals::appUUID(defaults), id);

    // Each StoreReview built on these defaults adds one to AppLaunchCounter and reports the new
    // total.
    EXPECT_EQ(StoreReview(defaults).appLaunches(), 1);
    EXPECT_EQ(StoreReview(defaults).appLaunches(), 2);
    EXPECT_EQ(defaults.integer(QStringLiteral("AppLaunchCounter")), 2);
}

} // namespace
