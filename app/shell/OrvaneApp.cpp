#include "app/shell/OrvaneApp.h"

#include "app/AppLog.h"
#include "app/device/Device.h"
#include "app/info/AboutWindow.h"
#include "app/info/InfoPageCatalogue.h"
#include "app/migration/ConversionSheetFactory.h"
#include "app/migration/Migrator.h"
#include "app/navigation/CloudOffAlert.h"
#include "app/navigation/ContentView.h"
#include "app/navigation/PageContext.h"
#include "app/navigation/SheetSelector.h"
#include "app/navigation/SidebarMenu.h"
#include "app/preferences/PreferencesWiring.h"
#include "app/shell/AfterFirstFrame.h"
#include "app/shell/AppContext.h"
#include "app/shell/BannerView.h"
#include "app/shell/Globals.h"
#include "app/shell/KeyCapture.h"
#include "app/shell/MainWindow.h"
#include "app/shell/NotificationSheet.h"
#include "app/shell/ShellNavigationHost.h"
#include "app/shell/ShellNavigator.h"
#include "app/shell/SidebarNavigator.h"
#include "app/shell/iCloudConnector.h"
#include "app/tokens/BackgroundSleep.h"
#include "app/tokens/DropDownTokenList.h"
#include "app/tokens/TokenPages.h"
#include "core/cloud/NetworkMonitor.h"
#include "core/cloud/iCloudConnection.h"
#include "core/cloud/iCloudKVStore.h"
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/storage/TokenTimer.h"
#include "core/storage/TokenUIModel.h"
#include "framework/importexport/ImportExportUIModel.h"
#include "framework/preferences/BiometricLogin.h"
#include "framework/preferences/LoginUnavailableAlert.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/FieldDrops.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/InfoPageConfig.h"
#include "framework/ui/NativeAlertHost.h"
#include "framework/ui/ReadableIndicators.h"
#include "framework/ui/ReadablePalette.h"
#include "framework/ui/ScreenFit.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/events/NotificationCenter.h"

#include <QApplication>

OrvaneApp::OrvaneApp(Device& device, QObject* parent)
    : QObject(parent), m_device(device),
      m_navigator(std::make_unique<SidebarNavigator>(SidebarMenu::shared(), &device.importExport())),
      m_keys(std::make_unique<KeyCapture>()), m_afterFirstFrame(std::make_unique<AfterFirstFrame>())
{
    new ReadablePalette(this);
    new FieldDrops(this);
    new ScreenFit(this);
    if (!qobject_cast<ReadableIndicators*>(QApplication::style()))
        QApplication::setStyle(new ReadableIndicators);
    m_notificationSheet = std::make_unique<NotificationSheet>();
    // Alerts stand on the active window, or on their own: a launch to the tray has no main window to carry them.
    m_alertHost = std::make_unique<NativeAlertHost>(NativeAlert::shared(), nullptr);
    connect(&device.login(), &BiometricLogin::checkUnavailable, this,
            [](const QString& problem) { LoginUnavailableAlert::show(NativeAlert::shared(), problem); });
    startUp();
    m_sleep = std::make_unique<BackgroundSleep>(device.timer(),
                                                [&device] { return device.preferences().appToBackgroundSleep(); });
    // The application's state, not one window's: the Preferences window in front keeps the codes awake, and any
    // of the windows going behind another program puts them to sleep.
    connect(qApp, &QGuiApplication::applicationStateChanged, m_sleep.get(),
            [sleep = m_sleep.get()](Qt::ApplicationState state) {
                sleep->setApplicationActive(state == Qt::ApplicationActive);
            });

    m_context = std::make_unique<AppContext>(AppContext{
        device.clock(), device.defaults(), device.tokens(), device.timer(), m_keys->cache(), m_keys->keyboard(),
        *m_globals, *m_notificationSheet, *m_connector, device.preferences(), device.login(), *m_navigator});
    // A switch to the cloud only moves the main window's page: the switch may come from the Preferences window, which
    // stays open. The account is asked afresh: its answer at the start came while the local keychain was in use, so
    // nothing followed it, and the sign-in sheet waits for an answer with the cloud on.
    device.setWindowHooks({[this] {
                               m_connector->setSetupComplete(false);
                               m_device.refreshAccountStatus();
                           },
                           [this] { m_navigator->navigate(ShellPage::loading); }});
    m_delegate = std::make_unique<AppDelegate>(*m_context, views(), importer());
    setUpAboutWindow();
    m_keys->setState(m_delegate->keyState());
}

OrvaneApp::~OrvaneApp()
{
    m_keys.reset();
    m_delegate.reset();
}

