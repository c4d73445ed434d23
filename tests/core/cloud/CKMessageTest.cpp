// The change message: its banner line, its record on the wire and what a received record yields.
#include "core/cloud/CKMessage.h"

#include "core/common/Corekin.h"
#include "platform/cloud/CKContainer.h"
#include "tests/support/FakeClock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct BannerCase
{
    ORVANE_ROW_NAME(BannerCase)
    const char* name;
    messageTypes type;
    qint64 count;
    const char* expected;
};

class BannerLineTest : public ::testing::TestWithParam<BannerCase>
{
};

TEST_P(BannerLineTest, ReceivedMessageReadsAsTheUserSeesIt)
{
    const BannerCase& c = GetParam();
    // The arguments are sender ID, device name, type, token text, count, an absent hashCheck and
    // the clock.
    CKMessage m(QStringLiteral("S"), QStringLiteral("Desk"), c.type, QStringLiteral("GitHub (me)"), c.count, {},
                Clock::system());
    // This outgoing text differs from the recomputed fallback "Sent a Message" in the case of its
    // M.
    EXPECT_EQ(m.notificationText, QStringLiteral("Sent a message")) << "outgoing text until recomputed";
    m.updateNotificationText();
    EXPECT_EQ(m.notificationText, QString::fromUtf8(c.expected));
}

// A count of exactly 1 names the token. Any other count, including 0 and -1, reads "<count>
// Tokens". Drop with count 1 reads "Reordered the list", and startup, reconnect and none give the
// fallback whatever the count.
constexpr BannerCase kBannerCases[] = {
    {"NewOne", messageTypes::new_, 1, "Added GitHub (me)"},
    {"NewTwo", messageTypes::new_, 2, "Added 2 Tokens"},
    {"EditOne", messageTypes::edit, 1, "Edited GitHub (me)"},
    {"DeleteOne", messageTypes::delete_, 1, "Deleted GitHub (me)"},
    {"DeleteNegative", messageTypes::delete_, -1, "Deleted -1 Tokens"},
    {"TestOne", messageTypes::test, 1, "Tested GitHub (me)"},
    {"DropOne", messageTypes::drop, 1, "Reordered the list"},
    {"DropFive", messageTypes::drop, 5, "Reordered 5 Tokens"},
    {"DropZero", messageTypes::drop, 0, "Reordered 0 Tokens"},
    {"Startup", messageTypes::startup, 1, "Sent a Message"},
    {"Reconnect", messageTypes::reconnect, 3, "Sent a Message"},
    {"None", messageTypes::none, 1, "Sent a Message"},
};
INSTANTIATE_TEST_SUITE_P(Banner, BannerLineTest, ::testing::ValuesIn(kBannerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessageTypesTest, OnlyTheExactRawTextsAreKnown)
{
    for (auto t : {messageTypes::none, messageTypes::startup, messageTypes::test, messageTypes::drop,
                   messageTypes::delete_, messageTypes::new_, messageTypes::edit, messageTypes::reconnect})
        EXPECT_EQ(messageTypesFromRawValue(rawValue(t)), t);
    EXPECT_EQ(rawValue(messageTypes::new_), QStringLiteral("new"));
    EXPECT_EQ(rawValue(messageTypes::delete_), QStringLiteral("delete"));
    // Matching is case-sensitive, and the empty string maps to no type.
    EXPECT_FALSE(messageTypesFromRawValue(QStringLiteral("New")));
    EXPECT_FALSE(messageTypesFromRawValue(QString()));
}

TEST(CKMessageRecordTest, RecordCarriesTheSevenKeysAndOmitsAnAbsentHash)
{
    const FakeClock clock;
    // The clock-only constructor gives the defaults checked below: sender "INIT", the startup type
    // and count 0.
    const CKMessage defaults(clock);
    // clock.now() is in seconds, so it is multiplied by 1000 to compare with the milliseconds.
    EXPECT_EQ(defaults.creationDate().toMSecsSinceEpoch(), qint64(clock.now() * 1000));
    EXPECT_EQ(defaults.senderID(), QStringLiteral("INIT"));
    EXPECT_EQ(defaults.senderOS(), Corekin::osName);
    EXPECT_EQ(defaults.type, messageTypes::startup);
    // The ID is a 36-character UUID string in upper case, which also becomes the record name.
    EXPECT_EQ(defaults.id().size(), 36);
    EXPECT_EQ(defaults.id(), defaults.id().toUpper());
    const CKRecord r1 = defaults.record();
    EXPECT_EQ(r1.recordType(), QStringLiteral("Messages"));
    EXPECT_EQ(r1.recordID().recordName, defaults.id());
    EXPECT_EQ(r1.recordID().zoneID, messageZoneID);
    // The clock-only message has an empty hashCheck, so the key is present with an empty string.
    EXPECT_EQ(r1.value(QStringLiteral("hashCheck")), QVariant(QString())) << "present and empty";
    EXPECT_EQ(r1.value(QStringLiteral("count")), QVariant(qint64(0)));

    const CKMessage noHash(QStringLiteral("S"), QStringLiteral("Desk"), messageTypes::new_, QStringLiteral("t"), 1, {},
                           Clock::system());
    // An absent hashCheck leaves the key out of the record, which keeps six of the seven keys.
    EXPECT_FALSE(noHash.record().value(QStringLiteral("hashCheck")).isValid());
    EXPECT_EQ(noHash.record().allKeys(),
              (QStringList{QStringLiteral("count"), QStringLiteral("deviceName"), QStringLiteral("senderID"),
                           QStringLiteral("senderOS"), QStringLiteral("text"), QStringLiteral("type")}));

    // Built afresh each time, equal each time.
    EXPECT_EQ(noHash.record().fields(), noHash.record().fields());
    // The record ID is the same on every call, so the ID belongs to the message and not to each
    // record built from it.
    EXPECT_EQ(noHash.record().recordID(), noHash.record().recordID());
}

TEST(CKMessageRecordTest, MessageSurvivesTheServerAndTakesItsCreationDate)
{
    QTemporaryDir dir;
    FakeClock clock;
    CKContainer container(dir.path(), clock);
    auto& db = container.privateCloudDatabase();
    // The zone must exist before records are saved into it; a falsy result means no error.
    ASSERT_FALSE(db.saveRecordZones({CKRecordZone{messageZoneID}}));
    const CKMessage sent(QStringLiteral("A-UUID"), QStringLiteral("Desk"), messageTypes::new_,
                         QStringLiteral("GitHub (me)"), 1, QStringLiteral("abc"), clock);
    ASSERT_FALSE(db.saveRecords({sent.record()}).error);

    const auto fetched = db.fetchRecords({sent.record().recordID()});
    const auto got = CKMessage::fromRecord(*fetched.perRecord.first().record, clock);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->id(), sent.id());
    // The clock was not advanced, so the stored date equals now.
    EXPECT_EQ(got->creationDate().toMSecsSinceEpoch(), qint64(clock.now() * 1000));
    EXPECT_EQ(got->senderID(), QStringLiteral("A-UUID"));
    EXPECT_EQ(got->senderOS(), Corekin::osName);
    EXPECT_EQ(got->deviceName(), QStringLiteral("Desk"));
    EXPECT_EQ(got->type, messageTypes::new_);
    EXPECT_EQ(got->count, 1);
    EXPECT_EQ(got->hashCheck, QStringLiteral("abc"));
    // On receipt the banner text is recomputed from type, count and token text.
    EXPECT_EQ(got->notificationText, QStringLiteral("Added GitHub (me)"));
}

