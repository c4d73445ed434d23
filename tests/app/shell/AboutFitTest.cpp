// The About window on a screen set by the headless platform, opened by its command: every acknowledgement is painted
// whole, each inside its own link and the window, none over another. Read from what the window paints.
#include "app/info/AboutWindow.h"
#include "framework/info/InfoTexts.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/PaintedTexts.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QIcon>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// main() gives the program its icon before it assembles it; the About window's logo is that icon and takes its room.
class ProgramIcon
{
public:
    ProgramIcon() { QApplication::setWindowIcon(QIcon(QStringLiteral(":/orvane/orvane.svg"))); }
    ~ProgramIcon() { QApplication::setWindowIcon(m_was); }
    ProgramIcon(const ProgramIcon&) = delete;
    ProgramIcon& operator=(const ProgramIcon&) = delete;

private:
    QIcon m_was = QApplication::windowIcon();
};

TEST(AboutOnTheScreen, EveryCreditIsPaintedWhole)
{
    const ProgramIcon icon;
    ASSERT_FALSE(QApplication::windowIcon().isNull()) << "no program icon";
    RunningApp app;
    ASSERT_TRUE(userOpenAbout(app));
    QWidget* about = nullptr;
    WAIT_UNTIL((about = app.delegate().aboutWindow()) && about->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about->windowHandle(), waitCeilingMs));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    const QList<PaintedText> painted = paintedTexts(about);
    QList<QRectF> placed;
    for (const InfoTexts::Credit& credit : InfoTexts::credits()) {
        SCOPED_TRACE(credit.component.toStdString());
        auto* link = about->findChild<QWidget*>(QStringLiteral("credit_") + credit.component);
        ASSERT_NE(link, nullptr);
        ASSERT_TRUE(link->isVisible());
        // A pixel of leeway for a glyph's rounding.
        const QRectF room = QRectF(link->mapTo(about, QPoint(0, 0)), link->size()).adjusted(-1, -1, 1, 1);
        const auto in = std::find_if(painted.cbegin(), painted.cend(),
                                     [&](const PaintedText& text) { return room.contains(text.box.center()); });
        ASSERT_NE(in, painted.cend()) << "nothing painted on the link";
        EXPECT_EQ(in->text, credit.component);
        EXPECT_TRUE(room.contains(in->box)) << "painted past its link";
        EXPECT_TRUE(QRectF(about->rect()).contains(in->box)) << "painted past the window";
        for (const QRectF& other : std::as_const(placed))
            EXPECT_FALSE(other.intersects(in->box)) << "painted over another credit";
        placed.append(in->box);
    }
}

} // namespace
