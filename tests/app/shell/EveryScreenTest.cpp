// Every screen of the program as it is assembled, each page of the main window, every preferences page, the About
// window and the drop-down, drawn once: none asks for a symbol the kit lacks (it would draw a crossed box) and none
// shows markup characters as typed. On those screens and in the states a user brings them to (the start-up sheets,
// questions and alerts, second tabs, the password prompt, the lock screens and the drop-down in each of its
// states), every control a user can see takes a click at its centre, also once scrolled into view.
#include "app/info/AboutWindow.h"
#include "app/navigation/PageRouter.h"
#include "app/shell/DropDownWindow.h"
#include "core/storage/TokenUIModel.h"
#include "framework/info/InfoTexts.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/info/ShownTexts.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/ScreenStates.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/LiteralMarkup.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QMutex>
#include <QPointer>
#include <QScrollBar>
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

// Every control a user can see in `window` takes a click at its centre, those scrolled into view included; else the
// failure names what lies on top.
void expectEveryControlReachable(const QString& screen, QWidget& window)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, waitCeilingMs)) << screen.toStdString();
    QCoreApplication::processEvents();
    const QList<QWidget*> controls = clickableControls(&window);
    // A popover may hold words alone.
    EXPECT_TRUE(!controls.isEmpty() || window.windowFlags().testFlag(Qt::Popup))
        << screen.toStdString() << ": nothing to click";
    for (const QWidget* control : controls)
        EXPECT_TRUE(reachableAtCentre(control)) << "on " << screen.toStdString();
    // A page at a time, as a click in the scroll bar's track moves, down to the end of each scrolled area.
    forEachScrolledPage(window, [&screen](const QAbstractScrollArea& area, const QList<QWidget*>& shown) {
        for (const QWidget* control : shown)
            EXPECT_TRUE(reachableAtCentre(control))
                << "on " << screen.toStdString() << ", scrolled to " << area.verticalScrollBar()->value() << " in "
                << area.objectName().toStdString();
    });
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
    ASSERT_TRUE(userOpenPrefsPage(app, prefsSwitcher::security));
    QWidget* prefs = nullptr;
    WAIT_UNTIL((prefs = RunningApp::find(QStringLiteral("prefsWindow"))));
    app.device().preferences().setProtectApp(true);
    WAIT_UNTIL(app.mainWindow()->lockScreenShown() && prefs->findChild<QWidget*>(QStringLiteral("lockScreen")) &&
               prefs->findChild<QWidget*>(QStringLiteral("lockScreen"))->isVisible());
    expectEveryControlReachable(QStringLiteral("Preferences' lock screen"), *prefs);

    app.delegate().closeAboutAndPreferencesWindows();
    WAIT_UNTIL(!prefs->isVisible());
    expectEveryControlReachable(QStringLiteral("the main window's lock screen"), *app.mainWindow());
    ASSERT_TRUE(userKeyIn(app.mainWindow(), Qt::Key_Return));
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

// The drop-down in each of its states, the start-up sheets, the questions and alerts, second tabs and the lock
// screens.
class StateControls : public ::testing::TestWithParam<ScreenState>
{
};

TEST_P(StateControls, TakeTheClickAtTheirCentre)
{
    const QString name = QString::fromLatin1(GetParam().name);
    visitScreenState(GetParam(), [&name](QWidget& window) { expectEveryControlReachable(name, window); });
}

INSTANTIATE_TEST_SUITE_P(States, StateControls, ::testing::ValuesIn(screenStates()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
