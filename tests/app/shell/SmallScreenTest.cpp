// The program on a small screen, set by the test's platform: a 1920 × 1080 laptop at 200 % (960 × 540 points),
// 1280 × 720 at 100 % or at 200 % (640 × 360). Every window, sheet and alert stands inside the screen's available
// area with all its controls in reach, a page longer than the window scrolls to its last button, and the main window's
// bar keeps every button on every page.
#include "app/navigation/SidebarMenu.h"
#include "app/navigation/SidebarMenuItems.h"
#include "app/shell/DropDownWindow.h"
#include "app/shell/LaunchRequest.h"
#include "core/storage/TokenUIModel.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

std::string describe(const QRect& r)
{
    return QStringLiteral("%1×%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

// The window stands inside the available area, could be made no bigger than it, and every control it shows takes a
// click at its centre (those scrolled out of view aside: a user scrolls to them first).
void expectFitsTheScreen(const std::string& name, QWidget& window)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, waitCeilingMs)) << name;
    QCoreApplication::processEvents();
    const QRect area = window.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << name << ": " << describe(window.frameGeometry()) << " on a screen of " << describe(area);
    EXPECT_TRUE(window.minimumWidth() <= area.width() && window.minimumHeight() <= area.height())
        << name << ": at least " << window.minimumWidth() << "×" << window.minimumHeight();
    for (const QWidget* control : clickableControls(&window))
        EXPECT_TRUE(reachableAtCentre(control)) << "on " << name;
}

// The control lies whole inside the screen's available area, where the user sees it.
::testing::AssertionResult onScreen(const QWidget* control)
{
    const QRect area = control->screen()->availableGeometry();
    const QRect place(control->mapToGlobal(QPoint(0, 0)), control->size());
    if (area.contains(place))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << control->objectName().toStdString() << " stands at " << describe(place)
                                         << ", off a screen of " << describe(area);
}

// The window holding the visible widget of that name, once there is one; none after the wait.
QWidget* shownWindow(const QString& name)
{
    QWidget* widget = nullptr;
    if (!QTest::qWaitFor([&] { return (widget = RunningApp::find(name)) != nullptr; }, waitCeilingMs)) {
        ADD_FAILURE() << "no " << name.toStdString() << " on screen";
        return nullptr;
    }
    return widget->window();
}

struct WindowCase
{
    ORVANE_ROW_NAME(WindowCase)
    const char* name;
    RunningAppOptions options;
    // The name of a widget in the window.
    const char* shown;
    // Brings the window up, unless the start does.
    void (*open)(RunningApp&) = nullptr;
};

void shrinkMainWindow(RunningApp& app)
{
    WAIT_UNTIL(app.mainWindow() && app.mainWindow()->isVisible());
    app.mainWindow()->resize(app.mainWindow()->minimumSize());
}

void openAbout(RunningApp& app)
{
    ASSERT_TRUE(userOpenAbout(app));
}

void openDropDown(RunningApp& app)
{
    WAIT_UNTIL(app.mainWindow());
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
}

void openImportReview(RunningApp& app)
{
    WAIT_UNTIL(app.mainWindow() && app.mainWindow()->isVisible());
    QStringList links;
    for (int i = 0; i < 5; ++i)
        links << QStringLiteral("otpauth://totp/Acme%1:jo?secret=%2").arg(i).arg(RunningApp::secret(i));
    app.delegate().handleRequest(LaunchRequest{false, links});
}

const WindowCase kWindows[] = {
    {"MainWindow", {.localTokens = 3}, "mainWindow"},
    {"MainWindowAtItsMinimum", {.localTokens = 3}, "mainWindow", shrinkMainWindow},
    {"FirstRunSheet", {.defaults = {{QStringLiteral("isFirstRun"), QJsonValue::Null}}}, "firstRunSheet"},
    {"ConversionSheet", {.legacyTokens = 2}, "migrateTokensSheet"},
    {"CloudAccountSheet", {.defaults = {{QStringLiteral("iCloudEnabled"), true}}}, "cloudSignInSheet"},
    {"Alert", {.localTokens = 2, .keyLost = true}, "alertDialog"},
    {"About", {}, "aboutWindow", openAbout},
    {"ImportReview", {.localTokens = 1}, "importReview", openImportReview},
    {"DropDown", {.trayAvailable = true, .localTokens = 40}, "appBarWindow", openDropDown},
};

class WindowsOnASmallScreen : public ::testing::TestWithParam<WindowCase>
{
};

