// The keychain mover on two real keychain files: loading, duplicates, moves each way, refusals, the change message.
#include "tests/app/migration/MoverFixture.h"
#include "tests/support/KeychainSetup.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WaitCeiling.h"

#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QThread>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

const QString secretA = QStringLiteral("JBFHX9CSUMMI2IFV");
const QString secretB = QStringLiteral("GEZDGNBVGY3TQOJQ");
const QString secretC = QStringLiteral("MFRGGZDFMZTWQ2LK");
const QString secretD = QStringLiteral("ONSWG4TFOQYTEMZU");
const QString secretE = QStringLiteral("KRSXG5CTMVRXEZLU");

class KeychainMoverTest : public MoverFixture
{
};

// The cloud list comes back ordered by stored row index (Early 0, Twin 1, Late 2), not by the
// order of storing. Only secrets shared across the two keychains make duplicates.
TEST_F(KeychainMoverTest, LoadsBothKeychainsByRowWithSharedSecretsAsUntickedDuplicates)
{
    // The first argument true puts the token in the cloud keychain and false in the local one. The
    // last argument is the row index that orders each list.
    storeIn(true, u"Late"_s, u"a"_s, secretA, 2);
    storeIn(true, u"Early"_s, u"b"_s, secretB, 0);
    const auto cloudTwin = storeIn(true, u"Twin"_s, u"c"_s, secretC, 1);
    // Same secret in other case and with blanks: equal once normalised.
    const auto localTwin = storeIn(false, u"TwinLocal"_s, u"c"_s, u"  mfrggzdfmztwq2lk "_s, 0);
    storeIn(false, u"Own"_s, u"d"_s, secretD, 1);
    // A secret repeated inside one keychain is no duplicate.
    storeIn(false, u"OwnAgain"_s, u"e"_s, secretD, 2);
    // An item that is no token: neither list includes it, so loading passes over it rather than
    // failing.
    storeItem(u"Orvane:broken"_s, u"not a token"_s, secretE, true);

    // tokensLoaded is already true on this first call, so the lists are read by the time mover()
    // returns.
    KeychainMigrator& m = mover();
    EXPECT_TRUE(m.tokensLoaded());
    EXPECT_EQ(issuers(m.cloudTokensMigration()), (QStringList{u"Early"_s, u"Twin"_s, u"Late"_s}));
    EXPECT_EQ(issuers(m.localTokensMigration()), (QStringList{u"TwinLocal"_s, u"Own"_s, u"OwnAgain"_s}));
    // Only the cloud copy of the shared secret counts on the cloud side, and only TwinLocal counts
    // on the local side. Own and OwnAgain share secretD inside the local keychain and are not
    // flagged.
    EXPECT_EQ(m.cloudDuplicates(), QList<QUuid>{cloudTwin->id});
    EXPECT_EQ(issuers(m.cloudDuplicateModels()), QStringList{u"Twin"_s});
    EXPECT_EQ(m.localDuplicates(), QList<QUuid>{localTwin->id});
    // Duplicates start unticked and everything else ticked. That gives three cloud tokens minus
    // Twin = 2, and three local tokens minus TwinLocal = 2.
    EXPECT_EQ(m.selectedCount(keychains::cloud), 2);
    EXPECT_EQ(m.selectedCount(keychains::local), 2);
    EXPECT_FALSE(m.isSelected(keychains::cloud, cloudTwin->id));

    // Neither "all" nor a single tick reaches a duplicate.
    m.setAllSelected(false, keychains::cloud);
    EXPECT_EQ(m.selectedCount(keychains::cloud), 0);
    m.setAllSelected(true, keychains::cloud);
    // Ticking the duplicate by hand is ignored, so the count stays at 2 (Early and Late) and Twin
    // stays unticked.
    m.setSelected(keychains::cloud, cloudTwin->id, true);
    EXPECT_EQ(m.selectedCount(keychains::cloud), 2);
    EXPECT_FALSE(m.isSelected(keychains::cloud, cloudTwin->id));
}

