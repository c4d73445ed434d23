// Every screen of the program as it is assembled, each page of the main window, every preferences page, the About
// window and the drop-down, drawn once: none asks for a symbol the kit lacks (it would draw a crossed box) and none
// shows markup characters as typed. On those screens, the start-up sheets, an alert, the password prompt, the lock
// screens and the drop-down in each of its states, every control a user can see takes a click at its centre.
#include "app/info/AboutWindow.h"
#include "app/navigation/PageRouter.h"
#include "app/shell/DropDownWindow.h"
#include "core/storage/TokenUIModel.h"
#include "framework/info/InfoTexts.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/info/ShownTexts.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/LiteralMarkup.h"
#include "tests/support/UserClick.h"
#include "tests/support/WaitUntil.h"

#include <QDialog>
#include <QMutex>
#include <QPointer>
#include <QTest>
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
        // A look may turn the event loop, which takes down windows put away before.
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets())
            windows.append(window);
        for (const QPointer<QWidget>& window : windows) {
            if (!window || !window->isVisible())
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
    WAIT_UNTIL(app.delegate().aboutWindow() && app.delegate().aboutWindow()->isActiveWindow());
    drawVisibleWindows(QStringLiteral("About window"));
    app.delegate().aboutWindow()->hide();

    app.delegate().showPreferencesWindow();
    WAIT_UNTIL(RunningApp::find(QStringLiteral("prefsWindow")) &&
               RunningApp::find(QStringLiteral("prefsWindow"))->isActiveWindow());
    for (prefsSwitcher tab : {prefsSwitcher::general, prefsSwitcher::energy, prefsSwitcher::token,
                              prefsSwitcher::messages, prefsSwitcher::security, prefsSwitcher::icloud}) {
        app.device().preferences().setSelectedMenu(tab);
        QCoreApplication::processEvents();
        drawVisibleWindows(QStringLiteral("preferences %1").arg(int(tab)));
    }

    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    WAIT_UNTIL(app.delegate().dropDownWindow() && app.delegate().dropDownWindow()->isActiveWindow());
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

// Every control a user can see in `window` takes a click at its centre; else the failure names what lies on top.
void expectEveryControlReachable(const QString& screen, QWidget& window)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, waitCeilingMs)) << screen.toStdString();
    QCoreApplication::processEvents();
    const QList<QWidget*> controls = clickableControls(&window);
    EXPECT_FALSE(controls.isEmpty()) << screen.toStdString() << ": nothing to click";
    for (const QWidget* control : controls)
        EXPECT_TRUE(reachableAtCentre(control)) << "on " << screen.toStdString();
}

TEST(EveryScreen, EveryControlTakesTheClickAtItsCentre)
{
    RunningApp app(withTokens());
    waitForTokens(app);
    QStringList checked;
    walkEveryScreen(app, [&checked](const QString& screen, QWidget& window) {
        // The window in front; the others lie partly under it, as on any desktop.
        if (&window != QApplication::activeWindow())
            return;
        expectEveryControlReachable(screen, window);
        checked.append(screen);
    });
    EXPECT_TRUE(checked.contains(u"About window") && checked.contains(u"drop-down"))
        << checked.join(u", ").toStdString();
}

