// Pictures of the start-up page, the first-run sheet, the welcome page, the sidebar and the sign-in sheet in a
// light and a dark desktop, written beside the test binary for a person to look at.
#include "app/navigation/CloudSignInSheet.h"
#include "app/navigation/FirstRunSheet.h"
#include "app/navigation/StartupFlow.h"
#include "tests/app/navigation/NavigationFixture.h"
#include "tests/app/navigation/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace {

QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2e));
    p.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xea));
    p.setColor(QPalette::Base, QColor(0x1f, 0x1f, 0x22));
    p.setColor(QPalette::AlternateBase, QColor(0x34, 0x34, 0x38));
    p.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xea));
    p.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3e));
    p.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xea));
    p.setColor(QPalette::Highlight, QColor(0x31, 0x89, 0xe0));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0xa0));
    p.setColor(QPalette::Mid, QColor(0x55, 0x55, 0x5a));
    p.setColor(QPalette::Midlight, QColor(0x44, 0x44, 0x48));
    p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x55));
    p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
    return p;
}

struct Theme
{
    const char* name;
    bool dark;
};

class NavigationScreenshots : public NavigationFixture, public ::testing::WithParamInterface<Theme>
{
protected:
    NavigationScreenshots()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(GetParam().dark ? darkPalette() : QApplication::style()->standardPalette());
        QDir().mkpath(folder());
    }
    ~NavigationScreenshots() override { QApplication::setPalette(QApplication::style()->standardPalette()); }

    static QString folder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"); }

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

    clock.advance(StartupFlow::setupTimeoutSeconds);
    WAIT_UNTIL(content.router().shownPage() == sidebarMenuItems::welcome);
    alerts.reset();
    menu.setCurrentPage(splitpanePages::navigation);
    save(content, "welcome");
    menu.navigate(sidebarMenuItems::glossary);
    save(content.sidebar(), "sidebar");
    menu.setCurrentPage(splitpanePages::content);
    save(content.sidebar(), "sidebar-page-attended");
}

TEST_P(NavigationScreenshots, Sheets)
{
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

INSTANTIATE_TEST_SUITE_P(Themes, NavigationScreenshots, ::testing::Values(Theme{"light", false}, Theme{"dark", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
