// The badge that confirms a copy shows whole, also over the short list of a drop-down with two tokens, normal or
// compact: copied by the keys in the program as main() assembles it, its rectangle lies within what the list and the
// window around it leave visible.
#include "app/shell/DropDownController.h"
#include "app/shell/DropDownWindow.h"
#include "app/tokens/CopyOverlay.h"
#include "app/tokens/TokenListView.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// What of `widget` its parents up to the window leave on screen, in the window's coordinates.
QRect shownPart(const QWidget* widget)
{
    const QWidget* window = widget->window();
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        shown &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    return shown;
}

struct BadgeCase
{
    const char* name;
    bool compactTiles;
};

void PrintTo(const BadgeCase& c, std::ostream* out)
{
    *out << c.name;
}

const BadgeCase kCases[] = {{"NormalTiles", false}, {"CompactTiles", true}};

class CopyBadge : public ::testing::TestWithParam<BadgeCase>
{
};

TEST_P(CopyBadge, ShowsWholeInADropDownOfTwoTokens)
{
    RunningApp app({.defaults = {{QStringLiteral("launchAsToolbar"), true},
                                 {QStringLiteral("toolbarSmallTokens"), GetParam().compactTiles}},
                    .trayAvailable = true,
                    .localTokens = 2});
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = app.delegate().dropDownWindow();
    ASSERT_NE(dropDown, nullptr);
    dropDown->activateWindow();
    WAIT_UNTIL(dropDown->isActiveWindow());
    TokenListView* list = nullptr;
    WAIT_UNTIL((list = RunningApp::find<TokenListView>(QStringLiteral("dropDownTokenList"))));
    WAIT_UNTIL(QApplication::focusWidget() == list);

    ASSERT_TRUE(userKey(list, Qt::Key_Down));
    ASSERT_TRUE(userKey(list, Qt::Key_C, Qt::ControlModifier));
    CopyOverlay* badge = list->overlay();
    WAIT_UNTIL(badge->isVisible());
    const QRect whole(badge->mapTo(dropDown, QPoint(0, 0)), badge->size());
    const QRect shown = shownPart(badge);
    EXPECT_TRUE(shown == whole) << "shows " << shown.height() << " of its " << whole.height() << " px in a list "
                                << list->height() << " px high";
}

INSTANTIATE_TEST_SUITE_P(Tiles, CopyBadge, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
