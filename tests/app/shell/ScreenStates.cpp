#include "tests/app/shell/ScreenStates.h"

#include "app/info/AboutWindow.h"
#include "app/navigation/PageRouter.h"
#include "app/preferences/PrefsPages.h"
#include "app/preferences/SegmentedPicker.h"
#include "app/shell/DropDownWindow.h"
#include "app/shell/LaunchRequest.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "tests/app/shell/OtherDevice.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// The window holding the visible widget of that name, once it has the keyboard.
QWidget* inFront(const char* name)
{
    QWidget* widget = RunningApp::find(QString::fromLatin1(name));
    if (!widget || !widget->window()->isActiveWindow())
        return nullptr;
    return widget->window();
}

QWidget* waitFor(const char* name)
{
    QWidget* widget = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (widget = RunningApp::find(QString::fromLatin1(name))) != nullptr; },
                                waitCeilingMs))
        << name;
    return widget;
}

void click(const char* name)
{
    QWidget* control = waitFor(name);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(userClick(control));
}

// The tab at `index` of the tab bar or tab widget of that name, clicked at its centre.
void clickTab(const char* name, int index)
{
    QWidget* tabs = waitFor(name);
    ASSERT_NE(tabs, nullptr);
    auto* bar = qobject_cast<QTabBar*>(tabs);
    if (auto* widget = qobject_cast<QTabWidget*>(tabs))
        bar = widget->tabBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(userClickAt(bar, bar->tabRect(index).center()));
    WAIT_UNTIL(bar->currentIndex() == index);
}

// Keys where the window with the keyboard has its focus, as the window system delivers them.
void press(QWidget* window, QKeyCombination keys)
{
    ASSERT_TRUE(userKeyIn(window, keys.key(), keys.keyboardModifiers()));
}

void mainWindowInFront(RunningApp& app)
{
    WAIT_UNTIL(app.mainWindow() && app.mainWindow()->isVisible());
    WAIT_UNTIL(app.mainWindow()->lockScreenShown() ||
               (SidebarMenu::shared().selectedMenu() != sidebarMenuItems::loading &&
                SidebarMenu::shared().selectedMenu() != sidebarMenuItems::none));
    app.mainWindow()->activateWindow();
    WAIT_UNTIL(app.mainWindow()->isActiveWindow());
}

// The preferences window, opened by its shortcut from the main window, with the keyboard, switched to that page.
// The steps assert, so the window comes out through `prefs`, left unset when one fails.
void openPreferencesAt(RunningApp& app, prefsSwitcher page, QWidget*& prefs)
{
    mainWindowInFront(app);
    press(app.mainWindow(), Qt::ControlModifier | Qt::Key_Comma);
    QWidget* window = waitFor("prefsWindow");
    ASSERT_NE(window, nullptr);
    WAIT_UNTIL(window->isActiveWindow());
    ASSERT_TRUE(userClick(RunningApp::find(PrefsPages::buttonName(page))));
    prefs = window;
}

void openDropDown(RunningApp& app)
{
    WAIT_UNTIL(app.mainWindow() && app.mainWindow()->isVisible());
    // The tray icon's click.
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
}

QString sidebarRow(sidebarMenuItems page)
{
    return QStringLiteral("sidebar.") + QString::number(SidebarMenuItems::rawValue(page));
}

void clickSidebar(sidebarMenuItems page)
{
    QWidget* row = nullptr;
    WAIT_UNTIL((row = RunningApp::find(sidebarRow(page))));
    ASSERT_TRUE(userClick(row));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == page);
}

// Ctrl+Delete on the token selected as the list opens, the first, once its tile shows it chosen. The question is not
// waited for here: the sweep's watch may have looked at it and put it away before this step could see it.
void askToDeleteTheFirstToken(RunningApp& app)
{
    mainWindowInFront(app);
    WAIT_UNTIL(RunningApp::find(QStringLiteral("tokenTile")) && app.device().tokens().SelectedToken());
    press(app.mainWindow(), Qt::ControlModifier | Qt::Key_Delete);
}

RunningAppOptions tokens(int count)
{
    RunningAppOptions options;
    options.localTokens = count;
    return options;
}

RunningAppOptions trayTokens(int count, QJsonObject defaults = {})
{
    RunningAppOptions options;
    options.localTokens = count;
    options.trayAvailable = true;
    options.defaults = std::move(defaults);
    return options;
}

const QJsonObject kLocked{{QStringLiteral("protectApp"), true}};
const QJsonObject kFirstRun{{QStringLiteral("isFirstRun"), QJsonValue::Null}};

QWidget* alertInFront()
{
    return inFront("alertDialog");
}

// The alert in front, once it offers a button whose text starts with `answer`: which question it is.
QWidget* alertOffering(const QString& answer)
{
    QWidget* alert = alertInFront();
    if (!alert)
        return nullptr;
    for (const QPushButton* button : alert->findChildren<QPushButton*>())
        if (button->isVisible() && button->text().startsWith(answer))
            return alert;
    return nullptr;
}

QWidget* dropDownInFront()
{
    return inFront("appBarWindow");
}

