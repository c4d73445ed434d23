// The private database against a real cloud.db: zones, subscriptions, records, queries and their errors.
#include "platform/cloud/CKContainer.h"
#include "platform/cloud/CKDatabase.h"
#include "platform/cloud/CloudStore.h"
#include "tests/platform/cloud/CloudTestSupport.h"
#include "tests/support/FakeClock.h"

#include <QFile>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>

namespace {

// Builds a "Messages" record in kZone with "type" set first; the values are applied after it, so a
// "type" entry in them would overwrite it.
CKRecord makeRecord(const QString& name, const QString& type, const QVariantMap& values = {})
{
    CKRecord r(QStringLiteral("Messages"), CKRecordID{name, kZone});
    r.setValue(QStringLiteral("type"), type);
    for (auto it = values.begin(); it != values.end(); ++it)
        r.setValue(it.key(), it.value());
    return r;
}

// Each test gets a fresh temporary folder and a fake clock, so record dates are exact and move
// only when advance() is called. Declaration order matters: dir and clock must exist before
// container is built, and db is a reference into container.
class CloudDatabaseTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    FakeClock clock;
    CKContainer container{dir.path(), clock};
    CKDatabase& db = container.privateCloudDatabase();

    // saveRecordZones returns an optional error, and an engaged one fails the test. An ASSERT
    // inside a helper returns only from the helper, so the calling test carries on after it.
    void saveZone() { ASSERT_FALSE(db.saveRecordZones({CKRecordZone{kZone}})); }
};

TEST_F(CloudDatabaseTest, MissingZoneIsAPartialZoneNotFound)
{
    // A zone that was never saved makes the fetch fail as a whole with partialFailure. It carries
    // exactly one per-item error, zoneNotFound, and no zones.
    auto fetched = db.fetchRecordZones({kZone});
    ASSERT_TRUE(fetched.error);
    EXPECT_EQ(fetched.error->code, CKErrorCode::partialFailure);
    ASSERT_EQ(fetched.error->partialErrorsByItemID.size(), 1);
    EXPECT_EQ(fetched.error->partialErrorsByItemID.first().code, CKErrorCode::zoneNotFound);
    EXPECT_TRUE(fetched.zonesByID.isEmpty());

    // Records cannot live in a zone that is not there.
    auto saved = db.saveRecords({makeRecord(QStringLiteral("A"), QStringLiteral("new"))});
    ASSERT_TRUE(saved.error);
    EXPECT_EQ(saved.error->partialErrorsByItemID.first().code, CKErrorCode::zoneNotFound);

    saveZone();
    // Once the zone is saved, the same fetch succeeds and zonesByID is keyed by the zone's name.
    fetched = db.fetchRecordZones({kZone});
    EXPECT_FALSE(fetched.error);
    EXPECT_TRUE(fetched.zonesByID.contains(kZone.zoneName));
}

TEST_F(CloudDatabaseTest, SubscriptionsAreFoundByIdAndReplacedBySavingTheSameId)
{
    saveZone();
    // Before any subscription is saved, the lookup reports unknownItem for the requested id.
    auto fetched = db.fetchSubscriptions({QStringLiteral("S")});
    ASSERT_TRUE(fetched.error);
    EXPECT_EQ(fetched.error->partialErrorsByItemID.first().code, CKErrorCode::unknownItem);

    CKQuerySubscription s{QStringLiteral("S"),
                          QStringLiteral("Messages"),
                          CKPredicate::truePredicate(),
                          CKQuerySubscriptionOptions::firesOnRecordCreation,
                          kZone,
                          true};
    ASSERT_FALSE(db.saveSubscriptions({s}));
    // Saving again under the same id "S" with another record type replaces the subscription; the
    // fetch below reads back "Other", not the first type.
    s.recordType = QStringLiteral("Other");
    ASSERT_FALSE(db.saveSubscriptions({s}));

    fetched = db.fetchSubscriptions({QStringLiteral("S")});
    ASSERT_FALSE(fetched.error);
    EXPECT_EQ(fetched.subscriptionsByID.value(QStringLiteral("S")).recordType, QStringLiteral("Other"));
    // The last initializer field of the subscription, true, is what comes back as
    // shouldSendContentAvailable.
    EXPECT_TRUE(fetched.subscriptionsByID.value(QStringLiteral("S")).shouldSendContentAvailable);
}