// The lock screens of the main window, of Preferences locked while open, and of the drop-down, and the password
// prompt their button opens.
TEST(EveryScreen, TheLockScreensTakeTheClickAtTheirControls)
{
    RunningApp app({.trayAvailable = true, .localTokens = 2});
    waitForTokens(app);
    app.delegate().showPreferencesWindow();
    app.device().preferences().setSelectedMenu(prefsSwitcher::security);
    QWidget* prefs = nullptr;
    WAIT_UNTIL((prefs = RunningApp::find(QStringLiteral("prefsWindow"))));
    app.device().preferences().setProtectApp(true);
    WAIT_UNTIL(app.mainWindow()->lockScreenShown() && prefs->findChild<QWidget*>(QStringLiteral("lockScreen")) &&
               prefs->findChild<QWidget*>(QStringLiteral("lockScreen"))->isVisible());
    expectEveryControlReachable(QStringLiteral("Preferences' lock screen"), *prefs);

    app.delegate().closeAboutAndPreferencesWindows();
    WAIT_UNTIL(!prefs->isVisible());
    expectEveryControlReachable(QStringLiteral("the main window's lock screen"), *app.mainWindow());
    QTest::keyClick(app.mainWindow()->findChild<QWidget*>(QStringLiteral("lockScreen")), Qt::Key_Return);
    QDialog* prompt = nullptr;
    WAIT_UNTIL((prompt = RunningApp::find<QDialog>(QStringLiteral("passwordDialog"))));
    expectEveryControlReachable(QStringLiteral("the password prompt"), *prompt);
    prompt->reject();
    WAIT_UNTIL(!RunningApp::find<QDialog>(QStringLiteral("passwordDialog")));

    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = nullptr;
    WAIT_UNTIL((dropDown = app.delegate().dropDownWindow()) && dropDown->isVisible() &&
               dropDown->findChild<QWidget*>(QStringLiteral("dropDownAuthenticateButton")));
    expectEveryControlReachable(QStringLiteral("the drop-down's lock"), *dropDown);
}

struct DropDownState
{
    friend void PrintTo(const DropDownState& c, std::ostream* os) { *os << c.name; }
    const char* name;
    int tokens;
    bool compact;
    bool locked;
};

constexpr DropDownState kDropDownStates[] = {
    {"Tokens", 2, false, false},
    {"Empty", 0, false, false},
    {"CompactWithSmallIcons", 2, true, false},
    {"LongerThanTheScreen", 60, false, false},
    {"Locked", 2, false, true},
};

class DropDownControls : public ::testing::TestWithParam<DropDownState>
{
};

TEST_P(DropDownControls, TakeTheClickAtTheirCentre)
{
    const DropDownState& state = GetParam();
    RunningApp::Options options;
    options.localTokens = state.tokens;
    options.trayAvailable = true;
    options.defaults.insert(QStringLiteral("protectApp"), state.locked);
    RunningApp app(options);
    WAIT_UNTIL(app.mainWindow() && app.mainWindow()->isVisible());
    app.device().preferences().setToolbarSmallTokens(state.compact);
    app.device().preferences().setToolbarSmallIcons(state.compact);

    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = nullptr;
    WAIT_UNTIL((dropDown = app.delegate().dropDownWindow()) && dropDown->isVisible());
    WAIT_UNTIL(state.locked ||
               int(dropDown->findChildren<QWidget*>(QStringLiteral("tokenTile")).size()) >= std::min(state.tokens, 1));
    expectEveryControlReachable(QString::fromLatin1(state.name), *dropDown);
}

INSTANTIATE_TEST_SUITE_P(States, DropDownControls, ::testing::ValuesIn(kDropDownStates),
                         [](const auto& info) { return std::string(info.param.name); });

// The start-up sheets and an alert, each over the main window.
struct SheetCase
{
    friend void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    RunningAppOptions options;
    const char* shown;
};

const SheetCase kSheets[] = {
    {"FirstRun", {.defaults = {{QStringLiteral("isFirstRun"), QJsonValue::Null}}}, "firstRunSheet"},
    {"Conversion", {.legacyTokens = 2}, "migrateTokensSheet"},
    {"KeychainAlert", {.localTokens = 2, .keyLost = true}, "alertDialog"},
};

class SheetControls : public ::testing::TestWithParam<SheetCase>
{
};

TEST_P(SheetControls, TakeTheClickAtTheirCentre)
{
    RunningApp app(GetParam().options);
    QWidget* sheet = nullptr;
    WAIT_UNTIL((sheet = RunningApp::find(QString::fromLatin1(GetParam().shown))));
    expectEveryControlReachable(QString::fromLatin1(GetParam().name), *sheet->window());
    if (auto* dialog = qobject_cast<QDialog*>(sheet->window()))
        dialog->reject();
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetControls, ::testing::ValuesIn(kSheets),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
