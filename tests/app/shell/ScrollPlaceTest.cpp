// Scroll bars of the assembled program show where their content is: on the first frame a page is shown, and after a
// wheel step, exactly one thing on the track stands out, and it is the handle at the place the scroll value gives.
#include "app/shell/LaunchRequest.h"
#include "tests/app/shell/DesktopPalettes.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/ShotMeasure.h"
#include "tests/app/shell/UserPages.h"
#include "tests/app/shell/WheelNotch.h"
#include "tests/support/WaitUntil.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Where the style puts the bar's handle for its value now.
QRect handlePlace(QScrollBar* bar, QStyle::SubControl part = QStyle::SC_ScrollBarSlider)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// Stretches of the track, along its middle, that stand out from the window colour as a handle must (3:1).
QList<std::pair<int, int>> standingOut(QScrollBar* bar)
{
    const QImage shot = bar->window()->grab().toImage();
    const QRect track = handlePlace(bar, QStyle::SC_ScrollBarGroove);
    const QPoint origin = bar->mapTo(bar->window(), QPoint(0, 0));
    const QColor window = bar->palette().color(QPalette::Window);
    QList<std::pair<int, int>> runs;
    const int x = origin.x() + track.center().x();
    for (int y = track.top(); y <= track.bottom(); ++y) {
        const bool stands = Palette::contrast(QColor(shot.pixel(x, origin.y() + y)), window) >= 3.0;
        if (!stands)
            continue;
        if (!runs.isEmpty() && runs.last().second == y - 1)
            runs.last().second = y;
        else
            runs.append({y, y});
    }
    return runs;
}

::testing::AssertionResult showsItsPlace(QScrollBar* bar)
{
    const auto runs = standingOut(bar);
    const QRect handle = handlePlace(bar);
    if (runs.size() != 1)
        return ::testing::AssertionFailure()
               << runs.size() << " things stand out on the track, the handle belongs at " << handle.top() << ".."
               << handle.bottom() << " (value " << bar->value() << " of " << bar->maximum() << ")";
    const auto [top, bottom] = runs.first();
    if (std::abs(top - handle.top()) > 3 || std::abs(bottom - handle.bottom()) > 3)
        return ::testing::AssertionFailure()
               << "the handle shows at " << top << ".." << bottom << ", its place is " << handle.top() << ".."
               << handle.bottom() << " (value " << bar->value() << " of " << bar->maximum() << ")";
    return ::testing::AssertionSuccess();
}

// One notch of the wheel with the pointer over the middle of the scrolled area: handed to what lies there and on to
// its parents until one takes it, as the window hands a real one.
void wheelDown(QAbstractScrollArea* area)
{
    QWidget* viewport = area->viewport();
    const QPoint global = viewport->mapToGlobal(viewport->rect().center());
    QTest::mouseMove(viewport->window()->windowHandle(), viewport->window()->windowHandle()->mapFromGlobal(global));
    QWidget* under = viewport->childAt(viewport->rect().center());
    sendWheelNotch(under ? under : viewport, global);
}

struct ScrolledPage
{
    const char* name;
    // Brings the page up and names its scroll area.
    QString (*open)(RunningApp& app);
};

const ScrolledPage kPages[] = {
    {"Glossary",
     [](RunningApp& app) {
         EXPECT_TRUE(userOpenPage(app, sidebarMenuItems::glossary));
         return QStringLiteral("infoPageScroll");
     }},
    {"FaqOverview",
     [](RunningApp& app) {
         EXPECT_TRUE(userOpenPage(app, sidebarMenuItems::faq));
         return QStringLiteral("infoPageScroll");
     }},
    {"ReviewOf40OpenedLinks",
     [](RunningApp& app) {
         QStringList links;
         for (int i = 0; i < 40; ++i)
             links << QStringLiteral("otpauth://totp/Site%1:user?secret=%2").arg(i).arg(RunningApp::secret(i));
         app.delegate().handleRequest(LaunchRequest{false, links});
         return QStringLiteral("importReviewScroll");
     }},
};

struct ScrollCase
{
    ScrolledPage page;
    PaletteCase palette;
    std::string name() const { return std::string(page.name) + "Under" + palette.name; }
    ORVANE_ROW_NAME(ScrollCase)
};

class ScrollPlace : public ::testing::TestWithParam<ScrollCase>
{
protected:
    void SetUp() override
    {
        m_saved = QApplication::palette();
        QApplication::setPalette(GetParam().palette.make());
    }
    void TearDown() override { QApplication::setPalette(m_saved); }

    QPalette m_saved;
};

TEST_P(ScrollPlace, TheHandleShowsWhereTheContentIs)
{
    RunningApp app;
    WAIT_UNTIL(RunningApp::find(QStringLiteral("sidebar")) && app.mainWindow()->isActiveWindow());
    const QString name = GetParam().page.open(app);
    QScrollArea* area = nullptr;
    WAIT_UNTIL((area = RunningApp::find<QScrollArea>(name)) && area->verticalScrollBar()->isVisible());
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the page has more than a screenful";

    EXPECT_EQ(bar->value(), 0) << "a page opens at its top";
    EXPECT_TRUE(showsItsPlace(bar)) << "first frame";

    wheelDown(area);
    WAIT_UNTIL(bar->value() > 0);
    EXPECT_TRUE(showsItsPlace(bar)) << "after a wheel step";
}

std::vector<ScrollCase> cases()
{
    const PaletteCase palettes[] = {
        {"PlainQt", [] { return QApplication::style()->standardPalette(); }},
        {"KitDark", [] { return Palette::qpalette(Theme::dark); }},
        {"BreezeDark", breezeDarkAsQtReadsIt},
    };
    std::vector<ScrollCase> all;
    for (const ScrolledPage& page : kPages)
        for (const PaletteCase& palette : palettes)
            all.push_back({page, palette});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Pages, ScrollPlace, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name(); });

} // namespace