// The mover answers from the lists it read, not from the keychain as it is now.
TEST_F(KeychainMoverTest, AnswersFromTheSnapshotUntilTheListsAreCleared)
{
    KeychainMigrator& m = mover();
    EXPECT_FALSE(m.hasCloudTokens());
    EXPECT_FALSE(m.hasLocalTokens());
    // Stored after the mover was built, so the snapshot does not see it and hasLocalTokens stays
    // false.
    storeIn(false, u"Later"_s, u"a"_s, secretA, 0);
    EXPECT_FALSE(m.hasLocalTokens());
    // Clearing drops the snapshot and tokensLoaded turns false. The next count query reads the
    // keychains again, sees the later token (count 1) and sets tokensLoaded back to true.
    m.clearLists();
    EXPECT_FALSE(m.tokensLoaded());
    EXPECT_EQ(m.localTokenCount(), 1);
    EXPECT_TRUE(m.tokensLoaded());
}

// One row per direction: name becomes the test-name suffix, and fromCloud picks the source
// keychain.
struct Direction
{
    const char* name;
    bool fromCloud;
    ORVANE_ROW_NAME(Direction)
};

// Every test in this suite runs once from cloud to local and once from local to cloud.
class KeychainMoveDirection : public MoverFixture, public ::testing::WithParamInterface<Direction>
{
protected:
    KeychainMigrator::MoveResult move()
    {
        // From the cloud the move goes to the local keychain, otherwise to the cloud one.
        return GetParam().fromCloud ? mover().moveSelectedToLocal() : mover().moveSelectedToCloud();
    }
    keychains from() const { return GetParam().fromCloud ? keychains::cloud : keychains::local; }
    // The target is always the other keychain of the source.
    keychains to() const { return otherKeychain(from()); }
};

TEST_P(KeychainMoveDirection, MovesTheTickedTokensAfterTheTargetsLastRowAndAnnouncesOnce)
{
    const bool fromCloud = GetParam().fromCloud;
    storeIn(fromCloud, u"One"_s, u"a"_s, secretA, 0);
    const auto stay = storeIn(fromCloud, u"Stay"_s, u"b"_s, secretB, 1);
    storeIn(fromCloud, u"Two"_s, u"c"_s, secretC, 2);
    storeIn(fromCloud, u"Dup"_s, u"d"_s, secretD, 3);
    // The target already holds rows 0 and 1, so tokens moved in must take rows after 1.
    storeIn(!fromCloud, u"Target0"_s, u"e"_s, secretE, 0);
    storeIn(!fromCloud, u"Target1"_s, u"f"_s, secretD, 1); // makes "Dup" a duplicate
    // Stay is unticked by the user. Dup is unticked already as a duplicate, so only One and Two
    // are to move.
    mover().setSelected(from(), stay->id, false);

    // moved is 2 because Stay is unticked and Dup is passed over as a duplicate.
    const auto result = move();
    EXPECT_EQ(result.moved, 2);
    EXPECT_TRUE(result.refused.isEmpty());
    EXPECT_FALSE(alert.activeError());

    KeychainMigrator& m = mover();
    EXPECT_EQ(issuers(m.side(from()).tokensMigration), (QStringList{u"Stay"_s, u"Dup"_s}));
    // Moved tokens are appended after the target's own tokens, keeping their source order (One
    // before Two).
    EXPECT_EQ(issuers(m.side(to()).tokensMigration), (QStringList{u"Target0"_s, u"Target1"_s, u"One"_s, u"Two"_s}));
    // The four row indexes must all differ. Had One kept row 0 it would collide with Target0, and
    // the set would hold 3.
    QSet<qint64> rows;
    for (const TokenModelPtr& token : m.side(to()).tokensMigration) {
        rows.insert(token->RowIndex);
        // Synchronizable follows the target keychain: 0 when moved to local, 1 when moved to
        // cloud.
        EXPECT_EQ(token->Synchronizable, fromCloud ? 0 : 1) << token->Issuer.toStdString();
    }
    EXPECT_EQ(rows.size(), 4);
    // The token the user left unticked stays so: the next Move must not take it along.
    EXPECT_FALSE(m.isSelected(from(), stay->id));
    // Zero here because Stay stays unticked and Dup is a duplicate; the move does not tick them
    // again.
    EXPECT_EQ(m.selectedCount(from()), 0);

    // One reload and one "drop" announcement for the whole move, not one per token.
    EXPECT_EQ(listReloads, 1);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].type, u"drop"_s);
    // The announced count is the size of the cloud list after the move, whichever way the move
    // went.
    EXPECT_EQ(announced[0].count, m.cloudTokensMigration().size());
    // The hash another device computes when its list shows the cloud keychain.
    root.iCloudEnabled = true;
    list.loadTokens();
    EXPECT_EQ(announced[0].hashCheck, list.listHash());
}

