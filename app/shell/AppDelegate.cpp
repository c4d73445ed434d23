#include "app/shell/AppDelegate.h"

#include "app/AppLog.h"
#include "app/info/AboutWindow.h"
#include "app/shell/AppContext.h"
#include "app/shell/CloseWindowKey.h"
#include "app/shell/DropDownPlacement.h"
#include "app/shell/DropDownWindow.h"
#include "app/shell/Globals.h"
#include "app/shell/KeyCache.h"
#include "app/shell/KeyMonitor.h"
#include "app/shell/KeyboardEvent.h"
#include "app/shell/MainWindow.h"
#include "app/shell/MenuCommands.h"
#include "app/shell/ShellNavigator.h"
#include "app/shell/ShellRules.h"
#include "app/shell/TaskbarEntry.h"
#include "app/shell/TrayBalloon.h"
#include "app/shell/iCloudConnector.h"
#include "app/tokens/TokenActions.h"
#include "core/storage/TokenUIModel.h"
#include "framework/preferences/BiometricLogin.h"
#include "framework/preferences/PasswordDialog.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/FocusVisibilityWatch.h"
#include "framework/ui/ScrollingPane.h"
#include "framework/ui/WindowCentring.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/events/NotificationCenter.h"
#include "platform/events/NotificationNames.h"
#include "platform/hotkey/GlobalHotkey.h"
#include "platform/windows/DockedPlace.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace {

using CommandTable::Command;

// How long Orvane may be without the focus before the drop-down counts as abandoned; moving the focus between our
// own windows passes through "inactive" for a moment.
constexpr double inactiveGraceSeconds = 0.25;

const char* routeName(OpenedUrl::Route route)
{
    switch (route) {
    case OpenedUrl::Route::importToken:
        return "token URL";
    case OpenedUrl::Route::importMigration:
        return "migration URL";
    case OpenedUrl::Route::showMainWindow:
        return "viewer URL";
    case OpenedUrl::Route::ignore:
        return "unknown URL";
    }
    return "";
}

// Qt keeps an X tray icon in a window of its own class and offers no way to it.
QWindow* trayIconWindow()
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets)
        if (widget->inherits("QSystemTrayIconSys"))
            return widget->windowHandle();
    return nullptr;
}

} // namespace

AppDelegate::AppDelegate(AppContext& context, Views views, ImportHandler importer, QObject* parent)
    : QObject(parent), m_context(context), m_views(std::move(views)), m_importer(std::move(importer)),
      m_dropDown({[this] { showDropDownWindow(); }, [this] { hideDropDownWindow(); }, [this] { closeOtherWindows(); },
                  // Until the first run's keychain is chosen, the main window's question is the only way on.
                  [this] { return m_context.globals.isFirstRun() || windowWithQuestion(); },
                  [this] {
                      if (QWidget* window = windowWithQuestion(); window && window != m_mainWindow)
                          bringForward(*window);
                      else
                          showMainWindow();
                  }},
                 {[this] { m_context.globals.stopNoInteractionTimer(); },
                  [](const QString& name) { NotificationCenter::instance().post(name); }})
{
    connect(&m_dropDown, &DropDownController::shownChanged, this, [this](bool shown) {
        if (m_dropDownWindow)
            shown ? m_dropDownWindow->windowOpened() : m_dropDownWindow->windowClosed();
        Q_EMIT dropDownShownChanged(shown);
    });
    m_commands = new MenuCommands([this](Command command) { run(command); }, this);
    updateCommandStates();
    connect(&m_context.login, &BiometricLogin::isLoggedInChanged, this, &AppDelegate::updateCommandStates);
    // After the main window has swapped the lock screen for its pages.
    connect(&m_context.login, &BiometricLogin::isLoggedInChanged, this,
            [this] { QTimer::singleShot(0, this, &AppDelegate::importPendingURLs); });
    connect(&m_context.prefs, &PreferencesUIModel::protectAppChanged, this, &AppDelegate::updateCommandStates);
    // The key filter keeps Escape from the About window and records it instead; only an Escape typed there closes it.
    connect(&m_context.keyCache, &KeyCache::keyPressed, this, [this](Keycode key) {
        if (key == Keycode::escape && m_context.keyCache.isFor(m_aboutWindow)) {
            m_aboutWindow->close();
            restoreMainWindowKeys();
        }
    });
    new TaskbarEntry(m_context.prefs, this);
    NotificationCenter::instance().observe(
        Notification::networkUP, this, [this](const QVariant&) { m_context.connector.handleStateMessageIfReady(); });
}

