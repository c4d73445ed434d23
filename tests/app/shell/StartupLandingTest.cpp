// Where the program opens: on the tokens, or the welcome page when the keychain in use has none; never on the FAQ
// just because the cloud keychain has no account behind it.
#include "app/navigation/CloudSignInSheet.h"
#include "app/navigation/SidebarMenu.h"
#include "app/shell/MainWindow.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

struct LandingRow
{
    const char* name;
    ORVANE_ROW_NAME(LandingRow)
    bool cloudOn;
    int localTokens;
    sidebarMenuItems landing;
    bool signInSheet;
};

const LandingRow landingRows[] = {
    {"CloudWithoutAccountOpensOnWelcome", true, 2, sidebarMenuItems::welcome, true},
    {"CloudOffOpensOnTheTokens", false, 2, sidebarMenuItems::tokens, false},
    {"CloudOffWithoutTokensOpensOnWelcome", false, 0, sidebarMenuItems::welcome, false},
};

class StartupLanding : public ::testing::TestWithParam<LandingRow>
{
};

CloudSignInSheet* signInSheet()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* sheet = qobject_cast<CloudSignInSheet*>(window); sheet && sheet->isVisible())
            return sheet;
    return nullptr;
}

TEST_P(StartupLanding, OpensOnTokensOrWelcome)
{
    RunningApp running(
        {.defaults = {{QStringLiteral("iCloudEnabled"), GetParam().cloudOn}}, .localTokens = GetParam().localTokens});
    OrvaneApp& app = running.app();
    auto& menu = SidebarMenu::shared();

    WAIT_UNTIL(app.delegate().mainWindow() && app.delegate().mainWindow()->isVisible());
    WAIT_UNTIL(menu.selectedMenu() == GetParam().landing);
    // The account's answer is what once sent the window to the FAQ; it comes with the sign-in sheet.
    WAIT_UNTIL(running.device().accountAnswered());
    if (GetParam().signInSheet) {
        WAIT_UNTIL(signInSheet());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(menu.selectedMenu(), GetParam().landing);
    if (!GetParam().signInSheet) {
        EXPECT_EQ(signInSheet(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, StartupLanding, ::testing::ValuesIn(landingRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
