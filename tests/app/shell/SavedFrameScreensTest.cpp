// The main window's frame saved at 100 % on a 1920 × 1080 screen, brought back at 200 % on that screen (960 × 540
// points) and on a 2560 × 1440 one (1280 × 720 points), each screen set by the headless platform, whose window frame
// is one point wide at 200 %. The window keeps its size and place in points, moved and shrunk only as far as the
// screen needs; frames kept by an older Qt read the same.
#include "app/shell/MainWindow.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/SavedFrameBytes.h"
#include "tests/support/WaitUntil.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct SavedFrameCase
{
    const char* name;
    // The screen in device pixels and its scale, as "1920x1080@2".
    const char* screen;
    QByteArray saved;
    QRect restored;
};

const QMargins savedAt100{2, 2, 2, 2};

const SavedFrameCase kCases[] = {
    {"TheLaptopsHeightGivesWay",
     "1920x1080@2",
     savedFrameBytes({300, 60, 640, 600}, savedAt100, 1920),
     {300, 1, 640, 538}},
    {"PartlyOffTheLeftAndTopEdges",
     "1920x1080@2",
     savedFrameBytes({-200, -100, 640, 530}, savedAt100, 1920),
     {1, 1, 640, 530}},
    {"PartlyOffTheRightAndBottomEdges",
     "1920x1080@2",
     savedFrameBytes({700, 300, 600, 560}, savedAt100, 1920),
     {359, 1, 600, 538}},
    {"SavedByAnOlderQt", "1920x1080@2", savedFrameBytes({100, 4, 600, 530}, savedAt100, 1920, 2), {100, 4, 600, 530}},
    {"FitsTheLargerScreenAsItIs",
     "2560x1440@2",
     savedFrameBytes({300, 60, 640, 600}, savedAt100, 1920),
     {300, 60, 640, 600}},
    {"PartlyOffTheRightEdge",
     "2560x1440@2",
     savedFrameBytes({1000, 100, 640, 600}, savedAt100, 1920),
     {639, 100, 640, 600}},
};

QString thisScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
    return QStringLiteral("%1x%2@%3").arg(pixels.width()).arg(pixels.height()).arg(screen->devicePixelRatio());
}

// The window as the program leaves it: on screen, with the saved frame placed once more with the frame it got (work
// queued at its first exposure) and the window system's word on each placement taken in, a round at a time until a
// round moves it no more. A wrong place then fails at once, not at the ceiling.
bool settled(QWidget* window)
{
    if (!QTest::qWaitForWindowExposed(window, waitCeilingMs))
        return false;
    for (QRect before; before != window->geometry();) {
        before = window->geometry();
        QObject round;
        bool queuedWorkDone = false;
        QMetaObject::invokeMethod(
            &round, [&] { queuedWorkDone = true; }, Qt::QueuedConnection);
        if (!QTest::qWaitFor([&] { return queuedWorkDone; }, waitCeilingMs))
            return false;
        QGuiApplication::sync();
    }
    return true;
}

std::string describe(const QRect& r)
{
    return QStringLiteral("%1×%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

TEST(SavedFrameAtAnotherScale, KeepsItsSizeAndPlaceInPointsAsFarAsTheScreenAllows)
{
    int tried = 0;
    for (const SavedFrameCase& row : kCases) {
        if (thisScreen() != QLatin1String(row.screen))
            continue;
        SCOPED_TRACE(row.name);
        ++tried;
        RunningApp app(
            {.defaults = {{MainWindow::geometryKey,
                           QJsonObject{{QStringLiteral("$data"), QString::fromLatin1(row.saved.toBase64())}}}}});
        MainWindow* main = nullptr;
        WAIT_UNTIL((main = app.mainWindow()) && main->isVisible());
        ASSERT_TRUE(settled(main));
        EXPECT_TRUE(main->geometry() == row.restored)
            << describe(main->geometry()) << ", not " << describe(row.restored);
        EXPECT_TRUE(main->screen()->availableGeometry().contains(main->frameGeometry()))
            << describe(main->frameGeometry()) << " off the screen";
    }
    EXPECT_GT(tried, 0) << "no case for a screen of " << thisScreen().toStdString();
}

} // namespace
