/*
 * Builds each shared service of the application in a fixed order and installs each one into its
 * process-wide slot, so that objects built later, and callers of the static shared() accessors,
 * find the instances built before them. The clock is picked once and handed to every
 * time-dependent part. The token list and the change-message transport are wired both ways: the
 * queue reloads and hashes the list, and the list sends through the transport once that exists.
 * Window hooks arrive later through setWindowHooks, and the keychain-switch hooks read them only
 * when called. The destructor stops the network watch and clears the installed transport.
 */
#include "app/device/Device.h"

#include "app/AppLog.h"
#include "app/migration/KeychainMigrator.h"
#include "app/migration/Migrator.h"
#include "core/cloud/NetworkMonitor.h"
#include "core/cloud/StateMessageCheck.h"
#include "core/cloud/VersionEntry.h"
#include "core/cloud/iCloudConnection.h"
#include "core/cloud/iCloudKVStore.h"
#include "core/cloud/iCloudMessageQueue.h"
#include "core/cloud/iCloudNotifications.h"
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/storage/KeychainWrapper.h"
#include "core/storage/TokenTimer.h"
#include "core/storage/TokenUIModel.h"
#include "framework/importexport/ImportExportUIModel.h"
#include "framework/info/InfoSettings.h"
#include "framework/preferences/BiometricLogin.h"
#include "framework/preferences/DialogPasswordPrompt.h"
#include "framework/preferences/PasswordDialog.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "platform/auth/PamAuthenticator.h"
#include "platform/cloud/CKContainer.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/events/NotificationCenter.h"
#include "platform/keychain/Keychain.h"
#include "platform/loginitems/NoLoginItem.h"
#include "platform/loginitems/XdgAutostart.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// A function-local static: it is built on the first call and lives until the process ends, so
// every Device in the process shares this one check and its throttle. The lambdas read the cloud
// setting and the installed transport on each call, not when the check is built.
StateMessageCheck& stateMessageCheck()
{
    static StateMessageCheck check(
        Corekin::shared(), NetworkMonitor::shared(), [] { return Corekin::shared().iCloudEnabled.load(); },
        [] {
            // A check queued while a device was running finds none once it has gone (a test starts the next).
            if (iCloudNotifications::isInstalled())
                iCloudNotifications::shared().getLastMessage();
        },
        Clock::system());
    return check;
}

// One login item per user, as one Orvane runs per user: it belongs to the profile that wrote it, named by its
// settings folder, and starts Orvane on that profile.
std::unique_ptr<LoginItem> loginItemFor(const DeviceEnvironment& device)
{
    // With no autostart folder a NoLoginItem carries the reason that is shown instead. Otherwise
    // the entry starts the launcher program with the device variables, and a relative configDir is
    // made absolute so the entry does not depend on the working directory.
    if (!device.autostartHome)
        return std::make_unique<NoLoginItem>(QObject::tr("A throw-away profile (--profile) does not start at login."));
    return std::make_unique<XdgAutostart>(*device.autostartHome, QStringList{device.launcherProgram},
                                          device.deviceVariables, QFileInfo(device.configDir).absoluteFilePath());
}

} // namespace

// Delegates to the main constructor with folders read from the process environment.
Device::Device() : Device(DeviceEnvironment::fromEnvironment()) {}