TEST_F(CloudDatabaseTest, SavingWritesOnlyChangedKeysAndKeepsTheCreationDate)
{
    saveZone();
    // created is read before the first save, and the clock moves 10 after it. The expected dates
    // are therefore created for the creation date and created + 10 for the modification date.
    const double created = clock.now();
    ASSERT_FALSE(db.saveRecords({makeRecord(QStringLiteral("A"), QStringLiteral("new"),
                                            {{QStringLiteral("text"), QStringLiteral("x")},
                                             {QStringLiteral("count"), qint64(1)}})})
                     .error);
    clock.advance(10);

    // A record made here with one key: the server's other keys stay.
    CKRecord partial(QStringLiteral("Messages"), CKRecordID{QStringLiteral("A"), kZone});
    // This record sets only "count". The test expects "type" and "text" from the first save to
    // remain, and count to go from 1 to 2.
    partial.setValue(QStringLiteral("count"), qint64(2));
    ASSERT_FALSE(db.saveRecords({partial}).error);

    const auto fetched = db.fetchRecords({CKRecordID{QStringLiteral("A"), kZone}});
    ASSERT_FALSE(fetched.error);
    const CKRecord& r = *fetched.perRecord.first().record;
    EXPECT_EQ(r.value(QStringLiteral("type")), QVariant(QStringLiteral("new")));
    EXPECT_EQ(r.value(QStringLiteral("text")), QVariant(QStringLiteral("x")));
    EXPECT_EQ(r.value(QStringLiteral("count")), QVariant(qint64(2)));
    // The creation date stays at the first save even though the record was written again ten
    // seconds later.
    EXPECT_EQ(r.creationDate(), created);
    EXPECT_EQ(r.modificationDate(), created + 10);
}

TEST_F(CloudDatabaseTest, ValuesKeepTheirKind)
{
    saveZone();
    // "3" is stored as a string and must come back as one, not as a number. 9007199254740993 is
    // 2^53 + 1, which a double cannot hold exactly, so equality shows the value kept its 64-bit
    // integer form.
    ASSERT_FALSE(db.saveRecords({makeRecord(QStringLiteral("A"), QStringLiteral("new"),
                                            {{QStringLiteral("count"), QStringLiteral("3")},
                                             {QStringLiteral("big"), qint64(9007199254740993LL)},
                                             {QStringLiteral("ratio"), 0.5}})})
                     .error);
    const auto r = *db.fetchRecords({CKRecordID{QStringLiteral("A"), kZone}}).perRecord.first().record;
    EXPECT_EQ(r.value(QStringLiteral("count")).typeId(), QMetaType::QString);
    EXPECT_EQ(r.value(QStringLiteral("big")), QVariant(qint64(9007199254740993LL)));
    EXPECT_EQ(r.value(QStringLiteral("ratio")).typeId(), QMetaType::Double);
}

TEST_F(CloudDatabaseTest, UnknownRecordFailsAloneAmongFound)
{
    saveZone();
    ASSERT_FALSE(db.saveRecords({makeRecord(QStringLiteral("A"), QStringLiteral("new"))}).error);
    const auto fetched =
        db.fetchRecords({CKRecordID{QStringLiteral("A"), kZone}, CKRecordID{QStringLiteral("B"), kZone}});
    // Results come one per requested id, in request order: "A" is found, and "B" alone carries
    // unknownItem. The fetch as a whole still reports partialFailure.
    ASSERT_EQ(fetched.perRecord.size(), 2);
    EXPECT_TRUE(fetched.perRecord.at(0).record);
    ASSERT_TRUE(fetched.perRecord.at(1).error);
    EXPECT_EQ(fetched.perRecord.at(1).error->code, CKErrorCode::unknownItem);
    ASSERT_TRUE(fetched.error);
    EXPECT_EQ(fetched.error->code, CKErrorCode::partialFailure);
}

