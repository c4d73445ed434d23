// The device as the program assembles it, over throw-away folders: an import reaches the account's other devices as
// one change message.
#include "app/device/Device.h"
#include "core/cloud/CKMessage.h"
#include "core/cloud/iCloudNotifications.h"
#include "core/storage/TokenUIModel.h"
#include "framework/importexport/ImportExportUIModel.h"
#include "platform/cloud/CKContainer.h"
#include "platform/dispatch/Clock.h"
#include "tests/app/shell/OtherDevice.h"
#include "tests/messages/MigrationPayloads.h"
#include "tests/support/TempDevice.h"
#include "tests/support/ThrownBy.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

namespace {

// How many rows the import brings, whether the first of them, Globex (ann), replaces a stored token, and whether
// another device of the account stores the second one, Initech (bob), after the review showed it.
struct ImportCase
{
    ORVANE_ROW_NAME(ImportCase)
    const char* name;
    bool replacesStored;
    bool twoRows;
    bool secondStoredElsewhere;
    messageTypes type; // of this device's one message
    qint64 count;
    const char* text;
};

const char* const kDeskID = "A0000000-0000-4000-8000-00000000000A";

class AssembledDevice : public ::testing::TestWithParam<ImportCase>
{
};

// A batch reads the list and tells the account once, a replacement among its rows included; a single row's save
// announces itself, as a replacement when it is one. A batch that saves one token names it, as that token's own save
// would: a count of one reads as the verb and the text.
TEST_P(AssembledDevice, AnImportIsAnnouncedOnceWithItsCount)
{
    const ImportCase& row = GetParam();
    TempDevice folders;
    DeviceEnvironment environment;
    environment.configDir = folders.home();
    environment.dataDir = folders.home();
    environment.cloudAccountDir = folders.cloudAccount();
    environment.keyStore = KeychainKey::Policy::fileOnly;
    Device device(environment);
    device.configure(QString::fromLatin1(kDeskID), QStringLiteral("Desk"), true);
    device.registerForRemoteNotifications(QString::fromLatin1(kDeskID));
    device.refreshAccountStatus();
    WAIT_UNTIL(device.accountAnswered());
    ASSERT_TRUE(device.setUpNotifications());
    TokenUIModel& list = device.tokens();
    if (row.replacesStored) {
        // Silently, so that the account holds only the import's messages.
        list.saveToken(TokenModel::make(QStringLiteral("ann"), QStringLiteral("Globex"), tokenPeriods::standard,
                                        tokenDigits::standard, tokenAlgorithms::standard, 0,
                                        QStringLiteral("JBSWY3DPEHPK3PXP"), 1),
                       false, false, true);
    }

    using namespace MigrationPayloads;
    const Entry globex = entry("twenty bytes secret!", QStringLiteral("Globex"), QStringLiteral("ann"));
    const Entry initech = entry("another secret here", QStringLiteral("Initech"), QStringLiteral("bob"));
    ImportExportUIModel& model = device.importExport();
    ASSERT_TRUE(model.importScanned(
        QString::fromLatin1(url(row.twoRows ? payload({globex, initech}) : payload({globex})).toEncoded())));
    ASSERT_EQ(model.importConflictTokenList().size(), row.replacesStored ? 1 : 0);
    for (const QList<TokenModelPtr>& rows : {model.importTokenList(), model.importConflictTokenList()}) {
        for (const TokenModelPtr& token : rows)
            model.setSelected(token->id, true);
    }
    if (row.secondStoredElsewhere) {
        OtherDevice laptop(folders);
        const TokenModelPtr second = model.importTokenList().constLast();
        ASSERT_EQ(second->Issuer, QStringLiteral("Initech"));
        laptop.addToken(second->Issuer, second->Username, second->Secret);
        EXPECT_EQ(thrownBy([&] { model.importSelected(); }), OTPError::ImportPartial);
        EXPECT_EQ(model.alreadyStored(), QStringList{QStringLiteral("Initech (bob)")});
    } else {
        EXPECT_EQ(model.importSelected(), row.twoRows ? 2 : 1);
    }
    EXPECT_EQ(list.tokenList().size(), row.twoRows ? 2 : 1) << "the replaced token is listed still";
    iCloudNotifications::shared().waitUntilAllOperationsAreFinished();

    CKContainer account(*folders.cloudAccount(), Clock::system());
    QList<CKMessage> messages;
    for (const CKRecord& record :
         account.privateCloudDatabase()
             .perform(CKQuery{messageRecordType, CKPredicate::truePredicate(), {}}, messageZoneID, 0)
             .records) {
        const std::optional<CKMessage> message = CKMessage::fromRecord(record, Clock::system());
        ASSERT_TRUE(message.has_value());
        if (message->senderID() == QLatin1String(kDeskID))
            messages.append(*message);
    }
    ASSERT_EQ(messages.size(), 1) << "one message for the whole import";
    const CKMessage& message = messages.first();
    EXPECT_EQ(message.type, row.type);
    EXPECT_EQ(message.count, row.count);
    EXPECT_EQ(message.text, QString::fromLatin1(row.text));
    EXPECT_EQ(message.hashCheck, list.listHash());
}

INSTANTIATE_TEST_SUITE_P(
    Imports, AssembledDevice,
    ::testing::Values(ImportCase{"TwoNewTokens", false, true, false, messageTypes::new_, 2, ""},
                      ImportCase{"TwoWithAReplacement", true, true, false, messageTypes::new_, 2, ""},
                      ImportCase{"OneReplacement", true, false, false, messageTypes::edit, 1, "Globex (ann)"},
                      ImportCase{"OneNewToken", false, false, false, messageTypes::new_, 1, "Globex (ann)"},
                      ImportCase{"OneNewLeftOfTwo", false, true, true, messageTypes::new_, 1, "Globex (ann)"},
                      ImportCase{"OneReplacementLeftOfTwo", true, true, true, messageTypes::edit, 1, "Globex (ann)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