AppDelegate::~AppDelegate()
{
    delete m_dropDownWindow;
    delete m_preferencesWindow;
    delete m_aboutWindow;
    delete m_mainWindow;
}

MainWindow* AppDelegate::mainWindow() const
{
    return m_mainWindow;
}

DropDownWindow* AppDelegate::dropDownWindow() const
{
    return m_dropDownWindow;
}

AboutWindow* AppDelegate::aboutWindow() const
{
    return m_aboutWindow;
}

bool AppDelegate::isLocked() const
{
    return ShellRules::isLocked(m_context.prefs.protectApp(), m_context.login.isLoggedIn());
}

KeyMonitor::State AppDelegate::keyState()
{
    return {[this](const KeyPress& press) {
                return m_mainWindow && press.isFor(m_mainWindow) && m_mainWindow->lockScreenShown();
            },
            [this](const KeyPress& press) -> std::optional<QList<Keycode>> {
                if (m_dropDown.isShown() && press.isFor(m_dropDownWindow))
                    return m_context.navigator.keysOf(ShellPage::tokens);
                return std::nullopt;
            }};
}

void AppDelegate::applicationDidFinishLaunching(bool trayAvailable)
{
    m_trayAvailable = trayAvailable;
    const bool toolbarOnly = trayAvailable && m_context.prefs.launchAsToolbar();
    m_activation = MainActivation(!toolbarOnly);
    if (!toolbarOnly)
        showMainWindow();
    m_applicationState = QGuiApplication::applicationState();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &AppDelegate::applicationStateChanged);
}

void AppDelegate::setUpTrayAndShortcut()
{
    if (m_tray)
        return;
    m_tray = new QSystemTrayIcon(QApplication::windowIcon(), this);
    m_tray->setObjectName(QStringLiteral("trayIcon"));
    m_tray->setToolTip(tr("Orvane"));
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            togglePopupWindow(DropDownController::Sender::trayIcon);
    });
    auto* menu = new QMenu();
    menu->setObjectName(QStringLiteral("trayMenu"));
    connect(this, &QObject::destroyed, menu, &QObject::deleteLater);
    auto* open = menu->addAction(tr("Open Main Window"));
    open->setObjectName(QStringLiteral("trayOpenMainWindowAction"));
    connect(open, &QAction::triggered, this, [this] {
        if (!isLocked()) {
            run(Command::openMainWindow);
            return;
        }
        // Locked, the window comes up on its lock screen; the page stays as it was.
        m_dropDown.close();
        showMainWindow();
    });
    connect(menu->addAction(tr("Quit Orvane")), &QAction::triggered, this, [this] { run(Command::quit); });
    m_tray->setContextMenu(menu);
    m_tray->show();
    m_unplacedTrayGeometry = m_tray->geometry();
    registerShortcut();
}

QKeySequence AppDelegate::storedShortcut(const UserDefaults& defaults)
{
    const QKeySequence stored = QKeySequence::fromString(defaults.string(shortcutName), QKeySequence::PortableText);
    return stored.isEmpty() ? defaultShortcut() : stored;
}

void AppDelegate::registerShortcut()
{
    m_hotkey = new GlobalHotkey(this);
    connect(m_hotkey, &GlobalHotkey::activated, this,
            [this] { togglePopupWindow(DropDownController::Sender::shortcut); });
    const QKeySequence sequence = storedShortcut(m_context.defaults);
    switch (m_hotkey->setShortcut(sequence)) {
    case GlobalHotkey::Result::registered:
        qCInfo(lcApp) << "global shortcut" << sequence.toString() << "registered";
        break;
    case GlobalHotkey::Result::unsupported:
        qCInfo(lcApp) << "no global shortcut on this desktop; bind `orvane --toggle` in the keyboard settings";
        break;
    case GlobalHotkey::Result::invalidKey:
        qCWarning(lcApp) << "the global shortcut" << sequence.toString() << "has no key on this keyboard";
        break;
    case GlobalHotkey::Result::taken:
        qCWarning(lcApp) << "the global shortcut" << sequence.toString() << "is taken by another program";
        if (m_tray)
            TrayBalloon::show(*m_tray, tr("Orvane"),
                              tr("The shortcut %1 is used by another program. Choose another one in the "
                                 "preferences.")
                                  .arg(sequence.toString(QKeySequence::NativeText)),
                              QSystemTrayIcon::Warning);
        break;
    }
}

GlobalHotkey::Result AppDelegate::setGlobalShortcut(const QKeySequence& sequence)
{
    return m_hotkey ? m_hotkey->setShortcut(sequence) : GlobalHotkey::Result::unsupported;
}