TEST_F(CloudDatabaseTest, QueryFiltersSortsNewestFirstAndLimits)
{
    saveZone();
    const QStringList types{QStringLiteral("new"), QStringLiteral("edit"), QStringLiteral("startup"),
                            QStringLiteral("mystery")};
    // Records "0" to "3" get these types, with one second between saves, so a higher name has a
    // later creation date.
    for (int i = 0; i < types.size(); ++i) {
        ASSERT_FALSE(db.saveRecords({makeRecord(QString::number(i), types.at(i))}).error);
        clock.advance(1);
    }
    // Another record type in the same zone is never a result.
    CKRecord other(QStringLiteral("Other"), CKRecordID{QStringLiteral("o"), kZone});
    ASSERT_FALSE(db.saveRecords({other}).error);

    // The predicate drops "2" (type "startup"), and sorting on creationDate with false gives
    // newest first: 3, 1, 0. modificationDate is the second sort key and only orders records whose
    // creation dates are equal.
    CKQuery q{QStringLiteral("Messages"),
              CKPredicate::keyNotIn(QStringLiteral("type"), {QStringLiteral("startup")}),
              {{QStringLiteral("creationDate"), false}, {QStringLiteral("modificationDate"), false}}};
    // A limit of 0 returns every match; the limit of 1 below keeps only the newest, "3".
    auto all = db.perform(q, kZone, 0);
    ASSERT_FALSE(all.error);
    QStringList names;
    for (const auto& r : all.records)
        names << r.recordID().recordName;
    EXPECT_EQ(names, (QStringList{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("0")}));

    auto newest = db.perform(q, kZone, 1);
    ASSERT_EQ(newest.records.size(), 1);
    EXPECT_EQ(newest.records.first().recordID().recordName, QStringLiteral("3"));

    // Querying a zone that was never saved fails with zoneNotFound rather than returning nothing.
    EXPECT_EQ(db.perform(q, CKRecordZoneID{QStringLiteral("Gone")}, 1).error->code, CKErrorCode::zoneNotFound);
}

TEST_F(CloudDatabaseTest, InjectedFaultFailsTheOperationBeforeTheServerIsTouched)
{
    // The injector is asked before each operation. It returns an error only for saveZones, so
    // saveRecordZones fails with "down".
    db.setFaultInjector([](CKDatabase::Operation op) -> std::optional<CKError> {
        if (op == CKDatabase::Operation::saveZones)
            return CKError{CKErrorCode::serviceUnavailable, QStringLiteral("down"), {}};
        return std::nullopt;
    });
    EXPECT_EQ(db.saveRecordZones({CKRecordZone{kZone}})->code, CKErrorCode::serviceUnavailable);
    // The zone fetch is not matched by the injector, so it reaches the database, which still has
    // no zone.
    EXPECT_TRUE(db.fetchRecordZones({kZone}).error); // still missing
}

struct AccountCase
{
    ORVANE_ROW_NAME(AccountCase)
    const char* name;
    bool hasFolder;
    bool garbageFile;
    CKAccountStatus status;
    // 0 means the zone save is expected to succeed; otherwise this is the expected CKErrorCode.
    int operationError;
};

class AccountStatusTest : public ::testing::TestWithParam<AccountCase>
{
};

TEST_P(AccountStatusTest, StatusAndOperationsFollowTheAccountFolder)
{
    const AccountCase& c = GetParam();
    QTemporaryDir dir;
    if (c.garbageFile)
        writeUnreadableCloudDatabase(dir);
    FakeClock clock;
    // With no folder, the container is given nullopt, which the cases expect to mean noAccount.
    CKContainer container(c.hasFolder ? std::optional(dir.path()) : std::nullopt, clock);

    std::promise<CKAccountStatus> answer;
    // The status arrives through a callback. The promise lets the test wait for it whether it is
    // called at once or from another thread.
    container.accountStatus([&](CKAccountStatus s, std::optional<CKError>) { answer.set_value(s); });
    EXPECT_EQ(answer.get_future().get(), c.status);

    const auto error = container.privateCloudDatabase().saveRecordZones({CKRecordZone{kZone}});
    EXPECT_EQ(error ? error->code : 0, c.operationError);
}

// Three cases. A usable folder is available. No folder gives noAccount and notAuthenticated. A
// folder with an unreadable database gives temporarilyUnavailable and serviceUnavailable.
constexpr AccountCase kAccountCases[] = {
    {"Available", true, false, CKAccountStatus::available, 0},
    {"NoAccount", false, false, CKAccountStatus::noAccount, CKErrorCode::notAuthenticated},
    {"UnreadableDatabase", true, true, CKAccountStatus::temporarilyUnavailable, CKErrorCode::serviceUnavailable},
};
INSTANTIATE_TEST_SUITE_P(Accounts, AccountStatusTest, ::testing::ValuesIn(kAccountCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
