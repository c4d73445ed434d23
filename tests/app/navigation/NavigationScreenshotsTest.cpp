// Pictures of the start-up page, the first-run sheet, the welcome page, the sidebar and the sign-in sheet in a
// light and a dark desktop, written beside the test binary for a person to look at.
#include "app/navigation/CloudSignInSheet.h"
#include "app/navigation/FirstRunSheet.h"
#include "app/navigation/StartupFlow.h"
#include "framework/ui/Palette.h"
#include "tests/app/navigation/NavigationFixture.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace {

// name goes into both the test name and the picture's file name; dark picks the palette.
struct ThemeRow
{
    const char* name;
    ORVANE_ROW_NAME(ThemeRow)
    bool dark;
};

class NavigationScreenshots : public NavigationFixture, public ::testing::WithParamInterface<ThemeRow>
{
protected:
    // Style and palette are set before any widget exists, so every picture of one theme is drawn
    // alike.
    NavigationScreenshots()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(Palette::qpalette(GetParam().dark ? Theme::dark : Theme::light));
        QDir().mkpath(folder());
    }
    // Restores the style's standard palette so later tests do not inherit the dark one.
    ~NavigationScreenshots() override { QApplication::setPalette(QApplication::style()->standardPalette()); }

    static QString folder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"); }

    // Writes folder/<what>-<theme>.png; the ASSERT returns only from save, so the test goes on to
    // the next picture.
    void save(QWidget& widget, const char* what)
    {
        const QString path =
            folder() + QStringLiteral("/%1-%2.png").arg(QLatin1String(what), QLatin1String(GetParam().name));
        ASSERT_TRUE(widget.grab().save(path)) << path.toStdString();
    }
};

TEST_P(NavigationScreenshots, StartupWelcomeAndSidebar)
{
    ContentView& content = makeView();
    content.resize(560, 560);
    content.show();
    WAIT_UNTIL(content.isVisible());
    save(content, "startup");

    // Advancing past the setup timeout ends the start-up wait and routes to welcome; answer(0)
    // then answers the alert it raises.
    clock.advance(StartupFlow::setupTimeoutSeconds);
    WAIT_UNTIL(content.router().shownPage() == sidebarMenuItems::welcome);
    alertPresenter->answer(0);
    menu.setCurrentPage(splitpanePages::navigation);
    save(content, "welcome");
    // The sidebar is shot with glossary selected under both panes, showing the two row colourings
    // SidebarRowStyle gives.
    menu.navigate(sidebarMenuItems::glossary);
    save(content.sidebar(), "sidebar");
    menu.setCurrentPage(splitpanePages::content);
    save(content.sidebar(), "sidebar-page-attended");
}

TEST_P(NavigationScreenshots, Sheets)
{
    // Set before the sheet is built so it opens in its first-run form.
    host.firstRun = true;
    FirstRunSheet firstRun(context);
    firstRun.show();
    WAIT_UNTIL(firstRun.isVisible());
    save(firstRun, "firstrun");

    CloudSignInSheet signIn(host);
    signIn.show();
    WAIT_UNTIL(signIn.isVisible());
    save(signIn, "signin");
}

INSTANTIATE_TEST_SUITE_P(Themes, NavigationScreenshots,
                         ::testing::Values(ThemeRow{"light", false}, ThemeRow{"dark", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