void OrvaneApp::startUp()
{
    // Everything here is made on the GUI thread, where the views read it.
    auto& defaults = m_device.defaults();
    const QString appUUID = Globals::appUUID(defaults);
    const QVariant displayName = defaults.object(QStringLiteral("displayName"));
    const bool iCloudEnabled = m_device.preferences().iCloudEnabled();
    m_device.configure(appUUID, displayName.isValid() ? displayName.toString() : Corekin::osName, iCloudEnabled);

    Globals::Services services;
    services.defaults = &defaults;
    services.tokensLoaded = [this] { return m_device.tokens().tokensLoaded(); };
    services.loadTokens = [this] { m_device.tokens().loadTokens(); };
    services.legacyTokensFound = [this] {
        Migrator& converter = m_device.legacyConverter();
        converter.findTokens();
        return !converter.tokensFound.isEmpty();
    };
    services.stopCountdown = [this] { m_device.timer().stop(); };
    services.mainWindowShown = [this] { return m_delegate && m_delegate->mainWindowLaunches() == 1; };
    services.handleStateMessage = [this] { m_device.handleStateMessage(); };
    services.publishVersion = [this] { m_device.publishVersion(Globals::bundleShortVersionString()); };
    services.checkiOSVersion = [this] { m_device.checkiOSVersion(Globals::minIOSVersion, Globals::minIIOSString); };
    m_globals = std::make_unique<Globals>(std::move(services), m_device.clock());
    // Before any page exists: information pages take their typography when they are built.
    InfoPageConfig::shared().set(Fonts::light(20), 12);
    m_storeReview = std::make_unique<StoreReview>(defaults);
    m_afterFirstFrame->run([this] { m_device.startNetworkMonitor(); });

    iCloudConnector::Services cloud;
    cloud.cloudEnabled = [this] { return m_device.preferences().iCloudEnabled(); };
    cloud.accountAnswered = [this] { return m_device.accountAnswered(); };
    cloud.refreshAccountStatus = [this] { m_device.refreshAccountStatus(); };
    cloud.isAccountUsable = [this] { return m_device.isAccountUsable(); };
    cloud.startKeyValueStore = [this] { m_device.startKeyValueStore(); };
    cloud.publishVersion = [this] { m_globals->publishVersion(); };
    cloud.isRegisteredForRemoteNotifications = [this] { return m_device.isRegisteredForRemoteNotifications(); };
    cloud.setUpNotifications = [this] { return m_device.setUpNotifications(); };
    cloud.resetStateMessageThrottle = [this] { m_device.resetStateMessageThrottle(); };
    cloud.handleStateMessage = [this] { m_globals->handleStateMessage(); };
    cloud.checkCompanionVersion = [this] { m_globals->checkiOSVersion(); };
    cloud.startNoInteractionTimer = [this] { m_globals->startNoInteractionTimer(); };
    m_connector = std::make_unique<iCloudConnector>(std::move(cloud), m_device.clock());
    m_device.registerForRemoteNotifications(appUUID);
}

// Built on first showing: most starts never open it, and its text layout would delay the first paint.
void OrvaneApp::setUpAboutWindow()
{
    AboutWindow::Dependencies about;
    about.deviceName = [this] { return m_device.preferences().displayName(); };
    about.installationId = [this] { return Globals::appUUID(m_device.defaults()); };
    about.openInMainWindow = [this](const QString& name) {
        const auto page = InfoPageCatalogue::pageFor(name);
        if (!page) {
            qCWarning(lcApp) << "the About window names no page" << name;
            return;
        }
        m_delegate->openMainWindowThen([page] { SidebarMenu::shared().navigate(*page); });
    };
    about.restoreMainWindowKeys = [this] { m_keys->keyboard().setBlockedKeys(m_navigator->selectedPageKeys()); };
    m_delegate->setAboutWindowFactory([about = std::move(about)] { return AboutWindow::create(about); });
}