Device::Device(DeviceEnvironment environment) : m_environment(std::move(environment))
{
    // Taken once, so the timer, container, token list, queue, transport and login all run on the
    // same clock, which is a test clock when the environment carries one.
    Clock& clock = this->clock();
    // On the device's time, like the codes it counts down for.
    m_timer = std::make_unique<TokenTimer>(clock);
    // Installed as the standard before the rest is built, so objects built below that look up the
    // standard defaults get this file.
    m_defaults = std::make_unique<UserDefaults>(m_environment.configDir + QStringLiteral("/defaults.json"));
    UserDefaults::installStandard(m_defaults.get());
    m_saveFolders = std::make_unique<SaveFolders>(m_environment.documentsDir, m_environment.homeDir, m_defaults.get());

    // The cloud account folder is optional; the key store policy decides where the keychain keeps
    // its key.
    m_keychain =
        std::make_unique<Keychain>(m_environment.dataDir, m_environment.cloudAccountDir, m_environment.keyStore);
    m_store = std::make_unique<KeychainWrapper>(*m_keychain);
    KeychainWrapper::install(m_store.get());

    // The connection and the key-value store both read this container. Each is installed so that
    // the static shared() calls further down reach them.
    m_container = std::make_unique<CKContainer>(m_environment.cloudAccountDir, clock);
    CKContainer::installDefault(m_container.get());
    m_connection = std::make_unique<iCloudConnection>(*m_container);
    iCloudConnection::install(m_connection.get());
    m_keyValues = std::make_unique<iCloudKVStore>(*m_container);
    iCloudKVStore::install(m_keyValues.get());

    // The pasteboard is passed by address. It is declared before m_tokens, so it is built before
    // the list and destroyed after it.
    m_tokens = std::make_unique<TokenUIModel>(
        TokenUIModel::Parts{*m_store, Corekin::shared(), NativeAlert::shared(), clock, &m_pasteboard});
    TokenUIModel::install(m_tokens.get());

    // A raw, non-owning pointer for the lambdas. m_queue and the other members that capture it are
    // declared after m_tokens, so they are destroyed before the list.
    TokenUIModel* const list = m_tokens.get();
    m_queue = std::make_unique<iCloudMessageQueue>(
        TokenListSource{[list] { list->loadTokens(); }, [list] { return list->listHash(); }}, Corekin::shared(), clock);
    iCloudMessageQueue::install(m_queue.get());
    m_transport = std::make_unique<iCloudNotifications>(m_container->privateCloudDatabase(), *m_defaults, *m_connection,
                                                        *m_queue, clock);
    iCloudNotifications::install(m_transport.get());
    // A second wiring step: the list needs the transport's sender, but the transport needs the
    // queue, which needs the list first.
    m_tokens->setChangeMessageSender(m_transport->changeMessageSender());

    // Built eagerly, unlike the keychain migrator.
    m_converter = std::make_unique<Migrator>(Migrator::Parts{
        *m_keychain, *m_tokens, Corekin::shared(), NativeAlert::shared(), m_transport->changeMessageSender()});
    Migrator::install(m_converter.get());
    ImportExportDevice importing;
    importing.tokens = list;
    importing.sendChange = m_transport->changeMessageSender();
    m_importExport = std::make_unique<ImportExportUIModel>(std::move(importing));
    ImportExportUIModel::install(m_importExport.get());

    // With no cloud account an empty string stands in its place.
    InfoSettings::setDeviceFolders({m_environment.dataDir, m_environment.cloudAccountDir.value_or(QString())});

    KeychainSwitchHooks hooks;
    hooks.setCoreICloudEnabled = [](bool enabled) { Corekin::shared().setICloudEnabled(enabled); };
    hooks.reloadTokens = [list] { list->loadTokens(); };
    // Reads m_windowHooks when called, so a keychain switch before setWindowHooks reaches no
    // window.
    hooks.resetCloudSetup = [this] {
        if (m_windowHooks.resetCloudSetup)
            m_windowHooks.resetCloudSetup();
    };
    hooks.showLoadingPage = [this] {
        if (m_windowHooks.showLoadingPage)
            m_windowHooks.showLoadingPage();
    };
    // Local tokens are those in the non-cloud scope of the store.
    hooks.hasLocalTokens = [this] { return !m_store->scoped(false).listItems().isEmpty(); };
    // False with no cloud account folder; the check short-circuits before the cloud scope is read.
    hooks.hasCloudTokens = [this] {
        return m_environment.cloudAccountDir && !m_store->scoped(true).listItems().isEmpty();
    };
    // Built before the preferences, which keep this pointer; the member owns it for the device's
    // life.
    m_loginItem = loginItemFor(m_environment);
    m_preferences = std::make_unique<PreferencesUIModel>(*m_defaults, m_loginItem.get(), NotificationCenter::instance(),
                                                         std::move(hooks));

    // Without an "orvane" service file PAM applies the system's "other" service.
    m_authenticator = std::make_unique<PamAuthenticator>(PamAuthenticator::defaultService, m_environment.pamConfigDir);
    // The lambda asks for the active window each time a dialog opens, not at construction, and it
    // may return null.
    m_prompt = std::make_unique<DialogPasswordPrompt>(PamAuthenticator::currentUser(),
                                                      [] { return QApplication::activeWindow(); });
    m_login = std::make_unique<BiometricLogin>(*m_authenticator, *m_prompt, NotificationCenter::instance(), clock);
}

// The shared slots outlive the device only until the process ends; nothing reads them after main() returns.
Device::~Device()
{
    // The watch this device started goes with it; a device built after it starts its own.
    NetworkMonitor::shared().stop();
    // Work queued for the process-wide state check may still run: it must not reach this device's transport.
    iCloudNotifications::install(nullptr);
}

