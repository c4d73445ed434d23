// Every screen of the program as it is assembled, each page of the main window, every preferences page, the About
// window and the drop-down, drawn once: none asks for a symbol the kit lacks (it would draw a crossed box) and none
// shows markup characters as typed.
#include "app/info/AboutWindow.h"
#include "app/navigation/PageRouter.h"
#include "app/shell/DropDownWindow.h"
#include "core/storage/TokenUIModel.h"
#include "framework/info/InfoTexts.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/info/ShownTexts.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/LiteralMarkup.h"
#include "tests/support/WaitUntil.h"

#include <QMutex>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

// The names of the symbols asked for and not found, from the kit's warnings, while it lives.
class UnknownSymbols
{
public:
    UnknownSymbols() { s_previous = qInstallMessageHandler(&UnknownSymbols::handler); }
    ~UnknownSymbols() { qInstallMessageHandler(s_previous); }
    UnknownSymbols(const UnknownSymbols&) = delete;
    UnknownSymbols& operator=(const UnknownSymbols&) = delete;

    static QStringList take()
    {
        const QMutexLocker lock(&mutex());
        return std::exchange(found(), {});
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.startsWith(u"unknown symbol")) {
            const QMutexLocker lock(&mutex());
            found().append(message);
        }
        if (s_previous)
            s_previous(type, context, message);
    }
    static QStringList& found()
    {
        static QStringList all;
        return all;
    }
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }

    static inline QtMessageHandler s_previous = nullptr;
};

// Draws every visible window, as the screen would, and hands each screen's name and window to `look`.
void walkEveryScreen(RunningApp& app, const std::function<void(const QString&, QWidget&)>& look)
{
    const auto drawVisibleWindows = [&look](const QString& screen) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            (void)window->grab();
            look(screen, *window);
        }
    };

    auto* router = app.mainWindow()->findChild<PageRouter*>();
    ASSERT_NE(router, nullptr);
    // The edit page shows the selected token.
    app.device().tokens().setSelectedToken(app.device().tokens().tokenListIds().value(0));
    for (sidebarMenuItems page : SidebarMenuItems::allCases()) {
        // The developer page lists the raw key-value entries; it reads the process's first store, which an earlier
        // case of this process may have taken down.
        if (page == sidebarMenuItems::none || page == sidebarMenuItems::loading || page == sidebarMenuItems::test)
            continue;
        const QString name = QStringLiteral("page %1").arg(SidebarMenuItems::rawValue(page));
        bool shown = false;
        const QMetaObject::Connection watch =
            QObject::connect(router, &PageRouter::pageShown, router, [&](sidebarMenuItems p) { shown |= p == page; });
        SidebarMenu::shared().navigate(page);
        WAIT_UNTIL(shown || SidebarMenu::shared().selectedMenu() != page);
        QObject::disconnect(watch);
        drawVisibleWindows(name);
    }

    app.delegate().showAboutWindow();
    WAIT_UNTIL(app.delegate().aboutWindow() && app.delegate().aboutWindow()->isVisible());
    drawVisibleWindows(QStringLiteral("About window"));
    app.delegate().aboutWindow()->hide();

    app.delegate().showPreferencesWindow();
    for (prefsSwitcher tab : {prefsSwitcher::general, prefsSwitcher::energy, prefsSwitcher::token,
                              prefsSwitcher::messages, prefsSwitcher::security, prefsSwitcher::icloud}) {
        app.device().preferences().setSelectedMenu(tab);
        QCoreApplication::processEvents();
        drawVisibleWindows(QStringLiteral("preferences %1").arg(int(tab)));
    }

    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    WAIT_UNTIL(app.delegate().dropDownWindow() && app.delegate().dropDownWindow()->isVisible());
    drawVisibleWindows(QStringLiteral("drop-down"));
}

RunningAppOptions withTokens()
{
    RunningAppOptions options;
    options.localTokens = 2;
    return options;
}

void waitForTokens(RunningApp& app)
{
    WAIT_UNTIL(app.mainWindow() && app.mainWindow()->isVisible());
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
}

TEST(EveryScreen, AsksOnlyForBundledSymbolsAndShowsNoMarkup)
{
    const UnknownSymbols unknown; // from the start: the start-up page and the windows' first draw count too
    RunningApp app(withTokens());
    waitForTokens(app);
    walkEveryScreen(app, [](const QString& screen, QWidget& window) {
        const QStringList missing = UnknownSymbols::take();
        EXPECT_TRUE(missing.isEmpty()) << screen.toStdString() << ": " << missing.join(u", ").toStdString();
        for (const QString& text : shownTexts(&window)) {
            // The licence is shown word for word as shipped, its addresses in angle brackets included.
            if (text == InfoTexts::licenceText())
                continue;
            const QStringList found = literalMarkup(text);
            EXPECT_TRUE(found.isEmpty()) << screen.toStdString() << ": " << found.join(u' ').toStdString()
                                         << " in: " << text.left(160).toStdString();
        }
    });
}

} // namespace
