// A page opens at its top, however far the page before it was scrolled: the main window at its least size, a page
// that scrolls wheeled to its end, then the next one opened by a sidebar click or by a link, as a user opens it.
#include "app/navigation/PageRouter.h"
#include "app/navigation/SidebarMenu.h"
#include "app/navigation/SidebarMenuItems.h"
#include "app/preferences/PreferencesView.h"
#include "app/preferences/PrefsPages.h"
#include "app/shell/MainWindow.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/ScrollingPane.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/Settled.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct PageStep
{
    ORVANE_ROW_NAME(PageStep)
    const char* name;
    sidebarMenuItems from;
    sidebarMenuItems to;
};

// The scroll areas of the pane on show that have more to show than their view.
QList<QAbstractScrollArea*> scrolling(const QWidget* router)
{
    QList<QAbstractScrollArea*> found;
    for (QAbstractScrollArea* area : router->findChildren<QAbstractScrollArea*>())
        if (area->isVisible() && area->verticalScrollBar()->maximum() > 0)
            found << area;
    return found;
}

// Where the areas of the page on show stand away from their top, by name.
QStringList awayFromTop(const QWidget* router)
{
    QStringList away;
    for (const QAbstractScrollArea* area : scrolling(router))
        if (area->verticalScrollBar()->value() != 0)
            away << QStringLiteral("%1 at %2 of %3")
                        .arg(area->objectName())
                        .arg(area->verticalScrollBar()->value())
                        .arg(area->verticalScrollBar()->maximum());
    return away;
}

class PageOpensAtTop : public ::testing::TestWithParam<PageStep>
{
};

TEST_P(PageOpensAtTop, AfterThePageBeforeWasScrolledToItsEnd)
{
    const PageStep& step = GetParam();
    RunningApp app({.localTokens = 2});
    MainWindow* main = app.mainWindow();
    WAIT_UNTIL(main && main->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, waitCeilingMs));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    main->resize(main->minimumSize());
    auto* router = main->findChild<PageRouter*>();
    ASSERT_NE(router, nullptr);

    ASSERT_TRUE(userOpenPage(app, step.from));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    WAIT_UNTIL(!scrolling(router).isEmpty());
    // Wheeled to the end of every area that scrolls, the innermost first, as the pointer over the page turns them.
    for (QAbstractScrollArea* area : scrolling(router))
        for (int notch = 0; notch < 200 && area->verticalScrollBar()->value() < area->verticalScrollBar()->maximum();
             ++notch)
            userpages::wheelNotch(area, 1);
    ASSERT_FALSE(awayFromTop(router).isEmpty()) << "the first page did not scroll";

    ASSERT_TRUE(userOpenPage(app, step.to));
    // Once the new page is laid out, and what its opening queued has run.
    WAIT_UNTIL(router->shownPage() == step.to && router->currentPageWidget() &&
               router->currentPageWidget()->isVisible());
    ASSERT_TRUE(settled(router));
    ASSERT_FALSE(scrolling(router).isEmpty()) << "the page opened fits whole, so it shows no top it could miss";
    EXPECT_EQ(awayFromTop(router), QStringList());
}

// Each pair a page that scrolls in the window's pane at the least size, then one that does too.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageOpensAtTop,
    ::testing::Values(PageStep{"AboutThenSendFeedback", sidebarMenuItems::about, sidebarMenuItems::sendFeedback},
                      PageStep{"SendFeedbackThenAbout", sidebarMenuItems::sendFeedback, sidebarMenuItems::about}),
    [](const ::testing::TestParamInfo<PageStep>& info) { return std::string(info.param.name); });

// Where the whole of `widget` lies inside what `pane` shows.
bool inView(const ScrollingPane* pane, const QWidget* widget)
{
    const QRect shown(widget->mapTo(pane->viewport(), QPoint()), widget->size());
    return pane->viewport()->rect().contains(shown);
}

// Preferences scrolls its bar with its page where the screen is too low for the window: a page picked in the bar once
// the user wheeled back up to it opens at its top, its bar and first group whole. Run only on a screen that low.
TEST(PreferencesPageOpensAtTop, AfterThePageBeforeWasScrolled)
{
    RunningApp app;
    ASSERT_TRUE(userOpenPrefsPage(app, prefsSwitcher::general));
    auto* view = RunningApp::find<PreferencesView>(QStringLiteral("preferencesView"));
    ASSERT_NE(view, nullptr);
    ScrollingPane* pane = ScrollingPane::around(*view);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(settled(pane));
    QScrollBar* bar = pane->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the screen holds the whole window: there is no top to miss";
    for (int notch = 0; notch < 200 && bar->value() < bar->maximum(); ++notch)
        userpages::wheelNotch(pane, 1);
    // Back up until the next page's button shows whole.
    const prefsSwitcher next = prefsSwitcher::token;
    auto* button = view->window()->findChild<QWidget*>(PrefsPages::buttonName(next));
    ASSERT_NE(button, nullptr);
    for (int notch = 0; notch < 200 && !inView(pane, button); ++notch)
        userpages::wheelNotch(pane, -1);
    ASSERT_TRUE(inView(pane, button));
    ASSERT_GT(bar->value(), 0) << "the button came into view only at the top";

    ASSERT_TRUE(userPickPrefsPage(view->window(), app.device().preferences(), next));
    WAIT_UNTIL(view->currentPage() && view->currentPage()->isVisible());
    ASSERT_TRUE(settled(pane));
    EXPECT_EQ(bar->value(), 0) << "of " << bar->maximum();
}

} // namespace