// The environment's clock when one is set, otherwise the system clock.
Clock& Device::clock()
{
    return m_environment.clock ? *m_environment.clock : Clock::system();
}

UserDefaults& Device::defaults()
{
    return *m_defaults;
}

TokenUIModel& Device::tokens()
{
    return *m_tokens;
}

TokenTimer& Device::timer()
{
    return *m_timer;
}

// Built on first use: it reads both keychains whole, which only the Move Tokens page and an import need.
KeychainMigrator& Device::migrator()
{
    // The first call builds it and installs it; later calls return the same instance.
    if (!m_migrator) {
        TokenUIModel* const list = m_tokens.get();
        m_migrator = std::make_unique<KeychainMigrator>(
            KeychainMigrator::Parts{*m_store, Corekin::shared(), NativeAlert::shared(), [list] { list->loadTokens(); },
                                    m_transport->changeMessageSender()});
        KeychainMigrator::install(m_migrator.get());
    }
    return *m_migrator;
}

Migrator& Device::legacyConverter()
{
    return *m_converter;
}

void Device::configure(const QString& appUUID, const QString& deviceName, bool iCloudEnabled)
{
    Corekin::shared().configure(appUUID, deviceName, iCloudEnabled);
}

void Device::startNetworkMonitor()
{
    NetworkMonitor::shared().watch();
}

// True once any status has come back, even one that makes the account unusable.
bool Device::accountAnswered()
{
    return iCloudConnection::shared().accountStatus().has_value();
}

bool Device::isAccountUsable()
{
    return iCloudConnection::shared().isAccountUsable();
}

// Reads the identity token from the container directly, so the answer does not wait on
// refreshAccountStatus.
bool Device::canUseAccount()
{
    return m_container->ubiquityIdentityToken().has_value();
}

void Device::refreshAccountStatus()
{
    iCloudConnection::shared().refreshAccountStatus();
}

void Device::startKeyValueStore()
{
    iCloudKVStore::shared().startObserving();
}

void Device::publishVersion(const QString& shortVersion)
{
    // Publishes this platform's name and version, stamped with this device's clock.
    VersionEntry::publish(iCloudKVStore::shared(), Corekin::osName, shortVersion, clock());
}

void Device::checkiOSVersion(qint64 minVersion, const QString& minVersionText)
{
    // Without a usable account nothing is read, logged or shown.
    if (!iCloudConnection::shared().isAccountUsable())
        return;
    const auto reading = VersionEntry::check(iCloudKVStore::shared(), QStringLiteral("iOS"), minVersion, clock());
    switch (reading.verdict) {
    case VersionEntry::Verdict::noKey:
        qCInfo(lcApp) << "no key for iOS";
        break;
    // A stale entry is passed over without a log line or an alert.
    case VersionEntry::Verdict::stale:
        break;
    case VersionEntry::Verdict::current:
        qCInfo(lcApp).noquote() << "iOS version Check: OK" << minVersionText;
        break;
    case VersionEntry::Verdict::outdated:
        qCInfo(lcApp).noquote() << "current iOS version:" << reading.version << "< required:" << minVersion;
        // The alert names the required version text, not the number that was compared.
        NativeAlert::shared().showManual(
            QObject::tr("iOS Version Outdated"),
            QObject::tr("In order for Orvane to function properly across devices, your iOS version needs to be "
                        "updated."),
            QObject::tr("Update Orvane for iOS to version %1 or higher as soon as possible").arg(minVersionText),
            std::nullopt);
        break;
    }
}

void Device::registerForRemoteNotifications(const QString& installationID)
{
    auto& container = CKContainer::defaultContainer();
    // Without an account it returns early and m_registered stays false.
    if (!container.hasAccount())
        return;
    m_transport->registerForRemoteNotifications(container, installationID);
    m_registered = true;
    qCInfo(lcApp) << "registered ok for remote notifications";
}

bool Device::setUpNotifications()
{
    iCloudNotifications::shared().setUp();
    // The result is judged from the two flags in the defaults after set-up, not from anything
    // setUp returns.
    return defaults().boolValue(iCloudNotifications::zoneFlagKey) &&
           defaults().boolValue(iCloudNotifications::subscriptionFlagKey);
}

void Device::handleStateMessage()
{
    stateMessageCheck().handleStateMessage();
}

void Device::resetStateMessageThrottle()
{
    // Clears the throttle of the process-wide check, not of this device alone.
    stateMessageCheck().lastMessageChecked = 0;
}
