// The change-message banner on the main window, in the program as it is assembled: another device's change reaches
// it through the account, the preferences' test message shows it for three seconds, and its own box hides later ones.
#include "app/navigation/PageRouter.h"
#include "app/shell/BannerView.h"
#include "core/cloud/iCloudConnection.h"
#include "core/cloud/iCloudMessageQueue.h"
#include "core/cloud/iCloudNotifications.h"
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/storage/KeychainWrapper.h"
#include "core/storage/TokenUIModel.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/KitButton.h"
#include "platform/cloud/CKContainer.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/events/NotificationCenter.h"
#include "platform/events/NotificationNames.h"
#include "tests/app/shell/OtherDevice.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/WaitUntil.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>

namespace {

QJsonObject onTheCloud(QJsonObject more = {})
{
    more.insert(QStringLiteral("iCloudEnabled"), true);
    return more;
}

CKMessage messageFrom(const QString& os, const QString& device, const QString& issuer)
{
    CKMessage message(QStringLiteral("C0000000-0000-4000-8000-00000000000C"), device, messageTypes::new_, issuer, 1,
                      std::nullopt, Clock::system());
    CKRecord record = message.record();
    record.setValue(QStringLiteral("senderOS"), os);
    auto received = CKMessage::fromRecord(record, Clock::system());
    received->updateNotificationText();
    return *received;
}

BannerView* banner()
{
    return RunningApp::find<BannerView>(QStringLiteral("messageBanner"));
}

// The pointer moved through the window to its foot, off `widget` and not across it.
void pointerAway(QWidget* widget)
{
    QWidget* window = widget->window();
    const QPoint foot(window->width() / 2, window->height() - 2);
    ASSERT_FALSE(widget->rect().contains(widget->mapFrom(window, foot)));
    QTest::mouseMove(window->windowHandle(), foot);
}

// The pointer moved through the window onto the middle of `widget`, or off it to the foot of the window. It comes from
// the other place, as a pointer travels: a move to where an earlier case of the process left it would be no move.
void hover(QWidget* widget, bool inside)
{
    QWidget* window = widget->window();
    const QPoint middle = widget->mapTo(window, widget->rect().center());
    if (inside) {
        ASSERT_NO_FATAL_FAILURE(pointerAway(widget));
    }
    QTest::mouseMove(window->windowHandle(), middle);
    if (!inside) {
        ASSERT_NO_FATAL_FAILURE(pointerAway(widget));
    }
}

TEST(MessageBanner, AChangeOnAnotherDeviceOfTheAccountShowsOverThePage)
{
    RunningApp app({onTheCloud(), true});
    // The start-up page has joined the account's messages when it moves on.
    ASSERT_TRUE(QTest::qWaitFor([] { return SidebarMenu::shared().selectedMenu() != sidebarMenuItems::loading; },
                                waitCeilingMs));
    OtherDevice laptop(app.profile());
    laptop.addToken(QStringLiteral("Bank"), QStringLiteral("carol"), QStringLiteral("JBSWY3DPEHPK3PXQ"));

    // Pushed, merged for a quiet spell, then announced once this device's list has caught up.
    ASSERT_TRUE(QTest::qWaitFor([] { return banner() != nullptr; }, 15000 + waitCeilingMs))
        << "no banner for the laptop's change";
    EXPECT_EQ(banner()->deviceName(), QStringLiteral("Laptop"));
    EXPECT_EQ(banner()->text(), QStringLiteral("Added Bank (carol)"));
    EXPECT_EQ(banner()->symbol(), QStringLiteral("display"));
    EXPECT_EQ(app.device().tokens().tokenListIds().size(), 1) << "the list shows the laptop's token too";
    auto* router = app.mainWindow()->findChild<PageRouter*>();
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(banner()->parentWidget(), router);
    EXPECT_EQ(banner()->geometry().top(), 0) << "over the top edge of the page";
    EXPECT_EQ(banner()->width(), router->width());
}

TEST(MessageBanner, GrowsWithItsBoxUnderThePointerAndTheBoxHidesLaterMessages)
{
    RunningApp app({onTheCloud(), true});
    NotificationCenter::instance().post(
        Notification::tokenMessage,
        QVariant::fromValue(messageFrom(QStringLiteral("iOS"), QStringLiteral("Phone"), QStringLiteral("Mail (bob)"))));
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(banner()->deviceName(), QStringLiteral("Phone"));
    EXPECT_EQ(banner()->text(), QStringLiteral("Added Mail (bob)"));
    EXPECT_EQ(banner()->symbol(), QStringLiteral("ipad"));
    WAIT_UNTIL(banner()->height() == BannerController::minFrameHeight);
    EXPECT_EQ(RunningApp::find<QCheckBox>(QStringLiteral("bannerHideNotifications")), nullptr);

    ASSERT_NO_FATAL_FAILURE(hover(banner(), true));
    WAIT_UNTIL(banner()->height() == BannerController::maxFrameHeight);
    QCheckBox* box = nullptr;
    WAIT_UNTIL((box = RunningApp::find<QCheckBox>(QStringLiteral("bannerHideNotifications"))));
    EXPECT_EQ(box->text(), QStringLiteral("Don't display notifications"));
    ASSERT_TRUE(userClick(box));
    EXPECT_TRUE(app.device().preferences().hideNotifications());
    EXPECT_TRUE(UserDefaults(app.profile().home() + QStringLiteral("/defaults.json"))
                    .boolValue(QStringLiteral("hideNotifications")))
        << "saved at once";
    EXPECT_NE(banner(), nullptr) << "the banner on show stays";

    ASSERT_NO_FATAL_FAILURE(hover(banner(), false));
    WAIT_UNTIL(banner() == nullptr);
    NotificationCenter::instance().post(Notification::tokenMessage,
                                        QVariant::fromValue(messageFrom(QStringLiteral("Linux"), QStringLiteral("Desk"),
                                                                        QStringLiteral("Bank (carol)"))));
    EXPECT_EQ(banner(), nullptr) << "hidden notifications raise no banner";
}

TEST(MessageBanner, AClickOnItClosesIt)
{
    RunningApp app({onTheCloud(), true});
    NotificationCenter::instance().post(
        Notification::tokenMessage,
        QVariant::fromValue(messageFrom(QStringLiteral("watchOS"), QStringLiteral("Watch"), QStringLiteral("X (y)"))));
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(banner()->symbol(), QStringLiteral("applewatch.watchface"));
    // Unfolded, as a user sees it before reaching for it.
    WAIT_UNTIL(banner()->height() > 0 &&
               banner()->findChild<QVariantAnimation*>()->state() != QAbstractAnimation::Running);
    // The pointer reaches for it from elsewhere without crossing it (crossing it would close it on leaving, and one
    // that stood still where it came up was never seen entering), onto its message: the box that shows under the
    // pointer takes a click of its own.
    ASSERT_NO_FATAL_FAILURE(pointerAway(banner()));
    ASSERT_TRUE(userClick(RunningApp::find<QLabel>(QStringLiteral("bannerText"))));
    EXPECT_FALSE(app.device().preferences().hideNotifications());
    // Folded away and gone: hidden when the fold ends, deleted on the event loop's next turn.
    WAIT_UNTIL(app.mainWindow()->findChild<BannerView*>() == nullptr);
}

TEST(MessageBanner, TheTestNotificationShowsForThreeSecondsEvenWhenNotificationsAreHidden)
{
    RunningApp app({onTheCloud({{QStringLiteral("hideNotifications"), true},
                                {QStringLiteral("displayName"), QStringLiteral("Office PC")}}),
                    true});
    ASSERT_TRUE(userOpenPrefsPage(app, prefsSwitcher::messages));
    auto* test = RunningApp::find<KitButton>(QStringLiteral("testNotificationButton"));
    ASSERT_NE(test, nullptr);
    QElapsedTimer shown;
    ASSERT_TRUE(userClick(test));
    shown.start();

    ASSERT_NE(banner(), nullptr);
    EXPECT_TRUE(app.mainWindow()->isVisible());
    EXPECT_EQ(banner()->deviceName(), QStringLiteral("Office PC"));
    EXPECT_EQ(banner()->text(), QStringLiteral("Reordered the list"));
    ASSERT_TRUE(QTest::qWaitFor([] { return banner() == nullptr; }, waitCeilingMs));
    EXPECT_GE(shown.elapsed(), 3000);
    EXPECT_LT(shown.elapsed(), 6000) << "the preview's own three seconds, not a received message's six";
}

} // namespace