// Builds the smallest record fromRecord accepts: four text keys set to "x", type "edit", count 1
// and no hashCheck.
CKRecord receivedRecord()
{
    CKRecord r(QStringLiteral("Messages"), CKRecordID{QStringLiteral("R"), messageZoneID});
    for (const char* key : {"senderID", "senderOS", "deviceName", "text"})
        r.setValue(QString::fromLatin1(key), QStringLiteral("x"));
    r.setValue(QStringLiteral("type"), QStringLiteral("edit"));
    r.setValue(QStringLiteral("count"), qint64(1));
    return r;
}

class MissingTextKeyTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(MissingTextKeyTest, RecordWithoutOrWithANonTextValueYieldsNoMessage)
{
    CKRecord missing = receivedRecord();
    // Setting an invalid QVariant leaves the key unset, so the record counts as missing it.
    missing.setValue(QString::fromLatin1(GetParam()), QVariant());
    EXPECT_FALSE(CKMessage::fromRecord(missing, Clock::system()));
    CKRecord wrongKind = receivedRecord();
    wrongKind.setValue(QString::fromLatin1(GetParam()), qint64(7));
    EXPECT_FALSE(CKMessage::fromRecord(wrongKind, Clock::system()));
}

// The five keys that must be present and hold text.
INSTANTIATE_TEST_SUITE_P(TextKeys, MissingTextKeyTest,
                         ::testing::Values("senderID", "senderOS", "deviceName", "type", "text"),
                         [](const auto& info) { return std::string(info.param); });

TEST(CKMessageReceiveTest, LenientFieldsFallBack)
{
    CKRecord r = receivedRecord();
    // Not an exact raw text, so it maps to messageTypes::none rather than failing the record.
    r.setValue(QStringLiteral("type"), QStringLiteral("Edit"));
    // A count given as text falls back to 0, and a non-text hashCheck becomes an absent hash.
    r.setValue(QStringLiteral("count"), QStringLiteral("1"));
    r.setValue(QStringLiteral("hashCheck"), qint64(5));
    const FakeClock clock;
    const auto m = CKMessage::fromRecord(r, clock);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->type, messageTypes::none);
    EXPECT_EQ(m->count, 0);
    EXPECT_FALSE(m->hashCheck);
    EXPECT_EQ(m->notificationText, QStringLiteral("Sent a Message"));
    // Never saved, so no server date: dated now.
    EXPECT_EQ(m->creationDate().toMSecsSinceEpoch(), qint64(clock.now() * 1000));
}

} // namespace
