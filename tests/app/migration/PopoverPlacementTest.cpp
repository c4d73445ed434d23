/*
 * Checks where PopoverPlacement::origin puts a popover's top-left corner, given the symbol it
 * opens from, its size and a free area. Each row below names one case, and gtest runs the single
 * check once for each row.
 */
#include "app/migration/PopoverPlacement.h"

#include <gtest/gtest.h>

namespace {

struct PlacementRow
{
    const char* name;
    ORVANE_ROW_NAME(PlacementRow)
    QRect symbol;
    QSize size;
    QPoint expected;
};

// A 1920x1040 free area under a 40 px top panel.
const QRect kArea(0, 40, 1920, 1040);

// The area's bottom edge is 40 + 1040 = 1080. For example, a 400 px popover beside a symbol at y
// 900 would end at 1300, so the row expects it raised to 1080 - 400 = 680. A symbol at x 1800 plus
// 20 px plus 300 px runs past 1920, so the popover opens leading at 1800 - 300 = 1500.
const PlacementRow kRows[] = {
    {"TrailingSideWhenItFits", QRect(100, 200, 20, 20), QSize(300, 400), QPoint(120, 200)},
    {"LeadingSideNearTheRightEdge", QRect(1800, 200, 20, 20), QSize(300, 400), QPoint(1500, 200)},
    {"RaisedAboveTheBottomEdge", QRect(100, 900, 20, 20), QSize(300, 400), QPoint(120, 680)},
    {"BelowThePanelWhenTheSymbolIsUnderIt", QRect(100, 10, 20, 20), QSize(300, 400), QPoint(120, 40)},
    {"WiderThanTheScreenKeepsItsLeftEdge", QRect(1800, 200, 20, 20), QSize(2500, 400), QPoint(0, 200)},
    {"TallerThanTheScreenKeepsItsTop", QRect(100, 900, 20, 20), QSize(300, 1200), QPoint(120, 40)},
};

class PopoverPlacementTest : public testing::TestWithParam<PlacementRow>
{
};

TEST_P(PopoverPlacementTest, OpensBesideTheSymbolInsideTheFreeArea)
{
    const PlacementRow& row = GetParam();
    EXPECT_EQ(PopoverPlacement::origin(row.symbol, row.size, kArea), row.expected);
}

// gtest builds each run's name from the row's name, so row names must be distinct and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, PopoverPlacementTest, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
