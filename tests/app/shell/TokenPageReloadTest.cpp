// The token page of the running application through reloads (each save, each cloud poll): the tiles stay and are
// updated where they are, with the selection, the page and the list the user works in.
#include "app/navigation/SidebarMenu.h"
#include "app/shell/MainWindow.h"
#include "app/tokens/EditTokenView.h"
#include "app/tokens/FormField.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/TokenModel.h"
#include "tests/app/shell/OtherDevice.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/UserClick.h"
#include "tests/support/WaitUntil.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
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

// The laptop of the same account deletes the token this device is editing: a reload (the sync's) closes the page,
// and an update pressed before it is refused with its reason instead of a save error that every retry repeats.
class EditOvertaken : public ::testing::TestWithParam<bool>
{
};

TEST_P(EditOvertaken, TheEditPageOfATokenDeletedElsewhereCloses)
{
    const bool syncedFirst = GetParam();
    RunningApp running({.defaults = {{QStringLiteral("iCloudEnabled"), true}}, .cloudAccount = true});
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    OtherDevice laptop(running.profile());
    laptop.addToken(QStringLiteral("Slack"), QStringLiteral("alice"), RunningApp::secret(7));
    TokenUIModel& tokens = running.device().tokens();
    tokens.loadTokens(); // as the sync does once the laptop's message merged
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    ASSERT_EQ(tokens.tokenListIds().size(), 1);
    const QUuid slack = tokens.tokenListIds().first();
    tokens.selectToken(slack);
    SidebarMenu::shared().navigate(sidebarMenuItems::editToken);
    EditTokenView* page = nullptr;
    WAIT_UNTIL((page = running.mainWindow()->findChild<EditTokenView*>()) && page->isVisible());
    page->issuerField()->edit()->selectAll();
    QTest::keyClicks(page->issuerField()->edit(), QStringLiteral("Slack Work"));

    laptop.list().deleteToken(laptop.list().tokenListIds().first());
    if (syncedFirst) {
        tokens.loadTokens();
    } else {
        ASSERT_TRUE(userClick(page->findChild<QPushButton*>(QStringLiteral("updateTokenButton"))));
        QDialog* alert = nullptr;
        WAIT_UNTIL((alert = RunningApp::shownAlert()));
        EXPECT_EQ(alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text(), QStringLiteral("Token not updated"));
        alert->reject();
        WAIT_UNTIL(!RunningApp::shownAlert());
    }
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() != sidebarMenuItems::editToken);
    EXPECT_TRUE(tokens.tokenListIds().isEmpty());
    EXPECT_EQ(RunningApp::shownAlert(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(TokenPageReload, EditOvertaken, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AfterTheSync" : "BeforeTheSync"; });

} // namespace