TEST_P(KeychainMoveDirection, AMoveWithNothingTickedOnlyShowsTheNoTokensAlert)
{
    storeIn(GetParam().fromCloud, u"One"_s, u"a"_s, secretA, 0);
    mover().setAllSelected(false, from());
    const auto result = move();
    EXPECT_EQ(result.moved, 0);
    // -1 stands in when no error is active, so a missing alert fails the comparison instead of
    // dereferencing an empty optional.
    EXPECT_EQ(alert.activeError().has_value() ? code(*alert.activeError()) : -1, code(AppErrors::exportNoTokens));
    // A move of nothing neither reloads the list nor announces, and the token stays in the source.
    EXPECT_EQ(listReloads, 0);
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(issuersIn(from()), QStringList{u"One"_s});
}

// This device's cloud setting does not speak for the account's other devices, which may show the cloud keychain.
TEST_P(KeychainMoveDirection, WithTheCloudOffTheMoveIsStillAnnounced)
{
    // The cloud is switched off only on this device.
    root.iCloudEnabled = false;
    storeIn(GetParam().fromCloud, u"One"_s, u"a"_s, secretA, 0);
    EXPECT_EQ(move().moved, 1);
    EXPECT_EQ(issuersIn(to()), QStringList{u"One"_s});
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].type, u"drop"_s);
    // The count is the cloud list's size after the move: 0 when the token left the cloud, 1 when
    // it arrived there.
    EXPECT_EQ(announced[0].count, GetParam().fromCloud ? 0 : 1);
}

TEST_P(KeychainMoveDirection, ARefusedTokenIsReportedAndTheRestStillMove)
{
    const bool fromCloud = GetParam().fromCloud;
    storeIn(fromCloud, u"Clash"_s, u"same"_s, secretA, 0);
    storeIn(fromCloud, u"Free"_s, u"b"_s, secretB, 1);
    // Another token under the same account in the target: the keychain refuses the move.
    storeIn(!fromCloud, u"Clash"_s, u"same"_s, secretC, 0);

    // Clash is refused, because the target already holds the same issuer and account, while Free
    // still moves.
    const auto result = move();
    EXPECT_EQ(result.moved, 1);
    // Refused tokens are named as "Issuer (account)", and the same text reaches the alert.
    EXPECT_EQ(result.refused, QStringList{u"Clash (same)"_s});
    ASSERT_TRUE(alert.activeError());
    EXPECT_TRUE(alert.text.contains(u"Clash (same)"_s)) << alert.text.toStdString();
    // Because Free moved, the list still reloads once and the move is announced once.
    EXPECT_EQ(listReloads, 1);
    EXPECT_EQ(announced.size(), 1u);
    // Nothing lost: the refused token is still where it was, its namesake untouched.
    EXPECT_EQ(issuersIn(from()), QStringList{u"Clash"_s});
    EXPECT_EQ(issuersIn(to()), (QStringList{u"Clash"_s, u"Free"_s}));
    // The target's own Clash item still holds secretC, so the refused move overwrote nothing.
    EXPECT_EQ(readItem(TokenModel::makeTokenID(u"same"_s, u"Clash"_s), !fromCloud)->password, secretC);
}

// A selection can hold an id that matches no token in the list.
TEST_P(KeychainMoveDirection, ATickedIdWithoutATokenNeitherStopsTheMoveNorTheRefresh)
{
    storeIn(GetParam().fromCloud, u"One"_s, u"a"_s, secretA, 0);
    storeIn(GetParam().fromCloud, u"Two"_s, u"b"_s, secretB, 1);
    // A fresh random id is ticked in the source; no stored token can carry it.
    mover().setSelected(from(), QUuid::createUuid(), true);

    const auto result = move();
    EXPECT_EQ(result.moved, 2);
    // The unknown id is counted in missing and raises TokenNotFound, yet both real tokens moved
    // and the list reloaded.
    EXPECT_EQ(result.missing, 1);
    EXPECT_EQ(alert.activeError().has_value() ? code(*alert.activeError()) : -1, code(AppErrors::TokenNotFound));
    EXPECT_EQ(listReloads, 1);
    EXPECT_EQ(issuersIn(to()), (QStringList{u"One"_s, u"Two"_s}));
}

