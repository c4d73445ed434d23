// The empty drop-down on a screen set by the headless platform: where the screen leaves room for the whole welcome
// page the drop-down shows it all, with no scroll bar to narrow it; where it does not, the drop-down stands as tall as
// the screen lets it and the page scrolls inside it to its last button.
#include "app/navigation/WelcomePage.h"
#include "app/shell/DropDownController.h"
#include "app/shell/DropDownWindow.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/Settled.h"
#include "tests/support/UserClick.h"
#include "tests/support/WaitUntil.h"

#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct KeychainRow
{
    ORVANE_ROW_NAME(KeychainRow)
    const char* name;
    bool cloud;
};

class EmptyDropDown : public ::testing::TestWithParam<KeychainRow>
{
};

TEST_P(EmptyDropDown, ShowsTheWholeWelcomeWhereTheScreenHasRoomAndScrollsItWhereNot)
{
    const KeychainRow& row = GetParam();
    RunningApp app(
        {.defaults = {{QStringLiteral("launchAsToolbar"), true}, {QStringLiteral("iCloudEnabled"), row.cloud}},
         .cloudAccount = row.cloud,
         .trayAvailable = true});
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = app.delegate().dropDownWindow();
    ASSERT_NE(dropDown, nullptr);
    WAIT_UNTIL(dropDown->isVisible() && dropDown->findChild<WelcomePage*>() != nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dropDown, waitCeilingMs));
    auto* area = dropDown->findChild<QScrollArea*>(QStringLiteral("dropDownEmptyScroll"));
    ASSERT_NE(area, nullptr);
    auto* page = dropDown->findChild<WelcomePage*>();
    QScrollBar* bar = area->verticalScrollBar();
    // The window has followed its content, and stands still.
    ASSERT_TRUE(settled(dropDown));

    const QRect screen = dropDown->screen()->availableGeometry();
    const bool room = dropDown->height() < dropDown->maximumHeight();
    SCOPED_TRACE(testing::Message() << "drop-down " << dropDown->width() << "×" << dropDown->height() << " (at most "
                                    << dropDown->maximumHeight() << ") on a screen " << screen.width() << "×"
                                    << screen.height() << ", page " << page->width() << "×" << page->height()
                                    << " in a view " << area->viewport()->height() << " high, bar up to "
                                    << bar->maximum());
    EXPECT_TRUE(screen.contains(dropDown->frameGeometry()));
    if (room) {
        EXPECT_FALSE(bar->isVisible()) << "a bar where the screen has room for the whole page";
        EXPECT_EQ(bar->maximum(), 0);
        EXPECT_EQ(page->width(), area->width()) << "the page as wide as the drop-down";
    } else {
        EXPECT_TRUE(bar->isVisible()) << "a page taller than the screen allows, with no bar to reach its end";
    }
    // Whole or scrolled to, every line of the page shows whole and every button takes its click.
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || !label->wordWrap())
            continue;
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
    }
    for (const char* name : {"welcomeAddToken", "welcomeImportTokens"}) {
        auto* button = page->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(scrollIntoView(button)) << name;
        EXPECT_TRUE(reachableAtCentre(button)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Keychains, EmptyDropDown,
                         ::testing::Values(KeychainRow{"Cloud", true}, KeychainRow{"Local", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