AppDelegate::Views OrvaneApp::views()
{
    auto& menu = SidebarMenu::shared();
    SidebarMenu::Effects effects;
    effects.installBlockedKeys = [this](const PageKeys& keys) {
        m_keys->keyboard().setBlockedKeys(SidebarNavigator::keycodesFor(keys));
    };
    effects.runCountdown = [this](bool run) { run ? m_device.timer().start() : m_device.timer().stop(); };
    // The main window giving way to another of ours is no reason to sleep.
    effects.backgroundSleep = [this] { return m_sleep->asleep(); };
    effects.showMainWindowProgress = [this] { m_globals->setMainWindowShowProgress(true); };
    menu.setEffects(std::move(effects));

    m_host = std::make_unique<ShellNavigationHost>(*m_context, m_device, [this] { return m_delegate.get(); });
    AppDelegate::Views views;
    views.mainContent = [this](AppContext& context, QWidget* parent) -> QWidget* {
        PageContext pages;
        pages.menu = &SidebarMenu::shared();
        pages.sheets = &SheetSelector::shared();
        pages.host = m_host.get();
        pages.tokens = &context.tokens;
        pages.timer = &context.timer;
        pages.sleep = m_sleep.get();
        pages.alerts = &NativeAlert::shared();
        pages.notifications = &NotificationCenter::instance();
        pages.defaults = &context.defaults;
        pages.clock = &context.clock;
        pages.network = &NetworkMonitor::shared();
        pages.migrator = [this] { return &m_device.migrator(); };
        pages.cloud = &iCloudConnection::shared();
        pages.keyValues = &iCloudKVStore::shared();
        pages.showAbout = [this] { m_delegate->showAboutWindow(); };
        pages.login = &context.login;
        pages.preferences = &context.prefs;
        pages.keyCache = &context.keyCache;
        pages.importExport = &m_device.importExport();
        pages.saveFolders = &m_device.saveFolders();
        auto sheet = conversionSheetFactory(m_device.legacyConverter(),
                                            [this](bool needed) { m_globals->setNeedsMigration(needed); });
        auto* view = new ContentView(pages, ContentView::defaultRegistry(), std::move(sheet), parent);
        BannerView::attach(view->router(), context.notificationSheet, context.clock, context.prefs);
        if (auto* window = qobject_cast<MainWindow*>(parent)) {
            window->setSubtitle(view->subtitle());
            connect(view, &ContentView::subtitleChanged, window, &MainWindow::setSubtitle);
        }
        m_navigator->setSidebar(&view->sidebar());
        return view;
    };
    // The drop-down's tokens, with the welcome page while there are none; the bar follows the shell's flag.
    views.dropDownList = [this](AppContext& context, QWidget* parent) -> QWidget* {
        PageContext pages;
        pages.menu = &SidebarMenu::shared();
        pages.host = m_host.get();
        pages.tokens = &context.tokens;
        pages.timer = &context.timer;
        pages.sleep = m_sleep.get();
        pages.alerts = &NativeAlert::shared();
        pages.defaults = &context.defaults;
        pages.clock = &context.clock;
        pages.login = &context.login;
        pages.keyCache = &context.keyCache;
        pages.importExport = &m_device.importExport();
        pages.saveFolders = &m_device.saveFolders();
        DropDownTokenList* list = makeDropDownTokenList(pages, parent);
        if (list) {
            list->setProgressShown(context.globals.toolbarShowProgress());
            connect(&context.globals, &Globals::toolbarShowProgressChanged, list, &DropDownTokenList::setProgressShown);
        }
        return list;
    };
    views.preferences = preferencesViewFactory(m_device, [this] { return m_delegate.get(); });
    views.cloudOffAlert = [this] { CloudOffAlert::show(*m_host, SidebarMenu::shared()); };
    return views;
}

AppDelegate::ImportHandler OrvaneApp::importer()
{
    return [this](const QStringList& urls) {
        ImportExportUIModel& model = m_device.importExport();
        const bool proposed = model.importScanned(urls);
        // What the review offers to import; rows it only shows (refused, already stored) are counted apart.
        const auto offered = model.importTokenList().size() + model.importConflictTokenList().size();
        const auto refused = model.importRefusedList().size();
        const auto stored = model.importDuplicateTokenList().size();
        qCInfo(lcApp).noquote() << QStringLiteral("opened link: %1 %2 up for review, %3 refused, %4 already stored")
                                       .arg(offered)
                                       .arg(offered == 1 ? QStringLiteral("token") : QStringLiteral("tokens"))
                                       .arg(refused)
                                       .arg(stored);
        return proposed;
    };
}

void OrvaneApp::start(bool trayAvailable)
{
    m_delegate->applicationDidFinishLaunching(trayAvailable);
    m_afterFirstFrame->run([this] { m_delegate->setUpTrayAndShortcut(); });
    // Without the main window no start-up page brings the cloud up; the main window's first showing runs it again.
    if (m_delegate->mainWindowLaunches() == 0)
        m_connector->startSetup();
    m_afterFirstFrame->run([this] { readBothKeychains(); });
}

// Reading both keychains reports a move between them that was cut short. It runs once the first screen has painted,
// so the window does not wait for it, and while locked only after the login, so no token is named on the lock screen.
void OrvaneApp::readBothKeychains()
{
    if (m_delegate->isLocked()) {
        connect(&m_context->login, &BiometricLogin::isLoggedInChanged, this, &OrvaneApp::readBothKeychains,
                Qt::SingleShotConnection);
        connect(&m_context->prefs, &PreferencesUIModel::protectAppChanged, this, &OrvaneApp::readBothKeychains,
                Qt::SingleShotConnection);
        return;
    }
    (void)m_device.migrator();
}
