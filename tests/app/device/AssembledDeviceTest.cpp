// The device as the program assembles it, over throw-away folders: a batch import reaches the account's other
// devices as one change message.
#include "app/device/Device.h"
#include "core/cloud/CKMessage.h"
#include "core/cloud/iCloudNotifications.h"
#include "framework/importexport/ImportExportUIModel.h"
#include "platform/cloud/CKContainer.h"
#include "platform/dispatch/Clock.h"
#include "tests/messages/MigrationPayloads.h"
#include "tests/support/TempDevice.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

namespace {

TEST(AssembledDevice, ABatchImportIsAnnouncedOnceWithItsCount)
{
    TempDevice folders;
    DeviceEnvironment environment;
    environment.configDir = folders.home();
    environment.dataDir = folders.home();
    environment.cloudAccountDir = folders.cloudAccount();
    environment.keyStore = KeychainKey::Policy::fileOnly;
    Device device(environment);
    device.configure(QStringLiteral("A0000000-0000-4000-8000-00000000000A"), QStringLiteral("Desk"), true);
    device.registerForRemoteNotifications(QStringLiteral("A0000000-0000-4000-8000-00000000000A"));
    device.refreshAccountStatus();
    WAIT_UNTIL(device.accountAnswered());
    ASSERT_TRUE(device.setUpNotifications());

    using namespace MigrationPayloads;
    ImportExportUIModel& model = device.importExport();
    ASSERT_TRUE(model.importScanned(QString::fromLatin1(
        url(payload({entry("twenty bytes secret!", QStringLiteral("Globex"), QStringLiteral("ann")),
                     entry("another secret here", QStringLiteral("Initech"), QStringLiteral("bob"))}))
            .toEncoded())));
    for (const TokenModelPtr& token : model.importTokenList())
        model.setSelected(token->id, true);
    EXPECT_EQ(model.importSelected(), 2);
    iCloudNotifications::shared().waitUntilAllOperationsAreFinished();

    CKContainer otherDevice(*folders.cloudAccount(), Clock::system());
    const QList<CKRecord> messages =
        otherDevice.privateCloudDatabase()
            .perform(CKQuery{messageRecordType, CKPredicate::truePredicate(), {}}, messageZoneID, 0)
            .records;
    ASSERT_EQ(messages.size(), 1) << "one message for the whole batch";
    const std::optional<CKMessage> message = CKMessage::fromRecord(messages.first(), Clock::system());
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->count, 2);
}

} // namespace
