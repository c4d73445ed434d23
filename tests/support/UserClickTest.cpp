// The one way the tests click: a click lands only where a user's would, and a refused one names what is in the way,
// so a sweep that passes means the controls can be clicked on screen.
#include "tests/support/UserClick.h"

#include "tests/support/WaitUntil.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window with a button, and what a case does to it.
struct Scene
{
    // Each case gets a fresh 300 by 200 window whose "go" button spans (20,20) to (140,60),
    // centred at (80,40). The connection counts every clicked signal, which tells a click that
    // went through from one that was refused.
    Scene()
    {
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("window"));
        window->resize(300, 200);
        button = new QPushButton(QStringLiteral("Go"), window.get());
        button->setObjectName(QStringLiteral("go"));
        button->setGeometry(20, 20, 120, 40);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    }

    // The wait for exposure matters: a window the screen has not shown yet takes no pointer, so a
    // refusal there would test nothing.
    void show()
    {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), waitCeilingMs));
    }

    // The window owns the button and everything a case adds, so all of it is deleted with the
    // Scene.
    std::unique_ptr<QWidget> window;
    QPushButton* button;
    int clicks = 0;
};

// One way a button can be put out of reach: what is done to the scene, and the words the refusal
// must contain.
struct RefusedCase
{
    ORVANE_ROW_NAME(RefusedCase)
    const char* name;
    std::function<void(Scene&)> arrange;
    // Words the refusal must hold.
    const char* says;
};

// Each cover spans the button's centre (80,40): the label covers rows 0 to 99, and the panel
// covers the whole window. Moved to x 250, the 120-wide button centres at x 310, past the
// 300-pixel window.
const RefusedCase kRefused[] = {
    {"CoveredBySibling",
     [](Scene& s) {
         auto* cover = new QLabel(QStringLiteral("Notice"), s.window.get());
         cover->setObjectName(QStringLiteral("cover"));
         cover->setAutoFillBackground(true);
         cover->setGeometry(0, 0, 300, 100);
     },
     "reaches QLabel \"cover\" [Notice]"},
    {"CoveredByAnUnnamedWidget",
     [](Scene& s) {
         // The panel is named but its child is not, so the message must reach the panel through
         // the unnamed child that actually takes the click.
         auto* panel = new QWidget(s.window.get());
         panel->setObjectName(QStringLiteral("panel"));
         panel->setGeometry(0, 0, 300, 200);
         (new QWidget(panel))->setGeometry(0, 0, 300, 200);
     },
     "reaches QWidget in QWidget \"panel\""},
    {"Hidden", [](Scene& s) { s.button->hide(); }, "is not on screen"},
    {"Disabled", [](Scene& s) { s.button->setEnabled(false); }, "is disabled"},
    {"OutsideItsWindow", [](Scene& s) { s.button->move(250, 20); }, "lies outside its window"},
};

class RefusedClick : public ::testing::TestWithParam<RefusedCase>
{
};

// Both the check and the click must refuse. Events are then processed, so a press that did get
// through would raise clicked before the count is read.
TEST_P(RefusedClick, NamesWhatIsInTheWayAndClicksNothing)
{
    Scene scene;
    GetParam().arrange(scene);
    scene.show();
    const ::testing::AssertionResult reach = reachableAtCentre(scene.button);
    EXPECT_FALSE(reach);
    EXPECT_NE(std::string(reach.message()).find(GetParam().says), std::string::npos) << reach.message();
    const ::testing::AssertionResult click = userClick(scene.button);
    EXPECT_FALSE(click);
    QCoreApplication::processEvents();
    EXPECT_EQ(scene.clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Controls, RefusedClick, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// The label spans x 150 to 250, clear of the button's right edge at 140.
TEST(UserClick, AFreeControlIsClickedThroughItsWindowOnce)
{
    Scene scene;
    // A widget beside it, not over it, takes nothing.
    (new QLabel(QStringLiteral("Beside"), scene.window.get()))->setGeometry(150, 20, 100, 40);
    scene.show();
    EXPECT_TRUE(reachableAtCentre(scene.button));
    ASSERT_TRUE(userClick(scene.button));
    EXPECT_EQ(scene.clicks, 1);
    ASSERT_TRUE(userDoubleClick(scene.button));
    // A double click carries a first click with it, so the count is checked as at least two, not
    // exactly.
    EXPECT_GE(scene.clicks, 2);
}

// Both tabs are clear at first, so the check passes. The cover then sits exactly on tab 1, and the
// failure must name that tab by its text.
TEST(UserClick, ATabBarIsCheckedAtEachTab)
{
    Scene scene;
    auto* tabs = new QTabBar(scene.window.get());
    tabs->addTab(QStringLiteral("Import"));
    tabs->addTab(QStringLiteral("Export"));
    tabs->move(20, 100);
    tabs->adjustSize();
    scene.show();
    ASSERT_TRUE(reachableAtCentre(tabs));
    // Only the second tab lies under the cover.
    auto* cover = new QLabel(scene.window.get());
    cover->setObjectName(QStringLiteral("cover"));
    // tabRect is in the bar's coordinates; mapTo carries its corner into the window's, where the
    // label's geometry is given.
    cover->setGeometry(QRect(tabs->mapTo(scene.window.get(), tabs->tabRect(1).topLeft()), tabs->tabRect(1).size()));
    cover->show();
    const ::testing::AssertionResult reach = reachableAtCentre(tabs);
    EXPECT_FALSE(reach);
    EXPECT_NE(std::string(reach.message()).find("(tab \"Export\")"), std::string::npos) << reach.message();
}

// The scroll area fills the right half, and a 1000-pixel spacing pushes Bottom far below its
// 200-pixel height. At first only Top shows; once scrolled, Top has gone out of view and Bottom
// can be reached.
TEST(UserClick, ASweepLeavesOutWhatIsScrolledOutOfView)
{
    Scene scene;
    auto* area = new QScrollArea(scene.window.get());
    area->setGeometry(150, 0, 150, 200);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    auto* top = new QPushButton(QStringLiteral("Top"));
    auto* bottom = new QPushButton(QStringLiteral("Bottom"));
    layout->addWidget(top);
    layout->addSpacing(1000);
    layout->addWidget(bottom);
    area->setWidget(column);
    scene.show();
    QList<QWidget*> controls = clickableControls(scene.window.get());
    EXPECT_TRUE(controls.contains(scene.button) && controls.contains(top));
    EXPECT_FALSE(controls.contains(bottom));
    area->ensureWidgetVisible(bottom);
    // Lets the scroll take effect before the second sweep measures positions.
    QCoreApplication::processEvents();
    controls = clickableControls(scene.window.get());
    EXPECT_TRUE(controls.contains(bottom));
    EXPECT_FALSE(controls.contains(top));
    EXPECT_TRUE(reachableAtCentre(bottom));
}

} // namespace
