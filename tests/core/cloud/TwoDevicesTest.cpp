// Two devices of one account end to end: a list change on one reaches the other, which reloads until its list hash
// matches and announces the change. In one process with an injected clock, and in two processes.
#include "core/cloud/iCloudConnection.h"
#include "core/cloud/iCloudMessageQueue.h"
#include "core/cloud/iCloudNotifications.h"
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/storage/TokenUIModel.h"
#include "platform/cloud/CKContainer.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/events/NotificationCenter.h"
#include "platform/keychain/Keychain.h"
#include "tests/platform/cloud/CloudTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TempDevice.h"
#include "tests/support/WaitCeiling.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <iostream>

namespace {

// One device: its profile's keychain, root object, container, transport, receiving queue and token list, joined as
// at launch.
class Device
{
public:
    // Fields are built in their declaration order, not the order of this list, so each object
    // handed on already exists. The keychain, root and alert reach the list, the list's reload and
    // hash reach the queue through the lambdas, and the container, defaults, connection and queue
    // reach the transport. Moving a field above one it uses would pass an unbuilt object.
    Device(const QString& home, const QString& account, const QString& installationID, const QString& appUUID,
           const QString& deviceName, Clock& serverClock, Clock& queueClock)
        : keychain(home, account, KeychainKey::Policy::fileOnly), container(account, serverClock),
          defaults(home + QStringLiteral("/defaults.json")), connection(container),
          list({KeychainWrapper(keychain), root, alert, serverClock}),
          queue({[this] { list.loadTokens(); }, [this] { return list.listHash(); }}, root, queueClock),
          transport(container.privateCloudDatabase(), defaults, connection, queue, serverClock)
    {
        // The account-status wait is a non-fatal check: a device whose status never arrives is
        // still set up and loaded, and the failure shows only in the report.
        root.configure(appUUID, deviceName, true);
        list.setChangeMessageSender(transport.changeMessageSender());
        transport.registerForRemoteNotifications(container, installationID);
        EXPECT_TRUE(waitUntil([this] { return connection.accountStatus().has_value(); }));
        transport.setUp();
        list.loadTokens();
    }

    Keychain keychain;
    Corekin root;
    NativeAlert alert;
    CKContainer container;
    UserDefaults defaults;
    iCloudConnection connection;
    TokenUIModel list;
    iCloudMessageQueue queue;
    iCloudNotifications transport;
};

// Each is the device's app UUID in root.configure; B's banners must carry A's as their sender ID.
const QString deviceAID = QStringLiteral("A0000000-0000-4000-8000-00000000000A");
const QString deviceBID = QStringLiteral("B0000000-0000-4000-8000-00000000000B");

// Takes the issuer before the user, while TokenModel::make takes the user first; period, digits
// and algorithm are the standard ones.
TokenModelPtr makeToken(const QString& issuer, const QString& user, const QString& secret)
{
    return TokenModel::make(user, issuer, tokenPeriods::standard, tokenDigits::standard, tokenAlgorithms::standard, 0,
                            secret, 1);
}

// The changes a user makes on device A, each with the banner device B shows for it.
enum class Change { add, edit, remove, reorder };

struct ChangeCase
{
    ORVANE_ROW_NAME(ChangeCase)
    const char* name;
    Change change;
    const char* banner;
};

// Each row's banner is the exact text B must show. The edit saves the token under the issuer
// GitHub Inc, yet its banner names GitHub; the delete that follows it in the two-process test
// names GitHub Inc.
constexpr ChangeCase kChanges[] = {
    {"Add", Change::add, "Added Bank (carol)"},
    {"Edit", Change::edit, "Edited GitHub (alice)"},
    {"Delete", Change::remove, "Deleted GitHub (alice)"},
    {"Reorder", Change::reorder, "Reordered the list"},
};

// Deletes only the first token, in list order, whose issuer matches exactly, and does nothing if
// none does.
void deleteIssuer(TokenUIModel& list, const QString& issuer)
{
    for (const QUuid& id : list.tokenListIds())
        if (list.tokenList().value(id)->Issuer == issuer) {
            list.deleteToken(id);
            return;
        }
}

// Makes the change on `list`, which already holds GitHub (alice) and Mail (bob).
void makeChange(TokenUIModel& list, Change change)
{
    switch (change) {
    case Change::add:
        list.saveToken(makeToken(QStringLiteral("Bank"), QStringLiteral("carol"), QStringLiteral("JBSWY3DPEHPK3PXQ")));
        break;
    // Same user and secret as the seeded GitHub (alice), under the issuer GitHub Inc.
    case Change::edit: {
        auto edited =
            makeToken(QStringLiteral("GitHub Inc"), QStringLiteral("alice"), QStringLiteral("GEZDGNBVGY3TQOJQ"));
        list.saveToken(edited, true);
        break;
    }
    case Change::remove:
        deleteIssuer(list, QStringLiteral("GitHub"));
        break;
    // With the two seeded tokens, reversing always gives a new order, so the list hash changes as
    // the test requires; the ids are set before saveOrder stores them.
    case Change::reorder: {
        QList<QUuid> ids = list.tokenListIds();
        std::reverse(ids.begin(), ids.end());
        list.setTokenListIds(ids);
        list.saveOrder();
        break;
    }
    }
}

// Two saves in quick succession, for which B must show one banner that names only the later, Mail
// (bob).
void seed(TokenUIModel& list)
{
    list.saveToken(makeToken(QStringLiteral("GitHub"), QStringLiteral("alice"), QStringLiteral("GEZDGNBVGY3TQOJQ")));
    list.saveToken(makeToken(QStringLiteral("Mail"), QStringLiteral("bob"), QStringLiteral("MFRGGZDFMZTWQ2LK")));
}

class TwoDevicesTest : public ::testing::TestWithParam<ChangeCase>
{
protected:
    TwoDevicesTest()
    {
        // Registered in the constructor body, after both devices are built, so banners from their
        // set-up are not caught; posts whose payload is not a CKMessage are ignored.
        NotificationCenter::instance().observe(Notification::tokenMessage, &context, [this](const QVariant& v) {
            if (v.canConvert<CKMessage>())
                banners.push_back(v.value<CKMessage>());
        });
    }

