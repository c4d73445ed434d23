// Work held for the first frame: it waits for a window's first paint, runs at the first turn of the event loop when
// no window is on screen, and a window that never paints holds it no longer than the ceiling.
#include "app/shell/AfterFirstFrame.h"

#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Counts a widget's paints; swallows them when told to, as a window no compositor exposes never paints.
class Paints : public QObject
{
public:
    explicit Paints(bool swallow) : m_swallow(swallow) { qApp->installEventFilter(this); }
    ~Paints() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        ++count;
        return m_swallow;
    }

private:
    bool m_swallow;
};

TEST(AfterFirstFrame, WaitsForTheFirstPaintThenRunsNewWorkAtOnce)
{
    Paints paints(false);
    QWidget window;
    window.resize(200, 100);
    window.show();
    AfterFirstFrame held;
    int paintsWhenRun = -1;
    held.run([&] { paintsWhenRun = paints.count; });
    EXPECT_EQ(paintsWhenRun, -1) << "ran before the event loop turned";
    WAIT_UNTIL(paintsWhenRun >= 0);
    EXPECT_GT(paintsWhenRun, 0) << "ran before the window painted";

    bool later = false;
    held.run([&] { later = true; });
    EXPECT_TRUE(later);
}

TEST(AfterFirstFrame, RunsAtTheFirstTurnWithoutAWindowOnScreen)
{
    AfterFirstFrame held(1h);
    bool ran = false;
    held.run([&] { ran = true; });
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST(AfterFirstFrame, AWindowThatNeverPaintsHoldsTheWorkForTheCeilingOnly)
{
    AfterFirstFrame held(300ms);
    // Filters installed later see events first: this one takes the paints before the held work can count them.
    Paints swallowed(true);
    QWidget window;
    window.show();
    QElapsedTimer waited;
    waited.start();
    bool ran = false;
    held.run([&] { ran = true; });
    WAIT_UNTIL(ran);
    EXPECT_GE(waited.elapsed(), 250) << "ran before the ceiling, with no frame painted";
}

} // namespace
