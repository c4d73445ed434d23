// How long the review of an opened link lasts in the running application: for the visit of the import/export page
// that shows it, also when a second link replaces it there; only a partial import keeps its failed rows for "Try
// Again" while the saved tokens show.
#include "app/navigation/SidebarMenu.h"
#include "app/navigation/SidebarMenuItems.h"
#include "core/storage/TokenUIModel.h"
#include "framework/importexport/ImportExportUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/KeychainSetup.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserDrop.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString acmeLink = QStringLiteral("otpauth://totp/Acme:jo?secret=JBSWY3DPEHPK3PXP&issuer=Acme");
const QString forgeLink = QStringLiteral("otpauth://totp/Forge:bo?secret=GEZDGNBVGY3TQOJQ&issuer=Forge");

// The texts of the review's checkboxes on screen, one a line; empty while no review shows.
std::string reviewRows()
{
    QStringList rows;
    for (int row = 0; auto* check = RunningApp::find<QCheckBox>(QStringLiteral("importCheck_%1").arg(row)); ++row)
        rows.append(check->text());
    return rows.join(u'\n').toStdString();
}

void clickSidebar(sidebarMenuItems page)
{
    auto* row = RunningApp::find<QAbstractButton>(QStringLiteral("sidebar.") +
                                                  QString::number(SidebarMenuItems::rawValue(page)));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(userClick(row));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == page);
}

class ImportReviewLifetime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WAIT_UNTIL(running.mainWindow() && running.mainWindow()->isVisible());
        WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    }

    RunningApp running{{.localTokens = 1}};
};

struct LinksCase
{
    const char* name;
    ORVANE_ROW_NAME(LinksCase)
    // Each opened while the review of the one before shows, and the row its review shows.
    QList<std::pair<QString, std::string>> links;
};

class LinksUnderReview : public ImportReviewLifetime, public ::testing::WithParamInterface<LinksCase>
{
};

// Tokens, then Import & Export from the sidebar: the drop area, whatever was opened before.
TEST_P(LinksUnderReview, LeavingThePageThrowsTheReviewAway)
{
    for (const auto& step : GetParam().links) {
        running.delegate().handleOpenURL(step.first);
        WAIT_UNTIL(reviewRows() == step.second);
    }
    EXPECT_FALSE(SidebarMenu::shared().redirect()) << "a request left over for a later visit";

    clickSidebar(sidebarMenuItems::tokens);
    EXPECT_EQ(running.device().importExport().totalRows(), 0);
    clickSidebar(sidebarMenuItems::inExport);
    WAIT_UNTIL(RunningApp::find(QStringLiteral("importDropArea")));
    EXPECT_EQ(RunningApp::find(QStringLiteral("importReview")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinksUnderReview,
                         ::testing::Values(LinksCase{"OneLink", {{acmeLink, "Acme (jo)"}}},
                                           LinksCase{"ASecondLinkDuringTheReview",
                                                     {{acmeLink, "Acme (jo)"}, {forgeLink, "Forge (bo)"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportReviewLifetime, APartialImportKeepsTheFailedRowForTryAgain)
{
    clickSidebar(sidebarMenuItems::inExport);
    QWidget* area = nullptr;
    WAIT_UNTIL((area = RunningApp::find(QStringLiteral("importDropArea"))));
    QFile file(running.profile().home() + QStringLiteral("/tokens.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"Username":"jo","Issuer":"Acme","Secret":"JBSWY3DPEHPK3PXP"},
                  {"Username":"bo","Issuer":"Forge","Secret":"GEZDGNBVGY3TQOJQ"}])");
    file.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file.fileName())});
    ASSERT_TRUE(userDrop(area, data));
    WAIT_UNTIL(reviewRows() == "Acme (jo)\nForge (bo)");

    // Forge comes in another way meanwhile, with another secret, so its save fails: it is not added over that one.
    const TokenModelPtr forge =
        TokenModel::make(QStringLiteral("bo"), QStringLiteral("Forge"), tokenPeriods::standard, tokenDigits::standard,
                         tokenAlgorithms::standard, 5, QStringLiteral("KRUGKIDROVUWG2ZA"), 0);
    ASSERT_TRUE(keychainSetup::addToKeychain(running.device().tokens().tokenKeychain(), *forge, 5));
    ASSERT_TRUE(userClick(RunningApp::button(QStringLiteral("Import tokens"))));
    QAbstractButton* tryAgain = nullptr;
    WAIT_UNTIL((tryAgain = RunningApp::button(QStringLiteral("Try Again"))));
    EXPECT_EQ(SidebarMenu::shared().selectedMenu(), sidebarMenuItems::tokens) << "the saved token is not shown";
    ASSERT_TRUE(userClick(tryAgain));
    WAIT_UNTIL(reviewRows() == "Forge (bo)");
}

} // namespace