TEST_P(WindowsOnASmallScreen, FitTheAvailableArea)
{
    RunningApp app(GetParam().options);
    if (GetParam().open) {
        ASSERT_NO_FATAL_FAILURE(GetParam().open(app));
    }
    QWidget* const window = shownWindow(QString::fromLatin1(GetParam().shown));
    expectFitsTheScreen(GetParam().name, *window);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowsOnASmallScreen, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// Every page of Preferences, in the one window that takes each page's size, moved by the user as low as it fits
// with its first page: a taller page must not take it past the bottom edge.
TEST(PreferencesOnASmallScreen, EveryPageFitsTheAvailableArea)
{
    RunningApp app;
    WAIT_UNTIL(app.mainWindow() && app.mainWindow()->isVisible());
    ASSERT_TRUE(userOpenPreferences(app));
    QWidget* window = shownWindow(QStringLiteral("prefsWindow"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, waitCeilingMs));
    const QRect area = window->screen()->availableGeometry();
    window->move(window->frameGeometry().x(), area.bottom() + 1 - window->frameGeometry().height());
    for (prefsSwitcher tab : {prefsSwitcher::general, prefsSwitcher::energy, prefsSwitcher::token,
                              prefsSwitcher::messages, prefsSwitcher::security, prefsSwitcher::icloud}) {
        ASSERT_TRUE(userPickPrefsPage(window, app.device().preferences(), tab));
        QCoreApplication::processEvents();
        expectFitsTheScreen("Preferences page " + std::to_string(int(tab)), *window);
    }
}

// What keeps the main window's bar from showing `heading` as it should: a button put behind the bar's "»", or the
// heading cut otherwise than by the Elide rule with the whole heading in its tooltip. Empty when nothing does.
QStringList toolbarProblems(QMainWindow& main, const QString& heading)
{
    QStringList problems;
    auto* bar = main.findChild<QToolBar*>(QStringLiteral("mainToolbar"));
    if (!bar)
        return {QStringLiteral("no bar")};
    for (const char* name : {"toggleSidebarAction", "toolbarNewTokenAction", "toolbarPreferencesAction"}) {
        auto* action = bar->findChild<QAction*>(QString::fromLatin1(name));
        const QWidget* button = action ? bar->widgetForAction(action) : nullptr;
        if (!button || !button->isVisible() || !bar->rect().contains(QRect(button->pos(), button->size())))
            problems << QString::fromLatin1(name) + QStringLiteral(" is not on the bar");
    }
    if (const auto* more = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button")); more && more->isVisible())
        problems << QStringLiteral("the bar shows its \u00bb");
    const auto* title = bar->findChild<QLabel*>(QStringLiteral("pageSubtitle"));
    if (!title || !title->isVisible())
        return problems << QStringLiteral("no heading on the bar");
    const QString shown = title->text();
    if (title->fontMetrics().horizontalAdvance(shown) > title->contentsRect().width())
        problems << QStringLiteral("the heading \"%1\" is wider than its %2 px").arg(shown).arg(title->width());
    if (shown != heading) {
        const QString kept = shown.chopped(shown.endsWith(QChar(u'\u2026')) ? 1 : 0);
        if (kept.size() == shown.size() || !heading.startsWith(kept))
            problems << QStringLiteral("the heading shows \"%1\"").arg(shown);
        if (title->toolTip() != heading)
            problems << QStringLiteral("the cut heading's tooltip reads \"%1\"").arg(title->toolTip());
    }
    return problems;
}

// The main window on every page, at the size it opens in and at its least width: each button of its bar stays on the
// bar, and the page's heading gives way for them, cut with "…".
TEST(MainWindowOnASmallScreen, EveryToolbarButtonShowsOnEveryPage)
{
    RunningApp app({.localTokens = 1});
    MainWindow* main = app.mainWindow();
    WAIT_UNTIL(main && main->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, waitCeilingMs));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    const QSize opening = main->size();
    for (const sidebarMenuItems page : SidebarMenuItems::allCases()) {
        const QString heading = SidebarMenuItems::heading(page);
        if (heading.isEmpty() || page == sidebarMenuItems::loading)
            continue;
        SidebarMenu::shared().navigate(page);
        WAIT_UNTIL(main->subtitle() == heading);
        for (const QSize size : {opening, QSize(main->minimumWidth(), opening.height())}) {
            main->resize(size);
            ASSERT_TRUE(QTest::qWaitFor([&] { return toolbarProblems(*main, heading).isEmpty(); }, waitCeilingMs))
                << "on the page \"" << heading.toStdString() << "\", " << main->width()
                << " px wide: " << toolbarProblems(*main, heading).join(QStringLiteral("; ")).toStdString();
        }
        main->resize(opening);
    }
}

// Presses Tab (or Shift+Tab) on whatever has the keyboard until `target` has it; false after a round with no sign
// of it.
bool tabTo(const QWidget* target, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return false;
        if (!userKeyIn(focus->window(), modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, modifiers))
            return false;
    }
    return QApplication::focusWidget() == target;
}