std::vector<ScreenState> makeStates()
{
    std::vector<ScreenState> states{
        // The drop-down, opened from the tray.
        {"DropDownTokens", trayTokens(2), openDropDown, dropDownInFront},
        {"DropDownEmpty", trayTokens(0), openDropDown, dropDownInFront},
        {"DropDownCompactWithSmallIcons",
         trayTokens(2, {{QStringLiteral("toolbarSmallTokens"), true}, {QStringLiteral("toolbarSmallIcons"), true}}),
         openDropDown, dropDownInFront},
        {"DropDownLongerThanTheScreen", trayTokens(60), openDropDown, dropDownInFront},
        {"DropDownLocked", trayTokens(2, kLocked), openDropDown,
         [] { return RunningApp::find(QStringLiteral("dropDownAuthenticateButton")) ? dropDownInFront() : nullptr; }},
        {"DropDownKeychainUnavailable",
         [] {
             RunningAppOptions options = trayTokens(2);
             options.keyLost = true;
             return options;
         }(),
         [](RunningApp& app) {
             // The alert about the keychain comes first; the drop-down tells of it once that is answered.
             QWidget* alert = nullptr;
             WAIT_UNTIL((alert = alertInFront()));
             press(alert, QKeyCombination(Qt::Key_Escape));
             WAIT_UNTIL(!RunningApp::shownAlert());
             openDropDown(app);
         },
         dropDownInFront},
        // Until the first run's keychain is chosen, the tray leads to that choice.
        {"DropDownBeforeAKeychainIsChosen", trayTokens(0, kFirstRun), openDropDown,
         [] { return inFront("firstRunSheet"); }},

        // A token list that scrolls in the main window.
        {"TokensLongerThanTheWindow", tokens(60), mainWindowInFront,
         [] { return RunningApp::find(QStringLiteral("tokenTile")) ? inFront("mainWindow") : nullptr; }},

        // Start-up sheets and the alert of a keychain that does not open.
        {"FirstRunSheet", {.defaults = kFirstRun}, [](RunningApp&) {}, [] { return inFront("firstRunSheet"); }},
        {"ConversionSheet", {.legacyTokens = 2}, [](RunningApp&) {}, [] { return inFront("migrateTokensSheet"); }},
        {"KeychainAlert", {.localTokens = 2, .keyLost = true}, [](RunningApp&) {}, alertInFront},

        // The lock screens and the prompt their button opens.
        {"MainWindowLocked",
         {.defaults = kLocked},
         mainWindowInFront,
         [] { return RunningApp::find(QStringLiteral("authenticateButton")) ? inFront("mainWindow") : nullptr; }},
        {"PreferencesLocked",
         {},
         [](RunningApp& app) {
             // Locked from its own Security page.
             QWidget* prefs = nullptr;
             ASSERT_NO_FATAL_FAILURE(openPreferencesAt(app, prefsSwitcher::security, prefs));
             // As the page's "Lock Orvane" box does once the password is given.
             app.device().preferences().setProtectApp(true);
             WAIT_UNTIL(prefs->findChild<QWidget*>(QStringLiteral("lockScreen")));
             prefs->activateWindow();
         },
         [] {
             QWidget* prefs = inFront("prefsWindow");
             return prefs && prefs->findChild<QWidget*>(QStringLiteral("lockScreen")) ? prefs : nullptr;
         }},
        {"PasswordPrompt",
         {.defaults = kLocked},
         [](RunningApp& app) {
             mainWindowInFront(app);
             click("authenticateButton");
         },
         [] { return inFront("passwordDialog"); }},

        // Second tabs.
        {"ExportTab", tokens(2),
         [](RunningApp& app) {
             mainWindowInFront(app);
             clickSidebar(sidebarMenuItems::inExport);
             clickTab("inExportTabs", 1);
         },
         [] {
             auto* tabs = RunningApp::find<QTabWidget>(QStringLiteral("inExportTabs"));
             return tabs && tabs->currentIndex() == 1 ? inFront("mainWindow") : nullptr;
         }},
        {"MoveTokensLocalTab", tokens(2),
         [](RunningApp& app) {
             mainWindowInFront(app);
             clickSidebar(sidebarMenuItems::migrator);
             clickTab("keychainTabs", 1);
         },
         [] { return RunningApp::find(QStringLiteral("localTokenList")) ? inFront("mainWindow") : nullptr; }},
        {"MoveTokensHelpPopover", tokens(2),
         [](RunningApp& app) {
             mainWindowInFront(app);
             clickSidebar(sidebarMenuItems::migrator);
             click("migrationHelp");
         },
         [] { return RunningApp::find(QStringLiteral("migrationHelpPopover")); }},

        // Questions and alerts.
        {"CloudAccountSheet",
         {},
         [](RunningApp& app) {
             QWidget* prefs = nullptr;
             ASSERT_NO_FATAL_FAILURE(openPreferencesAt(app, prefsSwitcher::icloud, prefs));
             SegmentedPicker* picker = nullptr;
             WAIT_UNTIL((picker = RunningApp::find<SegmentedPicker>(QStringLiteral("keychainPicker"))));
             // "Cloud", where no account is set up.
             ASSERT_TRUE(userClick(picker->segment(0)));
         },
         [] { return inFront("cloudSignInSheet"); }},
        {"DeleteConfirmation", tokens(2), askToDeleteTheFirstToken,
         [] { return alertOffering(QStringLiteral("Delete '")); }},
        {"TokenNotDeleted",
         {.defaults = {{QStringLiteral("iCloudEnabled"), true}}, .cloudAccount = true},
         [](RunningApp& app) {
             // The laptop of the same account renames the token while this device asks whether to delete it.
             OtherDevice laptop(app.profile());
             laptop.addToken(QStringLiteral("Zoom"), QStringLiteral("dave@example.com"), RunningApp::secret(3));
             app.device().tokens().loadTokens(); // as the sync does once the laptop's message merged
             WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
             askToDeleteTheFirstToken(app);
             QAbstractButton* confirm = nullptr;
             WAIT_UNTIL((confirm = RunningApp::button(QStringLiteral("Delete 'Zoom'"))));
             TokenUIModel& other = laptop.list();
             const TokenModelPtr listed = other.tokenList().value(other.tokenListIds().first());
             const TokenModelPtr renamed = TokenModel::make(
                 listed->Username, QStringLiteral("Zoom X"), tokenPeriods::standard, tokenDigits::standard,
                 tokenAlgorithms::standard, listed->RowIndex, listed->Secret, 1);
             renamed->id = listed->id;
             other.saveToken(renamed, true);
             ASSERT_TRUE(userClick(confirm));
         },
         // Not the question before it, which the watch must leave for the step to answer.
         [] { return alertOffering(QStringLiteral("OK")); }},
        {"ImportReview", tokens(1),
         [](RunningApp& app) {
             mainWindowInFront(app);
             // Links handed over by the desktop, as a second start hands them on.
             QStringList links;
             for (int i = 0; i < 5; ++i)
                 links << QStringLiteral("otpauth://totp/Site%1:user?secret=%2").arg(i).arg(RunningApp::secret(i));
             app.delegate().handleRequest(LaunchRequest{false, links});
         },
         [] { return RunningApp::find(QStringLiteral("importReviewScroll")) ? inFront("mainWindow") : nullptr; }},
        {"ReplaceQuestion",
         [] {
             RunningAppOptions options = tokens(2);
             options.defaults.insert(QStringLiteral("protectExport"), false);
             return options;
         }(),
         [](RunningApp& app) {
             ASSERT_TRUE(QDir().mkpath(app.documentsDir()));
             QFile existing(app.documentsDir() + QStringLiteral("/tokens.json"));
             ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
             existing.close();
             mainWindowInFront(app);
             clickSidebar(sidebarMenuItems::inExport);
             clickTab("inExportTabs", 1);
             // In the save dialog: "tokens", whose file with the extension exists; once the question is put away
             // and the dialog comes back, Escape.
             int dialogs = 0;
             QTimer answer;
             QObject::connect(&answer, &QTimer::timeout, [&dialogs] {
                 auto* dialog = RunningApp::find<QFileDialog>(QStringLiteral("saveDialog"));
                 if (!dialog || !dialog->isActiveWindow() || RunningApp::shownAlert())
                     return;
                 auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                 if (++dialogs == 1 && field && field->hasFocus()) {
                     field->setText(QStringLiteral("tokens"));
                     EXPECT_TRUE(userKey(field, Qt::Key_Return));
                 } else {
                     EXPECT_TRUE(userKeyIn(dialog, Qt::Key_Escape));
                 }
             });
             answer.start(20);
             click("exportJsonButton");
         },
         alertInFront},
        {"CloudSyncDisabled", tokens(1),
         [](RunningApp& app) {
             mainWindowInFront(app);
             click("cloudOffSymbol");
         },
         alertInFront},
        {"NoCloudAccount", tokens(2),
         [](RunningApp& app) {
             mainWindowInFront(app);
             clickSidebar(sidebarMenuItems::migrator);
             clickTab("keychainTabs", 1);
             click("tokenToggle");
             click("moveButton");
         },
         alertInFront},
    };
    return states;
}

} // namespace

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
        bool shown = SidebarMenu::shared().selectedMenu() == page;
        const QMetaObject::Connection watch =
            QObject::connect(router, &PageRouter::pageShown, router, [&](sidebarMenuItems p) { shown |= p == page; });
        SidebarMenu::shared().navigate(page);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return shown || SidebarMenu::shared().selectedMenu() != page; }, waitCeilingMs))
            << name.toStdString();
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

const std::vector<ScreenState>& screenStates()
{
    static const std::vector<ScreenState> states = makeStates();
    return states;
}

void visitScreenState(const ScreenState& state, const std::function<void(QWidget& window)>& look)
{
    RunningApp app(state.options);
    // Watched from a timer, which runs in a question's own event loop too.
    bool looked = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* window = looked ? nullptr : state.shown();
        if (!window || !window->isVisible())
            return;
        looked = true;
        look(*window);
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else if (window->windowFlags().testFlag(Qt::Popup))
            window->close();
    });
    watch.start(20);
    state.open(app);
    WAIT_UNTIL(looked);
}
