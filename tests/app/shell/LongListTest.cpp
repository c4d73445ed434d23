// A long token list in the program as it is assembled: the selected tile is in view after every key, search and
// deletion, also when the key comes before the rest of the tiles is built; Page Up and Page Down move the selection a
// page; a tile dragged and held near the list's top edge scrolls the list and travels with it; a long compact
// drop-down comes up at its final height.
#include "app/shell/DropDownController.h"
#include "app/shell/DropDownWindow.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/storage/TokenUIModel.h"
#include "tests/app/shell/FirstTilePaint.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserDrop.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int longList = 200;

QWidget* keyboardOf(QWidget* window)
{
    return window->focusWidget() ? window->focusWidget() : window;
}

QWidget* viewportOf(TokenListView* list)
{
    return list->findChild<QScrollArea*>(QStringLiteral("tokenListScroll"))->viewport();
}

// The tile's place in the list's visible area.
QRect inViewport(TokenListView* list, TokenTile* tile)
{
    return {tile->mapTo(viewportOf(list), QPoint(0, 0)), tile->size()};
}

// Whole in view, or where not (for the message).
::testing::AssertionResult wholeInView(TokenListView* list, const std::optional<QUuid>& id)
{
    TokenTile* tile = id ? list->tile(*id) : nullptr;
    if (!tile)
        return ::testing::AssertionFailure() << "no tile for the selection";
    const QRect shown = inViewport(list, tile);
    const QRect area = viewportOf(list)->rect();
    if (area.contains(shown))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the selected tile lies at y " << shown.y() << ".." << shown.bottom()
                                         << ", the list shows 0.." << area.bottom();
}

// The main window's list with every tile built.
TokenListView* builtList(RunningApp& app)
{
    app.mainWindow()->activateWindow();
    TokenListView* list = nullptr;
    const bool built = QTest::qWaitFor(
        [&] {
            list = RunningApp::find<TokenListView>(QStringLiteral("tokenList"));
            return list && app.mainWindow()->isActiveWindow() && list->tiles().size() == longList;
        },
        waitCeilingMs);
    return built ? list : nullptr;
}

struct KeyRow
{
    const char* name;
    ORVANE_ROW_NAME(KeyRow)
    const char* typed; // characters typed, else the key
    Qt::Key key;
    int selected; // position of the token then selected
};

class SelectedInView : public ::testing::TestWithParam<KeyRow>
{
};

TEST_P(SelectedInView, AKeyPressedBeforeTheRestIsBuiltShowsTheTileItSelects)
{
    const KeyRow& row = GetParam();
    TokenListView* list = nullptr;
    qsizetype builtAtKey = 0;
    bool inViewAtKey = false;
    std::optional<QUuid> selectedAtKey;
    RunningApp* running = nullptr;
    // In the list's first frame, as a user quick on the keys does.
    FirstTilePaint firstPaint([&](TokenTile& tile) {
        QWidget* window = tile.window();
        list = window->findChild<TokenListView*>(QStringLiteral("tokenList"));
        if (!list || !running)
            return;
        builtAtKey = list->tiles().size();
        if (row.typed)
            ASSERT_TRUE(userType(keyboardOf(window), QString::fromLatin1(row.typed)));
        else
            ASSERT_TRUE(userKeyIn(window, row.key));
        selectedAtKey = running->device().tokens().SelectedToken();
        inViewAtKey = wholeInView(list, selectedAtKey);
    });
    RunningApp app({.localTokens = longList});
    running = &app;
    app.mainWindow()->activateWindow();
    WAIT_UNTIL(firstPaint.seen());
    ASSERT_NE(list, nullptr);
    ASSERT_LT(builtAtKey, longList) << "the rest was built already: too late to show the fault";
    TokenUIModel& tokens = app.device().tokens();
    ASSERT_EQ(selectedAtKey, tokens.tokenListIds().value(row.selected));
    EXPECT_TRUE(inViewAtKey) << "right after the key";
    WAIT_UNTIL(list->tiles().size() == longList);
    QCoreApplication::processEvents();
    EXPECT_TRUE(wholeInView(list, tokens.SelectedToken())) << "once every tile is built";
}