// The first-run sheet's "Get Started", the last control, lies below a small screen's edge unless the sheet scrolls.
TEST(FirstRunOnASmallScreen, GetStartedIsReachedByTabAndTakesTheClick)
{
    RunningApp app({.defaults = {{QStringLiteral("isFirstRun"), QJsonValue::Null}}});
    QWidget* sheet = shownWindow(QStringLiteral("firstRunSheet"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet, waitCeilingMs));
    sheet->activateWindow();
    WAIT_UNTIL(sheet->isActiveWindow());
    auto* start = RunningApp::find<QAbstractButton>(QStringLiteral("getStarted"));
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(tabTo(start));
    EXPECT_TRUE(onScreen(start));
    ASSERT_TRUE(userClick(start));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("firstRunSheet")) == nullptr);
}

// The add page at the window's minimum size, made as tall as it gets: a note under the secret and the advanced
// settings open. The keyboard walks down to Clear with the page scrolling along, and after the secret is mended, to
// Add Token, which saves.
TEST(AddPageOnASmallScreen, ScrollsToClearAndAddTokenAtTheWindowsMinimum)
{
    RunningApp app({.localTokens = 1});
    MainWindow* main = app.mainWindow();
    WAIT_UNTIL(main && main->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, waitCeilingMs));
    main->resize(main->minimumSize());
    main->activateWindow();
    WAIT_UNTIL(main->isActiveWindow());
    ASSERT_TRUE(userOpenPage(app, sidebarMenuItems::addToken));
    QWidget* issuer = nullptr;
    WAIT_UNTIL((issuer = RunningApp::find(QStringLiteral("issuerField"))));
    ASSERT_TRUE(userClick(issuer));
    // Typed field by field, Tab between them; the secret holds a "1", which its note speaks of.
    const std::pair<const char*, QString> typed[] = {
        {"issuerField", QStringLiteral("Example")},
        {"usernameField", QStringLiteral("user")},
        {"secretField", QStringLiteral("JBSWY3DPEHPK3PXP1")},
    };
    for (const auto& [field, text] : typed) {
        QWidget* input = RunningApp::find(QString::fromLatin1(field));
        ASSERT_NE(input, nullptr) << field;
        WAIT_UNTIL(QApplication::focusWidget() == input);
        ASSERT_TRUE(userType(input, text));
        ASSERT_TRUE(userKey(input, Qt::Key_Tab));
    }
    auto* secret = RunningApp::find<QLineEdit>(QStringLiteral("secretField"));
    ASSERT_NE(secret, nullptr);
    WAIT_UNTIL(RunningApp::find(QStringLiteral("secretNote")));
    ASSERT_TRUE(userClick(RunningApp::find(QStringLiteral("advancedSettingsToggle"))));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("advancedOptions")) &&
               RunningApp::find(QStringLiteral("advancedOptions"))->height() > 60);

    // Scrolling up and down only: a bar across the page would cover its bottom row.
    const auto* page = RunningApp::find(QStringLiteral("addTokenPage"));
    ASSERT_NE(page, nullptr);
    for (const QWidget* w = page; w; w = w->parentWidget()) {
        if (const auto* pane = qobject_cast<const QScrollArea*>(w)) {
            EXPECT_FALSE(pane->horizontalScrollBar()->isVisible()) << "a bar across the add page";
        }
    }

    ASSERT_TRUE(tabTo(secret, Qt::ShiftModifier));
    QWidget* clear = RunningApp::find(QStringLiteral("clearButton"));
    ASSERT_NE(clear, nullptr);
    ASSERT_TRUE(tabTo(clear));
    EXPECT_TRUE(reachableAtCentre(clear)) << "with the note and the advanced settings";
    EXPECT_TRUE(onScreen(clear));

    // Back up to the secret by keys, as it may lie scrolled out of view by now, to mend it.
    ASSERT_TRUE(tabTo(secret, Qt::ShiftModifier));
    ASSERT_TRUE(userKey(secret, Qt::Key_End));
    ASSERT_TRUE(userKey(secret, Qt::Key_Backspace));
    WAIT_UNTIL(!RunningApp::find(QStringLiteral("secretNote")));
    auto* add = RunningApp::find<QAbstractButton>(QStringLiteral("addTokenButton"));
    ASSERT_NE(add, nullptr);
    WAIT_UNTIL(add->isEnabled());
    ASSERT_TRUE(tabTo(add));
    EXPECT_TRUE(onScreen(add));
    ASSERT_TRUE(userClick(add));
    WAIT_UNTIL(app.device().tokens().tokenListIds().size() == 2);
}

} // namespace
