// How the drop-down comes on screen in the program as it is assembled: at its final size and place from the first
// frame of every opening, and kept at that place when its size changes while it is open.
#include "app/shell/DropDownController.h"
#include "app/shell/DropDownWindow.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/WaitUntil.h"

#include <QScreen>
#include <gtest/gtest.h>

namespace {

std::string text(QRect r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Runs what show() left for later: the deletion of the content it replaced and the layout passes that follow.
void settle()
{
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

DropDownWindow* open(RunningApp& app)
{
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    return app.delegate().dropDownWindow();
}

TEST(DropDownOpening, EveryOpeningShowsItsFinalSizeAndPlaceInTheFirstFrame)
{
    // The welcome page with no tokens; the list with its countdown bar with some.
    for (const int tokens : {0, 3}) {
        SCOPED_TRACE(tokens);
        RunningApp app({{{QStringLiteral("launchAsToolbar"), true}}, false, true, tokens});
        for (int opening = 1; opening <= 3; ++opening) {
            SCOPED_TRACE(opening);
            DropDownWindow* dropDown = open(app);
            ASSERT_NE(dropDown, nullptr);
            ASSERT_TRUE(dropDown->isVisible());
            const QRect firstFrame = dropDown->geometry();
            EXPECT_TRUE(dropDown->screen()->availableGeometry().contains(firstFrame))
                << text(firstFrame) << ": the content it replaced still counted";
            settle();
            EXPECT_TRUE(dropDown->geometry() == firstFrame)
                << "moved or grew in view, from " << text(firstFrame) << " to " << text(dropDown->geometry());
            app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
            ASSERT_FALSE(dropDown->isVisible());
        }
    }
}

TEST(DropDownOpening, ASizeChangeWhileOpenKeepsItWhereItOpened)
{
    RunningApp app({{{QStringLiteral("launchAsToolbar"), true}}, false, true, 3});
    DropDownWindow* dropDown = open(app);
    ASSERT_NE(dropDown, nullptr);
    settle();
    const QRect opened = dropDown->geometry();
    // A position the window manager may report in passing while it maps the window into its frame.
    dropDown->move(0, 0);

    app.device().preferences().setEnableToolProgressbar(false);
    WAIT_UNTIL(dropDown->height() != opened.height());
    EXPECT_TRUE(dropDown->pos() == opened.topLeft())
        << "opened at " << text(opened) << ", now at " << text(dropDown->geometry());
}

} // namespace
