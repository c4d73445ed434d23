// The About window's installation-id line with keyboard focus, in the program as it is assembled: the focus ring
// keeps clear of the text it surrounds.
#include "app/info/AboutWindow.h"
#include "framework/ui/Palette.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

bool near(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) < 40 && std::abs(qGreen(pixel) - colour.green()) < 40 &&
           std::abs(qBlue(pixel) - colour.blue()) < 40;
}

TEST(AboutFocusRing, StaysClearOfTheInstallationId)
{
    RunningApp app;
    ASSERT_TRUE(userOpenAbout(app));
    WAIT_UNTIL(app.delegate().aboutWindow() && app.delegate().aboutWindow()->isActiveWindow());
    auto* line = RunningApp::find<QAbstractButton>(QStringLiteral("installationIdLine"));
    auto* text = RunningApp::find<QLabel>(QStringLiteral("installationIdText"));
    ASSERT_TRUE(line && text);
    // Reached by Tab, as a keyboard user reaches it (round the cycle when it has the focus already): the ring is for
    // the keyboard, and a click earlier in this process would have hidden it.
    QWidget* window = app.delegate().aboutWindow();
    int presses = 0;
    do {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(!focused || focused->window() == window) << "the keys go to another window";
        ASSERT_TRUE(userKeyIn(window, Qt::Key_Tab));
    } while (!line->hasFocus() && ++presses < 30);
    ASSERT_TRUE(line->hasFocus()) << "Tab never reaches the installation id";

    const QImage shot = line->grab().toImage();
    const QColor ring = Palette::color(u"accent", line);
    // The text's pixels stand out from what most of its label shows (the line's backdrop).
    const QRect textArea(text->mapTo(line, QPoint(0, 0)), text->size());
    QHash<QRgb, int> counts;
    for (int y = textArea.top(); y <= textArea.bottom(); ++y)
        for (int x = textArea.left(); x <= textArea.right(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb backdrop = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(backdrop))
            backdrop = it.key();

    QList<QPoint> ringPixels;
    QList<QPoint> textPixels;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (near(pixel, ring))
                ringPixels.append({x, y});
            else if (textArea.contains(x, y) && Palette::contrast(QColor(pixel), QColor(backdrop)) > 2.5)
                textPixels.append({x, y});
        }
    }
    ASSERT_FALSE(ringPixels.isEmpty()) << "no focus ring drawn";
    ASSERT_FALSE(textPixels.isEmpty()) << "no text drawn";
    int closest = std::numeric_limits<int>::max();
    for (const QPoint& r : ringPixels)
        for (const QPoint& t : textPixels)
            closest = std::min(closest, std::max(std::abs(r.x() - t.x()), std::abs(r.y() - t.y())));
    EXPECT_GE(closest, 2) << "pixels between the focus ring and the text";
}

} // namespace
