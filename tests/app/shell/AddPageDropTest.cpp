// Token files dropped on the add-token page of the running application: the page says it takes them, and a drop
// that proposes tokens ends in the import review.
#include "app/navigation/SidebarMenu.h"
#include "app/shell/MainWindow.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserDrop.h"
#include "tests/support/WaitUntil.h"

#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

TEST(AddPageDrop, TheAddPageTakesTokenFilesIntoTheReview)
{
    RunningApp running({.defaults = {{QStringLiteral("iCloudEnabled"), true}}});
    OrvaneApp& app = running.app();
    WAIT_UNTIL(app.delegate().mainWindow() && app.delegate().mainWindow()->isVisible());
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    // Without a cloud account the start asks how to go on, over the window; the user answers before opening a page.
    QWidget* local = nullptr;
    WAIT_UNTIL((local = RunningApp::find(QStringLiteral("useLocalKeychain"))) && local->isVisible());
    ASSERT_TRUE(userClick(local));
    WAIT_UNTIL(!RunningApp::find(QStringLiteral("cloudSignInSheet")));
    ASSERT_TRUE(userOpenPage(running, sidebarMenuItems::addToken));
    QWidget* page = nullptr;
    WAIT_UNTIL((page = app.delegate().mainWindow()->findChild<QWidget*>(QStringLiteral("addTokenPage"))) &&
               page->isVisible());
    auto* zone = page->findChild<QLabel*>(QStringLiteral("dropImportFilesZone"));
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->isVisible());
    EXPECT_EQ(zone->text(), QStringLiteral("Drop Import Files"));

    QFile file(running.profile().home() + QStringLiteral("/tokens.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"Issuer":"Acme","Username":"jo","Secret":"JBSWY3DPEHPK3PXP","Digits":6,"Period":30,)"
               R"("Algorithm":"HMAC-SHA1"}])");
    file.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file.fileName())});
    ASSERT_TRUE(userDrop(zone, data)) << "dropped where the page says it takes files";

    QWidget* review = nullptr;
    WAIT_UNTIL((review = app.delegate().mainWindow()->findChild<QWidget*>(QStringLiteral("importReview"))) &&
               review->isVisible());
    EXPECT_EQ(SidebarMenu::shared().selectedMenu(), sidebarMenuItems::inExport);
}

} // namespace