INSTANTIATE_TEST_SUITE_P(Keys, SelectedInView,
                         ::testing::Values(KeyRow{"End", nullptr, Qt::Key_End, longList - 1},
                                           KeyRow{"TypeToSelect", "r150", Qt::Key_unknown, 150}),
                         [](const ::testing::TestParamInfo<KeyRow>& info) { return std::string(info.param.name); });

TEST(LongList, TheSelectionStaysInViewThroughADeletionAndAReload)
{
    RunningApp app({.localTokens = longList});
    TokenListView* list = builtList(app);
    ASSERT_NE(list, nullptr);
    TokenUIModel& tokens = app.device().tokens();
    QWidget* window = app.mainWindow();
    ASSERT_TRUE(userKeyIn(window, Qt::Key_End));
    ASSERT_TRUE(userKeyIn(window, Qt::Key_Up));
    const QUuid kept = *tokens.SelectedToken();
    ASSERT_TRUE(wholeInView(list, kept));

    // The last token goes: the list gets shorter under the selection.
    const QUuid last = tokens.tokenListIds().constLast();
    tokens.deleteToken(last, false, true);
    QCoreApplication::processEvents();
    ASSERT_FALSE(tokens.tokenListIds().contains(last));
    EXPECT_TRUE(wholeInView(list, tokens.SelectedToken())) << "after the deletion";

    // A token deleted through the window: its confirmation, then the first one is selected.
    ASSERT_TRUE(userKeyIn(window, Qt::Key_Backspace, Qt::ControlModifier));
    QAbstractButton* confirm = nullptr;
    WAIT_UNTIL((confirm = RunningApp::button(QStringLiteral("Delete 'Issuer 198'"))));
    ASSERT_TRUE(userClick(confirm));
    WAIT_UNTIL(!tokens.tokenListIds().contains(kept));
    QCoreApplication::processEvents();
    EXPECT_TRUE(wholeInView(list, tokens.SelectedToken())) << "after deleting the selected token";

    // A reload that adds tokens (another device's).
    ASSERT_TRUE(userKeyIn(window, Qt::Key_End));
    for (int i = 0; i < 5; ++i)
        tokens.saveToken(TokenModel::make(QStringLiteral("new%1").arg(i), QStringLiteral("New %1").arg(i),
                                          tokenPeriods::standard, tokenDigits::standard, tokenAlgorithms::standard, 0,
                                          RunningApp::secret(300 + i), 0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(wholeInView(list, tokens.SelectedToken())) << "after a reload";
}

// Page Down selects the last tile of the page in view, and the next Page Down the last tile of the next page, with
// the tile it came from at the top; Page Up goes back; at the ends they stop on the first and last token.
class PageKeys : public ::testing::TestWithParam<bool>
{
};

TEST_P(PageKeys, MoveTheSelectionAPageAtATime)
{
    const bool dropDown = GetParam();
    RunningApp app({.defaults = {{QStringLiteral("launchAsToolbar"), dropDown}},
                    .trayAvailable = dropDown,
                    .localTokens = longList});
    QWidget* window = app.mainWindow();
    if (dropDown) {
        app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
        window = app.delegate().dropDownWindow();
    }
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    TokenListView* list = nullptr;
    WAIT_UNTIL(window->isActiveWindow() && (list = window->findChild<TokenListView*>()) &&
               list->tiles().size() == longList);
    TokenUIModel& tokens = app.device().tokens();
    const QList<QUuid> ids = tokens.tokenListIds();
    const auto position = [&] { return int(ids.indexOf(tokens.SelectedToken().value_or(QUuid()))); };
    const auto press = [&](Qt::Key key) {
        ASSERT_TRUE(userKeyIn(window, key));
        QCoreApplication::processEvents();
    };
    const auto lastWholeInView = [&] {
        int last = -1;
        for (int i = 0; i < ids.size(); ++i)
            if (viewportOf(list)->rect().contains(inViewport(list, list->tile(ids.at(i)))))
                last = i;
        return last;
    };

    press(Qt::Key_Home);
    ASSERT_EQ(position(), 0);
    const int pageEnd = lastWholeInView();
    ASSERT_GT(pageEnd, 1) << "a page shows several tiles";
    press(Qt::Key_PageDown);
    EXPECT_EQ(position(), pageEnd) << "the last tile of the page in view";
    press(Qt::Key_PageDown);
    EXPECT_EQ(position(), 2 * pageEnd);
    EXPECT_TRUE(wholeInView(list, tokens.SelectedToken()));
    EXPECT_TRUE(wholeInView(list, ids.at(pageEnd))) << "the tile it came from stays in view";
    press(Qt::Key_PageUp);
    EXPECT_EQ(position(), pageEnd);
    EXPECT_TRUE(wholeInView(list, tokens.SelectedToken()));

    press(Qt::Key_End);
    press(Qt::Key_PageDown);
    EXPECT_EQ(position(), longList - 1);
    press(Qt::Key_PageUp);
    EXPECT_EQ(position(), longList - 1 - pageEnd);
    EXPECT_TRUE(wholeInView(list, tokens.SelectedToken()));
    for (int i = 0; i < longList / pageEnd + 1; ++i)
        press(Qt::Key_PageUp);
    EXPECT_EQ(position(), 0);
    EXPECT_TRUE(wholeInView(list, tokens.SelectedToken()));
}

INSTANTIATE_TEST_SUITE_P(Windows, PageKeys, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "DropDown" : "MainWindow");
});