// Each instance is named by its row, giving CloudToLocal and LocalToCloud.
INSTANTIATE_TEST_SUITE_P(BothWays, KeychainMoveDirection,
                         ::testing::Values(Direction{"CloudToLocal", true}, Direction{"LocalToCloud", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A crash between the copy and the removal leaves the same item in both keychains.
struct Interrupted
{
    // sameSecret chooses whether the local copy carries the cloud token's secret; finished is
    // whether the move is expected to complete.
    const char* name;
    bool sameSecret;
    bool finished;
    ORVANE_ROW_NAME(Interrupted)
};

class InterruptedMove : public MoverFixture, public ::testing::WithParamInterface<Interrupted>
{
};

// Reproduces a half-done move: the token is already in the local keychain while still in the cloud
// one.
TEST_P(InterruptedMove, TheSameTokenFinishesItsMoveADifferentSecretStays)
{
    const auto token = storeIn(true, u"Half"_s, u"a"_s, secretA, 0);
    if (GetParam().sameSecret) {
        // With Synchronizable set to 0, the same model (same id and secret) is written a second
        // time into the local keychain.
        token->Synchronizable = 0;
        ASSERT_TRUE(keychainSetup::addToKeychain(list.tokenKeychain(), *token, 0));
    } else {
        // The other case: a separate local token with the same issuer and account but another
        // secret.
        storeIn(false, u"Half"_s, u"a"_s, secretB, 0);
    }

    KeychainMigrator& m = mover();
    // Neither state is flagged as a cloud duplicate, so the cloud token stays ticked and the move
    // below is tried.
    EXPECT_TRUE(m.cloudDuplicates().isEmpty());
    const auto result = m.moveSelectedToLocal();
    // With the same secret the move completes by removing the cloud copy (1 moved). With another
    // secret it is refused and both copies stay (0 moved).
    EXPECT_EQ(result.moved, GetParam().finished ? 1 : 0);
    EXPECT_EQ(issuersIn(keychains::cloud), GetParam().finished ? QStringList{} : QStringList{u"Half"_s});
    EXPECT_EQ(issuersIn(keychains::local), QStringList{u"Half"_s});
    // The local item keeps whatever secret it already had, so neither outcome overwrites a secret.
    EXPECT_EQ(readItem(token->TokenID, false)->password, GetParam().sameSecret ? secretA : secretB);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterruptedMove,
                         ::testing::Values(Interrupted{"SameSecret", true, true},
                                           Interrupted{"DifferentSecret", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A move cut short that also changed the secret leaves one token in both keychains with a secret each.
TEST_F(KeychainMoverTest, ATokenWithAnotherSecretInEachKeychainIsADuplicateReportedOnce)
{
    // The local copy below shares this token's id but holds secretB instead of secretA.
    const auto token = storeIn(true, u"Split"_s, u"a"_s, secretA, 0);
    const auto copy = makeToken(u"Split"_s, u"a"_s, secretB, 0, 0);
    copy->id = token->id;
    ASSERT_TRUE(keychainSetup::addToKeychain(list.tokenKeychain(), *copy, 0));
    storeIn(false, u"Other"_s, u"b"_s, secretC, 1);

    KeychainMigrator& m = mover();
    // The shared id is reported as a duplicate on both sides, and by the same id.
    EXPECT_EQ(m.cloudDuplicates(), QList<QUuid>{token->id});
    EXPECT_EQ(m.localDuplicates(), QList<QUuid>{token->id});
    // A duplicate is never ticked, so neither copy can be moved over the other.
    EXPECT_FALSE(m.isSelected(keychains::local, token->id));
    // The clash is shown once as an alert that names the token as "Split (a)" and points to the
    // Move Tokens page.
    ASSERT_TRUE(alert.isPresented());
    EXPECT_EQ(alert.title, u"Token in Both Keychains"_s);
    EXPECT_TRUE(alert.text.endsWith(u":\n- Split (a)"_s)) << alert.text.toStdString();
    EXPECT_TRUE(alert.explain.contains(u"Move Tokens"_s)) << "where to settle it";
    alert.setIsPresented(false);

    // A reload finds the same clash but does not present the alert again.
    m.reload();
    EXPECT_FALSE(alert.isPresented()) << "said once, not at every reload";
    // Deleting one copy settles it, and both secrets were there to choose from.
    ASSERT_TRUE(m.deleteDuplicate(m.localDuplicateModels().value(0), keychains::local));
    EXPECT_TRUE(m.cloudDuplicates().isEmpty());
    EXPECT_EQ(issuersIn(keychains::local), QStringList{u"Other"_s});
    EXPECT_EQ(readItem(token->TokenID, true)->password, secretA);
}

// Moving to the cloud where this computer has no Cloud Keychain names that, not a clash of accounts.
struct MissingCloud
{
    // One row per way the cloud keychain can fail to open, with the texts expected in the alert
    // title, alert text and log.
    const char* name;
    bool accountFolderIsAFile; // else no cloud account at all
    const char* title;
    const char* cause;
    const char* logged; // the log names the keychain and the cause in words, not a bare status
    ORVANE_ROW_NAME(MissingCloud)
};

class MoveToAMissingCloud : public MoverFixture, public ::testing::WithParamInterface<MissingCloud>
{
};

TEST_P(MoveToAMissingCloud, SaysWhyAndMovesNothing)
{
    const MissingCloud& row = GetParam();
    // A plain file under the device's home, used where a folder is expected.
    const QString file = device.home() + u"/not-a-folder"_s;
    QFile blocker(file);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A keychain whose cloud account folder is either that file or absent altogether, with the
    // file-only key policy.
    Keychain keychain(device.home(), row.accountFolderIsAFile ? std::optional(file) : std::nullopt,
                      KeychainKey::Policy::fileOnly);
    KeychainWrapper local(keychain);
    const auto token = makeToken(u"Stay"_s, u"a"_s, secretA, 0, 0);
    // One local token is written directly so the migrator has something ticked to move.
    ASSERT_TRUE(local.scoped(false).addItem(secretA, token->TokenID, QString(), token->jsonText(false), QString()));

    // A migrator over this keychain alone, without the fixture's token list.
    KeychainMigrator m({local, root, alert, {}, {}});
    ASSERT_EQ(m.selectedCount(keychains::local), 1);
    // Log lines are collected while the capture object is alive.
    const LogCapture log;
    EXPECT_EQ(m.moveSelectedToCloud().moved, 0);
    // Exactly one log line carries the row's wording; on failure every captured line is printed.
    EXPECT_EQ(LogCapture::matching(QString::fromLatin1(row.logged)).size(), 1)
        << LogCapture::taken().join(u'\n').toStdString();
    EXPECT_EQ(alert.title, QString::fromLatin1(row.title));
    EXPECT_TRUE(alert.text.contains(QString::fromLatin1(row.cause))) << alert.text.toStdString();
    // The explanation must not blame a clash of accounts, which is what a refused move would say.
    EXPECT_FALSE(alert.explain.contains(u"same account"_s)) << alert.explain.toStdString();
    // The token is still readable in the local keychain after the failed move.
    EXPECT_TRUE(local.scoped(false).readItem(token->TokenID).has_value());
}

INSTANTIATE_TEST_SUITE_P(Clouds, MoveToAMissingCloud,
                         ::testing::Values(MissingCloud{"NoAccount", false, "No Cloud Account", "no cloud account",
                                                        "the Cloud keychain to move into does not open: There is no "
                                                        "cloud account for synchronizable items."},
                                           MissingCloud{"AccountFolderIsAFile", true, "Keychain cannot be opened",
                                                        "is a file, not a folder",
                                                        "the Cloud keychain to move into does not open: The keychain "
                                                        "database or its key cannot be opened. (/"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Deleting one duplicate removes that copy only; a delete that cannot run is reported.
TEST_F(KeychainMoverTest, DeletingADuplicateRemovesOnlyThatSideAndReportsAFailure)
{
    const auto cloudTwin = storeIn(true, u"Twin"_s, u"a"_s, secretA, 0);
    storeIn(false, u"TwinLocal"_s, u"b"_s, secretA, 0);
    KeychainMigrator& m = mover();
    ASSERT_EQ(m.cloudDuplicateModels().size(), 1);

    // After the cloud copy is gone, TwinLocal is no longer a duplicate and becomes ticked, so the
    // local count rises to 1.
    EXPECT_TRUE(m.deleteDuplicate(m.cloudDuplicateModels().first(), keychains::cloud));
    EXPECT_TRUE(m.cloudTokensMigration().isEmpty());
    EXPECT_EQ(issuers(m.localTokensMigration()), QStringList{u"TwinLocal"_s});
    EXPECT_TRUE(m.localDuplicates().isEmpty());
    EXPECT_EQ(m.selectedCount(keychains::local), 1);
    // Each delete reloads the list once.
    EXPECT_EQ(listReloads, 1);
    EXPECT_FALSE(alert.activeError());

    // An item that cannot be named is not deleted, and the user hears of it.
    cloudTwin->TokenID.clear();
    EXPECT_FALSE(m.deleteDuplicate(cloudTwin, keychains::cloud));
    EXPECT_EQ(alert.activeError().has_value() ? code(*alert.activeError()) : -1, code(AppErrors::TokenDeleteFailed));
    // The list reloads even after the failed delete, bringing the count to 2.
    EXPECT_EQ(listReloads, 2);
}

TEST_F(KeychainMoverTest, WithTheCloudOffADeletedDuplicateIsStillAnnounced)
{
    root.iCloudEnabled = false;
    storeIn(true, u"Twin"_s, u"a"_s, secretA, 0);
    storeIn(false, u"TwinLocal"_s, u"b"_s, secretA, 0);
    KeychainMigrator& m = mover();
    ASSERT_TRUE(m.deleteDuplicate(m.localDuplicateModels().value(0), keychains::local));
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].type, u"drop"_s);
    // The count is 1 because the cloud list still holds Twin after the local copy was deleted.
    EXPECT_EQ(announced[0].count, 1);
    // The hash sent is the mover's cloud list hash, even with the cloud switched off here.
    EXPECT_EQ(announced[0].hashCheck, m.cloudListHash());
}

// Another device of the account deleted the copy first: it is gone as asked, and nothing is announced for it.
TEST_F(KeychainMoverTest, ADuplicateAlreadyDeletedElsewhereIsNotAnnounced)
{
    const auto cloudTwin = storeIn(true, u"Twin"_s, u"a"_s, secretA, 0);
    storeIn(false, u"TwinLocal"_s, u"b"_s, secretA, 0);
    KeychainMigrator& m = mover();
    ASSERT_EQ(m.cloudDuplicateModels().size(), 1);
    // The cloud item is removed behind the mover's back, as another device would do.
    ASSERT_TRUE(keychainSetup::deleteFromKeychain(list.tokenKeychain(), *cloudTwin));

    // The delete still succeeds with no error, and the list drops the token. There is nothing
    // announced, since this delete removed nothing itself.
    EXPECT_TRUE(m.deleteDuplicate(m.cloudDuplicateModels().first(), keychains::cloud));
    EXPECT_FALSE(alert.activeError());
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(m.cloudTokensMigration().isEmpty());
}

TEST_F(KeychainMoverTest, BuiltOnAnotherThreadItPublishesItsFirstListsOnTheGuiThread)
{
    storeIn(true, u"One"_s, u"a"_s, secretA, 0);
    std::unique_ptr<KeychainMigrator> built;
    // The migrator is constructed inside a worker thread's function.
    QThread* const startup = QThread::create([&] { built = std::make_unique<KeychainMigrator>(moverParts()); });
    startup->start();
    ASSERT_TRUE(startup->wait(waitCeilingMs));
    delete startup;
    ASSERT_TRUE(built);
    // Once built, the object's thread affinity is the test thread, not the worker that constructed
    // it.
    EXPECT_EQ(built->thread(), QThread::currentThread());

    QThread* publishedOn = nullptr;
    // A direct connection runs the lambda on whichever thread emits listsChanged, so publishedOn
    // records where the lists were published.
    QObject::connect(
        built.get(), &KeychainMigrator::listsChanged, built.get(), [&] { publishedOn = QThread::currentThread(); },
        Qt::DirectConnection);
    QSignalSpy loaded(built.get(), &KeychainMigrator::tokensLoadedChanged);
    // The spy's wait runs the event loop until tokensLoadedChanged arrives, for at most
    // waitCeilingMs.
    ASSERT_TRUE(loaded.wait(waitCeilingMs));
    EXPECT_EQ(publishedOn, QThread::currentThread());
    EXPECT_EQ(issuers(built->cloudTokensMigration()), QStringList{u"One"_s});
}

} // namespace
