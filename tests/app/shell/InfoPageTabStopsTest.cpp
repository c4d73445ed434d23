// Every stop of Tab and Shift+Tab on the information pages shows the focus ring: where the keyboard puts the focus,
// ring-coloured pixels line the control that has it.
#include "framework/ui/FocusRing.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/app/shell/UserTabTo.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

bool ringColoured(QRgb pixel, const QColor& ring)
{
    return std::abs(qRed(pixel) - ring.red()) < 40 && std::abs(qGreen(pixel) - ring.green()) < 40 &&
           std::abs(qBlue(pixel) - ring.blue()) < 40;
}

// Ring-coloured pixels along the edge of `control`, from a ring's reach outside it to as far inside: a ring drawn
// around the control or just within it.
int ringPixels(const QImage& shot, QWidget* control, QWidget* window)
{
    const int reach = FocusRing::kMargin + FocusRing::kHalo;
    const QRect edge(control->mapTo(window, QPoint(0, 0)), control->size());
    const QRect outer = edge.adjusted(-reach, -reach, reach, reach) & shot.rect();
    const QRect inner = edge.adjusted(reach, reach, -reach, -reach);
    const QColor ring = FocusRing::color(control);
    int count = 0;
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x)
            count += !inner.contains(x, y) && ringColoured(shot.pixel(x, y), ring);
    return count;
}

struct InfoPage
{
    const char* name;
    ORVANE_ROW_NAME(InfoPage)
    sidebarMenuItems page;
};

class InfoPageTabStops : public ::testing::TestWithParam<InfoPage>
{
};

TEST_P(InfoPageTabStops, EveryStopShowsTheRing)
{
    RunningApp app;
    QWidget* window = app.mainWindow();
    WAIT_UNTIL(RunningApp::find(QStringLiteral("sidebar")) && window->isActiveWindow());
    ASSERT_TRUE(userOpenPage(app, GetParam().page));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == GetParam().page);
    auto* start = RunningApp::find(QStringLiteral("cloudOffSymbol"));
    ASSERT_TRUE(start);
    ASSERT_TRUE(userTabTo(start));

    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        // Round the window until the walk comes back where it started.
        for (int stop = 0; stop < 60; ++stop) {
            ASSERT_TRUE(userKeyIn(window, key));
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus) << "a stop without a focus widget";
            if (focus == start)
                break;
            const QString what = QStringLiteral("%1 %2 \"%3\"")
                                     .arg(QString::fromLatin1(focus->metaObject()->className()), focus->objectName(),
                                          focus->accessibleName());
            // A quarter of the ring at the least: one side may be clipped at the window's edge.
            const int wanted = focus->width() + focus->height();
            int shown = 0;
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return (shown = ringPixels(window->grab().toImage(), focus, window)) >= wanted; }, waitCeilingMs))
                << (key == Qt::Key_Tab ? "Tab" : "Shift+Tab") << " to " << what.toStdString() << ": " << shown
                << " ring pixels, " << wanted << " wanted";
        }
        ASSERT_EQ(QApplication::focusWidget(), start) << "the walk comes back round";
    }
}

const InfoPage kInfoPages[] = {
    {"Faq", sidebarMenuItems::faq},
    {"Glossary", sidebarMenuItems::glossary},
    {"WhatIs2FA", sidebarMenuItems::whatis2FA},
    {"Changelog", sidebarMenuItems::changelog},
};

INSTANTIATE_TEST_SUITE_P(Pages, InfoPageTabStops, ::testing::ValuesIn(kInfoPages),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
