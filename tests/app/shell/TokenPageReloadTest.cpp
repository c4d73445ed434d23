// The token page of the running application through reloads (each save, each cloud poll): the tiles stay and are
// updated where they are, with the selection, the page and the list the user works in.
#include "app/navigation/SidebarMenu.h"
#include "app/shell/MainWindow.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/TokenModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/WaitUntil.h"

#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

TEST(TokenPageReload, KeepsTheTilesAndUpdatesThemInPlace)
{
    RunningApp running({.localTokens = 3});
    OrvaneApp& app = running.app();
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    TokenListView* view = nullptr;
    WAIT_UNTIL((view = app.delegate().mainWindow()->findChild<TokenListView*>(QStringLiteral("tokenList"))) &&
               view->isVisible() && view->tiles().size() == 3);
    const QPointer<TokenListView> list(view);
    TokenUIModel& tokens = running.device().tokens();
    const QUuid second = tokens.tokenListIds().at(1);
    tokens.selectToken(second);
    QList<QPointer<TokenTile>> tiles;
    for (TokenTile* tile : view->tiles())
        tiles.append(tile);

    int emptied = 0;
    QObject::connect(&tokens, &TokenUIModel::tokenListIdsChanged, view, [&] {
        if (tokens.tokenListIds().isEmpty())
            ++emptied;
    });

    tokens.loadTokens(); // as a cloud poll does
    const TokenModelPtr renamed = tokens.tokenList().value(second);
    renamed->Issuer = QStringLiteral("Renamed");
    tokens.saveToken(renamed, true); // an edit: stored, then the list is read again
    tokens.saveToken(TokenModel::make(QStringLiteral("new"), QStringLiteral("New"), tokenPeriods::standard,
                                      tokenDigits::standard, tokenAlgorithms::standard, 0, RunningApp::secret(50), 0));
    QCoreApplication::processEvents();

    EXPECT_EQ(emptied, 0) << "a reload published an empty list";
    ASSERT_TRUE(list) << "the list was rebuilt";
    ASSERT_EQ(list->tiles().size(), 4);
    for (int i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(list->tiles().at(i), tiles.at(i).data()) << "tile " << i << " was rebuilt";
    EXPECT_EQ(tokens.SelectedToken(), second);
    EXPECT_EQ(list->tile(second)->findChild<QLabel*>(QStringLiteral("tokenIssuer"))->text(), QStringLiteral("Renamed"));
}

} // namespace
