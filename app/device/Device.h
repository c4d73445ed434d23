#pragma once

// The real device, assembled once at start-up: the user's defaults and settings, the login check, the token list
// with the desktop clipboard, the countdown, the network monitor and the cloud account, and the operations the cloud
// start-up chain and the shared application state drive on them. Nothing else in the application builds these.
#include "platform/folders/DeviceEnvironment.h"
#include "platform/folders/SaveFolders.h"
#include "platform/pasteboard/ClipboardPasteboard.h"

#include <QString>
#include <functional>
#include <memory>

class Authenticator;
class BiometricLogin;
class CKContainer;
class Clock;
class DialogPasswordPrompt;
class ImportExportUIModel;
class Keychain;
class KeychainMigrator;
class Migrator;
class KeychainWrapper;
class LoginItem;
class PreferencesUIModel;
class TokenTimer;
class TokenUIModel;
class UserDefaults;
class iCloudConnection;
class iCloudKVStore;
class iCloudMessageQueue;
class iCloudNotifications;

class Device
{
public:
    // Reads the device's folders and key store from the environment (the only place that does) and installs the
    // shared objects built over them.
    Device();
    // The same over the given folders and key store (a throw-away profile).
    explicit Device(DeviceEnvironment environment);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    [[nodiscard]] Clock& clock();
    [[nodiscard]] UserDefaults& defaults();
    [[nodiscard]] TokenUIModel& tokens();
    [[nodiscard]] TokenTimer& timer();
    // Built on first call.
    [[nodiscard]] KeychainMigrator& migrator();
    // The converter of the previous generation's items.
    [[nodiscard]] Migrator& legacyConverter();
    // The import under review, whose batch saves announce themselves to the account's other devices.
    [[nodiscard]] ImportExportUIModel& importExport() { return *m_importExport; }
    [[nodiscard]] PreferencesUIModel& preferences() { return *m_preferences; }
    [[nodiscard]] BiometricLogin& login() { return *m_login; }
    [[nodiscard]] const DeviceEnvironment& environment() const { return m_environment; }
    // Where the save dialogs of the exports open.
    [[nodiscard]] SaveFolders& saveFolders() { return *m_saveFolders; }

    // What a keychain switch asks of the windows, which are built after the device.
    struct WindowHooks
    {
        std::function<void()> resetCloudSetup;
        std::function<void()> showLoadingPage;
    };
    void setWindowHooks(WindowHooks hooks) { m_windowHooks = std::move(hooks); }

    // Names this installation and its cloud setting to the core library.
    void configure(const QString& appUUID, const QString& deviceName, bool iCloudEnabled);
    // Starts watching the network path.
    void startNetworkMonitor();

    // The cloud account.
    [[nodiscard]] bool accountAnswered();
    [[nodiscard]] bool isAccountUsable();
    // Asks the account folder at once, not the account watcher, which answers later.
    [[nodiscard]] bool canUseAccount();
    void refreshAccountStatus();
    void startKeyValueStore();
    void publishVersion(const QString& shortVersion);
    // Logs what it finds; shows an alert when the companion app is too old.
    void checkiOSVersion(qint64 minVersion, const QString& minVersionText);
    // Joins the account's push list; pushes then reach the change-message transport.
    void registerForRemoteNotifications(const QString& installationID);
    [[nodiscard]] bool isRegisteredForRemoteNotifications() const { return m_registered; }
    // The message zone and its subscription; false unless both exist afterwards.
    bool setUpNotifications();
    void handleStateMessage();
    // A new set-up may ask for the newest message at once.
    void resetStateMessageThrottle();

private:
    DeviceEnvironment m_environment;
    ClipboardPasteboard m_pasteboard;
    std::unique_ptr<TokenTimer> m_timer;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<SaveFolders> m_saveFolders;
    std::unique_ptr<Keychain> m_keychain;
    std::unique_ptr<KeychainWrapper> m_store;
    std::unique_ptr<CKContainer> m_container;
    std::unique_ptr<iCloudConnection> m_connection;
    std::unique_ptr<iCloudKVStore> m_keyValues;
    std::unique_ptr<TokenUIModel> m_tokens;
    std::unique_ptr<iCloudMessageQueue> m_queue;
    std::unique_ptr<iCloudNotifications> m_transport;
    std::unique_ptr<KeychainMigrator> m_migrator;
    std::unique_ptr<Migrator> m_converter;
    std::unique_ptr<ImportExportUIModel> m_importExport;
    WindowHooks m_windowHooks;
    std::unique_ptr<LoginItem> m_loginItem;
    std::unique_ptr<PreferencesUIModel> m_preferences;
    std::unique_ptr<Authenticator> m_authenticator;
    std::unique_ptr<DialogPasswordPrompt> m_prompt;
    std::unique_ptr<BiometricLogin> m_login;
    bool m_registered = false;
};