    // Lets device B notice the push, fetch the record and run its merge delay and hash check.
    void deliverToB()
    {
        // A's operations finish first so its message is on the server before one poll interval
        // lets B look; B must then hold a message, or the helper stops at once.
        a.transport.waitUntilAllOperationsAreFinished(); // A's message is on the server
        tick(CKContainer::pollInterval);
        ASSERT_TRUE(waitUntil([this] { return b.queue.message().has_value(); }));
        // Up to 40 ticks of half a second, 20 s of fake time, cover the merge delay and hash
        // polls. Because seen counts the banners already checked, exactly one new banner must be
        // there when the loop stops.
        for (int i = 0; i < 40 && banners.size() == seen; ++i)
            tick(0.5);
        // A fatal failure here leaves only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_EQ(banners.size(), seen + 1);
        ++seen;
    }

    // Moves time on, letting B's looks, record fetches and the main-thread work after them finish first.
    void tick(double seconds)
    {
        // The clock moves once; the settling then runs twice, so work set going by the first
        // main-queue drain also gets its looks, fetches and drain before tick returns.
        clock.advance(seconds);
        for (int i = 0; i < 2; ++i) {
            settleLooks({&a.container, &b.container});
            b.transport.waitUntilAllOperationsAreFinished();
            drainMainQueue();
        }
    }

