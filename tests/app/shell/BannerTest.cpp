// The message banner's life with a fake clock.
#include "app/shell/BannerController.h"
#include "app/shell/NotificationSheet.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with the sheet showing a message for 6 seconds and the banner told it has
// appeared, so the countdown runs from clock time zero of the fixture.
class Banner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sheet.show(CKMessage(), 6.0);
        banner.appeared();
    }

    FakeClock clock;
    NotificationSheet sheet;
    // Declared after clock and sheet because members are built in declaration order and the banner
    // is constructed from both.
    BannerController banner{sheet, clock};
};

TEST_F(Banner, ClosesWhenTheTimeIsUp)
{
    EXPECT_EQ(banner.frameHeight(), BannerController::minFrameHeight);
    clock.advance(5.9);
    EXPECT_TRUE(sheet.isShowingMessage());
    // 5.9 + 0.1 reaches the 6.0 s given in SetUp: the message is still up at 5.9 s and gone
    // exactly at 6.0 s, and the frame height falls to 0.
    clock.advance(0.1);
    EXPECT_FALSE(sheet.isShowingMessage());
    EXPECT_EQ(banner.frameHeight(), 0);
}

TEST_F(Banner, StaysWhileThePointerRestsThenClosesWhenItLeaves)
{
    banner.setHovering(true);
    EXPECT_EQ(banner.frameHeight(), BannerController::maxFrameHeight);
    EXPECT_TRUE(banner.showsCheckbox());
    clock.advance(10);
    EXPECT_TRUE(sheet.isShowingMessage());
    banner.setHovering(false);
    EXPECT_FALSE(sheet.isShowingMessage());
}

// The first click on a banner the pointer is not over expands it as if hovered; the second click
// closes the message.
TEST_F(Banner, AClickOnItClosesAMissedPointerExpandsIt)
{
    banner.clicked();
    EXPECT_TRUE(banner.hovering());
    EXPECT_EQ(banner.frameHeight(), BannerController::maxFrameHeight);
    banner.clicked();
    EXPECT_FALSE(sheet.isShowingMessage());
}

TEST(BannerDuration, ThePreviewUsesItsOwnDuration)
{
    FakeClock clock;
    NotificationSheet sheet;
    sheet.show(CKMessage(), 3.0);
    BannerController banner(sheet, clock);
    banner.appeared();
    clock.advance(3.0);
    EXPECT_FALSE(sheet.isShowingMessage());
}

TEST(BannerSymbol, PerSenderPlatform)
{
    EXPECT_EQ(BannerController::symbolFor(QStringLiteral("iOS")), QStringLiteral("ipad"));
    EXPECT_EQ(BannerController::symbolFor(QStringLiteral("watchOS")), QStringLiteral("applewatch.watchface"));
    // Every name other than "iOS" and "watchOS" that is checked here, the empty one included, maps
    // to "display".
    for (const char* other : {"macOS", "Linux", ""})
        EXPECT_EQ(BannerController::symbolFor(QString::fromLatin1(other)), QStringLiteral("display"));
}

} // namespace