// A tile dragged from the bottom of the list to its top edge and held there, as the window system hands a drag to the
// window under the pointer: the list scrolls while the pointer stands still, the tile travels with it, and the drop
// stores it near the top.
TEST(LongList, ATileHeldNearTheTopEdgeScrollsTheListAndTravelsWithIt)
{
    RunningApp app({.localTokens = longList});
    TokenListView* list = builtList(app);
    ASSERT_NE(list, nullptr);
    QWidget* window = app.mainWindow();
    TokenUIModel& tokens = app.device().tokens();
    ASSERT_TRUE(userKeyIn(window, Qt::Key_End));
    const QUuid dragged = tokens.tokenListIds().constLast();
    QScrollBar* bar = list->findChild<QScrollArea*>(QStringLiteral("tokenListScroll"))->verticalScrollBar();
    ASSERT_GT(bar->value(), 0);

    QMimeData data;
    data.setData(QStringLiteral("application/x-orvane-token-id"), dragged.toByteArray(QUuid::WithoutBraces));
    UserDrag drag(data, Qt::MoveAction);
    ASSERT_TRUE(drag.moveTo(list->tile(dragged)));
    // Held a few pixels below the list's top edge.
    ASSERT_TRUE(drag.moveTo(viewportOf(list), QPoint(viewportOf(list)->width() / 2, 4)));
    const int held = bar->value();
    // Each step of the scroll moves the tile and lays out the whole list, at whatever pace the machine allows: the wait
    // lasts while the list keeps moving, and a list that stops short fails it.
    const auto keepsScrollingUntil = [&](int value) {
        for (int last = bar->value(); last > value; last = bar->value()) {
            if (!QTest::qWaitFor([&] { return bar->value() < last; }, waitCeilingMs))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(keepsScrollingUntil(held / 2)) << "the list stopped at " << bar->value() << " of " << held;
    ASSERT_TRUE(keepsScrollingUntil(0)) << "the list stopped at " << bar->value() << " of " << held;
    ASSERT_TRUE(drag.drop());
    QCoreApplication::processEvents();

    const qsizetype landed = tokens.tokenListIds().indexOf(dragged);
    EXPECT_LE(landed, 1) << "the dragged token came to rest at " << landed;
    tokens.loadTokens();
    EXPECT_EQ(tokens.tokenListIds().indexOf(dragged), landed) << "the new place was stored";
}

// The drop-down with compact tiles and more tokens than its height shows: its first frame has the height it keeps.
TEST(LongList, ALongCompactDropDownOpensAtItsFinalHeight)
{
    RunningApp app(
        {.defaults = {{QStringLiteral("launchAsToolbar"), true}, {QStringLiteral("toolbarSmallTokens"), true}},
         .trayAvailable = true,
         .localTokens = longList});
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = app.delegate().dropDownWindow();
    ASSERT_NE(dropDown, nullptr);
    ASSERT_TRUE(dropDown->isVisible());
    const int firstFrame = dropDown->height();
    auto* list = dropDown->findChild<TokenListView*>();
    ASSERT_NE(list, nullptr);
    WAIT_UNTIL(list->tiles().size() == longList);
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(dropDown->height(), firstFrame) << "the drop-down changed its height in view";
    for (TokenTile* tile : list->tiles())
        ASSERT_TRUE(tile->isCompact());
}

} // namespace
