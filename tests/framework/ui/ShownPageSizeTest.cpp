// A followed stack asks for the least size of the page on show alone, whichever that is, a page added after it was
// followed too: the pages out of sight, one wide and one tall, would otherwise make every page as wide and as tall.
#include "framework/ui/ShownPageSize.h"

#include "tests/support/UserPick.h"
#include "tests/support/WaitCeiling.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A page that needs `least` for its content, as a page's labels and buttons make it need room.
QWidget* pageNeeding(QSize least)
{
    auto* page = new QWidget;
    auto* content = new QWidget(page);
    content->setMinimumSize(least);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return page;
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

const QSize small(120, 80);
const QSize wide(900, 80);
const QSize tall(120, 700);

struct ShownRow
{
    ORVANE_ROW_NAME(ShownRow)
    const char* name;
    int shown;
};

class ShownPageSizeOfAStack : public ::testing::TestWithParam<ShownRow>
{
};

TEST_P(ShownPageSizeOfAStack, AsksForThePageOnShowAlone)
{
    QStackedWidget stack;
    stack.addWidget(pageNeeding(small));
    stack.addWidget(pageNeeding(wide));
    ShownPageSize::follow(stack);
    stack.addWidget(pageNeeding(tall));
    stack.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stack, waitCeilingMs));

    stack.setCurrentIndex(GetParam().shown);
    // The page added last is placed once the stack has laid it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(sizeText(stack.minimumSizeHint()), sizeText(stack.currentWidget()->minimumSizeHint()));
}

INSTANTIATE_TEST_SUITE_P(Pages, ShownPageSizeOfAStack,
                         ::testing::Values(ShownRow{"Small", 0}, ShownRow{"Wide", 1}, ShownRow{"TallAddedLater", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tab widget's own stack, its tabs clicked: the small tab leaves the window neither as wide as the wide tab nor as
// tall as the tall one.
TEST(ShownPageSizeOfTabs, FollowsTheTabClicked)
{
    QWidget window;
    auto* tabs = new QTabWidget(&window);
    tabs->addTab(pageNeeding(small), QStringLiteral("Small"));
    tabs->addTab(pageNeeding(wide), QStringLiteral("Wide"));
    tabs->addTab(pageNeeding(tall), QStringLiteral("Tall"));
    ShownPageSize::follow(*tabs);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(tabs);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, waitCeilingMs));

    QSize least[3];
    for (const int tab : {1, 2, 0}) {
        ASSERT_TRUE(userPickTab(tabs, tab));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        least[tab] = window.minimumSizeHint();
    }
    EXPECT_LT(least[0].width(), wide.width());
    EXPECT_LT(least[0].height(), tall.height());
    EXPECT_GE(least[1].width(), wide.width());
    EXPECT_LT(least[1].height(), tall.height());
    EXPECT_LT(least[2].width(), wide.width());
    EXPECT_GE(least[2].height(), tall.height());
}

} // namespace
