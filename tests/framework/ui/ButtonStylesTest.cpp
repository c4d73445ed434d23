/*
 * Tests the standard button and the edge border. The button's colour choice is checked as a table:
 * stbuttonColor::make(focus, pressed) names a palette entry for the foreground and the background
 * depending on enabled. Painting is then checked by grabbing real buttons in both themes and
 * comparing a pixel with Palette::color. Size hints are checked for empty and two-line labels. The
 * focus ring is checked by comparing window grabs before and after focus moves onto the button.
 * EdgeBorder::rects is checked as a table of rectangles, then an attached overlay is checked for
 * following its view's size and drawing its line colour.
 */
#include "framework/ui/EdgeBorder.h"
#include "framework/ui/Palette.h"
#include "framework/ui/StandardButton.h"
#include "framework/ui/StandardButtonColors.h"
#include "tests/support/WaitCeiling.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// One colour case: the focus and pressed inputs to make, the enabled input to the getters, and the
// palette names expected back.
struct ColourRow
{
    const char* name;
    ORVANE_ROW_NAME(ColourRow)
    bool hasFocus;
    bool pressed;
    bool enabled;
    const char* foreground; // "" = plain white
    const char* background;
};

class StandardButtonColourTest : public testing::TestWithParam<ColourRow>
{
};

TEST_P(StandardButtonColourTest, ChoosesTheNamedColours)
{
    const ColourRow& row = GetParam();
    const stbuttonColor colors = stbuttonColor::make(row.hasFocus, row.pressed);
    // From the table: disabled always gives button.text.disabled over button.std.bottom. When
    // enabled, pressed picks a .bottom fill and unpressed a .top one. Focus switches the fill to
    // button.focus.* with an empty foreground name.
    EXPECT_EQ(colors.foregroundFor(row.enabled), QString::fromLatin1(row.foreground));
    EXPECT_EQ(colors.backgroundFor(row.enabled), QString::fromLatin1(row.background));
}

INSTANTIATE_TEST_SUITE_P(
    FocusPressedEnabled, StandardButtonColourTest,
    testing::Values(ColourRow{"Secondary", false, false, true, "button.text.std", "button.std.top"},
                    ColourRow{"SecondaryPressed", false, true, true, "button.text.std", "button.std.bottom"},
                    ColourRow{"Focus", true, false, true, "", "button.focus.top"},
                    ColourRow{"FocusPressed", true, true, true, "", "button.focus.bottom"},
                    ColourRow{"SecondaryDisabled", false, false, false, "button.text.disabled", "button.std.bottom"},
                    ColourRow{"SecondaryPressedDisabled", false, true, false, "button.text.disabled",
                              "button.std.bottom"},
                    ColourRow{"FocusDisabled", true, false, false, "button.text.disabled", "button.std.bottom"},
                    ColourRow{"FocusPressedDisabled", true, true, false, "button.text.disabled", "button.std.bottom"}),
    [](const auto& info) { return std::string(info.param.name); });

// Samples one pixel 6 px from the left at mid-height, where only the button's fill should be.
QRgb centreLeftPixel(QWidget& widget)
{
    const QImage image = widget.grab().toImage();
    // Inside the rounded corner and the hairline, left of the label.
    return image.pixel(6, image.height() / 2);
}

TEST(StandardButtonTest, PaintsTheChosenFillInEachTheme)
{
    for (Theme theme : {Theme::light, Theme::dark}) {
        // The second argument true gives the button the focus colours, so its fill is
        // button.focus.top at rest and button.focus.bottom while down.
        StandardButton focus(u"Save"_s, true);
        focus.setPalette(Palette::qpalette(theme));
        focus.resize(focus.sizeHint());
        EXPECT_EQ(centreLeftPixel(focus), Palette::color(u"button.focus.top", theme).rgb());

        focus.setDown(true);
        EXPECT_EQ(centreLeftPixel(focus), Palette::color(u"button.focus.bottom", theme).rgb());

        StandardButton disabled(u"Cancel"_s, true);
        disabled.setPalette(Palette::qpalette(theme));
        disabled.setEnabled(false);
        disabled.resize(disabled.sizeHint());
        // A disabled button built with the same true argument still paints button.std.bottom,
        // matching the disabled rows of the table.
        EXPECT_EQ(centreLeftPixel(disabled), Palette::color(u"button.std.bottom", theme).rgb());
    }
}

TEST(StandardButtonTest, EmptyLabelIsStillPadded)
{
    StandardButton empty{QString()};
    // Even with no text the hint keeps its padding: at least 40 px wide and 8 px high.
    EXPECT_GE(empty.sizeHint().width(), 40);
    EXPECT_GE(empty.sizeHint().height(), 8);
    StandardButton labelled(u"A longer label"_s);
    // With text, the width is at least the text's advance plus 40 px.
    EXPECT_GE(labelled.sizeHint().width(), QFontMetrics(labelled.font()).horizontalAdvance(labelled.text()) + 40);
}

TEST(StandardButtonTest, ALabelOfTwoLinesShowsWhole)
{
    StandardButton twoLines(u"Set up the account folder\n(closes the app)"_s, true);
    const QFontMetrics metrics(twoLines.font());
    // The newline splits the label. The hint is at least two lines tall and narrower than the
    // whole text laid out on one line.
    EXPECT_GE(twoLines.sizeHint().height(), 2 * metrics.lineSpacing());
    EXPECT_LT(twoLines.sizeHint().width(), metrics.horizontalAdvance(twoLines.text()));
}