    // Declared before the profiles and devices that are given it, so it is built before and
    // destroyed after them; both devices use it for server and queue alike.
    FakeClock clock;
    TempDevice profileA;
    TempDevice profileB{profileA, 0};
    Device a{
        profileA.home(), profileA.cloud(), QStringLiteral("device-A"), deviceAID, QStringLiteral("Desk"), clock, clock};
    Device b{profileB.home(),
             profileB.cloud(),
             QStringLiteral("device-B"),
             deviceBID,
             QStringLiteral("Laptop"),
             clock,
             clock};
    QObject context;
    std::vector<CKMessage> banners;
    size_t seen = 0;
};

TEST_P(TwoDevicesTest, ChangeOnOneDeviceIsAnnouncedOnTheOtherOnceItsListMatches)
{
    seed(a.list);
    ASSERT_NO_FATAL_FAILURE(deliverToB());
    EXPECT_EQ(banners.back().notificationText, QStringLiteral("Added Mail (bob)")) << "two quick adds merge into one";

    // B's hash after the seed; requiring A's hash to differ from it checks that each row really
    // changes the list before B is asked to catch up.
    const QString before = b.list.listHash();
    makeChange(a.list, GetParam().change);
    ASSERT_NE(a.list.listHash(), before);
    ASSERT_NO_FATAL_FAILURE(deliverToB());

    const CKMessage& m = banners.back();
    EXPECT_EQ(m.notificationText, QString::fromUtf8(GetParam().banner));
    EXPECT_EQ(m.senderID(), deviceAID);
    EXPECT_EQ(m.hashCheck, a.list.listHash());
    EXPECT_EQ(b.list.listHash(), a.list.listHash()) << "B announced after its list caught up";
}

// Rows are named after their name field, giving tests such as Changes/TwoDevicesTest.Edit.
INSTANTIATE_TEST_SUITE_P(Changes, TwoDevicesTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// Device B in its own process: the test binary started again with this variable set.
const char* const kDeviceBFlag = "ORVANE_TEST_DEVICE_B";

TEST(TwoProcessesTest, DeviceB)
{
    // Without the variable this test skips, so a normal run executes it only when DeviceA starts
    // the binary again with the variable set.
    if (!qEnvironmentVariableIsSet(kDeviceBFlag))
        GTEST_SKIP() << "runs only as the second process of TwoProcessesTest.DeviceA";
    FakeClock queueClock; // the merge delay and hash polls; pushes and record ages run on real time
    TempDevice profile(false);
    // The account comes from DeviceA's environment, so both processes share one cloud account.
    const QString account = qEnvironmentVariable("ORVANE_TEST_ACCOUNT");
    Device b(profile.home(), account, QStringLiteral("device-B"), deviceBID, QStringLiteral("Laptop"), Clock::system(),
             queueClock);
    std::vector<CKMessage> banners;
    QObject context;
    NotificationCenter::instance().observe(Notification::tokenMessage, &context, [&](const QVariant& v) {
        if (v.canConvert<CKMessage>())
            banners.push_back(v.value<CKMessage>());
    });
    // Printed only once B is built and listening; DeviceA waits for this line before making any
    // change, so no change comes too early.
    std::cout << "READY" << std::endl;
    const int expected = qEnvironmentVariableIntValue("ORVANE_TEST_MESSAGES");
    // For each expected message, wait until the queue holds one, then advance the fake queue clock
    // in half seconds, at most 40 steps, until its banner appears.
    for (int n = 0; n < expected; ++n) {
        ASSERT_TRUE(waitUntil([&] { return b.queue.message().has_value(); })) << "message " << n;
        for (int i = 0; i < 40 && int(banners.size()) == n; ++i) {
            queueClock.advance(0.5);
            drainMainQueue();
        }
        ASSERT_EQ(int(banners.size()), n + 1);
        // MATCHED means B's list already had the hash the message carried when the banner was
        // read; DeviceA requires it for every banner.
        const bool matched = banners.back().hashCheck == b.list.listHash();
        std::cout << "BANNER " << banners.back().notificationText.toStdString() << (matched ? " MATCHED" : " DIFFERENT")
                  << std::endl;
    }
}

TEST(TwoProcessesTest, DeviceA)
{
    if (qEnvironmentVariableIsSet(kDeviceBFlag))
        GTEST_SKIP();
    TempDevice profile;
    Device a(profile.home(), profile.cloud(), QStringLiteral("device-A"), deviceAID, QStringLiteral("Desk"),
             Clock::system(), Clock::system());

    // Banners in the order the changes below are made; the edit renames GitHub to GitHub Inc, so
    // the final delete names the new issuer.
    const QStringList expected{QStringLiteral("Added GitHub (alice)"), QStringLiteral("Added Mail (bob)"),
                               QStringLiteral("Added Bank (carol)"),   QStringLiteral("Edited GitHub (alice)"),
                               QStringLiteral("Reordered the list"),   QStringLiteral("Deleted GitHub Inc (alice)")};
    QProcess deviceB;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kDeviceBFlag), QStringLiteral("1"));
    env.insert(QStringLiteral("ORVANE_TEST_ACCOUNT"), profile.cloud());
    env.insert(QStringLiteral("ORVANE_TEST_MESSAGES"), QString::number(expected.size()));
    deviceB.setProcessEnvironment(env);
    // B's stderr passes straight through; only its stdout is read, for the READY and BANNER lines.
    deviceB.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    deviceB.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TwoProcessesTest.DeviceB")});
    ASSERT_TRUE(deviceB.waitForStarted());

    QStringList lines;
    // Reads only whole lines. Lines gather for the whole test, so a line counts once it has been
    // seen, however long ago.
    auto readLines = [&] {
        while (deviceB.canReadLine())
            lines << QString::fromUtf8(deviceB.readLine()).trimmed();
    };
    // Polls with 10 ms reads until the line shows up or B has exited; the result is true only if
    // the line was seen.
    auto waitForLine = [&](const QString& line) {
        return waitUntil([&] {
                   deviceB.waitForReadyRead(10);
                   readLines();
                   return lines.contains(line) || deviceB.state() == QProcess::NotRunning;
               }) &&
               lines.contains(line);
    };
    ASSERT_TRUE(waitForLine(QStringLiteral("READY"))) << lines.join(u'\n').toStdString();

    std::vector<std::function<void()>> changes{
        [&] {
            a.list.saveToken(
                makeToken(QStringLiteral("GitHub"), QStringLiteral("alice"), QStringLiteral("GEZDGNBVGY3TQOJQ")));
        },
        [&] {
            a.list.saveToken(
                makeToken(QStringLiteral("Mail"), QStringLiteral("bob"), QStringLiteral("MFRGGZDFMZTWQ2LK")));
        },
        [&] { makeChange(a.list, Change::add); },
        [&] { makeChange(a.list, Change::edit); },
        [&] { makeChange(a.list, Change::reorder); },
        [&] { deleteIssuer(a.list, QStringLiteral("GitHub Inc")); },
    };
    // Each change waits for its banner before the next is made, so each reaches B on its own; a
    // missed banner is reported, but the remaining changes still run.
    for (size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        EXPECT_TRUE(waitForLine(QStringLiteral("BANNER ") + expected.at(int(i)) + QStringLiteral(" MATCHED")))
            << lines.join(u'\n').toStdString();
    }
    ASSERT_TRUE(deviceB.waitForFinished(waitCeilingMs));
    // B exits after its expected count of banners; a non-zero code means one of its assertions
    // failed.
    EXPECT_EQ(deviceB.exitCode(), 0) << lines.join(u'\n').toStdString();
}

} // namespace
