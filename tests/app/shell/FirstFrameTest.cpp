// The first frame of the program as it is assembled: a long list paints its first screenful without waiting for the
// rest, then every tile follows; the tray icon, the global shortcut and the network watch come after that frame; and
// a token the user reaches for before the rest is built shows at once.
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/cloud/NetworkMonitor.h"
#include "core/storage/TokenUIModel.h"
#include "tests/app/shell/FirstTilePaint.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/WaitUntil.h"

#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace {

constexpr int longList = 60;

TokenListView* listOf(TokenTile& tile)
{
    for (QWidget* parent = tile.parentWidget(); parent; parent = parent->parentWidget())
        if (auto* list = qobject_cast<TokenListView*>(parent))
            return list;
    return nullptr;
}

QSystemTrayIcon* trayIcon(RunningApp& app)
{
    return app.delegate().findChild<QSystemTrayIcon*>(QStringLiteral("trayIcon"));
}

TEST(FirstFrame, ALongListPaintsItsFirstScreenfulThenEveryTileAndTheTrayFollow)
{
    RunningApp* running = nullptr;
    qsizetype tilesAtFirstFrame = 0;
    bool trayAtFirstFrame = true;
    bool networkAnsweredAtFirstFrame = true;
    FirstTilePaint firstPaint([&](TokenTile& tile) {
        ASSERT_NE(running, nullptr) << "painted before the start returned";
        TokenListView* list = listOf(tile);
        tilesAtFirstFrame = list ? list->tiles().size() : 0;
        trayAtFirstFrame = trayIcon(*running) != nullptr;
        networkAnsweredAtFirstFrame = !NetworkMonitor::shared().isInit;
    });
    RunningApp app({.localTokens = longList});
    running = &app;
    WAIT_UNTIL(firstPaint.seen());

    EXPECT_GT(tilesAtFirstFrame, 0);
    EXPECT_LT(tilesAtFirstFrame, longList) << "the first frame waited for tiles no screen can show";
    EXPECT_FALSE(trayAtFirstFrame) << "the first frame waited for the tray icon";
    EXPECT_FALSE(networkAnsweredAtFirstFrame) << "the first frame waited for the network watch";

    auto* list = RunningApp::find<TokenListView>(QStringLiteral("tokenList"));
    ASSERT_NE(list, nullptr);
    WAIT_UNTIL(list->tiles().size() == longList);
    const QList<QUuid>& ids = app.device().tokens().tokenListIds();
    const QList<TokenTile*> tiles = list->tiles();
    for (int i = 0; i < longList; ++i) {
        EXPECT_EQ(tiles.at(i), list->tile(ids.at(i)));
        EXPECT_TRUE(tiles.at(i)->isVisibleTo(list)) << "tile " << i;
        if (i > 0) {
            EXPECT_GT(tiles.at(i)->y(), tiles.at(i - 1)->y()) << "tile " << i << " is out of the list's order";
        }
    }
    WAIT_UNTIL(trayIcon(app) && !NetworkMonitor::shared().isInit);
}

TEST(FirstFrame, ATokenChosenBeforeTheRestIsBuiltShowsAtOnce)
{
    RunningApp* running = nullptr;
    FirstTilePaint firstPaint([&](TokenTile&) {
        ASSERT_NE(running, nullptr) << "painted before the start returned";
        // As the End key would, in the very frame the list first paints.
        running->device().tokens().selectLastToken();
    });
    RunningApp app({.localTokens = longList});
    running = &app;
    WAIT_UNTIL(firstPaint.seen());
    auto* list = RunningApp::find<TokenListView>(QStringLiteral("tokenList"));
    ASSERT_NE(list, nullptr);
    const QUuid last = app.device().tokens().tokenListIds().constLast();
    ASSERT_EQ(app.device().tokens().SelectedToken(), last);
    WAIT_UNTIL(list->tile(last) && !list->tile(last)->visibleRegion().isEmpty());
}

} // namespace