void AppDelegate::handleRequest(const LaunchRequest& request)
{
    if (request.toggle)
        togglePopupWindow(DropDownController::Sender::shortcut);
    for (const QString& url : request.urls)
        handleOpenURL(url);
    // Starting Orvane again brings it forward.
    if (!request.toggle && request.urls.isEmpty())
        showMainWindow();
}

void AppDelegate::handleOpenURL(const QString& url)
{
    const auto route = OpenedUrl::route(url);
    qCInfo(lcApp) << "opened" << routeName(route); // never the URL: it may carry a secret
    if (route == OpenedUrl::Route::ignore)
        return;
    showMainWindow();
    if (route == OpenedUrl::Route::showMainWindow)
        return;
    m_pendingImports.append(url);
    QTimer::singleShot(0, this, &AppDelegate::importPendingURLs);
}

void AppDelegate::importPendingURLs()
{
    // Behind the lock screen nothing is offered; the login brings the links back.
    if (isLocked() || m_pendingImports.isEmpty())
        return;
    const QStringList urls = std::exchange(m_pendingImports, {});
    if (m_importer && m_importer(urls))
        m_context.navigator.navigate(ShellPage::inExport, 0, true);
}

void AppDelegate::togglePopupWindow(DropDownController::Sender sender)
{
    // The desktop's shortcut, or `--toggle` bound to a key: the drop-down opens to a keyboard user.
    if (sender == DropDownController::Sender::shortcut)
        FocusVisibilityWatch::shared().shortcutUsed();
    m_dropDown.toggle(sender);
}

