// The change-message banner on a screen set by the headless platform, at the main window's default and least width: a
// line longer than the banner keeps the token's account whole and cuts its issuer, shown from its beginning as typed,
// with "…" inside the banner's rounded edge; the sender's name stays whole, and the whole line comes up under a
// resting pointer. Read from what the banner paints.
#include "app/navigation/PageRouter.h"
#include "app/shell/BannerController.h"
#include "app/shell/BannerView.h"
#include "core/cloud/CKMessage.h"
#include "platform/dispatch/Clock.h"
#include "platform/events/NotificationCenter.h"
#include "platform/events/NotificationNames.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/PaintedTexts.h"
#include "tests/support/UserHover.h"
#include "tests/support/WaitUntil.h"

#include <QLabel>
#include <QVariantAnimation>
#include <gtest/gtest.h>

namespace {

const QString kDevice = QStringLiteral("Linux");
// 138 characters, with an ampersand where a cut line still shows it.
const QString kIssuer = QStringLiteral("Smith & Wesson Extremely Long Issuer Name & Holding Company of International "
                                       "Authentication Services for Secure Two-Factor Tokens Limited.");

CKMessage addedOn(const QString& device, const QString& text)
{
    const CKMessage sent(QStringLiteral("C0000000-0000-4000-8000-00000000000C"), device, messageTypes::new_, text, 1,
                         std::nullopt, Clock::system());
    auto received = CKMessage::fromRecord(sent.record(), Clock::system());
    received->updateNotificationText();
    return *received;
}

BannerView* banner()
{
    return RunningApp::find<BannerView>(QStringLiteral("messageBanner"));
}

// The banner over the page, unfolded and across the page's width.
::testing::AssertionResult settled(PageRouter* router)
{
    BannerView* shown = banner();
    if (!shown)
        return ::testing::AssertionFailure() << "no banner";
    if (shown->height() != BannerController::minFrameHeight ||
        shown->findChild<QVariantAnimation*>()->state() == QAbstractAnimation::Running)
        return ::testing::AssertionFailure() << "still unfolding, at " << shown->height();
    if (shown->width() != router->width())
        return ::testing::AssertionFailure() << shown->width() << " wide on a page " << router->width() << " wide";
    return ::testing::AssertionSuccess();
}

// What the banner paints inside its rounded edge: the sender's name whole, and `line` whole or with the issuer cut
// with "…" before the whole `account`.
void expectFits(BannerView* shown, const QString& line, const QString& account)
{
    const QList<PaintedText> painted = paintedTexts(shown);
    ASSERT_EQ(painted.size(), 2) << "the name and the line";
    const qreal left = BannerView::sideMargin;
    const qreal right = shown->width() - BannerView::sideMargin;
    for (const PaintedText& text : painted) {
        EXPECT_GE(text.box.left(), left) << '"' << text.text.toStdString() << "\" starts left of the banner";
        EXPECT_LE(text.box.right(), right) << '"' << text.text.toStdString() << "\" is painted to " << text.box.right()
                                           << ", past the banner's edge at " << right;
    }
    EXPECT_EQ(painted.at(0).text, kDevice);
    const QString shownLine = painted.at(1).text;
    const QString ending = QStringLiteral(" (%1)").arg(account);
    ASSERT_TRUE(shownLine.endsWith(ending)) << '"' << shownLine.toStdString() << "\" cuts the account";
    const QString issuer = shownLine.chopped(ending.size());
    ASSERT_TRUE(issuer.endsWith(QChar(u'\u2026'))) << '"' << shownLine.toStdString() << "\" is cut without \"…\"";
    const QString kept = issuer.chopped(1);
    EXPECT_TRUE(line.startsWith(kept)) << '"' << kept.toStdString() << "\" is not the line's beginning as typed";
    EXPECT_TRUE(kept.contains(u'&')) << '"' << kept.toStdString() << "\" holds no \"&\"";
}

TEST(BannerOnTheScreen, ALineLongerThanTheBannerCutsTheIssuerInsideIt)
{
    RunningApp app({.defaults = {{QStringLiteral("iCloudEnabled"), true}}, .cloudAccount = true});
    MainWindow* window = app.mainWindow();
    ASSERT_NE(window, nullptr);
    WAIT_UNTIL(window->isVisible());
    auto* router = window->findChild<PageRouter*>();
    ASSERT_NE(router, nullptr);
    const QString account = QStringLiteral("alice");
    const QString line = QStringLiteral("Added %1 (%2)").arg(kIssuer, account);

    NotificationCenter::instance().post(
        Notification::tokenMessage,
        QVariant::fromValue(addedOn(kDevice, QStringLiteral("%1 (%2)").arg(kIssuer, account))));
    WAIT_UNTIL(settled(router));
    {
        SCOPED_TRACE(testing::Message() << "at the window's default width, a banner " << banner()->width() << " wide");
        ASSERT_NO_FATAL_FAILURE(expectFits(banner(), line, account));
    }
    window->resize(window->minimumSize());
    WAIT_UNTIL(window->width() == window->minimumWidth() && settled(router));
    {
        SCOPED_TRACE(testing::Message() << "at the window's least width, a banner " << banner()->width() << " wide");
        ASSERT_NO_FATAL_FAILURE(expectFits(banner(), line, account));
    }
    EXPECT_EQ(userTooltip(RunningApp::find<QLabel>(QStringLiteral("bannerText"))), line);
}

} // namespace