// Keyboard users must see which button Return or Space would press, the emphasised ones included.
TEST(StandardButtonTest, FocusShowsOnEveryStyle)
{
    for (Theme theme : {Theme::light, Theme::dark}) {
        for (bool emphasised : {true, false}) {
            QWidget window;
            window.setPalette(Palette::qpalette(theme));
            // A second button takes focus first, so the "before" grab shows the window with no
            // ring around the tested button.
            auto* other = new StandardButton(u"Cancel"_s, false, &window);
            auto* button = new StandardButton(u"Save"_s, emphasised, &window);
            button->resize(button->sizeHint());
            // Room for the ring, which is drawn outside the button.
            button->move(8, other->sizeHint().height() + 8);
            window.show();
            // The window must be active before focus can settle, so each focus change is awaited
            // before grabbing.
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window, waitCeilingMs));
            other->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([other] { return other->hasFocus(); }, waitCeilingMs));
            const QImage unfocused = window.grab().toImage();
            button->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([button] { return button->hasFocus(); }, waitCeilingMs));
            const QImage focused = window.grab().toImage();
            // Sampled 3 px left of the button at its vertical centre: outside the button, but
            // inside the 8 px margin left for the ring.
            const QPoint ring(button->x() - 3, button->geometry().center().y());
            const QColor before = unfocused.pixelColor(ring);
            const QColor after = focused.pixelColor(ring);
            // The sum of the absolute RGB differences is 0 for an unchanged pixel. More than 60
            // counts as a visible ring.
            const int distance = std::abs(after.red() - before.red()) + std::abs(after.green() - before.green()) +
                                 std::abs(after.blue() - before.blue());
            EXPECT_GT(distance, 60) << (emphasised ? "emphasised" : "secondary") << " in theme " << int(theme);
        }
    }
}

// One geometry case: the line width, the edges asked for in order, and the rectangles expected
// back.
struct EdgeRow
{
    const char* name;
    ORVANE_ROW_NAME(EdgeRow)
    qreal width;
    QList<Edge> edges;
    QList<QRectF> expected;
};

class EdgeBorderGeometryTest : public testing::TestWithParam<EdgeRow>
{
};

TEST_P(EdgeBorderGeometryTest, OneRectanglePerListedEdge)
{
    const EdgeRow& row = GetParam();
    EXPECT_EQ(EdgeBorder::rects(QRectF(10, 20, 100, 50), row.width, row.edges), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, EdgeBorderGeometryTest,
    testing::Values(
        EdgeRow{"None", 1, {}, {}}, EdgeRow{"Top", 1, {Edge::top}, {QRectF(10, 20, 100, 1)}},
        EdgeRow{"Leading", 2, {Edge::leading}, {QRectF(10, 20, 2, 50)}},
        EdgeRow{"Bottom", 1, {Edge::bottom}, {QRectF(10, 69, 100, 1)}},
        EdgeRow{"Trailing", 3, {Edge::trailing}, {QRectF(107, 20, 3, 50)}},
        EdgeRow{"AllFourInListOrder",
                1,
                {Edge::bottom, Edge::top, Edge::trailing, Edge::leading},
                {QRectF(10, 69, 100, 1), QRectF(10, 20, 100, 1), QRectF(109, 20, 1, 50), QRectF(10, 20, 1, 50)}},
        EdgeRow{"TwiceTheSameEdge", 1, {Edge::top, Edge::top}, {QRectF(10, 20, 100, 1), QRectF(10, 20, 100, 1)}},
        // Not clamped: a line wider than the rectangle starts outside it.
        EdgeRow{"WiderThanTheRectangle",
                120,
                {Edge::trailing, Edge::bottom},
                {QRectF(-10, 20, 120, 50), QRectF(10, -50, 100, 120)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EdgeBorderTest, LeadingIsTheRightSideRightToLeft)
{
    // In right-to-left layout the leading line sits on the right, so on a 50 px rectangle it
    // starts at x 49.
    EXPECT_EQ(EdgeBorder::rects(QRectF(0, 0, 50, 10), 1, {Edge::leading}, Qt::RightToLeft),
              QList<QRectF>{QRectF(49, 0, 1, 10)});
}

TEST(EdgeBorderTest, OverlayFollowsTheViewAndDrawsItsLine)
{
    QWidget view;
    view.setPalette(Palette::qpalette(Theme::dark));
    // The view fills its own background, so pixels away from the line show window.background.
    view.setAutoFillBackground(true);
    view.resize(40, 20);
    EdgeBorder* border = EdgeBorder::attach(&view, 1, {Edge::bottom}, u"preferences.bar.line"_s);
    view.show();
    // Resizing after attach must carry the overlay along to 0,0,60,30. The bottom row, y 29, must
    // then carry the line colour, while mid-height keeps the background.
    view.resize(60, 30);
    EXPECT_EQ(border->geometry(), QRect(0, 0, 60, 30));
    const QImage image = view.grab().toImage();
    EXPECT_EQ(image.pixel(30, 29), Palette::color(u"preferences.bar.line", Theme::dark).rgb());
    EXPECT_EQ(image.pixel(30, 10), Palette::color(u"window.background", Theme::dark).rgb());
}

} // namespace