MainWindow* AppDelegate::ensureMainWindow()
{
    if (m_mainWindow)
        return m_mainWindow;
    m_mainWindow = new MainWindow(m_context);
    m_mainWindow->setContentFactory(m_views.mainContent);
    m_mainWindow->setLockScreenFactory(m_views.lockScreen);
    m_mainWindow->restoreFrame();
    m_mainWindow->updateContent();
    buildMenus(m_mainWindow);
    connect(m_mainWindow, &MainWindow::newTokenRequested, this,
            [this] { m_context.navigator.navigate(ShellPage::addToken); });
    connect(m_mainWindow, &MainWindow::preferencesRequested, this, &AppDelegate::showPreferencesWindow);
    connect(m_mainWindow, &MainWindow::becameMain, this, [this] {
        // Access given back to a keychain that did not open shows on the next look, not at the next change.
        m_context.tokens.reopenClosedKeychain();
        const auto effects = m_activation.windowDidBecomeMain();
        if (effects.restartCloudSetup)
            m_context.connector.setSetupComplete(false);
        if (effects.appDidBecomeActive)
            m_context.navigator.appDidBecomeActive();
        if (effects.handleStateMessageIfReady)
            m_context.connector.handleStateMessageIfReady();
    });
    connect(m_mainWindow, &MainWindow::resignedMain, this, [this] {
        if (m_activation.windowDidResignMain().appDidEnterBackground)
            m_context.navigator.appDidEnterBackground();
    });
    connect(m_mainWindow, &MainWindow::closed, this, [this] {
        m_context.globals.setMainWindowShowProgress(false);
        m_context.keyboard.setBlockedKeys(m_context.navigator.selectedPageKeys());
        // Without a tray nothing would be left to bring Orvane back, unless the drop-down takes the window's place.
        if (!m_trayAvailable && !m_dropDownOpening)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    return m_mainWindow;
}

DropDownWindow* AppDelegate::ensureDropDown()
{
    if (m_dropDownWindow)
        return m_dropDownWindow;
    m_dropDownWindow = new DropDownWindow(m_context, m_dropDown);
    m_dropDownWindow->setListFactory(m_views.dropDownList);
    // The menu's keys do here what they do in the main window, and follow the lock as they do there.
    m_commands->carryShortcuts(*m_dropDownWindow);
    connect(m_dropDownWindow, &DropDownWindow::openMainWindowRequested, this, [this] {
        closeAboutAndPreferencesWindows();
        showMainWindow();
        m_dropDown.close();
    });
    connect(m_dropDownWindow, &DropDownWindow::preferencesRequested, this, &AppDelegate::showPreferencesWindow);
    connect(m_dropDownWindow, &DropDownWindow::quitRequested, this, [this] { run(Command::quit); });
    connect(m_dropDownWindow, &DropDownWindow::cloudOffAlertRequested, this, [this] {
        if (m_views.cloudOffAlert)
            m_views.cloudOffAlert();
    });
    return m_dropDownWindow;
}

QWidget* AppDelegate::ensureUtilityWindow(QPointer<QWidget>& window, const char* objectName, const QString& title,
                                          const ViewFactory& factory, QSize size)
{
    if (window)
        return window;
    // The window takes its page's size, so it has nothing to zoom to.
    window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    window->setObjectName(QString::fromLatin1(objectName));
    window->setWindowTitle(title);
    window->setAccessibleName(title);
    // The window takes its content's size, so its height follows the page on show; on a screen too small for it
    // the content scrolls.
    ScrollingPane* pane = ScrollingPane::fill(*window);
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    QWidget* content = factory ? factory(m_context, pane->widget()) : nullptr;
    if (!content) {
        auto* placeholder = new QLabel(title, pane->widget());
        placeholder->setAlignment(Qt::AlignCenter);
        content = placeholder;
    }
    auto* layout = new QVBoxLayout(pane->widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    window->resize(size);
    // One menu bar serves the whole application, so its keys work here as in the main window.
    m_commands->carryShortcuts(*window);
    CloseWindowKey::attach(*window, [this] { restoreMainWindowKeys(); });
    return window;
}

void AppDelegate::showMainWindow()
{
    // The main window coming forward takes the drop-down's place, however it was asked for.
    m_dropDown.close();
    MainWindow* window = ensureMainWindow();
    if (!window->isVisible())
        m_context.globals.setMainWindowShowProgress(true);
    bringForward(*window);
}

void AppDelegate::bringForward(QWidget& window)
{
    window.show();
    window.raise();
    // Without a window manager nothing keeps a sheet above its window, and raising the window would bury it. The
    // keyboard goes to the sheet: the window behind it takes no keys while it waits, and not every window manager
    // hands the focus on.
    QWidget* keyboard = &window;
    for (QDialog* sheet : window.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (!sheet->isVisible())
            continue;
        sheet->raise();
        if (sheet->isModal())
            keyboard = sheet;
    }
    keyboard->activateWindow();
}

QWidget* AppDelegate::windowWithQuestion() const
{
    for (QWidget* window : std::initializer_list<QWidget*>{m_mainWindow, m_preferencesWindow, m_aboutWindow}) {
        if (!window || !window->isVisible())
            continue;
        // The password prompt goes with its window and is asked again wherever the user turns; sheets and alerts
        // wait for their answer.
        for (const QDialog* sheet : window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
            if (sheet->isVisible() && sheet->isModal() && !qobject_cast<const PasswordDialog*>(sheet))
                return window;
    }
    return nullptr;
}

void AppDelegate::showPreferencesWindow()
{
    m_dropDown.close();
    // Every way in starts on the first page; set while the window is hidden, so no other page is built first.
    m_context.prefs.setSelectedMenu(prefsSwitcher::general);
    QWidget* window =
        ensureUtilityWindow(m_preferencesWindow, "prefsWindow", tr("Preferences"), m_views.preferences, {360, 600});
    window->show();
    WindowCentring::centreOnce(*window);
    window->raise();
    window->activateWindow();
}

void AppDelegate::setAboutWindowFactory(std::function<AboutWindow*()> factory)
{
    m_aboutFactory = std::move(factory);
}

void AppDelegate::showAboutWindow()
{
    if (!m_aboutWindow) {
        m_aboutWindow = m_aboutFactory ? m_aboutFactory() : AboutWindow::create({});
        m_commands->carryShortcuts(*m_aboutWindow);
        CloseWindowKey::attach(*m_aboutWindow, [this] { restoreMainWindowKeys(); });
    }
    static_cast<AboutWindow*>(m_aboutWindow.data())->present();
}

void AppDelegate::restoreMainWindowKeys()
{
    m_context.keyboard.setBlockedKeys(m_context.navigator.selectedPageKeys());
}

void AppDelegate::closeAboutAndPreferencesWindows()
{
    for (QWidget* window : std::initializer_list<QWidget*>{m_aboutWindow, m_preferencesWindow})
        if (window && window->isVisible())
            window->close();
}

void AppDelegate::closeOtherWindows()
{
    closeAboutAndPreferencesWindows();
    if (m_mainWindow && m_mainWindow->isVisible()) {
        m_dropDownOpening = true;
        m_mainWindow->close();
        m_dropDownOpening = false;
    }
}

void AppDelegate::openMainWindowThen(std::function<void()> action)
{
    closeAboutAndPreferencesWindows();
    showMainWindow();
    QTimer::singleShot(0, this, std::move(action));
}

void AppDelegate::showDropDownWindow()
{
    QList<DropDownPlacement::Screen> screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens.append({screen->geometry(), screen->availableGeometry()});
    // An icon docked in an X tray is asked of the server, which knows its place the moment the tray took it and
    // after the tray moved. Otherwise Qt's word: until the tray host has placed the icon and we have heard of it,
    // the icon reports where it was made (the top left of the screen); opening under that is worse than opening
    // where a tray without geometry sends us.
    std::optional<QRect> anchor = m_tray ? DockedPlace::of(trayIconWindow()) : std::nullopt;
    if (!anchor && m_tray && m_tray->geometry().isValid() && !m_tray->geometry().isEmpty() &&
        m_tray->geometry() != m_unplacedTrayGeometry)
        anchor = m_tray->geometry();
    m_context.tokens.reopenClosedKeychain();
    ensureDropDown()->present([anchor, cursor = QCursor::pos(), screens](QSize size) {
        return DropDownPlacement::origin(anchor, cursor, screens, size);
    });
}

void AppDelegate::hideDropDownWindow()
{
    if (m_dropDownWindow)
        m_dropDownWindow->hide();
}

void AppDelegate::applicationStateChanged(Qt::ApplicationState state)
{
    m_applicationState = state;
    if (state == Qt::ApplicationActive || !m_dropDown.isShown() || !m_dropDownWindow ||
        !m_dropDownWindow->focusLossCloses())
        return;
    m_context.clock.after(inactiveGraceSeconds, this, [this] {
        if (m_applicationState != Qt::ApplicationActive)
            m_dropDown.close();
    });
}

void AppDelegate::buildMenus(MainWindow* window)
{
    QMenuBar* bar = window->menuBar();
    const QList<std::pair<CommandTable::Menu, QString>> menus{{CommandTable::Menu::file, tr("&File")},
                                                              {CommandTable::Menu::edit, tr("&Edit")},
                                                              {CommandTable::Menu::view, tr("&View")},
                                                              {CommandTable::Menu::help, tr("&Help")}};
    for (const auto& [which, title] : menus) {
        QMenu* menu = bar->addMenu(title);
        for (const auto& entry : CommandTable::entries()) {
            if (entry.menu != which)
                continue;
            if (entry.separatorBefore && !menu->isEmpty())
                menu->addSeparator();
            menu->addAction(m_commands->action(entry.command));
        }
    }
}

void AppDelegate::updateCommandStates()
{
    m_commands->setLocked(isLocked());
}

void AppDelegate::run(Command command)
{
    if (isLocked() && CommandTable::entry(command).followsLock)
        return;
    auto go = [this](ShellPage page, std::optional<int> tab = std::nullopt) {
        return [this, page, tab] { m_context.navigator.navigate(page, tab); };
    };
    auto& prefs = m_context.prefs;
    switch (command) {
    case Command::openMainWindow:
        m_dropDown.close();
        openMainWindowThen(go(ShellPage::tokens));
        break;
    case Command::importTokens:
        openMainWindowThen(go(ShellPage::inExport, 0));
        break;
    case Command::exportTokens:
        openMainWindowThen(go(ShellPage::inExport, 1));
        break;
    case Command::newToken:
        openMainWindowThen(go(ShellPage::addToken));
        break;
    case Command::preferences:
        showPreferencesWindow();
        break;
    case Command::quit:
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        break;
    case Command::showTokenList:
        openMainWindowThen(go(ShellPage::tokens));
        break;
    case Command::useCloudKeychain:
        // The switch itself brings up the start-up page, which runs the cloud set-up.
        prefs.setICloudEnabled(true);
        break;
    case Command::useLocalKeychain:
        prefs.setICloudEnabled(false);
        QTimer::singleShot(0, this, go(ShellPage::tokens));
        break;
    case Command::toggleMainProgress:
        prefs.setEnableProgressbar(!prefs.enableProgressbar());
        break;
    case Command::toggleToolbarProgress:
        prefs.setEnableToolProgressbar(!prefs.enableToolProgressbar());
        break;
    case Command::moveTokens:
        openMainWindowThen(go(ShellPage::migrator, 1));
        break;
    case Command::copyActiveToken:
        // A text field with the focus keeps Ctrl+C for itself.
        if (!KeyMonitor::keyWindow().textFocused)
            TokenActions::copy(m_context.tokens, m_context.timer, prefs.enableCopyProtection(), std::nullopt);
        break;
    case Command::about:
        showAboutWindow();
        break;
    case Command::faq:
        openMainWindowThen(go(ShellPage::faq));
        break;
    }
}

void AppDelegate::applicationWillTerminate()
{
    if (m_mainWindow && m_mainWindow->isVisible())
        m_mainWindow->saveFrame();
}
